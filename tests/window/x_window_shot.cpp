// x_window_shot WINDOW FILE: what the X server shows of a window (its id in decimal, as xdotool
// gives it), as a binary PPM, and its size on standard output ("WIDTH HEIGHT"). The window
// tests' screenshots: what a person sees, bars and all, not what brim thinks it drew.
// x_window_shot --wait-for-manager: returns once a window manager has said it runs (EWMH's
// _NET_SUPPORTING_WM_CHECK on the root window), 1 after ten seconds without.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int wait_for_manager(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    for (int i = 0; i < 200; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                              &type, &format, &items, &after, &data) == Success &&
                           items == 1;
        if (data) XFree(data);
        if (found) return 0;
        usleep(50000);
    }
    std::fprintf(stderr, "x_window_shot: no window manager came up\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const bool wait = argc == 2 && std::strcmp(argv[1], "--wait-for-manager") == 0;
    if (argc != 3 && !wait) {
        std::fprintf(stderr, "usage: x_window_shot WINDOW FILE | --wait-for-manager\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "x_window_shot: no display\n");
        return 1;
    }
    if (wait) {
        const int status = wait_for_manager(display);
        XCloseDisplay(display);
        return status;
    }
    const Window window = std::strtoul(argv[1], nullptr, 10);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a)) {
        std::fprintf(stderr, "x_window_shot: no window %s\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height),
                              AllPlanes, ZPixmap);
    if (!image) {
        std::fprintf(stderr, "x_window_shot: the window's picture cannot be read\n");
        XCloseDisplay(display);
        return 1;
    }
    std::vector<unsigned char> rgb;
    rgb.reserve(static_cast<size_t>(a.width) * a.height * 3);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            rgb.push_back(static_cast<unsigned char>((p & image->red_mask) >> __builtin_ctzl(image->red_mask)));
            rgb.push_back(static_cast<unsigned char>((p & image->green_mask) >> __builtin_ctzl(image->green_mask)));
            rgb.push_back(static_cast<unsigned char>((p & image->blue_mask) >> __builtin_ctzl(image->blue_mask)));
        }
    XDestroyImage(image);
    XCloseDisplay(display);
    FILE* out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    std::fprintf(out, "P6\n%d %d\n255\n", a.width, a.height);
    const bool written = std::fwrite(rgb.data(), 1, rgb.size(), out) == rgb.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[2]);
        return 1;
    }
    std::printf("%d %d\n", a.width, a.height);
    return 0;
}
