// How the game's frames reach the window, at whatever size it has: the
// 640 x 480 picture scaled sharply (enlarged by the largest whole multiple,
// smoothed the rest of the way) to the largest rectangle of its shape that
// fits, centred between black bars. The back buffer the game draws in is
// made here, in the format that makes presenting a plain copy.
//
// On the software path with the picture shown at 640 x 480 in a window of
// that size, the game draws straight into the window's framebuffer: the
// framebuffer keeps its pixels across presents as the back buffer must, so a
// frame is presented without copying it at all. The picture moves back into
// the back buffer of our own (and the kept last frame) before the window's
// framebuffer is asked for again, which SDL frees when the window has changed
// size; it moves into the window again at the next frame shown at 640 x 480.
// While it is in the window, showing the last frame again between two
// presents (a repaint) shows what has been drawn of the next one so far.
//
// Two paths, chosen once at start-up:
// - software: our own scaler (scale.h) writes into the window's plain
//   framebuffer (MIT-SHM under X11). No OpenGL driver is loaded: without a
//   graphics device that would be a software rasteriser of tens of megabytes,
//   slower than our own scaler.
// - accelerated: SDL's renderer. The frame is a streaming texture, enlarged
//   by the whole multiple into a render target with nearest sampling, then
//   drawn to the window with linear sampling. Its presents wait for the
//   display's refresh (vsync) only when the display paces the game
//   (screen.cpp): made without, it is given vsync by SetVsync.
// The machine is taken to have a graphics device when a DRM render node
// (/dev/dri/renderD*) exists and the display can use it: under X11, the X
// server offers DRI3 or DRI2 (Xvfb, Xvnc and remote displays offer neither);
// Wayland and KMS always draw through the device. NIKU_MATSURI_RENDERER=
// software or accelerated forces a path; the accelerated path falls back to
// the software one when SDL cannot make its renderer.
#include "platform/sdl/display/present.h"

#include "platform/common/report.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/display/scale.h"
#include "platform/sdl/x11/x11.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// The presenting path's state.
struct Presenter {
    SDL_Window* window = nullptr;      // the window presented in (null: not presenting)
    SDL_Surface* backBuffer = nullptr; // 640 x 480, keeps its picture across flips: in the window
                                       // framebuffer's format when that has 32 bits (software
                                       // path), else ARGB8888; drawn in unless windowView is
    SDL_Renderer* renderer = nullptr;  // accelerated path: the window's renderer (null: software path)
    SDL_Texture* frame = nullptr;      // accelerated path: the last presented frame, 640 x 480
    SDL_Texture* enlarged = nullptr;   // accelerated path: `frame` enlarged by a whole multiple
    int enlargedMultiple = 0;          // the multiple `enlarged` has (0: none made)
    SDL_Surface* lastFrame = nullptr;  // software path: the last presented frame, 640 x 480, unless
                                       // windowView holds it
    SDL_Surface* windowView = nullptr; // software path, shown at 640 x 480: a surface over the
                                       // window framebuffer's pixels, drawn in instead of
                                       // backBuffer; it holds the last frame (null: not in use)
    SharpScaler scaler;                // software path: the scaler and its plan
    SDL_Surface* barsIn = nullptr;     // software path: the framebuffer whose bars a present last
    int barsWidth = 0;                 // filled black, and its size then (a framebuffer keeps
    int barsHeight = 0;                // them: later presents to it leave them be)
};

Presenter presenter;

enum class PathWanted { Software, Accelerated, ByMachine };

PathWanted PathFromEnvironment() {
    const char* value = std::getenv("NIKU_MATSURI_RENDERER");
    if (value == nullptr || *value == '\0') {
        return PathWanted::ByMachine;
    }
    if (std::strcmp(value, "software") == 0) {
        return PathWanted::Software;
    }
    if (std::strcmp(value, "accelerated") == 0) {
        return PathWanted::Accelerated;
    }
    platform::ReportLine(std::string("NIKU_MATSURI_RENDERER is software or accelerated, not \"") + value +
                         "\": choosing by the machine");
    return PathWanted::ByMachine;
}

bool HasRenderNode() {
    DIR* folder = opendir("/dev/dri");
    if (folder == nullptr) {
        return false;
    }
    bool found = false;
    while (dirent* entry = readdir(folder)) {
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) {
            found = true;
            break;
        }
    }
    closedir(folder);
    return found;
}

