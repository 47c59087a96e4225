// The settings: the file read at start-up and written at the end (the
// text's parser: sdl_settings_text_test.cpp). The full-screen
// keys, which the game never sees, and the repaint at a new size.
#include "platform/keycodes.h"
#include "platform/platform.h"
#include "platform/sdl/files/settings.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

namespace hooks = platform::sdl_testing;

// The window's client area now: place and size in screen coordinates.
SDL_Rect WindowPlace() {
    // Starts zeroed, and the hook call fills the four fields in place through its arguments.
    SDL_Rect place{};
    hooks::WindowPlace(place.x, place.y, place.w, place.h);
    return place;
}

// Fixture that leaves starting the platform to the test, so a test can put a settings file in
// place first. Start and End can alternate within one test while the folder stays, so a second
// start reads what the first one wrote.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = sdltest::MakeTempFolder();
        ASSERT_EQ(chdir(folder_.c_str()), 0);
        sdltest::SetHeadlessEnvironment(folder_);
        // Made before any start, because Write opens the file directly and an ofstream does not
        // create missing folders.
        std::filesystem::create_directories(folder_ + "/config/niku-matsuri");
    }
    void TearDown() override {
        // True when the test finished with the platform running, or when a failed ASSERT left the
        // test between Start and End.
        if (started_) {
            EndPlatform();
        }
        // The working directory is the folder about to be deleted, so the process steps out of it
        // first.
        if (chdir("/") != 0) {
            ADD_FAILURE() << "cannot leave the temporary folder";
        }
        sdltest::RemoveFolder(folder_);
    }
    std::string Path() const { return folder_ + "/config/niku-matsuri/settings.txt"; }
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // a following Start. Earlier content is truncated, not appended to.
    void Write(const std::string& text) const { std::ofstream(Path(), std::ios::binary) << text; }
    std::string Read() const {
        std::ostringstream text;
        // A missing or empty file puts no characters in the stream, so the result is an empty
        // string rather than an error.
        text << std::ifstream(Path(), std::ios::binary).rdbuf();
        return text.str();
    }
    void Start() {
        // A failed ASSERT returns from Start alone, not from the calling test. started_ then stays
        // false and TearDown does not end a platform that did not come up.
        ASSERT_EQ(InitPlatform(), 0);
        started_ = true;
        hooks::SetPacing(false);
    }
    void End() {
        EndPlatform();
        // Cleared so that TearDown does not end the platform a second time.
        started_ = false;
    }
    std::string folder_;
    bool started_ = false;
};

TEST_F(SettingsFileTest, FirstStartIsAWholeMultipleAndTheSizeIsRememberedAtTheEnd) {
    Start();
    SDL_Rect place = WindowPlace();
    // Twice the picture would be 1280 x 960, which does not fit, so the multiple is 1 and the
    // window 640 x 480.
    EXPECT_EQ(place.w, 640) << "the largest whole multiple within 1024 x 768";
    EXPECT_EQ(place.h, 480);
    // Neither 4:3 nor a whole multiple: if this size comes back at the next start, it came from
    // the file and not from the first-start choice.
    hooks::ResizeWindow(800, 700);
    End();
    sdl::Settings settings;
    std::string why;
    ASSERT_TRUE(sdl::ParseSettings(Read(), settings, why)) << why << "\n" << Read();
    EXPECT_TRUE(settings.hasWindow);
    EXPECT_EQ(settings.window.width, 800);
    EXPECT_EQ(settings.window.height, 700);
    EXPECT_FALSE(settings.window.fullScreen);

    Start();
    place = WindowPlace();
    EXPECT_EQ(place.w, 800);
    EXPECT_EQ(place.h, 700);
}

TEST_F(SettingsFileTest, FullScreenIsRememberedAndTheWindowedSizeWithIt) {
    Write("x 100\ny 50\nwidth 720\nheight 540\nfullscreen yes\n");
    Start();
    EXPECT_TRUE(hooks::WindowFullScreen());
    // Ends while still full screen, so the file read next must hold the windowed 720 x 540 and not
    // the size of the desktop.
    End();
    sdl::Settings settings;
    std::string why;
    ASSERT_TRUE(sdl::ParseSettings(Read(), settings, why)) << why;
    EXPECT_TRUE(settings.window.fullScreen);
    EXPECT_EQ(settings.window.width, 720);
    EXPECT_EQ(settings.window.height, 540);
}

TEST_F(SettingsFileTest, AWindowOffEveryScreenOrTooLargeIsBroughtOntoTheDisplay) {
    // The first text has a size that fits but a place far outside; the second is too large both
    // ways and also starts left of the screen. Each round overwrites the file the previous End
    // left behind.
    for (const char* text : {"x 90000\ny -90000\nwidth 800\nheight 600\nfullscreen no\n",
                             "x -100\ny 700\nwidth 20000\nheight 9000\nfullscreen no\n"}) {
        Write(text);
        Start();
        const SDL_Rect place = WindowPlace();
        SDL_Rect bounds{};
        // Asked while the platform is running, since SDL knows the displays only with its video
        // part initialised.
        ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
        EXPECT_LE(place.w, bounds.w) << text;
        EXPECT_LE(place.h, bounds.h) << text;
        EXPECT_GE(place.x, bounds.x) << text;
        EXPECT_GE(place.y, bounds.y) << text;
        EXPECT_LE(place.x + place.w, bounds.x + bounds.w) << text;
        EXPECT_LE(place.y + place.h, bounds.y + bounds.h) << text;
        End();
    }
}

