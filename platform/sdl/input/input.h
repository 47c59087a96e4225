// The keyboard and the gamepads, read as the game's keys (the DirectInput
// codes of platform/keycodes.h). Fed by the event pump (events/) with every
// key and device event; calls nothing else of the backend. State:
// keyboard.cpp the keys held by events and those whose press the window
// took; gamepad.cpp the open game controllers and joysticks.
#ifndef NIKU_PLATFORM_SDL_INPUT_INPUT_H
#define NIKU_PLATFORM_SDL_INPUT_INPUT_H

#include <SDL.h>

#include <array>

namespace sdl {

// ---- keyboard.cpp ---------------------------------------------------------

// The key that mutes and unmutes: the platform's own, never the game's.
constexpr SDL_Scancode MuteScancode = SDL_SCANCODE_M;
// The DirectInput code of an SDL scancode, or 0 when it has none.
int DirectInputCodeOf(SDL_Scancode scancode);
// The keys of the game's four actions, in the order up, down, Enter, Escape:
// up to two scancodes each, 0 for none. A key bound to an action reads as
// that action's code (KeyUp, KeyDown, KeyEnter, KeyEscape); a key bound to
// none keeps its own code, unless that is one of the actions' codes (the
// main arrows given to no action do nothing). Until called: the main arrows,
// Enter and Escape, each its own action.
void BindActionKeys(const std::array<std::array<int, 2>, 4>& keys);
// The code the game sees while the scancode is held, or 0 for none.
int GameCodeOf(SDL_Scancode scancode);
// Records a key event (so that injected events count as well as real ones).
void NoteKeyEvent(const SDL_KeyboardEvent& event);
// Forgets keys recorded from events (focus lost: SDL releases them too).
void ForgetKeyEvents();
// Forgets the presses made since the last ReadKeys, on the keyboard and the
// pads (the window became active again: what was pressed meanwhile was not
// meant for the game).
void ForgetPresses();
// True while the scancode is held (SDL's keyboard state or a recorded event)
// and its press was not taken by the window; never for the mute key.
bool ScancodeHeld(SDL_Scancode scancode);
// The key's press was the window's (full screen): the game does not see it
// held until it is released and pressed again.
void HideKeyUntilReleased(SDL_Scancode scancode);
// True while the key (a DirectInput code) is held on the keyboard or a pad,
// or when it was pressed since the last ReadKeys.
bool KeyHeld(int keyCode);
// Sets keys[code] for all 256 codes: 1 held on the keyboard or a pad, or
// pressed since the last ReadKeys, else 0; then forgets those presses.
void ReadKeys(unsigned char* keys);

// ---- gamepad.cpp ----------------------------------------------------------

// Starts the controller subsystem (when it can) and opens the pads already
// plugged in; SDL's pump keeps their state up to date from then on.
void StartGamepads();
// Opens a joystick that came (by its device index), as a game controller when
// SDL has a mapping for it; one already open is left as it is.
void OpenInputDevice(int deviceIndex);
// Closes the device that went (by its instance id).
void CloseInputDevice(SDL_JoystickID id);
// Closes every open device.
void CloseInputDevices();
// True while any button of any open pad or joystick is held.
bool AnyPadButtonHeld();
// Records a pad's button press or stick move (SDL_CONTROLLERBUTTONDOWN,
// SDL_CONTROLLERAXISMOTION): the key it presses reads as held at the next
// read even when it is over by then.
void NotePadEvent(const SDL_Event& event);
// Forgets the pads' presses recorded since the last read.
void ForgetPadPresses();
// Sets keys[code] to 1 for every key an open pad holds or pressed since the
// last read; leaves the rest.
void AddPadKeys(unsigned char* keys);
// The game controllers open now.
int OpenPadCount();

}  // namespace sdl

#endif