bool MachineHasGraphicsDevice() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !HasRenderNode()) {
        return false;
    }
    if (std::strcmp(driver, "x11") == 0) {
        return XServerRendersDirectly();
    }
    return std::strcmp(driver, "wayland") == 0 || std::strcmp(driver, "kmsdrm") == 0;
}

// The path chosen at start-up (ChoosePresentingPath), before the window exists.
struct PathChosen {
    bool accelerationWanted = false;  // the accelerated renderer, forced or for the machine's device
    bool accelerationForced = false;  // NIKU_MATSURI_RENDERER=accelerated asked for it
};

PathChosen chosen;

bool StartRenderer() {
    presenter.renderer = SDL_CreateRenderer(presenter.window, -1, 0);
    if (presenter.renderer == nullptr) {
        return false;
    }
    presenter.frame = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        ScreenWidth, ScreenHeight);
    if (presenter.frame == nullptr) {
        SDL_DestroyRenderer(presenter.renderer);
        presenter.renderer = nullptr;
        return false;
    }
    SDL_SetTextureBlendMode(presenter.frame, SDL_BLENDMODE_NONE);
    return true;
}

// The render target holding the frame enlarged `multiple` times (null when
// the renderer cannot make one).
SDL_Texture* Enlarged(int multiple) {
    if (presenter.enlargedMultiple != multiple) {
        if (presenter.enlarged != nullptr) {
            SDL_DestroyTexture(presenter.enlarged);
        }
        presenter.enlarged = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_TARGET, ScreenWidth * multiple,
                                               ScreenHeight * multiple);
        presenter.enlargedMultiple = multiple;
        if (presenter.enlarged != nullptr) {
            SDL_SetTextureBlendMode(presenter.enlarged, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(presenter.enlarged, SDL_ScaleModeLinear);
        }
    }
    return presenter.enlarged;
}

// Accelerated path: draws the last frame at the output's size (not presented).
void ComposeWithRenderer() {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(presenter.renderer, &width, &height);
    const SDL_Rect shown = ShownArea(width, height);
    const int multiple = WholeMultiple(ScreenWidth, ScreenHeight, shown.w, shown.h);
    SDL_SetRenderTarget(presenter.renderer, nullptr);
    SDL_SetRenderDrawColor(presenter.renderer, 0, 0, 0, 255);
    SDL_RenderClear(presenter.renderer);
    SDL_Texture* enlarged = multiple > 1 ? Enlarged(multiple) : nullptr;
    if (enlarged != nullptr && SDL_SetRenderTarget(presenter.renderer, enlarged) == 0) {
        SDL_SetTextureScaleMode(presenter.frame, SDL_ScaleModeNearest);
        SDL_RenderCopy(presenter.renderer, presenter.frame, nullptr, nullptr);
        SDL_SetRenderTarget(presenter.renderer, nullptr);
        SDL_RenderCopy(presenter.renderer, enlarged, nullptr, &shown);
    } else {
        SDL_SetTextureScaleMode(presenter.frame, multiple > 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(presenter.renderer, presenter.frame, nullptr, &shown);
    }
}

PixelView ViewOf(SDL_Surface* surface, const SDL_Rect& area) {
    PixelView view;
    view.pitch = surface->pitch / 4;
    view.pixels = static_cast<std::uint32_t*>(surface->pixels) + static_cast<size_t>(area.y) * view.pitch + area.x;
    view.width = area.w;
    view.height = area.h;
    return view;
}

// Software path: the black bars around the shown area.
void FillBars(SDL_Surface* window, const SDL_Rect& shown) {
    const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, window->w, shown.y},
        {0, shown.y + shown.h, window->w, window->h - shown.y - shown.h},
        {0, shown.y, shown.x, shown.h},
        {shown.x + shown.w, shown.y, window->w - shown.x - shown.w, shown.h},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_FillRect(window, &bar, black);
        }
    }
}

// Software path: the picture drawn in the window's framebuffer moves into
// the back buffer and the last frame, before the window's framebuffer is
// asked for again (SDL frees it then when the window has changed size).
void LeaveWindow() {
    if (presenter.windowView != nullptr) {
        CopyPixels(presenter.windowView, presenter.backBuffer, 0, 0);
        CopyPixels(presenter.windowView, presenter.lastFrame, 0, 0);
        SDL_FreeSurface(presenter.windowView);  // (not the framebuffer's pixels it shows)
        presenter.windowView = nullptr;
    }
}

