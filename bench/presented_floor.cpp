// The presented floor: a bare SDL program showing a 640 x 480 picture at 60
// frames a second. Each frame the picture goes whole into the window's plain
// framebuffer (enlarged `scale` times by SDL's scaled blit) and is presented;
// then it sleeps to the next frame's time and takes its events. What it costs
// and how evenly it presents is what any program gets at this cadence.
//
//   presented_floor [scale] [seconds]     (1, and 600)
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char** argv) {
    const int scale = argc > 1 ? std::atoi(argv[1]) : 1;
    const long frames = static_cast<long>((argc > 2 ? std::atof(argv[2]) : 600) * 60);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Window* window = scale >= 1 && SDL_Init(SDL_INIT_VIDEO) == 0
                             ? SDL_CreateWindow("floor", 0, 0, 640 * scale, 480 * scale, SDL_WINDOW_SHOWN)
                             : nullptr;
    SDL_Surface* framebuffer = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    SDL_Surface* picture =
        framebuffer != nullptr ? SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, framebuffer->format->format) : nullptr;
    if (picture == nullptr) {
        std::fprintf(stderr, "presented_floor: %s\n", SDL_GetError());
        return 1;
    }
    // A different colour at every pixel: nothing cheaper to copy than a real picture.
    for (int y = 0; y < 480; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < 640; ++x) {
            row[x] = SDL_MapRGB(picture->format, Uint8(x), Uint8(y), Uint8(x + y));
        }
    }
    timespec at{};
    clock_gettime(CLOCK_MONOTONIC, &at);
    bool running = true;
    for (long i = 0; i < frames && running; ++i) {
        SDL_BlitScaled(picture, nullptr, SDL_GetWindowSurface(window), nullptr);
        SDL_UpdateWindowSurface(window);
        at.tv_nsec += 1000000000L / 60;
        at.tv_sec += at.tv_nsec / 1000000000L;
        at.tv_nsec %= 1000000000L;
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            running = running && event.type != SDL_QUIT;
        }
    }
    SDL_Quit();
    return 0;
}
