// The keyboard: one table from SDL scancodes (USB HID usages, the physical
// key) to the DirectInput codes of platform/keycodes.h, for the whole keyboard.
// The keypad keeps codes of its own: keypad Enter is 0x9C, never the main
// Enter 0x1C; keypad 8 and 2 (its arrows without Num Lock) are 0x48 and 0x50,
// never the main Up 0xC8 and Down 0xD0.
//
// M is the platform's: the event pump mutes and unmutes the sound with it,
// and the game never sees it held. The reads add what the gamepads hold
// (gamepad.cpp).
#include "platform/keycodes.h"
#include "platform/sdl/input/input.h"

#include <algorithm>
#include <array>
#include <utility>

namespace sdl {
namespace {

// Scancode -> DirectInput code. Every SDL scancode not listed has no code.
constexpr std::pair<SDL_Scancode, int> KeyTable[] = {
    // Main block, row by row.
    {SDL_SCANCODE_ESCAPE, KeyEscape},
    {SDL_SCANCODE_1, Key1}, {SDL_SCANCODE_2, Key2}, {SDL_SCANCODE_3, Key3},
    {SDL_SCANCODE_4, Key4}, {SDL_SCANCODE_5, Key5}, {SDL_SCANCODE_6, Key6},
    {SDL_SCANCODE_7, Key7}, {SDL_SCANCODE_8, Key8}, {SDL_SCANCODE_9, Key9},
    {SDL_SCANCODE_0, Key0},
    {SDL_SCANCODE_MINUS, KeyMinus}, {SDL_SCANCODE_EQUALS, KeyEquals},
    {SDL_SCANCODE_BACKSPACE, KeyBackspace}, {SDL_SCANCODE_TAB, KeyTab},
    {SDL_SCANCODE_Q, KeyQ}, {SDL_SCANCODE_W, KeyW}, {SDL_SCANCODE_E, KeyE},
    {SDL_SCANCODE_R, KeyR}, {SDL_SCANCODE_T, KeyT}, {SDL_SCANCODE_Y, KeyY},
    {SDL_SCANCODE_U, KeyU}, {SDL_SCANCODE_I, KeyI}, {SDL_SCANCODE_O, KeyO},
    {SDL_SCANCODE_P, KeyP},
    {SDL_SCANCODE_LEFTBRACKET, KeyLeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, KeyRightBracket},
    {SDL_SCANCODE_RETURN, KeyEnter},
    {SDL_SCANCODE_LCTRL, KeyLeftControl},
    {SDL_SCANCODE_A, KeyA}, {SDL_SCANCODE_S, KeyS}, {SDL_SCANCODE_D, KeyD},
    {SDL_SCANCODE_F, KeyF}, {SDL_SCANCODE_G, KeyG}, {SDL_SCANCODE_H, KeyH},
    {SDL_SCANCODE_J, KeyJ}, {SDL_SCANCODE_K, KeyK}, {SDL_SCANCODE_L, KeyL},
    {SDL_SCANCODE_SEMICOLON, KeySemicolon}, {SDL_SCANCODE_APOSTROPHE, KeyApostrophe},
    {SDL_SCANCODE_GRAVE, KeyGrave},
    {SDL_SCANCODE_LSHIFT, KeyLeftShift},
    {SDL_SCANCODE_BACKSLASH, KeyBackslash},
    {SDL_SCANCODE_NONUSHASH, KeyBackslash},  // ISO keyboards: the key left of Enter
    {SDL_SCANCODE_Z, KeyZ}, {SDL_SCANCODE_X, KeyX}, {SDL_SCANCODE_C, KeyC},
    {SDL_SCANCODE_V, KeyV}, {SDL_SCANCODE_B, KeyB}, {SDL_SCANCODE_N, KeyN},
    {SDL_SCANCODE_M, KeyM},
    {SDL_SCANCODE_COMMA, KeyComma}, {SDL_SCANCODE_PERIOD, KeyPeriod},
    {SDL_SCANCODE_SLASH, KeySlash},
    {SDL_SCANCODE_RSHIFT, KeyRightShift},
    {SDL_SCANCODE_LALT, KeyLeftAlt},
    {SDL_SCANCODE_SPACE, KeySpace},
    {SDL_SCANCODE_CAPSLOCK, KeyCapsLock},
    {SDL_SCANCODE_NONUSBACKSLASH, KeyOem102},
    {SDL_SCANCODE_RCTRL, KeyRightControl},
    {SDL_SCANCODE_RALT, KeyRightAlt},
    {SDL_SCANCODE_LGUI, KeyLeftWindows}, {SDL_SCANCODE_RGUI, KeyRightWindows},
    {SDL_SCANCODE_APPLICATION, KeyApplication},

    // Function keys.
    {SDL_SCANCODE_F1, KeyF1}, {SDL_SCANCODE_F2, KeyF2}, {SDL_SCANCODE_F3, KeyF3},
    {SDL_SCANCODE_F4, KeyF4}, {SDL_SCANCODE_F5, KeyF5}, {SDL_SCANCODE_F6, KeyF6},
    {SDL_SCANCODE_F7, KeyF7}, {SDL_SCANCODE_F8, KeyF8}, {SDL_SCANCODE_F9, KeyF9},
    {SDL_SCANCODE_F10, KeyF10}, {SDL_SCANCODE_F11, KeyF11}, {SDL_SCANCODE_F12, KeyF12},
    {SDL_SCANCODE_F13, KeyF13}, {SDL_SCANCODE_F14, KeyF14}, {SDL_SCANCODE_F15, KeyF15},

    // Navigation block and arrows (the main ones: 0xC8 and 0xD0 only here).
    {SDL_SCANCODE_PRINTSCREEN, KeyPrintScreen}, {SDL_SCANCODE_SCROLLLOCK, KeyScrollLock},
    {SDL_SCANCODE_PAUSE, KeyPause},
    {SDL_SCANCODE_INSERT, KeyInsert}, {SDL_SCANCODE_DELETE, KeyDelete},
    {SDL_SCANCODE_HOME, KeyHome}, {SDL_SCANCODE_END, KeyEnd},
    {SDL_SCANCODE_PAGEUP, KeyPageUp}, {SDL_SCANCODE_PAGEDOWN, KeyPageDown},
    {SDL_SCANCODE_UP, KeyUp}, {SDL_SCANCODE_DOWN, KeyDown},
    {SDL_SCANCODE_LEFT, KeyLeft}, {SDL_SCANCODE_RIGHT, KeyRight},

    // Keypad: codes of its own, whatever Num Lock says.
    {SDL_SCANCODE_NUMLOCKCLEAR, KeyNumLock},
    {SDL_SCANCODE_KP_DIVIDE, KeyNumpadDivide}, {SDL_SCANCODE_KP_MULTIPLY, KeyNumpadMultiply},
    {SDL_SCANCODE_KP_MINUS, KeyNumpadMinus}, {SDL_SCANCODE_KP_PLUS, KeyNumpadPlus},
    {SDL_SCANCODE_KP_ENTER, KeyNumpadEnter},
    {SDL_SCANCODE_KP_1, KeyNumpad1}, {SDL_SCANCODE_KP_2, KeyNumpad2}, {SDL_SCANCODE_KP_3, KeyNumpad3},
    {SDL_SCANCODE_KP_4, KeyNumpad4}, {SDL_SCANCODE_KP_5, KeyNumpad5}, {SDL_SCANCODE_KP_6, KeyNumpad6},
    {SDL_SCANCODE_KP_7, KeyNumpad7}, {SDL_SCANCODE_KP_8, KeyNumpad8}, {SDL_SCANCODE_KP_9, KeyNumpad9},
    {SDL_SCANCODE_KP_0, KeyNumpad0}, {SDL_SCANCODE_KP_PERIOD, KeyNumpadPeriod},
    {SDL_SCANCODE_KP_EQUALS, KeyNumpadEquals}, {SDL_SCANCODE_KP_COMMA, KeyNumpadComma},

    // Japanese keyboard.
    {SDL_SCANCODE_INTERNATIONAL1, KeyAbntC1},    // ろ (ro)
    {SDL_SCANCODE_INTERNATIONAL2, KeyKana},      // カタカナ/ひらがな
    {SDL_SCANCODE_INTERNATIONAL3, KeyYen},       // ￥
    {SDL_SCANCODE_INTERNATIONAL4, KeyConvert},   // 変換
    {SDL_SCANCODE_INTERNATIONAL5, KeyNoConvert}, // 無変換
    {SDL_SCANCODE_LANG1, KeyKana},               // かな on some layouts
    {SDL_SCANCODE_LANG2, KeyKanji},              // 英数
    {SDL_SCANCODE_LANG5, KeyKanji},              // 半角/全角

    // Media and system keys.
    {SDL_SCANCODE_AUDIOPREV, KeyPreviousTrack}, {SDL_SCANCODE_AUDIONEXT, KeyNextTrack},
    {SDL_SCANCODE_AUDIOPLAY, KeyPlayPause}, {SDL_SCANCODE_AUDIOSTOP, KeyMediaStop},
    {SDL_SCANCODE_AUDIOMUTE, KeyMute}, {SDL_SCANCODE_MUTE, KeyMute},
    {SDL_SCANCODE_VOLUMEDOWN, KeyVolumeDown}, {SDL_SCANCODE_VOLUMEUP, KeyVolumeUp},
    {SDL_SCANCODE_CALCULATOR, KeyCalculator}, {SDL_SCANCODE_STOP, KeyStop},
    {SDL_SCANCODE_MAIL, KeyMail}, {SDL_SCANCODE_MEDIASELECT, KeyMediaSelect},
    {SDL_SCANCODE_COMPUTER, KeyMyComputer}, {SDL_SCANCODE_POWER, KeyPower},
    {SDL_SCANCODE_SLEEP, KeySleep},
    {SDL_SCANCODE_AC_HOME, KeyWebHome}, {SDL_SCANCODE_AC_SEARCH, KeyWebSearch},
    {SDL_SCANCODE_AC_BOOKMARKS, KeyWebFavorites}, {SDL_SCANCODE_AC_REFRESH, KeyWebRefresh},
    {SDL_SCANCODE_AC_STOP, KeyWebStop}, {SDL_SCANCODE_AC_FORWARD, KeyWebForward},
    {SDL_SCANCODE_AC_BACK, KeyWebBack},
};

// Keys held according to the key events handled so far, by scancode. Real
// keys show in SDL's own keyboard state too; this also catches events pushed
// with SDL_PushEvent (tests, automation), which SDL's state never sees.
std::array<bool, SDL_NUM_SCANCODES> heldByEvents{};

// Keys whose press the window took (F11, Alt+Enter), until released.
std::array<bool, SDL_NUM_SCANCODES> hidden{};

// True while the scancode is held (see ScancodeHeld), by SDL's keyboard
// state `keys` of `count` scancodes.
bool HeldIn(const Uint8* keys, int count, SDL_Scancode scancode) {
    const auto index = static_cast<size_t>(scancode);
    if (scancode == MuteScancode || index >= hidden.size() || hidden[index]) {
        return false;
    }
    return (static_cast<int>(scancode) < count && keys[scancode] != 0) || heldByEvents[index];
}

}  // namespace

int DirectInputCodeOf(SDL_Scancode scancode) {
    for (const auto& [from, code] : KeyTable) {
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
}

bool ScancodeHeld(SDL_Scancode scancode) {
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    return HeldIn(keys, count, scancode);
}

bool KeyHeld(int keyCode) {
    unsigned char keys[KeyCount];
    ReadKeys(keys);
    return keyCode >= 0 && keyCode < KeyCount && keys[keyCode] != 0;
}

void ReadKeys(unsigned char* keys) {
    std::fill(keys, keys + KeyCount, static_cast<unsigned char>(0));
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    for (const auto& [scancode, code] : KeyTable) {
        if (HeldIn(state, count, scancode)) {
            keys[code] = 1;
        }
    }
    AddPadKeys(keys);
}

}  // namespace sdl
