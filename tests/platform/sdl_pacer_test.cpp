// The frame pacer on a clock the test drives: frames land on the 60 Hz
// schedule without drift, a late wake-up raises the margin and a run of good
// ones lowers it again, a stall or a reset starts a new schedule; and on the
// system's clock no frame starts before its time. The choice between the
// display's pacing and the pacer's, as a table, and as the platform makes it
// on a display rate the test sets.
#include "platform/platform.h"
#include "platform/sdl/display/pacer.h"
#include "platform/sdl/display/pacer_clock.h"
#include "platform/sdl/display/pacing_choice.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr std::int64_t Us = 1000;
constexpr std::int64_t Ms = 1000 * Us;
constexpr std::int64_t Second = 1000 * Ms;

// Frame n of a schedule that began at `epoch`, as the pacer counts it.
std::int64_t FrameTime(std::int64_t epoch, std::int64_t n) {
    return epoch + n * Second / 60;
}

// A clock that moves only when the pacer sleeps or the test says so. Each
// sleep ends at its deadline, or as much later as the next oversleep the test
// queued; every sleep is noted.
class TestClock final : public sdl::PacerClock {
public:
    struct Sleep {
        std::int64_t from;      // when it began
        std::int64_t deadline;  // what it asked for
    };

    std::int64_t Now() override { return now; }
    void SleepUntil(std::int64_t time) override {
        sleeps.push_back({now, time});
        std::int64_t late = 0;
        if (!oversleeps.empty()) {
            late = oversleeps.front();
            oversleeps.pop_front();
        }
        now = std::max(now, time) + late;
    }

    std::int64_t now = 7 * Second;  // anywhere: the pacer must not care
    std::deque<std::int64_t> oversleeps;  // how late the next sleeps end, in order
    std::vector<Sleep> sleeps;
};

TEST(FramePacer, FramesLandOnTheScheduleWithoutDrift) {
    // A frame's work takes a varying time; the pacer's sleeps end on time.
    TestClock clock;
    sdl::FramePacer pacer(60, clock, 50);
    const std::int64_t epoch = clock.now;  // the frame that ends now begins the schedule
    for (std::int64_t frame = 1; frame <= 600; ++frame) {
        pacer.WaitForNextFrame();
        ASSERT_EQ(clock.now, FrameTime(epoch, frame)) << "frame " << frame;
        clock.now += (frame % 7) * Ms;  // the next frame's own work: 0 to 6 ms
    }
    EXPECT_EQ(FrameTime(epoch, 600), epoch + 10 * Second) << "600 frames are 10 s, to the nanosecond";
}

TEST(FramePacer, SleepsUntilItsShareOfTheMarginThenNapsUpToTheFrame) {
    // A fresh pacer's margin is 250 us; it wakes early by its share of it.
    for (int percent : {0, 50, 100}) {
        SCOPED_TRACE(percent);
        TestClock clock;
        sdl::FramePacer pacer(60, clock, percent);
        const std::int64_t epoch = clock.now;
        pacer.WaitForNextFrame();
        const std::int64_t early = 250 * Us * percent / 100;
        EXPECT_EQ(static_cast<std::int64_t>(pacer.WakeMarginMicroseconds() * Us), early);
        ASSERT_FALSE(clock.sleeps.empty());
        EXPECT_EQ(clock.sleeps.front().deadline, FrameTime(epoch, 1) - early) << "one long sleep to the margin";
        EXPECT_EQ(clock.sleeps.size() > 1, early > 0) << "naps only through a margin";
        for (size_t i = 1; i < clock.sleeps.size(); ++i) {
            const TestClock::Sleep& nap = clock.sleeps[i];
            EXPECT_LE(nap.deadline - nap.from, 100 * Us) << "nap " << i << " is short";
            EXPECT_LE(nap.deadline, FrameTime(epoch, 1)) << "nap " << i << " ends by the frame's time";
        }
        EXPECT_EQ(clock.now, FrameTime(epoch, 1));
    }
}

TEST(FramePacer, EarlyShareFromTheEnvironmentOnlyWhenItIsAPercentage) {
    const struct {
        const char* value;  // null: unset
        int percent;
    } cases[] = {{nullptr, 100}, {"", 100}, {"0", 0}, {"50", 50}, {"30", 30},
                 {"101", 100}, {"-1", 100}, {"half", 100}, {"30%", 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value == nullptr ? "unset" : c.value);
        if (c.value == nullptr) {
            unsetenv("NIKU_MATSURI_PACER_EARLY");
        } else {
            setenv("NIKU_MATSURI_PACER_EARLY", c.value, 1);
        }
        EXPECT_EQ(sdl::EarlyPercentFromEnvironment(), c.percent);
    }
    unsetenv("NIKU_MATSURI_PACER_EARLY");
}

