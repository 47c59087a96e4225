// The keyboard: one table from SDL scancodes (USB HID usages, the physical
// key) to the DirectInput codes of platform/keycodes.h, for the whole keyboard.
// The keypad keeps codes of its own: keypad Enter is 0x9C, never the main
// Enter 0x1C; keypad 8 and 2 (its arrows without Num Lock) are 0x48 and 0x50,
// never the main Up 0xC8 and Down 0xD0.
//
// The game's four actions (up, down, Enter, Escape) take the keys the
// player chose (BindActionKeys); other keys read as their own code.
//
// M is the platform's: the event pump mutes and unmutes the sound with it,
// and the game never sees it held. The reads add what the gamepads hold
// (gamepad.cpp).
//
// No press is lost: a key that went down since the last ReadKeys reads as
// held in that read (and in every KeyHeld before it) even when it is up
// again by then, and as up in the read after. A tap shorter than a frame
// thus counts as a press, and Escape tapped between two frames is seen by
// every test of that frame as a longer one is. Keys held across reads read
// as they are.
#include "platform/keycodes.h"
#include "platform/sdl/input/input.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

namespace sdl {
namespace {

// Scancode -> DirectInput code, for the scancodes of the USB keyboard page
// up to F15 (SDL_SCANCODE_A is 4), in SDL's order; 0: no code.
constexpr unsigned char MainTable[] = {
    0, 0, 0, 0,                                                                       // 0: none
    KeyA, KeyB, KeyC, KeyD, KeyE, KeyF, KeyG, KeyH, KeyI, KeyJ, KeyK, KeyL, KeyM,     // 4: letters
    KeyN, KeyO, KeyP, KeyQ, KeyR, KeyS, KeyT, KeyU, KeyV, KeyW, KeyX, KeyY, KeyZ,
    Key1, Key2, Key3, Key4, Key5, Key6, Key7, Key8, Key9, Key0,                       // 30: digits
    KeyEnter, KeyEscape, KeyBackspace, KeyTab, KeySpace, KeyMinus, KeyEquals,         // 40
    KeyLeftBracket, KeyRightBracket, KeyBackslash,
    KeyBackslash,  // 50: ISO keyboards' key left of Enter
    KeySemicolon, KeyApostrophe, KeyGrave, KeyComma, KeyPeriod, KeySlash, KeyCapsLock,
    KeyF1, KeyF2, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7, KeyF8, KeyF9, KeyF10, KeyF11, KeyF12,  // 58
    KeyPrintScreen, KeyScrollLock, KeyPause, KeyInsert, KeyHome, KeyPageUp,           // 70
    KeyDelete, KeyEnd, KeyPageDown, KeyRight, KeyLeft, KeyDown, KeyUp,                // the main arrows
    KeyNumLock, KeyNumpadDivide, KeyNumpadMultiply, KeyNumpadMinus, KeyNumpadPlus,    // 83: keypad
    KeyNumpadEnter, KeyNumpad1, KeyNumpad2, KeyNumpad3, KeyNumpad4, KeyNumpad5,
    KeyNumpad6, KeyNumpad7, KeyNumpad8, KeyNumpad9, KeyNumpad0, KeyNumpadPeriod,
    KeyOem102, KeyApplication, KeyPower, KeyNumpadEquals, KeyF13, KeyF14, KeyF15,     // 100
};

// The other scancodes that have a code.
constexpr std::pair<SDL_Scancode, int> OtherTable[] = {
    {SDL_SCANCODE_LCTRL, KeyLeftControl}, {SDL_SCANCODE_LSHIFT, KeyLeftShift}, {SDL_SCANCODE_LALT, KeyLeftAlt},
    {SDL_SCANCODE_LGUI, KeyLeftWindows}, {SDL_SCANCODE_RCTRL, KeyRightControl},
    {SDL_SCANCODE_RSHIFT, KeyRightShift}, {SDL_SCANCODE_RALT, KeyRightAlt}, {SDL_SCANCODE_RGUI, KeyRightWindows},
    {SDL_SCANCODE_KP_COMMA, KeyNumpadComma},
    // Japanese keyboard.
    {SDL_SCANCODE_INTERNATIONAL1, KeyAbntC1},     // ろ (ro)
    {SDL_SCANCODE_INTERNATIONAL2, KeyKana},       // カタカナ/ひらがな
    {SDL_SCANCODE_INTERNATIONAL3, KeyYen},        // ￥
    {SDL_SCANCODE_INTERNATIONAL4, KeyConvert},    // 変換
    {SDL_SCANCODE_INTERNATIONAL5, KeyNoConvert},  // 無変換
    {SDL_SCANCODE_LANG1, KeyKana},                // かな on some layouts
    {SDL_SCANCODE_LANG2, KeyKanji},               // 英数
    {SDL_SCANCODE_LANG5, KeyKanji},               // 半角/全角
    // Media and system keys.
    {SDL_SCANCODE_STOP, KeyStop}, {SDL_SCANCODE_MUTE, KeyMute}, {SDL_SCANCODE_AUDIOMUTE, KeyMute},
    {SDL_SCANCODE_VOLUMEUP, KeyVolumeUp}, {SDL_SCANCODE_VOLUMEDOWN, KeyVolumeDown},
    {SDL_SCANCODE_AUDIONEXT, KeyNextTrack}, {SDL_SCANCODE_AUDIOPREV, KeyPreviousTrack},
    {SDL_SCANCODE_AUDIOSTOP, KeyMediaStop}, {SDL_SCANCODE_AUDIOPLAY, KeyPlayPause},
    {SDL_SCANCODE_MEDIASELECT, KeyMediaSelect}, {SDL_SCANCODE_MAIL, KeyMail},
    {SDL_SCANCODE_CALCULATOR, KeyCalculator}, {SDL_SCANCODE_COMPUTER, KeyMyComputer},
    {SDL_SCANCODE_SLEEP, KeySleep}, {SDL_SCANCODE_AC_SEARCH, KeyWebSearch}, {SDL_SCANCODE_AC_HOME, KeyWebHome},
    {SDL_SCANCODE_AC_BACK, KeyWebBack}, {SDL_SCANCODE_AC_FORWARD, KeyWebForward},
    {SDL_SCANCODE_AC_STOP, KeyWebStop}, {SDL_SCANCODE_AC_REFRESH, KeyWebRefresh},
    {SDL_SCANCODE_AC_BOOKMARKS, KeyWebFavorites},
};
static_assert(std::size(MainTable) == SDL_SCANCODE_F15 + 1);

// Keys held according to the key events handled so far, by scancode. Real
// keys show in SDL's own keyboard state too; this also catches events pushed
// with SDL_PushEvent (tests, automation), which SDL's state never sees.
std::array<bool, SDL_NUM_SCANCODES> heldByEvents{};

// Keys whose press the window or the settings screen took (F11, Alt+Enter,
// F1, the screen's own keys), until released.
std::array<bool, SDL_NUM_SCANCODES> hidden{};

// Keys pressed since the last ReadKeys, by scancode (see the top of the file).
std::array<bool, SDL_NUM_SCANCODES> pressedSinceRead{};

// True when the scancode can count for the game at all: not the mute key,
// nor a key hidden from it.
bool CountsForGame(SDL_Scancode scancode) {
    const auto index = static_cast<size_t>(scancode);
    return scancode != MuteScancode && index < hidden.size() && !hidden[index];
}

// True while the scancode is held (see ScancodeHeld), by SDL's keyboard
// state `keys` of `count` scancodes.
bool HeldIn(const Uint8* keys, int count, SDL_Scancode scancode) {
    const auto index = static_cast<size_t>(scancode);
    return CountsForGame(scancode) &&
           ((static_cast<int>(scancode) < count && keys[scancode] != 0) || heldByEvents[index]);
}

// The actions' codes, in the order of BindActionKeys.
constexpr std::array<int, 4> ActionCodes = {KeyUp, KeyDown, KeyEnter, KeyEscape};

// The action each scancode is bound to (an index into ActionCodes), or -1.
std::array<signed char, SDL_NUM_SCANCODES> boundTo = [] {
    std::array<signed char, SDL_NUM_SCANCODES> table{};
    table.fill(-1);
    table[SDL_SCANCODE_UP] = 0;
    table[SDL_SCANCODE_DOWN] = 1;
    table[SDL_SCANCODE_RETURN] = 2;
    table[SDL_SCANCODE_ESCAPE] = 3;
    return table;
}();

// True while the scancode is held, or when it was pressed since the last
// ReadKeys (and the press was the game's).
bool HeldOrPressedIn(const Uint8* keys, int count, SDL_Scancode scancode) {
    return HeldIn(keys, count, scancode) ||
           (CountsForGame(scancode) && pressedSinceRead[static_cast<size_t>(scancode)]);
}

// Sets keys[code] for all 256 codes from what is held and what was pressed
// since the last ReadKeys, on the keyboard and the pads.
void CollectKeys(unsigned char* keys) {
    std::fill(keys, keys + KeyCount, static_cast<unsigned char>(0));
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (size_t scancode = 0; scancode < std::size(MainTable); ++scancode) {
        const int code = GameCodeOf(static_cast<SDL_Scancode>(scancode));
        if (code != 0 && HeldOrPressedIn(state, count, static_cast<SDL_Scancode>(scancode))) {
            keys[code] = 1;
        }
    }
    for (const auto& other : OtherTable) {
        const SDL_Scancode scancode = other.first;
        const int gameCode = GameCodeOf(scancode);
        if (gameCode != 0 && HeldOrPressedIn(state, count, scancode)) {
            keys[gameCode] = 1;
        }
    }
    AddPadKeys(keys);
}

}  // namespace

void BindActionKeys(const std::array<std::array<int, 2>, 4>& keys) {
    boundTo.fill(-1);
    for (size_t action = 0; action < keys.size(); ++action) {
        for (int scancode : keys[action]) {
            if (scancode > 0 && static_cast<size_t>(scancode) < boundTo.size()) {
                boundTo[static_cast<size_t>(scancode)] = static_cast<signed char>(action);
            }
        }
    }
}

int GameCodeOf(SDL_Scancode scancode) {
    const auto index = static_cast<size_t>(scancode);
    if (index < boundTo.size() && boundTo[index] >= 0) {
        return ActionCodes[static_cast<size_t>(boundTo[index])];
    }
    const int code = DirectInputCodeOf(scancode);
    return std::find(ActionCodes.begin(), ActionCodes.end(), code) == ActionCodes.end() ? code : 0;
}

int DirectInputCodeOf(SDL_Scancode scancode) {
    if (scancode >= 0 && static_cast<size_t>(scancode) < std::size(MainTable)) {
        return MainTable[scancode];
    }
    for (const auto& [from, code] : OtherTable) {
        if (from == scancode) {
            return code;
        }
    }
    return 0;
}

void NoteKeyEvent(const SDL_KeyboardEvent& event) {
    auto scancode = static_cast<size_t>(event.keysym.scancode);
    if (scancode < heldByEvents.size()) {
        heldByEvents[scancode] = event.state == SDL_PRESSED;
        if (event.state == SDL_PRESSED) {
            pressedSinceRead[scancode] = true;
        }
        if (event.state != SDL_PRESSED || event.repeat == 0) {
            hidden[scancode] = false;
        }
    }
}

void HideKeyUntilReleased(SDL_Scancode scancode) {
    auto index = static_cast<size_t>(scancode);
    if (index < hidden.size()) {
        hidden[index] = true;
    }
}

void ForgetKeyEvents() {
    heldByEvents.fill(false);
    pressedSinceRead.fill(false);
}

void ForgetPresses() {
    pressedSinceRead.fill(false);
    ForgetPadPresses();
}

bool ScancodeHeld(SDL_Scancode scancode) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return HeldIn(keys, count, scancode);
}

bool KeyHeld(int keyCode) {
    unsigned char keys[KeyCount];
    CollectKeys(keys);
    return keyCode >= 0 && keyCode < KeyCount && keys[keyCode] != 0;
}

void ReadKeys(unsigned char* keys) {
    CollectKeys(keys);
    ForgetPresses();
}

}  // namespace sdl
