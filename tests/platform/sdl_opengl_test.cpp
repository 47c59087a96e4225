// The presenting path on a real OpenGL driver: Mesa's llvmpipe or softpipe,
// under an X server with no graphics device (run by ctest under xvfb-run,
// SDL's x11 driver). Both are software rasterisers: the game keeps the
// software path unless the accelerated one is forced, and says which and
// why, having asked the device in a child process, so that the driver never
// loads in the game's own; forced, it presents through OpenGL at 60 frames
// a second, paced by vsync or by the pacer as it says.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

namespace {

namespace hooks = platform::sdl_testing;

// True when Mesa's OpenGL driver (and the libLLVM it brings) is loaded here.
bool MesaDriverLoaded() {
    std::ifstream maps("/proc/self/maps");
    const std::string text{std::istreambuf_iterator<char>(maps), std::istreambuf_iterator<char>()};
    return text.find("_dri.so") != std::string::npos || text.find("libLLVM") != std::string::npos;
}

// NIKU_MATSURI_RENDERER ("" not forced) and the rasteriser Mesa is to use
// (GALLIUM_DRIVER: llvmpipe, or the older softpipe).
using Case = std::tuple<std::string, std::string>;

// The platform started on the x11 driver as the case says, NIKU_MATSURI_VERBOSE on.
class OnMesaOpenGl : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        setenv("NIKU_TEST_VIDEODRIVER", "x11", 1);
        setenv("NIKU_MATSURI_RENDERER", std::get<0>(GetParam()).c_str(), 1);
        setenv("GALLIUM_DRIVER", std::get<1>(GetParam()).c_str(), 1);
        setenv("NIKU_MATSURI_VERBOSE", "1", 1);
        driverBefore_ = MesaDriverLoaded();
        ::testing::internal::CaptureStderr();
        platform_.SetUpHere();
        said_ = ::testing::internal::GetCapturedStderr();
    }
    void TearDown() override { platform_.TearDownHere(); }

    // The line of the start-up that begins so (empty: none).
    std::string Line(const std::string& start) const {
        const size_t at = said_.find("niku-matsuri: " + start);
        return at == std::string::npos ? "" : said_.substr(at, said_.find('\n', at) - at);
    }

    sdltest::HeldPlatform platform_;
    std::string said_;           // what the start wrote on standard error
    bool driverBefore_ = false;  // Mesa's driver was loaded before the start
};

TEST_P(OnMesaOpenGl, TheSoftwareRasteriserIsNamedAndTheFramesComeSixtyASecond) {
    const auto& [renderer, rasteriser] = GetParam();
    const bool forced = renderer == "accelerated";
    EXPECT_EQ(hooks::PresentPath(), forced ? "accelerated" : "software");
    const std::string path = forced ? Line("accelerated path: NIKU_MATSURI_RENDERER=accelerated (OpenGL is ")
                                    : Line("software path: OpenGL is ");
    EXPECT_NE(path.find(rasteriser), std::string::npos) << said_;
    if (!forced) {
        EXPECT_EQ(MesaDriverLoaded(), driverBefore_) << "the start loaded Mesa's driver in the game's process";
    }
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child of the start is left running or unreaped";

    const std::string pacing = Line("pacing: ");
    ASSERT_FALSE(pacing.empty()) << said_;
    EXPECT_NE(pacing.find(hooks::DisplayPaces() ? "vsync" : "pacer"), std::string::npos) << pacing;
    EXPECT_EQ(hooks::DisplayPaces(), hooks::VsyncOn()) << pacing;

    // A second of frames: sixty flips, none early, the last no later than
    // a few frames behind.
    ASSERT_EQ(FlipBackBuffer(), 0);
    const Uint64 start = SDL_GetPerformanceCounter();
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(ClearBackBuffer(), 0);
        ASSERT_EQ(FlipBackBuffer(), 0);
    }
    const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    EXPECT_GE(seconds, 59.0 / 60.0);
    EXPECT_LT(seconds, 66.0 / 60.0);
}

INSTANTIATE_TEST_SUITE_P(NotForcedAndForced, OnMesaOpenGl,
                         // (softpipe forced draws some twenty frames a second)
                         ::testing::Values(Case{"", "llvmpipe"}, Case{"", "softpipe"},
                                           Case{"accelerated", "llvmpipe"}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             const std::string& renderer = std::get<0>(info.param);
                             return (renderer.empty() ? std::string("not_forced") : renderer) + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace
