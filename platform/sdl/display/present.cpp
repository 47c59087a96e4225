// How the game's frames reach the window, at whatever size it has: the
// 640 x 480 picture scaled sharply (enlarged by the largest whole multiple,
// smoothed the rest of the way) to the largest rectangle of its shape that
// fits, centred between black bars. The back buffer the game draws in is
// made here, in the format that makes presenting a plain copy.
//
// Two paths, chosen once at start-up:
// - software: each present copies the back buffer into the window's plain
//   framebuffer (MIT-SHM under X11): one plain copy at 640 x 480, our own
//   scaler (scale.h) at any other size. The frame stays in the back buffer
//   until the game draws again; then it moves to the last frame, which
//   repaints show: its pixels are swapped over whole when the next frame
//   starts with a clear or a draw over every pixel, else copied.
// - accelerated: SDL's renderer. The frame is a streaming texture, enlarged
//   by the whole multiple into a render target with nearest sampling, then
//   drawn to the window with linear sampling. Its presents wait for the
//   display's refresh (vsync) only when the display paces the game
//   (screen.cpp): made without, it is given vsync by SetVsync.
// The renderer is made first and dropped for the software path when it fails
// or its device is a software one, unless a path is forced or the device,
// asked before the window, is already a software one (present_path.cpp).
#include "platform/sdl/display/present.h"

#include "platform/sdl/display/display.h"
#include "platform/sdl/display/scale.h"

#include <cstring>
#include <utility>

