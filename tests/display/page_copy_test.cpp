/*
 * Checks the page copies and the band fill against a full image of the four planes. Each test
 * takes a snapshot, applies the expected change to it in plain loops, runs the routine and
 * compares everything, so bytes outside the target are checked too. The exception compares the
 * three pages with each other after a copy from the draw page.
 */
#include "display/page_transfers.h"

#include "tests/display/display_fixture.h"

namespace display_test {
namespace {

class PageCopy : public DisplayFixture {
protected:
    // The pattern must make the pages differ, or a copy from the wrong page would pass: 16400 * 7
    // is 112 modulo 256, so the same byte is 112 apart on neighbouring pages.
    PageCopy() {
        video_enter();
        page_flip_in_display();  // display page 16400, draw page 0: the copies must follow the page set
        fill_pattern();
    }
    // want with the source page's 16400 bytes of every plane copied over a destination page.
    static void copy_page(Vram& want, const Vram& from, uint16_t source, uint16_t dest) {
        // The source is a separate snapshot, so writing to want cannot change what is copied.
        for (int p = 0; p < 4; ++p)
            for (uint16_t j = 0; j < 16400; ++j)
                want[at(p, static_cast<uint16_t>(dest + j))] = from[at(p, static_cast<uint16_t>(source + j))];
    }
};

struct CopyCase {
    const char* name;
    void (*run)();
    int source;  // 0 display, 1 draw, 2 background
    // Page numbers as for source; -1 marks an unused second destination.
    int dest[2];
};

const CopyCase COPY_CASES[] = {
    {"from_display", page_copy_from_display, 0, {1, 2}},
    {"from_draw", page_copy_from_draw, 1, {0, 2}},
    {"display_to_draw", page_copy_display_to_draw, 0, {1, -1}},
    {"draw_to_background", page_copy_draw_to_background, 1, {2, -1}},
};

class PageCopies : public PageCopy, public ::testing::WithParamInterface<CopyCase> {};

TEST_P(PageCopies, MoveEveryByteOfEveryPlaneAndNothingElse) {
    // The order must match the numbers used in CopyCase.
    const uint16_t pages[3] = {page_set.display_page, page_set.draw_page, page_set.background_page};
    const Vram before = vram();
    Vram want = before;
    for (int d : GetParam().dest)
        if (d >= 0) copy_page(want, before, pages[GetParam().source], pages[d]);
    GetParam().run();
    EXPECT_EQ(first_difference(vram(), want), "");
    expect_register_state();
}

INSTANTIATE_TEST_SUITE_P(Copies, PageCopies, ::testing::ValuesIn(COPY_CASES),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PageCopy, FromDrawLeavesAllThreePagesIdentical) {
    page_copy_from_draw();
    const Vram v = vram();
    // Compares by fixed offsets 0, 16400 and 32800, so it holds whichever of them is the draw
    // page.
    for (int p = 0; p < 4; ++p)
        for (uint16_t j = 0; j < 16400; ++j) {
            const uint8_t b = v[at(p, j)];
            ASSERT_EQ(v[at(p, static_cast<uint16_t>(16400 + j))], b) << "plane " << p << " byte " << j;
            ASSERT_EQ(v[at(p, static_cast<uint16_t>(32800 + j))], b) << "plane " << p << " byte " << j;
        }
}

TEST_F(PageCopy, BandFillColoursTheWholeBandSpareColumnsIncluded) {
    Vram want = vram();
    // The band is rows 40 to 151, 112 in all; columns 320 to 327 are the spare ones.
    for (int y = 40; y < 152; ++y)
        for (int x = 0; x < 328; ++x) pixel(want, page_set.draw_page, x, y) = 149;
    band_fill();
    EXPECT_EQ(first_difference(vram(), want), "");
    expect_register_state();
}

}  // namespace
}  // namespace display_test
