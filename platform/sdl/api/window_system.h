// What the system's window system offers a start that failed, which each
// system does its own way (window_system_linux.cpp, ...): whether a message
// box can be shown to the player, and bringing the copy of the game that is
// already running to the front.
#ifndef NIKU_PLATFORM_SDL_API_WINDOW_SYSTEM_H
#define NIKU_PLATFORM_SDL_API_WINDOW_SYSTEM_H

namespace sdl {

// True when a message box would reach a person: a window system is there
// and no driver that shows nothing (dummy, offscreen) was asked for.
bool MessageBoxesShown();

// Brings the window of the copy already running to the front, where the
// system lets a program do that; elsewhere does nothing.
void BringRunningCopyForward();

}  // namespace sdl

#endif
