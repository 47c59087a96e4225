// Shared set-up of the gamepad tests: pads of SDL's virtual joystick driver,
// given a mapping as SDL's own list of pads gives a real one, and the keys
// the game's keyboard calls report held.
#ifndef NIKU_TESTS_PLATFORM_SDL_GAMEPAD_SUPPORT_H
#define NIKU_TESTS_PLATFORM_SDL_GAMEPAD_SUPPORT_H

#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <string>
#include <vector>

namespace sdltest {

// "<guid>,Test pad," followed by the given layout.
std::string Mapping(SDL_JoystickGUID guid, const std::string& layout);

// One virtual pad, plugged in when made and pulled out when destroyed (or
// by Unplug). Its buttons and axes change at the next event pump, as a real
// pad's do; the game pumps once a frame, after the frame's wait, and each
// change here is followed by such a pump.
class VirtualPad {
public:
    // mapStandard: also hands SDL the standard layout for the pad's GUID.
    explicit VirtualPad(bool mapStandard = true);
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    SDL_JoystickGUID Guid() const { return SDL_JoystickGetGUID(joystick_); }
    void Button(int button, bool down);
    // The button alone, as the pad itself does, with nothing pumped: from
    // another thread while the game waits.
    void SetButton(int button, bool down) { SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0); }
    void Axis(int axis, Sint16 value);
    void Unplug();

private:
    SDL_Joystick* joystick_ = nullptr;  // the test's own handle, to move its buttons and axes
};

// The keys ReadKeyboardState reports held, as codes.
std::vector<int> HeldKeys();

using Keys = std::vector<int>;

class GamepadTest : public PlatformTest {};

}  // namespace sdltest

#endif