// Software path: the game draws in the window's framebuffer, which now holds
// the back buffer's picture at `shown` (640 x 480).
void EnterWindow(SDL_Surface* window, const SDL_Rect& shown) {
    auto* pixels = static_cast<Uint8*>(window->pixels) + static_cast<size_t>(shown.y) * window->pitch + shown.x * 4;
    presenter.windowView = SDL_CreateRGBSurfaceWithFormatFrom(pixels, ScreenWidth, ScreenHeight, 32, window->pitch,
                                                              window->format->format);
    if (presenter.windowView != nullptr) {
        SDL_SetSurfaceBlendMode(presenter.windowView, SDL_BLENDMODE_NONE);
    }
}

// Software path, drawing in the window: presents what the framebuffer
// holds; false when the window has changed size meanwhile (its framebuffer
// must be asked for again).
bool UpdateWindowView() {
    return presenter.windowView != nullptr && SDL_UpdateWindowSurface(presenter.window) == 0;
}

// Software path: draws the last frame into the window's framebuffer (not
// presented); false when the window has none. A repaint fills the bars
// afresh; a present only where this framebuffer's bars are not filled yet.
bool ComposeInFramebuffer(bool repaint) {
    LeaveWindow();
    SDL_Surface* window = SDL_GetWindowSurface(presenter.window);
    if (window == nullptr || presenter.lastFrame == nullptr) {
        return false;
    }
    const SDL_Rect shown = ShownArea(window->w, window->h);
    if (repaint || window != presenter.barsIn || window->w != presenter.barsWidth ||
        window->h != presenter.barsHeight) {
        FillBars(window, shown);
        presenter.barsIn = repaint ? nullptr : window;
        presenter.barsWidth = window->w;
        presenter.barsHeight = window->h;
    }
    if (!CanCopyPlainly(presenter.lastFrame, window)) {
        SDL_Rect area = shown;  // (SDL clips it in place)
        SDL_BlitScaled(presenter.lastFrame, nullptr, window, &area);
    } else if (shown.w == ScreenWidth && shown.h == ScreenHeight) {
        CopyPixels(presenter.lastFrame, window, shown.x, shown.y);
    } else {
        const SDL_Rect whole{0, 0, ScreenWidth, ScreenHeight};
        presenter.scaler.Scale(ViewOf(presenter.lastFrame, whole), ViewOf(window, shown));
    }
    return true;
}

}  // namespace

Uint32 ChoosePresentingPath() {
    const PathWanted wanted = PathFromEnvironment();
    chosen.accelerationForced = wanted == PathWanted::Accelerated;
    chosen.accelerationWanted = chosen.accelerationForced || (wanted == PathWanted::ByMachine && MachineHasGraphicsDevice());
    // SDL's renderer on Linux is OpenGL's unless the environment names another.
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool openGl = renderDriver == nullptr || std::strncmp(renderDriver, "opengl", 6) == 0;
    return chosen.accelerationWanted && openGl ? SDL_WINDOW_OPENGL : 0;
}

bool StartPresenting(SDL_Window* window, std::string& reason) {
    presenter.window = window;
    if (chosen.accelerationWanted && !StartRenderer() && chosen.accelerationForced) {
        platform::ReportLine(std::string("no accelerated renderer (") + SDL_GetError() + "): drawing in software");
    }
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (presenter.renderer == nullptr) {
        // The back buffer takes the framebuffer's format when that has 32 bits
        // a pixel, so that presenting is a straight copy or scale.
        SDL_Surface* framebuffer = SDL_GetWindowSurface(presenter.window);
        if (framebuffer == nullptr) {
            reason = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        if (framebuffer->format->BytesPerPixel == 4) {
            format = framebuffer->format->format;
        }
        presenter.lastFrame = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, format);
    }
    presenter.backBuffer = SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 32, format);
    if (presenter.backBuffer == nullptr || (presenter.renderer == nullptr && presenter.lastFrame == nullptr)) {
        reason = std::string("cannot create the back buffer: ") + SDL_GetError();
        return false;
    }
    for (SDL_Surface* surface : {presenter.backBuffer, presenter.lastFrame}) {
        if (surface != nullptr) {
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        }
    }
    if (presenter.frame != nullptr) {
        SDL_UpdateTexture(presenter.frame, nullptr, presenter.backBuffer->pixels, presenter.backBuffer->pitch);
    }
    return true;
}

