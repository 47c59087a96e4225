// Who holds the game to 60 frames a second: the display, by presenting in
// step with its refresh (vsync), or the game's own pacer (pacer.h).
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PACING_CHOICE_H
#define NIKU_PLATFORM_SDL_DISPLAY_PACING_CHOICE_H

#include <string>

namespace sdl {

enum class Pacing {
    Display,  // vsync on: each present waits for the display; the pacer does not wait
    Pacer,    // vsync off: the pacer waits for each frame's time
};

// The display paces only when presenting can wait for its refresh and that
// refresh is 60 Hz, within half a hertz; at any other rate (50, 75, 120,
// 144 Hz) or an unknown one (0), the pacer does: the game keeps its speed.
Pacing ChoosePacing(bool vsyncAvailable, double displayHz);
// One line that says what was chosen and why, for the verbose log.
std::string DescribePacing(Pacing pacing, bool vsyncAvailable, double displayHz);

}  // namespace sdl

#endif
