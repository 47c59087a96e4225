// The settings text: the parser on good, damaged and hostile texts, what
// it writes, and a key given to an action in the settings screen.
#include "platform/sdl/files/settings.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// Runs tables of texts and key changes through ParseSettings, FormatSettings and GiveKey and
// compares the results field by field. ParseSettings answers in two ways: a damaged line adds an
// entry to faults and the call still returns true, while a text refused whole returns false with
// the reason in why. FormatSettings is checked through the parser, by reading its output back.
// Each row starts from its own Settings or its own copy of the keys, so rows do not depend on
// their order. Good is shared: rows that keep a window are checked against its numbers, so a
// change here must also be made in those checks.
const char* const Good = "x 10\ny -20\nwidth 1280\nheight 960\nfullscreen yes\n";

// The keys the actions' tables below are written in.
const int up = SDL_SCANCODE_UP;
const int down = SDL_SCANCODE_DOWN;
// The main Return key; the keypad's Enter is a different scancode, SDL_SCANCODE_KP_ENTER, and does
// not count as this one.
const int enter = SDL_SCANCODE_RETURN;
const int escape = SDL_SCANCODE_ESCAPE;
const int w = SDL_SCANCODE_W;
const int s = SDL_SCANCODE_S;

struct ParseCase {
    const char* name;
    std::string text;
    const char* fault;    // part of the one line said about the text ("": none)
    // The window is kept whole or not at all: the text lacking just its height loses x, y, width
    // and full screen too. A row that leaves this out expects Good's values.
    bool window = true;   // the window's lines are kept (and are Good's)
    bool muted = false;   // the mute
};