void EndPresenting() {
    if (presenter.enlarged != nullptr) {
        SDL_DestroyTexture(presenter.enlarged);
    }
    if (presenter.frame != nullptr) {
        SDL_DestroyTexture(presenter.frame);
    }
    if (presenter.renderer != nullptr) {
        SDL_DestroyRenderer(presenter.renderer);
    }
    if (presenter.windowView != nullptr) {
        SDL_FreeSurface(presenter.windowView);
    }
    if (presenter.lastFrame != nullptr) {
        SDL_FreeSurface(presenter.lastFrame);
    }
    if (presenter.backBuffer != nullptr) {
        SDL_FreeSurface(presenter.backBuffer);
    }
    presenter = Presenter{};
}

SDL_Surface* BackBuffer() {
    return presenter.windowView != nullptr ? presenter.windowView : presenter.backBuffer;
}

bool PresentsAccelerated() {
    return presenter.renderer != nullptr;
}

void PresentBackBuffer() {
    if (presenter.renderer != nullptr) {
        SDL_UpdateTexture(presenter.frame, nullptr, presenter.backBuffer->pixels, presenter.backBuffer->pitch);
    } else if (presenter.lastFrame != nullptr) {
        if (UpdateWindowView()) {
            return;  // drawn where it shows
        }
        LeaveWindow();
        SDL_Surface* window = SDL_GetWindowSurface(presenter.window);
        const SDL_Rect shown = window != nullptr ? ShownArea(window->w, window->h) : SDL_Rect{};
        if (shown.w == ScreenWidth && shown.h == ScreenHeight && CanCopyPlainly(presenter.backBuffer, window)) {
            FillBars(window, shown);
            CopyPixels(presenter.backBuffer, window, shown.x, shown.y);
            SDL_UpdateWindowSurface(presenter.window);
            EnterWindow(window, shown);
            return;
        }
        if (CanCopyPlainly(presenter.backBuffer, presenter.lastFrame)) {
            CopyPixels(presenter.backBuffer, presenter.lastFrame, 0, 0);
        } else {
            SDL_BlitSurface(presenter.backBuffer, nullptr, presenter.lastFrame, nullptr);
        }
        if (ComposeInFramebuffer(false)) {
            SDL_UpdateWindowSurface(presenter.window);
        }
        return;
    }
    ShowLastFrame();
}

void ShowLastFrame() {
    if (presenter.window == nullptr) {
        return;  // not presenting (yet)
    }
    if (presenter.renderer != nullptr) {
        ComposeWithRenderer();
        SDL_RenderPresent(presenter.renderer);
    } else if (!UpdateWindowView() && ComposeInFramebuffer(true)) {
        SDL_UpdateWindowSurface(presenter.window);
    }
}

bool SetVsync(bool on) {
    if (presenter.renderer == nullptr) {
        return false;  // the window's plain framebuffer never waits for the display
    }
    SDL_RenderSetVSync(presenter.renderer, on ? 1 : 0);
    if (!on) {
        return false;
    }
    // Where the driver cannot wait for the display, SDL imitates vsync with a
    // delay of whole milliseconds after each present and still reports it on:
    // always for its software renderer, and for OpenGL when the swap interval
    // would not take. That is no vsync, and a second pacer beside ours.
    SDL_RendererInfo info{};
    bool real = SDL_GetRendererInfo(presenter.renderer, &info) == 0 &&
                (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    if (real && std::strncmp(info.name, "opengl", 6) == 0) {
        real = SDL_GL_GetSwapInterval() != 0;
    }
    if (!real) {
        SDL_RenderSetVSync(presenter.renderer, 0);
    }
    return real;
}

bool VsyncOn() {
    SDL_RendererInfo info{};
    return presenter.renderer != nullptr && SDL_GetRendererInfo(presenter.renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

bool ReadWindowPicture(int& width, int& height, std::vector<std::uint32_t>& pixels) {
    pixels.clear();
    if (presenter.window == nullptr) {
        return false;
    }
    LeaveWindow();
    if (presenter.renderer != nullptr) {
        ComposeWithRenderer();
        SDL_GetRendererOutputSize(presenter.renderer, &width, &height);
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        return SDL_RenderReadPixels(presenter.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                    width * 4) == 0;
    }
    SDL_Surface* window = SDL_GetWindowSurface(presenter.window);
    if (window == nullptr) {
        return false;
    }
    width = window->w;
    height = window->h;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    return SDL_ConvertPixels(width, height, window->format->format, window->pixels, window->pitch,
                             SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) == 0;
}

}  // namespace sdl
