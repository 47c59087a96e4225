// The frame pacer on the system's clock: no frame starts before its time on
// the 60 Hz schedule, and the schedule does not drift. The choice between the
// display's pacing and the pacer's, as a table, and as the platform makes it
// on a display rate the test sets.
#include "platform/platform.h"
#include "platform/sdl/display/pacer.h"
#include "platform/sdl/display/pacing_choice.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// Frame n of a schedule that began at `epoch`, on SDL's performance counter.
Uint64 FrameTime(Uint64 epoch, int n) {
    return epoch + static_cast<Uint64>(n) * SDL_GetPerformanceFrequency() / 60;
}

TEST(FramePacer, NoFrameStartsBeforeItsTimeAndTheScheduleDoesNotDrift) {
    sdl::FramePacer pacer(60);
    const Uint64 before = SDL_GetPerformanceCounter();  // the schedule begins at the first call, not before
    for (int frame = 1; frame <= 60; ++frame) {
        pacer.WaitForNextFrame();
        ASSERT_GE(SDL_GetPerformanceCounter(), FrameTime(before, frame)) << "frame " << frame;
    }
    // Late wake-ups do not add up: a second of frames ends before the next
    // frame's time.
    EXPECT_LT(SDL_GetPerformanceCounter(), FrameTime(before, 61)) << "the schedule drifted";
}

TEST(PacingChoice, TheDisplayPacesOnlyWithVsyncAtSixtyHertz) {
    struct Case {
        bool vsync;
        double hz;
        sdl::Pacing expected;
    };
    const Case cases[] = {
        {true, 60, sdl::Pacing::Display},     {true, 59.94, sdl::Pacing::Display},
        {true, 60.4, sdl::Pacing::Display},   {true, 59.5, sdl::Pacing::Display},
        {true, 59.4, sdl::Pacing::Pacer},     {true, 61, sdl::Pacing::Pacer},
        {true, 50, sdl::Pacing::Pacer},       {true, 75, sdl::Pacing::Pacer},
        {true, 120, sdl::Pacing::Pacer},      {true, 144, sdl::Pacing::Pacer},
        {true, 30, sdl::Pacing::Pacer},       {true, 0, sdl::Pacing::Pacer},
        {false, 60, sdl::Pacing::Pacer},      {false, 59.94, sdl::Pacing::Pacer},
        {false, 144, sdl::Pacing::Pacer},     {false, 0, sdl::Pacing::Pacer},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sdl::ChoosePacing(c.vsync, c.hz), c.expected) << "vsync " << c.vsync << ", " << c.hz << " Hz";
    }
}

// The platform started on SDL's dummy driver, on either presenting path,
// with the display's rate set by the test and NIKU_MATSURI_VERBOSE on or off.
// Neither path has a vsync of the display's there: the accelerated path runs
// on SDL's software renderer, whose vsync is only a delay after each present.
// So the pacer paces at every rate, and that imitation is off.
using StartCase = std::tuple<std::string, double, bool>;  // path, display rate, verbose

class PacingAtStart : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override {
        const auto& [path, hz, verbose] = GetParam();
        setenv("NIKU_MATSURI_RENDERER", path.c_str(), 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        if (verbose) {
            setenv("NIKU_MATSURI_VERBOSE", "1", 1);
        } else {
            unsetenv("NIKU_MATSURI_VERBOSE");
        }
        platform::sdl_testing::SetDisplayRate(hz);
        ::testing::internal::CaptureStderr();
        platform_.SetUpHere();
        errors_ = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(platform::sdl_testing::PresentPath(), path);
    }
    void TearDown() override { platform_.TearDownHere(); }

    sdltest::HeldPlatform platform_;
    std::string errors_;  // what the start wrote on standard error
};

TEST_P(PacingAtStart, ThePacerPacesWithVsyncOffAndSaysSoOnlyWhenVerbose) {
    const auto& [path, hz, verbose] = GetParam();
    EXPECT_FALSE(platform::sdl_testing::DisplayPaces());
    EXPECT_FALSE(platform::sdl_testing::VsyncOn()) << "no imitation of vsync beside the pacer";

    const std::string rate = hz > 0 ? "display at " + std::to_string(static_cast<int>(hz)) + " Hz" : "unknown rate";
    if (verbose) {
        const size_t line = errors_.find("niku-matsuri: pacing: the game's own pacer, vsync off (");
        ASSERT_NE(line, std::string::npos) << errors_;
        const std::string said = errors_.substr(line, errors_.find('\n', line) - line);
        EXPECT_NE(said.find(rate), std::string::npos) << said;
        EXPECT_NE(said.find("no vsync"), std::string::npos) << said;
        EXPECT_EQ(errors_.find("pacing:"), errors_.rfind("pacing:")) << "said once: " << errors_;
    } else {
        EXPECT_EQ(errors_.find("pacing"), std::string::npos) << errors_;
    }

    // The flips keep to the pacer's schedule: the twelfth frame starts no
    // sooner than twelve sixtieths of a second after the first flip began.
    const Uint64 before = SDL_GetPerformanceCounter();
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(FlipBackBuffer(), 0);
    }
    EXPECT_GE(SDL_GetPerformanceCounter(), FrameTime(before, 12));
}

INSTANTIATE_TEST_SUITE_P(PathsAndRates, PacingAtStart,
                         ::testing::Combine(::testing::Values("software", "accelerated"),
                                            ::testing::Values(60.0, 75.0, 0.0), ::testing::Bool()));

}  // namespace
