# The SDL backend's own files for Linux: Debian's font files for the faces, the XDG
# folders and /proc for where the game's files are, flock for the lock,
# ALSA's messages quietened, a display (X11 or Wayland) looked for before
# video starts.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
find_package(Threads REQUIRED)
set(platform_sdl_sdl_libraries
  PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER Threads::Threads)

set(platform_sdl_target_sources
  api/video_linux.cpp
  api/window_system_linux.cpp
  display/present_device_linux.cpp
  display/refresh_none.cpp
  draw/fonts_system_linux.cpp
  files/folders_linux.cpp
  files/lock_linux.cpp
  sound/quiet_alsa_linux.cpp
)
set(platform_sdl_target_libraries ${CMAKE_DL_LIBS})

# The X11 extras: the keys held when the window gets the focus and the
# window manager's own full screen.
# Off, the backend has no Xlib at all and each does without (x11/without_x11.cpp).
option(NIKU_X11 "Build the X11 extras of the SDL backend (Xlib)" ON)
if(NIKU_X11)
  find_package(X11 REQUIRED)
  list(APPEND platform_sdl_target_sources x11/held_keys.cpp x11/full_screen_state.cpp)
  list(APPEND platform_sdl_target_libraries X11::X11)
else()
  list(APPEND platform_sdl_target_sources x11/without_x11.cpp)
endif()