TEST(SettingsStart, DamagedOrUnreadableFileGivesTheDefaultsAndOneLine) {
    const std::string folder = sdltest::MakeTempFolder();
    const std::string config = folder + "/config/niku-matsuri";
    std::filesystem::create_directories(config);
    const std::vector<std::string> environment = {"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                                  "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + folder + "/config"};
    struct Damage {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const std::string& path);
        bool replaced;  // a good file takes its place at the end
    };
    // Opening a FIFO for reading normally blocks until a writer appears, so that case also shows
    // that start-up does not hang on one. The ASSERT in its lambda leaves only the lambda, not the
    // test.
    const Damage damages[] = {
        {"junk", [](const std::string& path) { std::ofstream(path) << "\x89PNG\r\n\x1a\nwidth 0\n"; }, true},
        {"a folder in its place", [](const std::string& path) { std::filesystem::create_directory(path); }, false},
        {"a FIFO in its place", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, false},
    };
    for (const Damage& damage : damages) {
        const std::string path = config + "/settings.txt";
        // Clears whatever the previous case left, be it file, folder or FIFO, and does nothing if
        // the path is free. mkfifo would fail on a name already taken.
        std::filesystem::remove_all(path);
        damage.make(path);
        std::string errors;
        EXPECT_EQ(sdltest::RunHelper(environment, {"init"}, errors), 0) << damage.name << ": " << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << damage.name << ": " << errors;
        EXPECT_NE(errors.find("settings.txt"), std::string::npos) << damage.name << ": " << errors;
        // Junk ends up as a regular file again, while the folder and the FIFO must still not be
        // regular files after the run.
        EXPECT_EQ(std::filesystem::is_regular_file(path), damage.replaced) << damage.name;
    }
    std::string errors;
    // The FIFO of the last case is still there, and this run needs the path to be missing.
    std::filesystem::remove_all(config + "/settings.txt");
    EXPECT_EQ(sdltest::RunHelper(environment, {"init"}, errors), 0);
    EXPECT_EQ(errors, "") << "a missing file is the first start: nothing to say";
    sdltest::RemoveFolder(folder);
}

TEST(SettingsStart, WithoutHomeTheSettingsAreKeptInTheDataFolderAndSaidOnce) {
    const std::string folder = sdltest::MakeTempFolder();
    const std::vector<std::string> environment = {"NIKU_MATSURI_LOCK=" + folder + "/lock", "SDL_VIDEODRIVER=dummy",
                                                  "SDL_AUDIODRIVER=dummy", "-HOME", "-XDG_CONFIG_HOME",
                                                  "XDG_DATA_HOME=" + folder + "/data"};
    const std::string kept = folder + "/data/niku-matsuri/settings.txt";
    // The second start finds the file the first one kept, and must still print its one line: the
    // message comes once per start, not once in all.
    for (int start = 1; start <= 2; ++start) {
        std::string errors;
        EXPECT_EQ(sdltest::RunHelper(environment, {"init"}, errors), 0) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "start " << start << ": " << errors;
        EXPECT_NE(errors.find(folder + "/data/niku-matsuri"), std::string::npos) << errors;
        EXPECT_TRUE(std::filesystem::is_regular_file(kept)) << "start " << start;
    }
    sdltest::RemoveFolder(folder);
}

// ---- the full-screen keys ---------------------------------------------------

class FullScreenKeysTest : public sdltest::PlatformTest {};

void Push(SDL_Scancode scancode, bool down) {
    hooks::PushKeyEvent(scancode, down);
}

// A frame goes by: the events pushed are taken, as a frame takes them.
void Frame() {
    hooks::HandlePendingEvents();
    PumpWindowMessages();
}