TEST(SettingsText, ReadsGoodLinesAndGivesEachDamagedOneItsDefaultWithOneLine) {
    // The first of two lines for the same key wins: "x 11" after Good leaves x at 10, and "mute
    // yes" then "mute no" stays muted. A text with no window lines at all, such as the empty one,
    // is no fault, but one with some of them missing is.
    const ParseCase cases[] = {
        {"written form", Good, ""},
        {"comments, blank lines, CRLF, spaces, any order",
         "# ours\r\n\r\nfullscreen   yes  \r\nheight 960\nwidth 1280\ny -20\nx 10\n", ""},
        {"no final newline", "x 10\ny -20\nwidth 1280\nheight 960\nfullscreen yes", ""},
        {"muted", std::string(Good) + "mute yes\n", "", true, true},
        {"not muted", "mute no\n" + std::string(Good), "", true, false},
        {"the mute alone (no game has ended yet)", "# ours\nmute yes\n", "", false, true},
        {"empty", "", "", false, false},
        {"an unknown key", std::string(Good) + "zoom 3\n", "\"zoom\" is not a setting"},
        {"a key missing", "x 10\ny -20\nwidth 1280\nfullscreen yes\n", "no \"height\"", false},
        {"the window's first key missing", "y -20\nwidth 1280\nheight 960\nfullscreen yes\n", "no \"x\"", false},
        {"the mute as a number", std::string(Good) + "mute 1\n", "\"mute\""},
        {"the mute twice", std::string(Good) + "mute yes\nmute no\n", "twice", true, true},
        {"a key twice", std::string(Good) + "x 11\n", "twice"},
        {"not a number", "x ten\ny -20\nwidth 1280\nheight 960\nfullscreen yes\n", "\"x\"", false},
        {"number with junk", "x 10px\ny -20\nwidth 1280\nheight 960\nfullscreen yes\nmute yes\n", "\"x\"", false, true},
        {"no value", "x\ny -20\nwidth 1280\nheight 960\nfullscreen yes\n", "\"x\"", false},
        {"huge number", "x 99999999999999999999\ny 0\nwidth 1280\nheight 960\nfullscreen no\n", "\"x\"", false},
        {"place far off", "x 100001\ny 0\nwidth 1280\nheight 960\nfullscreen no\n", "\"x\"", false},
        {"size zero", "x 0\ny 0\nwidth 0\nheight 960\nfullscreen no\n", "\"width\"", false},
        {"size negative", "x 0\ny 0\nwidth 1280\nheight -960\nfullscreen no\n", "\"height\"", false},
        {"size too large", "x 0\ny 0\nwidth 40000\nheight 960\nfullscreen no\n", "\"width\"", false},
        {"plus sign", "x +5\ny 0\nwidth 1280\nheight 960\nfullscreen no\n", "\"x\"", false},
        {"full screen as a number", "x 0\ny 0\nwidth 1280\nheight 960\nfullscreen 1\n", "\"fullscreen\"", false},
    };
    for (const ParseCase& test : cases) {
        sdl::Settings settings;
        std::string why;
        std::vector<std::string> faults;
        // True even for the damaged rows, since a bad line costs only its own setting or the
        // window; false is kept for the texts refused further down.
        ASSERT_TRUE(sdl::ParseSettings(test.text, settings, why, &faults)) << test.name << ": " << why;
        EXPECT_EQ(settings.hasWindow, test.window) << test.name;
        EXPECT_EQ(settings.muted, test.muted) << test.name;
        // No text in this table has a music or key line, so both must come out as the defaults,
        // whatever else in the text is damaged.
        EXPECT_EQ(settings.music, sdl::VolumeSteps) << test.name;
        EXPECT_EQ(settings.keys, sdl::DefaultActionKeys()) << test.name;
        if (test.window) {
            EXPECT_EQ(settings.window.x, 10) << test.name;
            EXPECT_EQ(settings.window.y, -20) << test.name;
            EXPECT_EQ(settings.window.width, 1280) << test.name;
            EXPECT_EQ(settings.window.height, 960) << test.name;
            EXPECT_TRUE(settings.window.fullScreen) << test.name;
        }
        if (*test.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << test.name << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            // ASSERT, because the next checks read faults[0]. The exact count matters as well: "x
            // ten" leaves the window without a usable x, yet it may be reported just once, not a
            // second time as a missing key.
            ASSERT_EQ(faults.size(), 1u) << test.name;
            EXPECT_NE(faults[0].find(test.fault), std::string::npos) << test.name << ": " << faults[0];
            EXPECT_EQ(faults[0].find('\n'), std::string::npos) << test.name << ": one line";
        }
    }
    // Texts that are not ours at all are refused whole, in one line.
    const std::pair<std::string, const char*> refused[] = {
        {std::string(Good) + "# " + std::string(5000, 'a') + "\n", "longer than"},
        {std::string("x 0\0\xff\xfe\ny 0\nwidth 1280\nheight 960\nfullscreen no\n", 47), "not a text"},
        {"\x89PNG\r\n\x1a\nwidth 0\n", "not a text"},
    };
    // The second text is built with its full length, 47, because it holds a zero byte; without the
    // length the string would end after "x 0" and the bytes that make it unreadable would be lost.
    for (const auto& [text, reason] : refused) {
        sdl::Settings settings;
        // A mark that none of the refused texts contains: the first one opens with a good "x 10",
        // so finding 7 afterwards shows that no line was stored before the refusal.
        settings.window.x = 7;
        std::string why;
        // Called without a fault list, which is optional; the reason for a refusal comes back in
        // why.
        EXPECT_FALSE(sdl::ParseSettings(text, settings, why)) << reason;
        EXPECT_NE(why.find(reason), std::string::npos) << why;
        EXPECT_EQ(settings.window.x, 7) << "a refused text changes nothing";
    }
}

// The keys and the volumes: each line alone, a damaged one giving that
// entry's default while the others keep theirs.
TEST(SettingsText, ReadsTheVolumesAndTheActionsKeys) {
    struct KeyCase {
        const char* name;
        std::string text;
        int music;
        int effects;
        // The whole table expected, one pair each for up, down, enter and escape in that order; 0
        // is an empty slot.
        sdl::ActionKeys keys;
        const char* fault;  // part of the one line said ("": none)
    };
    // A key belongs to one action at a time, and a line in the text outranks a default. "key down
    // Up" takes Up from the up action, which has no line and ends as {0, 0} without a fault.
    // Between two lines the earlier wins: after "key up W", "key down W" is a fault and down falls
    // back to its default. Volumes run from 0 to 10, so 11 and -1 each give 10.
    const KeyCase cases[] = {
        {"volumes and a second key", "music 3\neffects 0\nkey up Up W\n", 3, 0,
         {{{up, w}, {down, 0}, {enter, 0}, {escape, 0}}}, ""},
        {"every action its own", "key up W\nkey down S Keypad_2\nkey enter Space\nkey escape Q\n", 10, 10,
         {{{w, 0}, {s, SDL_SCANCODE_KP_2}, {SDL_SCANCODE_SPACE, 0}, {SDL_SCANCODE_Q, 0}}}, ""},
        {"a default key another action took", "key down Up\n", 10, 10,
         {{{0, 0}, {up, 0}, {enter, 0}, {escape, 0}}}, ""},
        {"a volume too loud", "music 11\neffects 4\n", 10, 4, sdl::DefaultActionKeys(), "\"music\""},
        {"a volume negative", "music 5\neffects -1\n", 5, 10, sdl::DefaultActionKeys(), "\"effects\""},
        {"an unknown key name", "music 2\nkey up Nokey\n", 2, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"an unknown action", "key left Left\n", 10, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"no key", "key up\n", 10, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"three keys", "key up Up W I\n", 10, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"the same key twice", "key up W W\n", 10, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"a platform key: F1", "key up F1\n", 10, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"a platform key: M", "key enter Return M\n", 10, 10, sdl::DefaultActionKeys(), "\"key\""},
        {"a key another line took", "key up W\nkey down W\n", 10, 10,
         {{{w, 0}, {down, 0}, {enter, 0}, {escape, 0}}}, "\"key\""},
        {"an action twice", "key up W\nkey up S\n", 10, 10,
         {{{w, 0}, {down, 0}, {enter, 0}, {escape, 0}}}, "twice"},
    };
    for (const KeyCase& test : cases) {
        sdl::Settings settings;
        std::string why;
        std::vector<std::string> faults;
        ASSERT_TRUE(sdl::ParseSettings(test.text, settings, why, &faults)) << test.name;
        EXPECT_EQ(settings.music, test.music) << test.name;
        EXPECT_EQ(settings.effects, test.effects) << test.name;
        EXPECT_EQ(settings.keys, test.keys) << test.name;
        if (*test.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << test.name << ": " << (faults.empty() ? "" : faults[0]);
        } else {
            ASSERT_EQ(faults.size(), 1u) << test.name;
            EXPECT_NE(faults[0].find(test.fault), std::string::npos) << test.name << ": " << faults[0];
        }
        // Writes the result out and reads it into fresh settings, for damaged rows too. The hard
        // case is an action left with no keys, which must come back empty and not with its default
        // key.
        sdl::Settings again;
        ASSERT_TRUE(sdl::ParseSettings(sdl::FormatSettings(settings), again, why, &faults)) << test.name;
        EXPECT_EQ(again.keys, settings.keys) << test.name << ": written and read back\n"
                                             << sdl::FormatSettings(settings);
        EXPECT_EQ(again.music, settings.music) << test.name;
        EXPECT_EQ(again.effects, settings.effects) << test.name;
    }
}

TEST(SettingsText, WrittenTextReadsBackTheSame) {
    // The window numbers lie near the limits: 99999 is accepted where the first test has 100001
    // refused, and 32768 where it has 40000 refused. The last row uses keys whose SDL names have
    // two words, such as Left Shift; spaces separate the keys on a line, so such a name has to be
    // written as one word, as in Keypad_2 above.
    for (const sdl::Settings& settings :
         {sdl::Settings{true, sdl::WindowSettings{-3000, 99999, 64, 32768, false}, true},
          sdl::Settings{true, sdl::WindowSettings{0, 0, 640, 480, true}, false},
          sdl::Settings{false, sdl::WindowSettings{}, true},
          sdl::Settings{false, sdl::WindowSettings{}, false, 0, 7,
                        {{{SDL_SCANCODE_LSHIFT, SDL_SCANCODE_KP_ENTER}, {SDL_SCANCODE_RIGHTBRACKET, 0},
                          {SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN}, {SDL_SCANCODE_BACKSPACE, 0}}}}}) {
        sdl::Settings read;
        std::string why;
        std::vector<std::string> faults;
        ASSERT_TRUE(sdl::ParseSettings(sdl::FormatSettings(settings), read, why, &faults)) << why;
        // gtest builds the message only when the check fails, so faults[0] is read only when there
        // is an entry.
        EXPECT_TRUE(faults.empty()) << faults[0] << "\n" << sdl::FormatSettings(settings);
        EXPECT_EQ(read.music, settings.music);
        EXPECT_EQ(read.effects, settings.effects);
        EXPECT_EQ(read.keys, settings.keys) << sdl::FormatSettings(settings);
        EXPECT_EQ(read.hasWindow, settings.hasWindow);
        EXPECT_EQ(read.muted, settings.muted);
        // Compared even when hasWindow is false: those rows hold a default WindowSettings, so the
        // parser must leave the window as it was constructed.
        EXPECT_EQ(read.window.x, settings.window.x);
        EXPECT_EQ(read.window.y, settings.window.y);
        EXPECT_EQ(read.window.width, settings.window.width);
        EXPECT_EQ(read.window.height, settings.window.height);
        EXPECT_EQ(read.window.fullScreen, settings.window.fullScreen);
    }
}

// A key given to an action in the settings screen: taken from any other
// action, which keeps its other key; the platform's own keys refused.
TEST(SettingsText, AKeyGivenToAnActionLeavesTheOtherItsSecondKey) {
    struct GiveCase {
        const char* name;
        sdl::ActionKeys before;
        int action;
        // 0 is the action's first key, 1 its second.
        int slot;
        int key;
        bool given;
        sdl::ActionKeys after;
    };
    const sdl::ActionKeys defaults = sdl::DefaultActionKeys();
    // An action's keys close up towards the first slot. W given to slot 1 of an empty action ends
    // as {w, 0}, and when enter takes Down from {down, s}, the down action becomes {s, 0}. An
    // action may lose its only key and be left with {0, 0}.
    const GiveCase cases[] = {
        {"a second key", defaults, sdl::ActionUp, 1, w, true, {{{up, w}, {down, 0}, {enter, 0}, {escape, 0}}}},
        {"a second slot with no first", {{{0, 0}, {down, 0}, {enter, 0}, {escape, 0}}}, sdl::ActionUp, 1, w, true,
         {{{w, 0}, {down, 0}, {enter, 0}, {escape, 0}}}},
        {"a first key replaced", defaults, sdl::ActionUp, 0, w, true, {{{w, 0}, {down, 0}, {enter, 0}, {escape, 0}}}},
        {"another action's only key", defaults, sdl::ActionUp, 1, down, true,
         {{{up, down}, {0, 0}, {enter, 0}, {escape, 0}}}},
        {"another action's first key: its second stays", {{{up, 0}, {down, s}, {enter, 0}, {escape, 0}}},
         sdl::ActionEnter, 1, down, true, {{{up, 0}, {s, 0}, {enter, down}, {escape, 0}}}},
        {"F1", defaults, sdl::ActionUp, 1, SDL_SCANCODE_F1, false, defaults},
        {"F11", defaults, sdl::ActionUp, 1, SDL_SCANCODE_F11, false, defaults},
        {"M", defaults, sdl::ActionUp, 1, SDL_SCANCODE_M, false, defaults},
    };
    for (const GiveCase& test : cases) {
        // GiveKey changes the table it is handed, so it works on a copy of the row's.
        sdl::ActionKeys keys = test.before;
        EXPECT_EQ(sdl::GiveKey(keys, test.action, test.slot, test.key), test.given) << test.name;
        // Compares all the actions, not just the one given the key, so a change to a bystander
        // shows. For a refused key, after equals before: a false return must leave the table
        // untouched.
        EXPECT_EQ(keys, test.after) << test.name;
    }
}

}  // namespace
