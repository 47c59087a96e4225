// The keyboard on the SDL backend: the key table and key reads, with key
// events pushed into SDL's queue and taken as a frame takes them.
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <utility>

namespace {

using platform::sdl_testing::DirectInputCodeOfScancode;

// Fixture for the tests that need a running platform. Push queues one key event and has it handled
// at once, and Read takes the keyboard as one frame does. Their order matters: a key pressed and
// let go since the last Read still counts as held until the next Read, so an extra or missing Read
// changes what later checks see.
class KeyboardTest : public sdltest::PlatformTest {
protected:
    // Sends one event and handles it before returning, so two calls in a row reach the platform as
    // two separate rounds of events, not one batch.
    static void Push(SDL_Scancode scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A
        // failed ASSERT here leaves only Push, and the calling test runs on.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        platform::sdl_testing::HandlePendingEvents();
    }
    // Not a passive look: the read uses up any tap kept since the last one. A test that checks
    // several keys of one frame must therefore keep the returned array instead of calling this
    // again.
    static std::array<unsigned char, KeyCount> Read() {
        std::array<unsigned char, KeyCount> keys{};
        EXPECT_EQ(ReadKeyboardState(keys.data()), 0);
        return keys;
    }
};

// The table is a plain lookup, so the KeyTable tests run without the fixture and without starting
// the platform.
TEST(KeyTable, KeypadKeysKeepCodesOfTheirOwn) {
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_KP_ENTER), KeyNumpadEnter);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_KP_8), KeyNumpad8);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_KP_2), KeyNumpad2);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_KP_4), KeyNumpad4);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_KP_6), KeyNumpad6);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_RETURN), KeyEnter);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_UP), KeyUp);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_DOWN), KeyDown);
    EXPECT_EQ(DirectInputCodeOfScancode(SDL_SCANCODE_ESCAPE), KeyEscape);
}

// The reverse of the test above: it walks every scancode to show that no other key shares these
// three codes. The range check matters because codes index arrays of KeyCount entries.
TEST(KeyTable, OnlyTheMainKeysGiveEnterUpAndDown) {
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        int code = DirectInputCodeOfScancode(scancode);
        EXPECT_GE(code, 0);
        EXPECT_LT(code, KeyCount);
        if (code == KeyEnter) {
            EXPECT_EQ(scancode, SDL_SCANCODE_RETURN);
        }
        if (code == KeyUp) {
            EXPECT_EQ(scancode, SDL_SCANCODE_UP);
        }
        if (code == KeyDown) {
            EXPECT_EQ(scancode, SDL_SCANCODE_DOWN);
        }
    }
}

TEST(KeyTable, CoversTheWholeKeyboard) {
    // Every letter, digit and function key has a code, and no two main keys share one.
    std::array<int, KeyCount> seen{};
    // SDL numbers these scancodes consecutively, so one loop covers letters, digits, function
    // keys, the navigation block and the keypad.
    for (int scancode = SDL_SCANCODE_A; scancode <= SDL_SCANCODE_KP_PERIOD; ++scancode) {
        if (scancode == SDL_SCANCODE_NONUSHASH) {
            continue;  // the ISO key left of Enter: DirectInput's backslash too
        }
        int code = DirectInputCodeOfScancode(scancode);
        EXPECT_NE(code, 0) << SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        // A missing code has already failed above; skipping it here keeps several missing keys
        // from also being reported as duplicates of code 0.
        if (code != 0) {
            // The post-increment compares the count before this key: the first key with a code
            // sees 0, a second one sees 1 and fails.
            EXPECT_EQ(seen[static_cast<size_t>(code)]++, 0) << "code " << code << " given twice";
        }
    }
    // The modifiers have scancodes far above the rest, hence a second loop. They are checked only
    // for having a code, not for sharing one.
    for (int scancode = SDL_SCANCODE_LCTRL; scancode <= SDL_SCANCODE_RGUI; ++scancode) {
        EXPECT_NE(DirectInputCodeOfScancode(scancode), 0);
    }
}

TEST_F(KeyboardTest, KeypadEnterAndArrowsDoNotReadAsMainEnterUpOrDown) {
    for (SDL_Scancode scancode : {SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_8, SDL_SCANCODE_KP_2}) {
        Push(scancode, true);
        auto keys = Read();
        EXPECT_EQ(keys[KeyEnter], 0);
        EXPECT_EQ(keys[KeyUp], 0);
        EXPECT_EQ(keys[KeyDown], 0);
        EXPECT_EQ(keys[static_cast<size_t>(DirectInputCodeOfScancode(scancode))], 1);
        EXPECT_EQ(IsKeyHeld(KeyEnter), 0);
        EXPECT_EQ(IsKeyHeld(KeyUp), 0);
        EXPECT_EQ(IsKeyHeld(KeyDown), 0);
        Push(scancode, false);
    }
    auto keys = Read();
    EXPECT_EQ(keys[KeyNumpadEnter], 0);
}

