// The settings screen: the platform's own screen over the game's last
// picture, where the player sets the music's and the effects' volumes, the
// keys of the game's four actions and full screen. The event pump (events/)
// opens it at F1, hands it every key and pad button while it is open and
// stands the game still meanwhile; the game never learns of it. Calls the
// drawing (draw/), the back buffer and the window (display/), the sound
// (sound/), the keys (input/) and the kept settings (files/), nothing above.
//
// State, one object a file:
//   settings_screen.cpp  the entries, the one chosen, the key awaited
//   settings_draw.cpp    the game's picture kept under the screen
#ifndef NIKU_PLATFORM_SDL_SETTINGS_SETTINGS_SCREEN_H
#define NIKU_PLATFORM_SDL_SETTINGS_SETTINGS_SCREEN_H

#include <SDL.h>

#include <string>
#include <vector>

namespace sdl {

// The key that opens and closes the screen: the platform's, never the game's.
constexpr SDL_Scancode SettingsScancode = SDL_SCANCODE_F1;

// ---- settings_screen.cpp --------------------------------------------------

// Opens the screen over the back buffer's picture, the game's sounds paused,
// the first entry chosen, and shows it.
void OpenSettingsScreen();
// True while the screen is open.
bool SettingsScreenOpen();
// A key pressed while the screen is open (F1 and Escape close it, ↑ ↓ choose
// an entry, ← → and Enter change it); a key awaited for an action is taken.
void SettingsKeyPressed(SDL_Scancode scancode);
// A pad's button pressed while it is open: the D-pad as the arrows, A as
// Enter, B as Escape.
void SettingsPadPressed(SDL_GameControllerButton button);
// Shows the screen again (after the window changed).
void RedrawSettingsScreen();
// Closes it: the settings kept in settings.txt, the game's picture back in
// the back buffer and shown, the sounds going on.
void CloseSettingsScreen();
// The texts the screen shows now, one an entry, top first (tests).
std::vector<std::string> SettingsScreenLines();

// ---- settings_draw.cpp ----------------------------------------------------

// Keeps a copy of the back buffer's picture (the game's last frame).
void KeepGamePicture();
// Draws the screen's lines over the kept picture in the back buffer, the
// line `chosen` marked, and presents it.
void ShowSettingsLines(const std::vector<std::string>& lines, int chosen);
// Puts the kept picture back into the back buffer, presents it and frees it.
void RestoreGamePicture();

}  // namespace sdl

#endif
