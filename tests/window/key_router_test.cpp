// Which keys the program gets: F11 and Alt+Enter switch full screen and leave nothing for the
// program; any other Alt reaches it, late but in order.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "tools/window/key_router.h"

namespace {

struct Press {
    SDL_Scancode key;
    bool down;
};

// What the program gets, as "38+" (scan code 0x38 down) or "own3-" (a window key up), and how
// often full screen was switched.
struct Routed {
    std::vector<std::string> events;
    int switches = 0;
};

Routed route(const std::vector<Press>& presses) {
    window::KeyRouter router;
    std::deque<BrimWindowEvent> out;
    Routed r;
    for (const Press& p : presses) {
        SDL_KeyboardEvent e{};
        e.type = p.down ? SDL_KEYDOWN : SDL_KEYUP;
        e.keysym.scancode = p.key;
        if (router.route(e, out)) ++r.switches;
    }
    for (const BrimWindowEvent& e : out) {
        char text[16];
        std::snprintf(text, sizeof text, e.kind == BRIM_WINDOW_KEY ? "%02x%c" : "own%d%c", e.code, e.down ? '+' : '-');
        r.events.push_back(text);
    }
    return r;
}

struct RouteCase {
    const char* name;
    std::vector<Press> presses;
    std::vector<std::string> events;
    int switches;
};

class Keys : public ::testing::TestWithParam<RouteCase> {};

TEST_P(Keys, GoToTheProgramOrTheWindow) {
    const RouteCase& c = GetParam();
    const Routed r = route(c.presses);
    EXPECT_EQ(r.events, c.events);
    EXPECT_EQ(r.switches, c.switches);
}

constexpr auto ALT = SDL_SCANCODE_LALT;
constexpr auto ENTER = SDL_SCANCODE_RETURN;

INSTANTIATE_TEST_SUITE_P(
    Presses, Keys,
    ::testing::Values(
        RouteCase{"enter", {{ENTER, true}, {ENTER, false}}, {"1c+", "1c-"}, 0},
        RouteCase{"f11", {{SDL_SCANCODE_F11, true}, {SDL_SCANCODE_F11, false}}, {}, 1},
        RouteCase{"alt_enter", {{ALT, true}, {ENTER, true}, {ENTER, false}, {ALT, false}}, {}, 1},
        RouteCase{"alt_enter_alt_up_first", {{ALT, true}, {ENTER, true}, {ALT, false}, {ENTER, false}}, {}, 1},
        RouteCase{"alt_enter_twice", {{ALT, true}, {ENTER, true}, {ENTER, false}, {ENTER, true}, {ENTER, false}, {ALT, false}},
                  {}, 2},
        RouteCase{"right_alt_keypad_enter",
                  {{SDL_SCANCODE_RALT, true}, {SDL_SCANCODE_KP_ENTER, true}, {SDL_SCANCODE_KP_ENTER, false},
                   {SDL_SCANCODE_RALT, false}},
                  {}, 1},
        // An Alt alone, or with another key, is the program's: handed on late, in order.
        RouteCase{"alt_alone", {{ALT, true}, {ALT, false}}, {"38+", "38-"}, 0},
        RouteCase{"alt_esc", {{ALT, true}, {SDL_SCANCODE_ESCAPE, true}, {SDL_SCANCODE_ESCAPE, false}, {ALT, false}},
                  {"38+", "01+", "01-", "38-"}, 0},
        // Enter after the Alt is up is Enter.
        RouteCase{"alt_then_enter", {{ALT, true}, {ALT, false}, {ENTER, true}, {ENTER, false}}, {"38+", "38-", "1c+", "1c-"},
                  0},
        RouteCase{"own_keys",
                  {{SDL_SCANCODE_F12, true}, {SDL_SCANCODE_F8, true}, {SDL_SCANCODE_P, true}, {SDL_SCANCODE_LEFT, true},
                   {SDL_SCANCODE_LEFT, false}},
                  {"own1+", "own2+", "own2+", "own3+", "own3-"}, 0},
        // Pause, the steps, rewind (held: down and up) and the pane; F1 to F3 stay the program's.
        RouteCase{"run_keys",
                  {{SDL_SCANCODE_F5, true}, {SDL_SCANCODE_F6, true}, {SDL_SCANCODE_F7, true}, {SDL_SCANCODE_F4, true},
                   {SDL_SCANCODE_F4, false}, {SDL_SCANCODE_F10, true}, {SDL_SCANCODE_F3, true}},
                  {"own8+", "own9+", "own10+", "own11+", "own11-", "own12+", "3d+"}, 0},
        RouteCase{"a_key_the_pc_has_not", {{SDL_SCANCODE_PRINTSCREEN, true}}, {}, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(KeysRepeat, AHeldKeysRepeatsAreLeftOut) {
    window::KeyRouter router;
    std::deque<BrimWindowEvent> out;
    SDL_KeyboardEvent e{};
    e.type = SDL_KEYDOWN;
    e.keysym.scancode = SDL_SCANCODE_F11;
    e.repeat = 1;
    EXPECT_FALSE(router.route(e, out));
    e.keysym.scancode = SDL_SCANCODE_ESCAPE;
    EXPECT_FALSE(router.route(e, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace
