// Gamepads: every game controller SDL has a mapping for (its own list, plus
// any the player adds in SDL_GAMECONTROLLERCONFIG) plays the game as the four
// keys it reads, with those keys' own codes: the D-pad and the left stick
// give Up and Down, the south button (A, Cross) and Start give Enter, Back
// (Select) gives Escape. Joysticks without a mapping only end the wait for
// any key. The pads are read when the keys are, from the state SDL's pump
// left: a pad pulled out holds nothing, and a button held on two pads, or on
// a pad and the keyboard, is one held key. As on the keyboard, a press the
// pad's events tell of (a button down, the stick pushed) reads as held in
// the next read even when it is over by then.
#include "platform/keycodes.h"
#include "platform/sdl/input/input.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace sdl {
namespace {

// The left stick, pushed up or down, holds Up or Down from StickPress on and
// lets go only when it is back within StickRelease of the middle: a stick
// that wobbles on its way, or rests near the press point, gives one press.
constexpr int StickPress = 16384;   // half of the way
constexpr int StickRelease = 8192;  // a quarter of the way

// Controller button -> the key it holds. Buttons not listed hold nothing.
constexpr std::pair<SDL_GameControllerButton, int> ButtonTable[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
    {SDL_CONTROLLER_BUTTON_A, KeyEnter}, {SDL_CONTROLLER_BUTTON_START, KeyEnter},
    {SDL_CONTROLLER_BUTTON_BACK, KeyEscape},
};

struct Pad {
    SDL_GameController* controller = nullptr;  // null for a joystick without a mapping
    SDL_Joystick* joystick = nullptr;          // its joystick (the controller's own, when it is one)
    bool stickUp = false;                      // the left stick holds Up (see StickPress)
    bool stickDown = false;                    // the left stick holds Down
};

std::vector<Pad> pads;  // the open devices, in the order they came

// Keys a pad pressed since the last read (ForgetPadPresses), by code.
std::array<bool, KeyCount> pressedSinceRead{};

std::vector<Pad>::iterator Find(SDL_JoystickID id) {
    return std::find_if(pads.begin(), pads.end(),
                        [&](const Pad& pad) { return SDL_JoystickInstanceID(pad.joystick) == id; });
}

void Close(const Pad& pad) {
    if (pad.controller != nullptr) {
        SDL_GameControllerClose(pad.controller);
    } else {
        SDL_JoystickClose(pad.joystick);
    }
}

// Moves the stick's Up and Down along with where it stands (y negative: up).
void FollowStick(Pad& pad, int y) {
    pad.stickUp = pad.stickUp ? y < -StickRelease : y <= -StickPress;
    pad.stickDown = pad.stickDown ? y > StickRelease : y >= StickPress;
}

}  // namespace

void StartGamepads() {
    // The game stands still while its window is in the background, so pads
    // may be read whatever SDL thinks of the focus: the headless video
    // drivers never give a window the focus, and SDL would drop pad events.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Pads are optional: without the subsystem the game plays by keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    // Pads already plugged in (their arrival events, which follow, find them open).
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        OpenInputDevice(index);
    }
}

void OpenInputDevice(int deviceIndex) {
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex)) != pads.end()) {
        return;
    }
    Pad pad;
    if (SDL_IsGameController(deviceIndex)) {
        pad.controller = SDL_GameControllerOpen(deviceIndex);
        pad.joystick = SDL_GameControllerGetJoystick(pad.controller);
    } else {
        pad.joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (pad.joystick != nullptr) {
        pads.push_back(pad);
    }
}

void CloseInputDevice(SDL_JoystickID id) {
    const auto pad = Find(id);
    if (pad != pads.end()) {
        Close(*pad);
        pads.erase(pad);
    }
}

void CloseInputDevices() {
    std::for_each(pads.begin(), pads.end(), Close);
    pads.clear();
}

bool AnyPadButtonHeld() {
    for (const Pad& pad : pads) {
        const int buttons = pad.controller != nullptr ? SDL_CONTROLLER_BUTTON_MAX : SDL_JoystickNumButtons(pad.joystick);
        for (int button = 0; button < buttons; ++button) {
            if (pad.controller != nullptr
                    ? SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(button)) != 0
                    : SDL_JoystickGetButton(pad.joystick, button) != 0) {
                return true;
            }
        }
    }
    return false;
}

void AddPadKeys(unsigned char* keys) {
    for (Pad& pad : pads) {
        if (pad.controller == nullptr) {
            continue;
        }
        FollowStick(pad, SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY));
        keys[KeyUp] = pad.stickUp ? 1 : keys[KeyUp];
        keys[KeyDown] = pad.stickDown ? 1 : keys[KeyDown];
        for (const auto& [button, key] : ButtonTable) {
            if (SDL_GameControllerGetButton(pad.controller, button) != 0) {
                keys[key] = 1;
            }
        }
    }
    for (int key = 0; key < KeyCount; ++key) {
        keys[key] = pressedSinceRead[static_cast<size_t>(key)] ? 1 : keys[key];
    }
}

void NotePadEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        for (const auto& [button, key] : ButtonTable) {
            if (button == event.cbutton.button) {
                pressedSinceRead[static_cast<size_t>(key)] = true;
            }
        }
    } else if (event.type == SDL_CONTROLLERAXISMOTION && event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        const auto pad = Find(event.caxis.which);
        if (pad != pads.end() && pad->controller != nullptr) {
            FollowStick(*pad, event.caxis.value);
            pressedSinceRead[KeyUp] = pressedSinceRead[KeyUp] || pad->stickUp;
            pressedSinceRead[KeyDown] = pressedSinceRead[KeyDown] || pad->stickDown;
        }
    }
}

void ForgetPadPresses() {
    pressedSinceRead.fill(false);
}

int OpenPadCount() {
    return static_cast<int>(std::count_if(pads.begin(), pads.end(),
                                          [](const Pad& pad) { return pad.controller != nullptr; }));
}

}  // namespace sdl