TEST_F(KeyboardTest, MainKeysReadAsTheirCodes) {
    Push(SDL_SCANCODE_RETURN, true);
    Push(SDL_SCANCODE_UP, true);
    auto keys = Read();
    EXPECT_EQ(keys[KeyEnter], 1);
    EXPECT_EQ(keys[KeyUp], 1);
    EXPECT_EQ(keys[KeyDown], 0);
    Push(SDL_SCANCODE_RETURN, false);
    keys = Read();
    EXPECT_EQ(keys[KeyEnter], 0);
    EXPECT_EQ(keys[KeyUp], 1);
}

TEST_F(KeyboardTest, IsKeyHeldReadsAtTheMomentOfTheCall) {
    EXPECT_EQ(IsKeyHeld(KeyEscape), 0);
    Push(SDL_SCANCODE_ESCAPE, true);
    EXPECT_EQ(IsKeyHeld(KeyEscape), 1);
    // This read takes the press. Without it, the press and release would both fall between two
    // reads and count as a tap, and the key would still be reported held after the release.
    Read();
    Push(SDL_SCANCODE_ESCAPE, false);
    EXPECT_EQ(IsKeyHeld(KeyEscape), 0);
    // Codes just outside the valid range 0 to KeyCount - 1 read as not held.
    EXPECT_EQ(IsKeyHeld(-1), 0);
    EXPECT_EQ(IsKeyHeld(KeyCount), 0);
}

TEST_F(KeyboardTest, ATapBetweenTwoReadsReadsAsHeldInTheFirstAndUpInTheNext) {
    // Down and up again before the frame's read, for every kind of key: held
    // for IsKeyHeld (as often as it is asked) and for that read, up after.
    for (SDL_Scancode scancode : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_RETURN, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
                                  SDL_SCANCODE_A, SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_LSHIFT,
                                  SDL_SCANCODE_INTERNATIONAL3}) {
        SCOPED_TRACE(SDL_GetScancodeName(scancode));
        const int code = DirectInputCodeOfScancode(scancode);
        const auto index = static_cast<size_t>(code);
        Push(scancode, true);
        Push(scancode, false);
        // Asked twice because IsKeyHeld must leave the tap in place; only the Read below uses it
        // up.
        EXPECT_EQ(IsKeyHeld(code), 1);
        EXPECT_EQ(IsKeyHeld(code), 1);
        auto keys = Read();
        EXPECT_EQ(keys[index], 1);
        EXPECT_EQ(IsKeyHeld(code), 0);
        EXPECT_EQ(Read()[index], 0);
        // Two taps between two reads are one.
        Push(scancode, true);
        // Down, up, down, up gives one held read and then an up one: taps are remembered as a yes
        // or no per key, not counted or queued.
        Push(scancode, false);
        Push(scancode, true);
        Push(scancode, false);
        EXPECT_EQ(Read()[index], 1);
        EXPECT_EQ(Read()[index], 0);
    }
}

TEST_F(KeyboardTest, AKeyHeldAcrossReadsReadsAsItIs) {
    Push(SDL_SCANCODE_DOWN, true);
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(Read()[KeyDown], 1);
        EXPECT_EQ(IsKeyHeld(KeyDown), 1);
    }
    // The press was already seen by the reads above, so this release shows at once instead of
    // being kept as a tap.
    Push(SDL_SCANCODE_DOWN, false);
    EXPECT_EQ(IsKeyHeld(KeyDown), 0);
    EXPECT_EQ(Read()[KeyDown], 0);
}

TEST_F(KeyboardTest, TapsNotTheGamesAreNotKept) {
    // The mute key, F11 (full screen) and a tap before the window went to
    // the background and came back never read as held.
    for (SDL_Scancode scancode : {SDL_SCANCODE_M, SDL_SCANCODE_F11}) {
        Push(scancode, true);
        Push(scancode, false);
        EXPECT_EQ(Read()[static_cast<size_t>(DirectInputCodeOfScancode(scancode))], 0);
    }
    // If the F11 tap did switch to full screen, a second tap switches back before the window
    // events below.
    if (platform::sdl_testing::WindowFullScreen()) {
        Push(SDL_SCANCODE_F11, true);
        Push(SDL_SCANCODE_F11, false);
    }
    // Left unread on purpose: the tap is still pending when the window is minimized, which is what
    // has to discard it.
    Push(SDL_SCANCODE_ESCAPE, true);
    Push(SDL_SCANCODE_ESCAPE, false);
    for (auto event : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}) {
        SDL_Event window{};
        window.type = SDL_WINDOWEVENT;
        window.window.event = static_cast<Uint8>(event);
        SDL_PushEvent(&window);
    }
    platform::sdl_testing::HandlePendingEvents();
    EXPECT_EQ(IsKeyHeld(KeyEscape), 0);
    EXPECT_EQ(Read()[KeyEscape], 0);
}

