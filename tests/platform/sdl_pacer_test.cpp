// The frame pacer: a frame never starts before its time on the schedule, a
// stall starts a new schedule instead of a rush of frames, and the margin it
// keeps awake stays within its bounds.
#include "platform/sdl/display/pacer.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr double FrameMs = 1000.0 / 60.0;
// The schedule's times are whole counter ticks, rounded down.
constexpr double RoundingMs = 0.001;

double NowMs() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

TEST(FramePacer, NoFrameStartsBeforeItsTime) {
    sdl::FramePacer pacer(60);
    const double before = NowMs();  // the schedule begins at the first call, not before
    for (int frame = 1; frame <= 30; ++frame) {
        pacer.WaitForNextFrame();
        ASSERT_GE(NowMs(), before + frame * FrameMs - RoundingMs) << "frame " << frame;
    }
    EXPECT_GE(pacer.WakeMarginMicroseconds(), 250);
    EXPECT_LE(pacer.WakeMarginMicroseconds(), 2500);
}

TEST(FramePacer, AStallStartsANewScheduleAndAResetToo) {
    sdl::FramePacer pacer(60);
    pacer.WaitForNextFrame();
    SDL_Delay(200);  // twelve frames behind: far more than it catches up
    const double stallEnd = NowMs();
    pacer.WaitForNextFrame();  // the frame that ends now begins the new schedule
    EXPECT_GE(NowMs(), stallEnd + FrameMs - RoundingMs) << "a whole frame after the stall, not at once";

    pacer.Reset();
    const double reset = NowMs();
    pacer.WaitForNextFrame();
    EXPECT_GE(NowMs(), reset + FrameMs - RoundingMs);
}

}  // namespace