// (The dummy driver does not give the old size back on leaving full screen,
// as X11 and Wayland do: the end-to-end tests check that under openbox.)
TEST_F(FullScreenKeysTest, F11AndAltEnterToggleFullScreenUnseenByTheGame) {
    // A windowed width other than the desktop's 1024, so the width check below can tell full
    // screen from windowed.
    hooks::ResizeWindow(800, 600);
    struct Toggle {
        const char* name;
        std::vector<SDL_Scancode> keys;  // pressed in order, released in reverse
        int hiddenCode;                  // the key the game must not see
    };
    const Toggle toggles[] = {
        {"F11", {SDL_SCANCODE_F11}, KeyF11},
        {"Alt+Enter", {SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN}, KeyEnter},
    };
    for (const Toggle& toggle : toggles) {
        // The same keys are pressed twice, first to enter full screen and then to leave it, so
        // each way of toggling hands a windowed state to the next.
        for (bool full : {true, false}) {
            for (SDL_Scancode key : toggle.keys) {
                Push(key, true);
            }
            Frame();
            EXPECT_EQ(hooks::WindowFullScreen(), full) << toggle.name;
            // Checked while the keys are still down, through both ways the game can read them: the
            // single-key query and the whole keyboard state.
            EXPECT_EQ(IsKeyHeld(toggle.hiddenCode), 0) << toggle.name;
            unsigned char keys[KeyCount] = {};
            ReadKeyboardState(keys);
            EXPECT_EQ(keys[toggle.hiddenCode], 0) << toggle.name;
            if (full) {
                EXPECT_EQ(WindowPlace().w, 1024) << toggle.name << ": the dummy desktop";
                EXPECT_EQ(hooks::ReadWholeWindow().width, 1024) << toggle.name << ": the picture fills the screen";
            }
            // Enter goes up before Alt, mirroring the press. The releases are taken in a frame of
            // their own, so the next round starts with fresh presses.
            for (auto key = toggle.keys.rbegin(); key != toggle.keys.rend(); ++key) {
                Push(*key, false);
            }
            Frame();
        }
    }
    // A plain Enter after Alt+Enter reaches the game again.
    Push(SDL_SCANCODE_RETURN, true);
    Frame();
    EXPECT_EQ(IsKeyHeld(KeyEnter), 1);
    Push(SDL_SCANCODE_RETURN, false);
}

TEST_F(FullScreenKeysTest, NeitherKeyEndsTheWaitForAnyInput) {
    using Clock = std::chrono::steady_clock;
    // Pushes from a second thread because the main one is blocked in the wait. F11 goes down at
    // about 60 ms and turns full screen on; Enter, with Alt held, follows at about 180 ms and
    // turns it off. The releases end at about 360 ms and Space comes at about 460.
    std::thread later([] {
        for (SDL_Scancode key : {SDL_SCANCODE_F11, SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            Push(key, true);
        }
        for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_LALT, SDL_SCANCODE_F11}) {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            Push(key, false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Push(SDL_SCANCODE_SPACE, true);
    });
    const auto start = Clock::now();
    WaitForAnyInput();
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    // Joined before the checks, as destroying a thread that is still joinable terminates the
    // program.
    later.join();
    // The sleeps add up to 3 x 60 + 3 x 60 + 100 = 460 ms. The bound leaves 30 ms for the thread
    // starting before the clock is read.
    EXPECT_GE(waited, 430) << "only Space ended the wait";
    EXPECT_FALSE(hooks::WindowFullScreen()) << "F11 and Alt+Enter each toggled once";
}

// A refit repaints the last presented frame at the new size and leaves the
// back buffer as the game left it. At 640 x 480 the game draws straight into
// the window's framebuffer, so there the repaint is checked where the game's
// own loops meet it: between a frame's flip and the next frame's drawing.
TEST_F(FullScreenKeysTest, RepaintAtANewSizeShowsTheLastFrameAndKeepsTheBackBuffer) {
    hooks::SetPacing(false);
    sdltest::WriteSolidPng("red.png", 640, 480, 0xFFFF0000u, false);
    sdltest::WriteSolidPng("blue.png", 640, 480, 0xFF0000FFu, false);
    const int red = LoadImageFile("red.png", 0);
    const int blue = LoadImageFile("blue.png", 0);
    struct Case {
        const char* name;
        int width;        // the window's size before the refit
        int height;
        bool halfFrame;   // half of the next frame drawn (blue) before the refit
    };
    const Case cases[] = {
        {"640 x 480, refit before the next frame", 640, 480, false},
        {"800 x 600, refit in the middle of the next frame", 800, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hooks::ResizeWindow(c.width, c.height);
        ASSERT_EQ(DrawImageAt(0, 0, red, 0), 0);
        ASSERT_EQ(FlipBackBuffer(), 0);
        ASSERT_EQ(DrawImageAt(0, 0, red, 0), 0);
        ASSERT_EQ(FlipBackBuffer(), 0);  // (at 640 x 480 this one is drawn in the window)
        // Window and back buffer now differ: red was presented last, blue is only drawn. A repaint
        // taken from the wrong one would show up as blue in the window.
        if (c.halfFrame) {
            ASSERT_EQ(DrawImageAt(0, 0, blue, 0), 0);  // not presented
        }
        // Exactly twice 640 x 480, so the picture fills the window without bars or mixed edge
        // pixels and all 1280 x 960 pixels can be expected to be pure red.
        hooks::ResizeWindow(1280, 960);  // the refit repaints
        hooks::WindowPicture shot = hooks::ReadWholeWindow();
        ASSERT_EQ(shot.width, 1280);
        EXPECT_EQ(sdltest::CountPixels(shot.pixels, 0xFF0000), 1280 * 960);
        // The back buffer keeps its 640 x 480 pixels whatever the window's size. It must hold blue
        // where half a frame was begun, and otherwise still the red of the last frame.
        std::vector<std::uint32_t> back = hooks::ReadBackBufferPixels();
        EXPECT_EQ(sdltest::CountPixels(back, c.halfFrame ? 0x0000FF : 0xFF0000), 640 * 480)
            << "the back buffer is untouched";
    }
}

}  // namespace
