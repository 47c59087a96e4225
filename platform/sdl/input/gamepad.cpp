// Gamepads: every game controller SDL has a mapping for (its own list of
// pads, plus any the player adds in SDL_GAMECONTROLLERCONFIG) plays the game
// as the four keys it reads. The D-pad and the left stick give Up and Down,
// the south button (A, Cross) and Start give Enter, Back (Select) gives
// Escape. A pad gives those keys' own codes, so the game cannot tell a pad
// from the keyboard. Joysticks SDL has no mapping for are opened too: their
// buttons only end the wait for any key.
//
// The pads are read when the keys are, not from their events: a pad that is
// pulled out holds nothing from then on, and a button held on two pads, or
// on a pad and the keyboard, is one held key.
//
// Left to itself, SDL brings the pads' state up to date and looks for pads
// plugged in at every pump of events: with no pad at all that is still a
// look at the system's device lists (two system calls on Linux) every frame.
// While frames run the game asks for it instead (UpdatePads, once a frame):
// every frame while a device is open, every LookForPadsFrames frames while
// none is. While the game sleeps until events come, SDL does it again
// (PadsReadBySdl), so that a button pressed then wakes the sleep.
#include "platform/keycodes.h"
#include "platform/sdl/input/input.h"

#include <algorithm>
#include <vector>

namespace sdl {
namespace {

// The left stick, pushed up or down, holds Up or Down from StickPress on and
// lets go only when it is back within StickRelease of the middle: a stick
// that wobbles on its way, or rests near the press point, gives one press.
// Within StickRelease (a quarter of the way) it does nothing at all.
constexpr int StickPress = 16384;   // half of the way
constexpr int StickRelease = 8192;  // a quarter of the way

// Frames between two looks for pads plugged in while none is open: a pad
// plays within a tenth of a second of coming.
constexpr int LookForPadsFrames = 6;

// Controller button -> the key it holds. Buttons not listed hold nothing.
constexpr struct {
    SDL_GameControllerButton button;
    int key;
} ButtonTable[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyDown},
    {SDL_CONTROLLER_BUTTON_A, KeyEnter},
    {SDL_CONTROLLER_BUTTON_START, KeyEnter},
    {SDL_CONTROLLER_BUTTON_BACK, KeyEscape},
};

// One open game controller.
struct Pad {
    SDL_GameController* controller = nullptr;  // SDL's handle
    SDL_JoystickID id = -1;                    // its instance id (the removal event names it)
    bool stickUp = false;                      // the left stick holds Up (see StickPress)
    bool stickDown = false;                    // the left stick holds Down
};

// The open devices, in the order they came.
struct PadState {
    std::vector<Pad> pads;                // game controllers
    std::vector<SDL_Joystick*> joysticks; // joysticks without a mapping
    int framesSinceLook = 0;              // UpdatePads calls since SDL last looked, while none is open
};

PadState padState;

bool IsOpen(SDL_JoystickID id) {
    return std::any_of(padState.pads.begin(), padState.pads.end(), [&](const Pad& pad) { return pad.id == id; }) ||
           std::any_of(padState.joysticks.begin(), padState.joysticks.end(),
                       [&](SDL_Joystick* joystick) { return SDL_JoystickInstanceID(joystick) == id; });
}

// Moves the stick's Up and Down along with where it stands now.
void FollowStick(Pad& pad) {
    const int y = SDL_GameControllerGetAxis(pad.controller, SDL_CONTROLLER_AXIS_LEFTY);  // negative: up
    pad.stickUp = pad.stickUp ? y < -StickRelease : y <= -StickPress;
    pad.stickDown = pad.stickDown ? y > StickRelease : y >= StickPress;
}

// True when the pad holds the key now (its stick as last followed).
bool PadHolds(const Pad& pad, int key) {
    if ((key == KeyUp && pad.stickUp) || (key == KeyDown && pad.stickDown)) {
        return true;
    }
    for (const auto& [button, buttonKey] : ButtonTable) {
        if (buttonKey == key && SDL_GameControllerGetButton(pad.controller, button) != 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void StartGamepads() {
    // The game is blocked while its window is in the background (the
    // activity gate, events/events.cpp), so pads may be read whatever SDL
    // thinks of the focus: the headless video drivers never give a window
    // the focus, and SDL would drop every pad event there.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // Pads are optional: without the subsystem the game plays by keyboard.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        return;
    }
    PadsReadBySdl(false);
    padState.framesSinceLook = 0;
    // Pads already plugged in. Their arrival events follow too; those find
    // them open.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        OpenInputDevice(index);
    }
}

void OpenInputDevice(int deviceIndex) {
    if (IsOpen(SDL_JoystickGetDeviceInstanceID(deviceIndex))) {
        return;
    }
    if (SDL_IsGameController(deviceIndex)) {
        if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex)) {
            padState.pads.push_back(Pad{controller, SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))});
        }
    } else if (SDL_Joystick* joystick = SDL_JoystickOpen(deviceIndex)) {
        padState.joysticks.push_back(joystick);
    }
}

