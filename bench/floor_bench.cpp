// The floor a frame cannot go below: a bare SDL program that does per frame
// what any program showing a 640 x 480 picture must do, and no more. The
// picture is prepared once, in the format of the window's plain framebuffer
// (as the game's backend draws on its software path, on the same video
// driver); each frame it goes into the window's framebuffer whole and is
// presented. Nothing paces the frames.
//
//   floor_bench                    a 640 x 480 window: the picture copied
//                                  into its framebuffer
//   floor_bench fullscreen PREFIX  desktop full screen: the picture scaled
//                                  sharply (the game's scaler) between black
//                                  bars, filled once; figures named PREFIX.*
//   floor_bench paced SECONDS      a 640 x 480 window, its frames paced by the
//                                  game's own pacer for that long and timed
//                                  from outside (bench/frame_watch); no figures
#include "bench/frame_stats.h"
#include "platform/sdl/display/pacer.h"
#include "platform/sdl/display/scale.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int WarmFrames = 60;
constexpr int MeasuredFrames = 1800;
constexpr int MeasuredFullScreenFrames = 300;

sdl::SharpScaler scaler;

sdl::PixelView ViewOf(SDL_Surface* surface, const SDL_Rect& area) {
    sdl::PixelView view;
    view.pitch = surface->pitch / 4;
    view.pixels = static_cast<std::uint32_t*>(surface->pixels) + static_cast<size_t>(area.y) * view.pitch + area.x;
    view.width = area.w;
    view.height = area.h;
    return view;
}

// The picture: a different colour at every pixel, so that nothing in it is
// cheaper to copy than a real picture.
void Prepare(SDL_Surface* picture) {
    for (int y = 0; y < picture->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
            row[x] = SDL_MapRGB(picture->format, static_cast<Uint8>(x), static_cast<Uint8>(y),
                                static_cast<Uint8>(x + y));
        }
    }
}

// The picture whole into the framebuffer at its own size, row by row (both
// in one format: a plain copy).
void CopyWhole(SDL_Surface* picture, SDL_Surface* framebuffer) {
    const size_t bytes = static_cast<size_t>(Width) * 4;
    for (int y = 0; y < Height; ++y) {
        std::memcpy(static_cast<Uint8*>(framebuffer->pixels) + y * framebuffer->pitch,
                    static_cast<const Uint8*>(picture->pixels) + y * picture->pitch, bytes);
    }
}

// The framebuffer whose black bars are filled, and its size then: they stay
// as they are until the framebuffer changes.
SDL_Surface* barsIn = nullptr;
int barsWidth = 0;
int barsHeight = 0;

void Frame(SDL_Window* window, SDL_Surface* picture) {
    SDL_Surface* framebuffer = SDL_GetWindowSurface(window);
    if (framebuffer->w == Width && framebuffer->h == Height) {
        CopyWhole(picture, framebuffer);
    } else {
        // The largest 4:3 area, centred, and the bars around it.
        const int shownWidth = std::min(framebuffer->w, (framebuffer->h * Width + Height / 2) / Height);
        const int shownHeight = std::min(framebuffer->h, (framebuffer->w * Height + Width / 2) / Width);
        const SDL_Rect shown{(framebuffer->w - shownWidth) / 2, (framebuffer->h - shownHeight) / 2, shownWidth,
                             shownHeight};
        const Uint32 black = SDL_MapRGB(framebuffer->format, 0, 0, 0);
        const SDL_Rect bars[4] = {{0, 0, framebuffer->w, shown.y},
                                  {0, shown.y + shown.h, framebuffer->w, framebuffer->h - shown.y - shown.h},
                                  {0, shown.y, shown.x, shown.h},
                                  {shown.x + shown.w, shown.y, framebuffer->w - shown.x - shown.w, shown.h}};
        if (framebuffer != barsIn || framebuffer->w != barsWidth || framebuffer->h != barsHeight) {
            for (const SDL_Rect& bar : bars) {
                if (bar.w > 0 && bar.h > 0) {
                    SDL_FillRect(framebuffer, &bar, black);
                }
            }
            barsIn = framebuffer;
            barsWidth = framebuffer->w;
            barsHeight = framebuffer->h;
        }
        scaler.Scale(ViewOf(picture, SDL_Rect{0, 0, Width, Height}), ViewOf(framebuffer, shown));
    }
    SDL_UpdateWindowSurface(window);
}

// Frames as fast as they come, their CPU and wall time printed as PREFIX.*.
void Measure(SDL_Window* window, SDL_Surface* picture, const std::string& prefix, int frames) {
    bench::FrameStats stats;
    bench::Sample last = bench::TakeSample();
    for (int i = 0; i < frames; ++i) {
        Frame(window, picture);
        const bench::Sample now = bench::TakeSample();
        stats.Add(last, now);
        SDL_PumpEvents();  // outside the frame: the window's events are not the floor's work
        last = bench::TakeSample();
    }
    bench::PrintFrameStats(prefix, stats);
    bench::PrintFigure(prefix + ".video_driver", SDL_GetCurrentVideoDriver());
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    bench::PrintFigure(prefix + ".window_width", width);
    bench::PrintFigure(prefix + ".window_height", height);
}

// Frames for that many seconds, held to 60 a second by the game's own pacer.
void ShowPaced(SDL_Window* window, SDL_Surface* picture, double seconds) {
    sdl::FramePacer pacer(60);
    const auto frames = static_cast<long>(seconds * 60);
    for (long i = 0; i < frames; ++i) {
        Frame(window, picture);
        SDL_PumpEvents();
        pacer.WaitForNextFrame();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool fullScreen = argc > 2 && std::string(argv[1]) == "fullscreen";
    const std::string prefix = fullScreen ? argv[2] : "floor";
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, Width, Height,
                                          SDL_WINDOW_SHOWN | (fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    // Let the window reach its full-screen size before the first frame.
    for (int i = 0; i < 20 && fullScreen; ++i) {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
    SDL_Surface* framebuffer = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* picture = framebuffer != nullptr && framebuffer->format->BytesPerPixel == 4
                               ? SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, framebuffer->format->format)
                               : nullptr;
    if (picture == nullptr) {
        std::fprintf(stderr, "floor_bench: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    Prepare(picture);
    for (int i = 0; i < WarmFrames; ++i) {
        Frame(window, picture);
        SDL_PumpEvents();
    }
    if (argc > 2 && std::string(argv[1]) == "paced") {
        ShowPaced(window, picture, std::atof(argv[2]));
    } else {
        Measure(window, picture, prefix, fullScreen ? MeasuredFullScreenFrames : MeasuredFrames);
    }
    SDL_FreeSurface(picture);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
