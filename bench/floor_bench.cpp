// The floor a frame cannot go below: a bare SDL program that, per frame,
// clears a 640 x 480 target, copies it to the window and presents, the way
// the game's backend shows its frames (a surface in the format of the
// window's plain framebuffer, on the same video driver). Nothing paces the
// frames.
#include "bench/frame_stats.h"

#include <SDL.h>

#include <cstdio>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int WarmFrames = 60;
constexpr int MeasuredFrames = 1800;

void Frame(SDL_Window* window, SDL_Surface* target) {
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    SDL_BlitSurface(target, nullptr, SDL_GetWindowSurface(window), nullptr);
    SDL_UpdateWindowSurface(window);
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          Width, Height, SDL_WINDOW_SHOWN);
    SDL_Surface* framebuffer = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* target = framebuffer != nullptr
                              ? SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, framebuffer->format->format)
                              : nullptr;
    if (target == nullptr) {
        std::fprintf(stderr, "floor_bench: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetSurfaceBlendMode(target, SDL_BLENDMODE_NONE);
    for (int i = 0; i < WarmFrames; ++i) {
        Frame(window, target);
        SDL_PumpEvents();
    }
    bench::FrameStats stats;
    bench::Sample last = bench::TakeSample();
    for (int i = 0; i < MeasuredFrames; ++i) {
        Frame(window, target);
        const bench::Sample now = bench::TakeSample();
        stats.Add(last, now);
        SDL_PumpEvents();  // outside the frame: the window's events are not the floor's work
        last = bench::TakeSample();
    }
    bench::PrintFrameStats("floor", stats);
    bench::PrintFigure("floor.video_driver", SDL_GetCurrentVideoDriver());
    SDL_FreeSurface(target);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