void CloseInputDevice(SDL_JoystickID id) {
    for (auto it = padState.pads.begin(); it != padState.pads.end(); ++it) {
        if (it->id == id) {
            SDL_GameControllerClose(it->controller);
            padState.pads.erase(it);
            return;
        }
    }
    for (auto it = padState.joysticks.begin(); it != padState.joysticks.end(); ++it) {
        if (SDL_JoystickInstanceID(*it) == id) {
            SDL_JoystickClose(*it);
            padState.joysticks.erase(it);
            return;
        }
    }
}

void UpdatePads() {
    const bool anyOpen = !padState.pads.empty() || !padState.joysticks.empty();
    if (!anyOpen && ++padState.framesSinceLook < LookForPadsFrames) {
        return;
    }
    padState.framesSinceLook = 0;
    SDL_JoystickUpdate();  // nothing when the subsystem did not start
}

void PadsReadBySdl(bool bySdl) {
    // Over the environment's SDL_AUTO_UPDATE_JOYSTICKS: set to 1, SDL would
    // read the pads twice a frame; set to 0, not during the sleeps.
    SDL_SetHintWithPriority(SDL_HINT_AUTO_UPDATE_JOYSTICKS, bySdl ? "1" : "0", SDL_HINT_OVERRIDE);
}

void CloseInputDevices() {
    SDL_ResetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS);  // SDL reads them at every pump again
    for (const Pad& pad : padState.pads) {
        SDL_GameControllerClose(pad.controller);
    }
    padState.pads.clear();
    for (SDL_Joystick* joystick : padState.joysticks) {
        SDL_JoystickClose(joystick);
    }
    padState.joysticks.clear();
}

bool AnyPadButtonHeld() {
    for (const Pad& pad : padState.pads) {
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) {
            if (SDL_GameControllerGetButton(pad.controller, static_cast<SDL_GameControllerButton>(button))) {
                return true;
            }
        }
    }
    for (SDL_Joystick* joystick : padState.joysticks) {
        int buttons = SDL_JoystickNumButtons(joystick);
        for (int button = 0; button < buttons; ++button) {
            if (SDL_JoystickGetButton(joystick, button)) {
                return true;
            }
        }
    }
    return false;
}

bool PadHoldsKey(int key) {
    bool held = false;
    for (Pad& pad : padState.pads) {
        FollowStick(pad);
        held = held || PadHolds(pad, key);
    }
    return held;
}

void AddPadKeys(unsigned char* keys) {
    for (Pad& pad : padState.pads) {
        FollowStick(pad);
        for (int key : {KeyUp, KeyDown, KeyEnter, KeyEscape}) {
            if (PadHolds(pad, key)) {
                keys[key] = 1;
            }
        }
    }
}

int OpenPadCount() {
    return static_cast<int>(padState.pads.size());
}

}  // namespace sdl
