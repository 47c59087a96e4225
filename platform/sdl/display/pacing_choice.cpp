// The choice between the display's pacing and the game's own (pacing_choice.h).
#include "platform/sdl/display/pacing_choice.h"

#include <cmath>
#include <cstdio>

namespace sdl {

Pacing ChoosePacing(bool vsyncAvailable, double displayHz) {
    // A 59.94 Hz display shows the game a tenth of a percent slow, which
    // nobody sees; a 59 or 61 Hz one would drift a frame a second.
    return vsyncAvailable && std::fabs(displayHz - 60) <= 0.5 ? Pacing::Display : Pacing::Pacer;
}

std::string DescribePacing(Pacing pacing, bool vsyncAvailable, double displayHz) {
    char rate[32] = "an unknown rate";
    if (displayHz > 0) {
        std::snprintf(rate, sizeof rate, "%g Hz", displayHz);
    }
    const std::string display = std::string("display at ") + rate + (vsyncAvailable ? ", vsync available" : ", no vsync");
    return pacing == Pacing::Display ? "pacing: the display's vsync (" + display + ")"
                                     : "pacing: the game's own pacer, vsync off (" + display + ")";
}

}  // namespace sdl
