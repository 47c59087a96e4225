// The choice between the display's pacing and the game's own (pacing_choice.h).
#include "platform/sdl/display/pacing_choice.h"

#include <cmath>
#include <cstdio>

namespace sdl {
namespace {

constexpr double GameHz = 60.0;
// How far the display's refresh may be from the game's rate for the display
// to pace it: a 59.94 Hz display shows the game a tenth of a percent slow,
// which nobody sees; a 59 or 61 Hz one would drift a frame a second.
constexpr double MostHzApart = 0.5;

}  // namespace

Pacing ChoosePacing(bool vsyncAvailable, double displayHz) {
    return vsyncAvailable && std::fabs(displayHz - GameHz) <= MostHzApart ? Pacing::Display : Pacing::Pacer;
}

std::string DescribePacing(Pacing pacing, bool vsyncAvailable, double displayHz) {
    char rate[32];
    if (displayHz > 0) {
        std::snprintf(rate, sizeof rate, "%g Hz", displayHz);
    } else {
        std::snprintf(rate, sizeof rate, "an unknown rate");
    }
    const std::string display = std::string("display at ") + rate + (vsyncAvailable ? ", vsync available" : ", no vsync");
    return pacing == Pacing::Display ? "pacing: the display's vsync (" + display + ")"
                                     : "pacing: the game's own pacer, vsync off (" + display + ")";
}

}  // namespace sdl