namespace sdl {
namespace {

// The presenting path's state.
struct Presenter {
    SDL_Window* window = nullptr;      // the window presented in (null: not presenting)
    SDL_Surface* backBuffer = nullptr; // 640 x 480, keeps its picture across flips: in the window
                                       // framebuffer's format when 32-bit (software path), else ARGB8888
    SDL_Renderer* renderer = nullptr;  // accelerated path: the window's renderer (null: software path)
    SDL_Texture* frame = nullptr;      // accelerated path: the last presented frame, 640 x 480
    SDL_Texture* enlarged = nullptr;   // accelerated path: `frame` enlarged by a whole multiple
    int enlargedMultiple = 0;          // the multiple `enlarged` has (0: none made)
    SDL_Surface* lastFrame = nullptr;  // software path: the last presented frame, 640 x 480, unless backShown
    bool backShown = false;            // software path: the back buffer holds the last presented frame
    bool clearPending = false;         // the back buffer is to be black before it is next drawn in or read
    SharpScaler scaler;                // software path: the scaler and its plan
};

Presenter presenter;

// The path chosen at start-up (ChoosePresentingPath), before the window exists.
PathWanted chosen = PathWanted::Software;

// The renderer with its frame texture (null when SDL cannot make them).
SDL_Renderer* StartRenderer() {
    presenter.renderer = SDL_CreateRenderer(presenter.window, -1, 0);
    if (presenter.renderer == nullptr) {
        return nullptr;
    }
    presenter.frame = SDL_CreateTexture(presenter.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        ScreenWidth, ScreenHeight);
    if (presenter.frame == nullptr || SDL_SetTextureBlendMode(presenter.frame, SDL_BLENDMODE_NONE) != 0) {
        SDL_DestroyRenderer(presenter.renderer);  // (and the texture)
        presenter.renderer = nullptr;
    }
    return presenter.renderer;
}

// The render target holding the frame enlarged `multiple` times (null when
// the renderer cannot make one).
SDL_Texture* Enlarged(int multiple) {
    if (presenter.enlargedMultiple != multiple) {
        SDL_DestroyTexture(presenter.enlarged);  // (none: an error, nothing else)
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
    const int pitch = surface->pitch / 4;
    return PixelView{static_cast<std::uint32_t*>(surface->pixels) + area.y * pitch + area.x, area.w, area.h, pitch};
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
    SDL_FillRects(window, bars, 4, black);  // (an empty bar fills nothing)
}

// Software path: draws the last frame into the window's framebuffer (not
// presented); false when the window has none.
bool ComposeInFramebuffer() {
    SDL_Surface* window = SDL_GetWindowSurface(presenter.window);
    SDL_Surface* frame = presenter.backShown ? presenter.backBuffer : presenter.lastFrame;
    if (window == nullptr || frame == nullptr) {
        return false;
    }
    const SDL_Rect shown = ShownArea(window->w, window->h);
    FillBars(window, shown);
    SDL_Rect area = shown;  // (SDL clips it in place)
    if (shown.w == ScreenWidth && shown.h == ScreenHeight) {
        SDL_BlitSurface(frame, nullptr, window, &area);
    } else if (window->format->format != frame->format->format) {
        SDL_BlitScaled(frame, nullptr, window, &area);
    } else {
        const SDL_Rect whole{0, 0, ScreenWidth, ScreenHeight};
        presenter.scaler.Scale(ViewOf(frame, whole), ViewOf(window, shown));
    }
    return true;
}

}  // namespace

Uint32 ChoosePresentingPath() {
    chosen = WantedPresentingPath();
    if (!RendererWorthTrying(chosen)) {
        chosen = PathWanted::Software;
        return 0;
    }
    return RendererWindowFlags();
}

bool StartPresenting(SDL_Window* window, std::string& reason) {
    presenter.window = window;
    if (chosen != PathWanted::Software && !KeepRenderer(chosen, StartRenderer()) &&
        presenter.renderer != nullptr) {
        SDL_DestroyRenderer(presenter.renderer);  // (and its texture)
        presenter.renderer = nullptr;
        presenter.frame = nullptr;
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
        if (surface != nullptr && SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE) == 0) {
            SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
        }
    }
    if (presenter.frame != nullptr) {
        SDL_UpdateTexture(presenter.frame, nullptr, presenter.backBuffer->pixels, presenter.backBuffer->pitch);
    }
    return true;
}

void EndPresenting() {
    if (presenter.renderer != nullptr) {
        SDL_DestroyRenderer(presenter.renderer);  // (and its textures)
    }
    SDL_FreeSurface(presenter.lastFrame);
    SDL_FreeSurface(presenter.backBuffer);
    presenter = Presenter{};
}

SDL_Surface* BackBuffer(bool covers) {
    SDL_Surface* back = presenter.backBuffer;
    if (presenter.backShown) {
        if (covers || presenter.clearPending) {
            std::swap(back->pixels, presenter.lastFrame->pixels);  // (one size, format and pitch)
        } else {
            SDL_BlitSurface(back, nullptr, presenter.lastFrame, nullptr);
        }
        presenter.backShown = false;
    }
    if (presenter.clearPending && !covers) {
        SDL_FillRect(back, nullptr, SDL_MapRGB(back->format, 0, 0, 0));
    }
    presenter.clearPending = false;
    return back;
}

void ClearBackBufferBeforeDrawing() {
    presenter.clearPending = presenter.backBuffer != nullptr;
}

bool PresentsAccelerated() {
    return presenter.renderer != nullptr;
}

void PresentBackBuffer() {
    SDL_Surface* back = BackBuffer();  // a clear still pending shows
    if (presenter.renderer != nullptr) {
        SDL_UpdateTexture(presenter.frame, nullptr, back->pixels, back->pitch);
    }
    presenter.backShown = presenter.lastFrame != nullptr;
    ShowLastFrame();
}

void ShowLastFrame() {
    if (presenter.window == nullptr) {
        return;  // not presenting (yet)
    }
    if (presenter.renderer != nullptr) {
        ComposeWithRenderer();
        SDL_RenderPresent(presenter.renderer);
    } else if (ComposeInFramebuffer()) {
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
    if (presenter.window != nullptr && presenter.renderer != nullptr) {
        ComposeWithRenderer();
        SDL_GetRendererOutputSize(presenter.renderer, &width, &height);
        pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        return SDL_RenderReadPixels(presenter.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                    width * 4) == 0;
    }
    SDL_Surface* window = presenter.window != nullptr ? SDL_GetWindowSurface(presenter.window) : nullptr;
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
