#include "bench/probe_screen.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <stdexcept>

namespace probe {
namespace {

// Rows of the strip (CharacterStrip), per lane (top, middle, bottom),
// that only the character covers: the lower part of its 150-pixel picture at
// y 70, 210 and 350.
constexpr int BandFirstRow[3] = {0, 140, 280};  // y 150, 290, 430
constexpr int BandRows[3] = {55, 55, 50};

// A pixel differs from the field's when its channels differ by more than this in sum.
constexpr int PixelTolerance = 60;
// Share of a lane's pixels that differ from the field: the character is there
// above the first, nothing is there below the second.
constexpr double OccupiedShare = 0.4;
constexpr double EmptyShare = 0.03;

bool Differs(std::uint32_t a, std::uint32_t b) {
    auto channel = [](std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); };
    int sum = 0;
    for (int shift : {0, 8, 16}) {
        sum += std::abs(channel(a, shift) - channel(b, shift));
    }
    return sum > PixelTolerance;
}

// The share of a lane's band that differs from the empty field.
double DifferingShare(const std::vector<std::uint32_t>& pixels, const std::vector<std::uint32_t>& field,
                      int lane) {
    int differing = 0;
    const int first = BandFirstRow[lane] * CharacterStrip.width;
    const int count = BandRows[lane] * CharacterStrip.width;
    for (int i = first; i < first + count; ++i) {
        differing += Differs(pixels[static_cast<size_t>(i)], field[static_cast<size_t>(i)]) ? 1 : 0;
    }
    return static_cast<double>(differing) / count;
}

// The share of the pixels (in per cent, rounded down) that differ between two strips.
int SharePercentDiffering(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    int differing = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        differing += Differs(a[i], b[i]) ? 1 : 0;
    }
    return static_cast<int>(100.0 * differing / static_cast<double>(a.size()));
}

}  // namespace

Screen Classify(const std::vector<std::uint32_t>& pixels, const std::vector<std::uint32_t>& field) {
    int occupied = -1;
    int empty = 0;
    for (int lane = 0; lane < 3; ++lane) {
        double share = DifferingShare(pixels, field, lane);
        if (share >= OccupiedShare) {
            occupied = occupied == -1 ? lane : 3;
        } else if (share <= EmptyShare) {
            ++empty;
        }
    }
    if (empty == 3) {
        return EmptyField;
    }
    if (empty == 2 && occupied >= 0 && occupied < 3) {
        return static_cast<Screen>(occupied);
    }
    return OtherScreen;
}

int Watch(GameWindow& window, double milliseconds) {
    int frames = 0;
    for (const double until = NowMs() + milliseconds; NowMs() < until;) {
        frames += window.WaitForFrames(until - NowMs()).count;
    }
    return frames;
}

void Tap(GameWindow& window, unsigned long keysym) {
    window.SendKey(keysym, true);
    Watch(window, HoldMs);
    window.SendKey(keysym, false);
}

std::vector<std::uint32_t> StartFirstGame(GameWindow& window) {
    Watch(window, 1500);  // the title appears
    const std::vector<std::uint32_t> title = window.ReadArea();
    for (int attempt = 0; attempt < 5; ++attempt) {
        Tap(window, XK_Return);
        const double until = NowMs() + 3000;
        while (NowMs() < until && SharePercentDiffering(window.ReadArea(), title) < 10) {
            window.WaitForFrames(5);
        }
        if (NowMs() >= until) {
            continue;  // the title is still there
        }
        Watch(window, 400);
        const std::vector<std::uint32_t> first = window.ReadArea();
        Watch(window, 100);
        if (SharePercentDiffering(window.ReadArea(), first) == 0) {
            return first;
        }
    }
    throw std::runtime_error("no game started from the title");
}

}  // namespace probe