TEST(FramePacer, ALateWakeUpRaisesTheMarginAndARunOfGoodOnesLowersIt) {
    TestClock clock;
    sdl::FramePacer pacer(60, clock, 50);
    const std::int64_t epoch = clock.now;
    pacer.WaitForNextFrame();
    const double least = pacer.WakeMarginMicroseconds();
    EXPECT_GT(least, 0);

    // A wake-up 1 ms late: that frame is late, and the margin rises at once
    // to cover such a wake-up with room to spare.
    clock.oversleeps = {1 * Ms};
    pacer.WaitForNextFrame();
    const double raised = pacer.WakeMarginMicroseconds();
    EXPECT_GT(raised, 1000) << "it wakes earlier than such a wake-up is late";
    EXPECT_LE(raised, 2500) << "never more than 2.5 ms";

    // A wake-up 0.6 ms late, which the raised margin covers: the next frame
    // is on time.
    clock.oversleeps = {600 * Us};
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(epoch, 3));

    // Good wake-ups (20 us late) for a minute: the margin falls back to what
    // they need, near its least.
    std::vector<double> margins;
    for (int frame = 0; frame < 3600; ++frame) {
        clock.oversleeps = {20 * Us};
        pacer.WaitForNextFrame();
        margins.push_back(pacer.WakeMarginMicroseconds());
    }
    EXPECT_EQ(margins[60], raised) << "one second of good wake-ups is not yet a run";
    EXPECT_LT(margins[600], raised) << "ten seconds of them are";
    EXPECT_GE(margins.back(), least);
    EXPECT_LT(margins.back(), 300);
    for (size_t i = 1; i < margins.size(); ++i) {
        ASSERT_LE(margins[i], margins[i - 1]) << "it only falls while every wake-up is good";
    }
}

TEST(FramePacer, WakeUpsLateEveryTimeKeepAMarginThatCoversThem) {
    TestClock clock;
    sdl::FramePacer pacer(60, clock, 50);
    const std::int64_t epoch = clock.now;
    pacer.WaitForNextFrame();
    clock.oversleeps = {5 * Ms};  // a stall more than a late wake-up: the margin goes to its top
    pacer.WaitForNextFrame();
    const double top = pacer.WakeMarginMicroseconds();
    EXPECT_LE(top, 2500);

    // A minute of wake-ups each 0.4 ms late: the margin falls as far as it
    // may, and no frame is late meanwhile.
    for (std::int64_t frame = 3; frame < 3603; ++frame) {
        clock.oversleeps = {400 * Us};
        pacer.WaitForNextFrame();
        ASSERT_EQ(clock.now, FrameTime(epoch, frame)) << "frame " << frame;
    }
    EXPECT_LT(pacer.WakeMarginMicroseconds(), top) << "it fell from its top";
}

TEST(FramePacer, AStallStartsANewScheduleAndAResetToo) {
    TestClock clock;
    sdl::FramePacer pacer(60, clock, 50);
    const std::int64_t epoch = clock.now;
    pacer.WaitForNextFrame();

    // Three frames late: the pacer catches up on its schedule, frame by frame
    // without waiting, rather than start over.
    clock.now = FrameTime(epoch, 4) + Ms;
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(epoch, 4) + Ms) << "frame 2 is overdue: no wait";
    pacer.WaitForNextFrame();
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(epoch, 4) + Ms) << "frames 3 and 4 too";
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(epoch, 5)) << "back on the schedule";

    // Twelve frames' stall: the frame that ends now begins a new schedule, a
    // whole frame away, instead of a rush of frames.
    clock.now += 200 * Ms;
    const std::int64_t stallEnd = clock.now;
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(stallEnd, 1));
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(stallEnd, 2));

    // A reset forgets the schedule even when nothing stalled.
    clock.now += 3 * Ms;
    pacer.Reset();
    const std::int64_t reset = clock.now;
    pacer.WaitForNextFrame();
    EXPECT_EQ(clock.now, FrameTime(reset, 1));
}

TEST(FramePacer, NoFrameStartsBeforeItsTimeOnTheSystemClock) {
    sdl::PacerClock& clock = sdl::MonotonicClock();
    sdl::FramePacer pacer(60);
    const std::int64_t before = clock.Now();  // the schedule begins at the first call, not before
    for (int frame = 1; frame <= 30; ++frame) {
        pacer.WaitForNextFrame();
        ASSERT_GE(clock.Now(), FrameTime(before, frame)) << "frame " << frame;
    }
    EXPECT_GT(pacer.WakeMarginMicroseconds(), 0);
    EXPECT_LE(pacer.WakeMarginMicroseconds(), 2500);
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

    struct Platform : sdltest::PlatformTest {
        void SetUpHere() { SetUp(); }
        void TearDownHere() { TearDown(); }
        void TestBody() override {}
    } platform_;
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
    sdl::PacerClock& clock = sdl::MonotonicClock();
    const std::int64_t before = clock.Now();
    for (int frame = 0; frame < 12; ++frame) {
        ASSERT_EQ(FlipBackBuffer(), 0);
    }
    EXPECT_GE(clock.Now(), FrameTime(before, 12));
}

INSTANTIATE_TEST_SUITE_P(PathsAndRates, PacingAtStart,
                         ::testing::Combine(::testing::Values("software", "accelerated"),
                                            ::testing::Values(60.0, 75.0, 0.0), ::testing::Bool()));

}  // namespace
