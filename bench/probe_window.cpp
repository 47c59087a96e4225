/*
 * Finds a process's window on the X server, then watches, reads and drives it over one display
 * connection. The constructor must find a viewable window before it can attach the damage watch
 * and set the focus; the other methods rely on that state. WaitForFrames turns queued damage
 * events into a frame count, while ReadArea fetches the pixels as they are at the time of the call
 * and reduces them to the picture's own resolution.
 */
#include "bench/probe_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <thread>

namespace probe {
namespace {

// An X error (a window that has gone) shows in the call's result instead.
int IgnoreError(Display*, XErrorEvent*) {
    // Xlib's default handler would end the program; after this return the failing call simply
    // reports failure.
    return 0;
}

// The process id a window carries in _NET_WM_PID, or 0.
pid_t WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32 && count == 1) {
        // Xlib hands out format 32 properties as an array of longs, even where a long has 64 bits.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

// A viewable window of the process under `parent` (depth first), or None.
Window FindWindowOf(Display* display, Window parent, pid_t pid, Atom pidAtom) {
    Window root = None, parentOut = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count) == 0) {
        return None;
    }
    Window found = None;
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XWindowAttributes attributes{};
        if (WindowPid(display, children[i], pidAtom) == pid &&
            XGetWindowAttributes(display, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable) {
            found = children[i];
        } else {
            // Window managers often put a program's window inside a frame of their own, so a child
            // that does not match is searched too.
            found = FindWindowOf(display, children[i], pid, pidAtom);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

}  // namespace

struct GameWindow::Connection {
    Display* display = nullptr;
    Window window = None;
    int damageEventBase = 0;
    Damage damage = None;
    Area area;  // in the window's pixels
    int scale = 1;

    // Also runs when the GameWindow constructor throws halfway, hence the checks. The damage
    // object goes first because destroying it needs the open display.
    ~Connection() {
        if (damage != None) {
            XDamageDestroy(display, damage);
        }
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
};

GameWindow::GameWindow(pid_t pid, Area picture, double timeoutMs, int scale) : connection_(new Connection) {
    Connection& c = *connection_;
    const Area area{picture.x * scale, picture.y * scale, picture.width * scale, picture.height * scale};
    c.area = area;
    c.scale = scale;
    c.display = XOpenDisplay(nullptr);
    if (c.display == nullptr) {
        throw std::runtime_error("cannot open the display");
    }
    XSetErrorHandler(IgnoreError);
    int error = 0;
    if (!XDamageQueryExtension(c.display, &c.damageEventBase, &error)) {
        throw std::runtime_error("the X server has no DAMAGE extension");
    }

    const Atom pidAtom = XInternAtom(c.display, "_NET_WM_PID", False);
    const double deadline = NowMs() + timeoutMs;
    while ((c.window = FindWindowOf(c.display, DefaultRootWindow(c.display), pid, pidAtom)) == None) {
        if (NowMs() > deadline) {
            throw std::runtime_error("no window of process " + std::to_string(pid) + " appeared");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Raw rectangles report every change, so the damage never has to be subtracted to get further
    // events.
    c.damage = XDamageCreate(c.display, c.window, XDamageReportRawRectangles);
    XSetInputFocus(c.display, c.window, RevertToParent, CurrentTime);
    XSync(c.display, False);
    // Sized in picture pixels, not window pixels: a 32 x 330 area needs 10560 entries at any
    // scale.
    pixels_.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
}

GameWindow::~GameWindow() = default;

GameWindow::Frames GameWindow::WaitForFrames(double timeoutMs) {
    Connection& c = *connection_;
    const double deadline = NowMs() + timeoutMs;
    Frames frames;
    for (;;) {
        // Events already in Xlib's queue do not make the socket readable, so the queue must be
        // emptied before poll sleeps.
        while (XPending(c.display) > 0) {
            XEvent event;
            XNextEvent(c.display, &event);
            // A change may arrive as several events; only the last has `more` unset, so the series
            // counts once.
            if (event.type == c.damageEventBase + XDamageNotify &&
                !reinterpret_cast<XDamageNotifyEvent*>(&event)->more) {
                ++frames.count;
                frames.arrival = NowMs();
            }
        }
        const double left = deadline - NowMs();
        if (frames.count > 0 || left <= 0) {
            return frames;
        }
        pollfd fd{ConnectionNumber(c.display), POLLIN, 0};
        // Rounded up, since 0.4 ms cut to 0 would make the loop spin. Waking early is harmless:
        // the loop checks again.
        poll(&fd, 1, static_cast<int>(std::ceil(left)));
    }
}

const std::vector<std::uint32_t>& GameWindow::ReadArea() {
    Connection& c = *connection_;
    XImage* image = XGetImage(c.display, c.window, c.area.x, c.area.y, static_cast<unsigned>(c.area.width),
                              static_cast<unsigned>(c.area.height), AllPlanes, ZPixmap);
    if (image == nullptr || image->bits_per_pixel != 32) {
        throw std::runtime_error("cannot read the window's 32-bit pixels (has the game ended?)");
    }
    const int width = c.area.width / c.scale;
    const int height = c.area.height / c.scale;
    for (int row = 0; row < height; ++row) {
        // Rows may be padded, so the step is bytes_per_line. At scale 2, picture row 3 comes from
        // image row 6.
        const auto* line = reinterpret_cast<const std::uint32_t*>(image->data + row * c.scale * image->bytes_per_line);
        for (int column = 0; column < width; ++column) {
            pixels_[static_cast<size_t>(row * width + column)] = line[column * c.scale] & 0xFFFFFF;
        }
    }
    XDestroyImage(image);
    // The next call overwrites this buffer, so a caller that compares two readings must copy the
    // first.
    return pixels_;
}

void GameWindow::SendKey(unsigned long keysym, bool down) {
    Connection& c = *connection_;
    XTestFakeKeyEvent(c.display, XKeysymToKeycode(c.display, keysym), down ? True : False, CurrentTime);
    // Without the flush the key event could wait in Xlib's output buffer.
    XFlush(c.display);
}

void GameWindow::TakeFocusAway() {
    Connection& c = *connection_;
    // With the focus on None the server discards keyboard events, including those from SendKey,
    // until a focus is set again.
    XSetInputFocus(c.display, None, RevertToNone, CurrentTime);
    XSync(c.display, False);
}

}  // namespace probe