TEST_F(KeyboardTest, ReadKeyboardStateFillsAllEntriesWithZeroOrOne) {
    std::array<unsigned char, KeyCount> keys;
    // Filled with a value that is neither 0 nor 1, so an entry the call failed to write would show
    // up.
    keys.fill(7);
    Push(SDL_SCANCODE_A, true);
    ASSERT_EQ(ReadKeyboardState(keys.data()), 0);
    for (int code = 0; code < KeyCount; ++code) {
        EXPECT_EQ(keys[static_cast<size_t>(code)], code == KeyA ? 1 : 0) << code;
    }
}

TEST_F(KeyboardTest, FocusLossReleasesKeys) {
    Push(SDL_SCANCODE_RETURN, true);
    EXPECT_EQ(IsKeyHeld(KeyEnter), 1);
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&lost);
    // Loss and gain are queued together and handled in one go. Enter gets no key-up event, so it
    // can only read as up because the loss released it, and regaining focus must not bring it
    // back.
    SDL_Event gained = lost;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    SDL_PushEvent(&gained);
    platform::sdl_testing::HandlePendingEvents();
    EXPECT_EQ(IsKeyHeld(KeyEnter), 0);
}

}  // namespace

namespace {

// The actions' keys from settings.txt: a key bound to an action reads as
// that action's code, a key bound to none as its own, but never as an action's.
TEST_F(KeyboardTest, KeysBoundInTheSettingsReadAsTheirActions) {
    // The fixture has already started the platform, so it is ended and started again around
    // writing the file for the new bindings to be picked up. started_ is kept in step with that.
    EndPlatform();
    started_ = false;
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before InitPlatform runs.
    std::ofstream(folder_ + "/config/niku-matsuri/settings.txt")
        << "key up W Up\nkey enter Space\nkey escape Keypad_Enter\n";
    ASSERT_EQ(InitPlatform(), 0);
    started_ = true;
    struct Case {
        SDL_Scancode key;
        int reads;     // the code the game sees, 0: none
    };
    // W and Up both give KeyUp, as the file lists both. Space takes over Enter, so Return, now
    // bound to nothing, reads as nothing rather than as KeyEnter; Escape likewise loses its code
    // to keypad Enter. Down has no line in the file and keeps its usual key.
    const Case cases[] = {
        {SDL_SCANCODE_W, KeyUp},           {SDL_SCANCODE_UP, KeyUp},
        {SDL_SCANCODE_DOWN, KeyDown},      {SDL_SCANCODE_SPACE, KeyEnter},
        {SDL_SCANCODE_RETURN, 0},          {SDL_SCANCODE_KP_ENTER, KeyEscape},
        {SDL_SCANCODE_ESCAPE, 0},          {SDL_SCANCODE_S, KeyS},
        {SDL_SCANCODE_KP_8, KeyNumpad8},
    };
    for (const Case& test : cases) {
        Push(test.key, true);
        const std::array<unsigned char, KeyCount> keys = Read();
        // Counting the set entries catches a key that reads as its action and also as itself, such
        // as W giving both KeyUp and KeyW.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), 1), test.reads != 0 ? 1 : 0) << SDL_GetScancodeName(test.key);
        if (test.reads != 0) {
            EXPECT_EQ(keys[static_cast<size_t>(test.reads)], 1) << SDL_GetScancodeName(test.key);
            EXPECT_EQ(IsKeyHeld(test.reads), 1) << SDL_GetScancodeName(test.key);
        }
        // Released before the next case, and its press already read, so nothing carries over into
        // the next count.
        Push(test.key, false);
    }
}

// The counterpart with no bindings written: W and keypad Enter, bound to actions in the test
// above, read here as their own codes.
TEST_F(KeyboardTest, TheDefaultKeysAreTheMainArrowsEnterAndEscape) {
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_UP, KeyUp},         {SDL_SCANCODE_DOWN, KeyDown},        {SDL_SCANCODE_RETURN, KeyEnter},
        {SDL_SCANCODE_ESCAPE, KeyEscape}, {SDL_SCANCODE_KP_ENTER, KeyNumpadEnter}, {SDL_SCANCODE_KP_8, KeyNumpad8},
        {SDL_SCANCODE_KP_2, KeyNumpad2},  {SDL_SCANCODE_W, KeyW},
    };
    for (const auto& [key, code] : cases) {
        Push(key, true);
        const std::array<unsigned char, KeyCount> keys = Read();
        EXPECT_EQ(std::count(keys.begin(), keys.end(), 1), 1) << SDL_GetScancodeName(key);
        EXPECT_EQ(keys[static_cast<size_t>(code)], 1) << SDL_GetScancodeName(key);
        Push(key, false);
    }
}

}  // namespace
