// The gamepad tests' virtual pads, their standard mapping and the keys read
// held (declared in sdl_gamepad_support.h).
#include "tests/platform/sdl_gamepad_support.h"

#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"

#include <array>

namespace sdltest {

namespace {

// The joystick's buttons and axes in SDL's own controller order: button i is
// SDL_GameControllerButton i, axis i is SDL_GameControllerAxis i.
constexpr int PadButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int PadAxes = SDL_CONTROLLER_AXIS_MAX;

SDL_VirtualJoystickDesc PadDescription() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // a joystick SDL knows nothing of by itself
    desc.naxes = PadAxes;
    desc.nbuttons = PadButtons;
    // A vendor and product make the GUID that mappings name (SDL does not
    // match mappings to a virtual joystick named only by its name).
    desc.vendor_id = 0x1209;
    desc.product_id = 0x4e4d;
    desc.name = "Test pad";
    return desc;
}

// The controller order, spelled as a mapping ("a:b0,b:b1,...").
std::string StandardLayout() {
    std::string layout;
    for (int button = 0; button < PadButtons; ++button) {
        layout += std::string(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button))) +
                  ":b" + std::to_string(button) + ",";
    }
    for (int axis = 0; axis < PadAxes; ++axis) {
        layout += std::string(SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(axis))) + ":a" +
                  std::to_string(axis) + ",";
    }
    return layout;
}

}  // namespace

std::string Mapping(SDL_JoystickGUID guid, const std::string& layout) {
    std::array<char, 33> text{};
    SDL_JoystickGetGUIDString(guid, text.data(), static_cast<int>(text.size()));
    return std::string(text.data()) + ",Test pad," + layout;
}

VirtualPad::VirtualPad(bool mapStandard) {
    SDL_VirtualJoystickDesc desc = PadDescription();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    if (mapStandard) {
        EXPECT_GE(SDL_GameControllerAddMapping(Mapping(Guid(), StandardLayout()).c_str()), 0) << SDL_GetError();
    }
    platform::sdl_testing::HandlePendingEvents();
}

void VirtualPad::Button(int button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    platform::sdl_testing::HandlePendingEvents();
}

void VirtualPad::Axis(int axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
    platform::sdl_testing::HandlePendingEvents();
}

void VirtualPad::Unplug() {
    if (joystick_ != nullptr) {
        // Detached by its device index, which moves as other pads come and go.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == id) {
                EXPECT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
            }
        }
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        platform::sdl_testing::HandlePendingEvents();
    }
}

std::vector<int> HeldKeys() {
    std::array<unsigned char, KeyCount> keys{};
    EXPECT_EQ(ReadKeyboardState(keys.data()), 0);
    std::vector<int> held;
    for (int code = 0; code < KeyCount; ++code) {
        EXPECT_LE(keys[static_cast<size_t>(code)], 1) << code;
        if (keys[static_cast<size_t>(code)] != 0) {
            held.push_back(code);
        }
    }
    return held;
}


}  // namespace sdltest
