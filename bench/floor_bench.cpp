// The floor a frame cannot go below: a bare SDL program that, per frame,
// clears a 640 x 480 target texture, copies it to the window and presents,
// with the renderer asked for as the game's backend asks for it (so on the
// same driver, the same renderer is chosen). Nothing paces the frames.
#include "bench/frame_stats.h"

#include <SDL.h>

#include <cstdio>

namespace {

constexpr int Width = 640;
constexpr int Height = 480;
constexpr int WarmFrames = 60;
constexpr int MeasuredFrames = 600;

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    const Uint32 tries[] = {SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE,
                            SDL_RENDERER_TARGETTEXTURE,
                            SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE};
    for (Uint32 flags : tries) {
        if (SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, flags)) {
            return renderer;
        }
    }
    return nullptr;
}

void Frame(SDL_Renderer* renderer, SDL_Texture* target) {
    SDL_SetRenderTarget(renderer, target);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, target, nullptr, nullptr);
    SDL_RenderPresent(renderer);
}

}  // namespace

int main() {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          Width, Height, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? CreateRenderer(window) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "floor_bench: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_RenderSetLogicalSize(renderer, Width, Height);
    SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, Width, Height);
    SDL_SetTextureBlendMode(target, SDL_BLENDMODE_NONE);
    for (int i = 0; i < WarmFrames; ++i) {
        Frame(renderer, target);
        SDL_PumpEvents();
    }
    bench::FrameStats stats;
    bench::Sample last = bench::TakeSample();
    for (int i = 0; i < MeasuredFrames; ++i) {
        Frame(renderer, target);
        const bench::Sample now = bench::TakeSample();
        stats.Add(last, now);
        SDL_PumpEvents();  // outside the frame: the window's events are not the floor's work
        last = bench::TakeSample();
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    bench::PrintFrameStats("floor", stats);
    bench::PrintFigure("floor.renderer", info.name);
    SDL_DestroyTexture(target);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
