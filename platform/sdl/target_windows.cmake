# The SDL backend's own files for Windows (MinGW-w64): the desktop as the
# display with no display server to look for, the faces shipped as font
# files beside the content (else Windows' own), the game's folders beside the
# program or under %APPDATA% through the wide-character calls, a named mutex
# for the lock, nothing to quieten, and no X11.
#
# SDL2 and its libraries come from Debian's sources, built as static
# libraries by tools/windows/build-libs.sh into the prefix that
# CMAKE_PREFIX_PATH names (see tools/windows/mingw64.cmake, which points
# pkg-config at it). Everything is linked statically, the C++ runtime too,
# so the game is the one .exe beside its files.
find_package(PkgConfig REQUIRED)
pkg_check_modules(WINDOWS_SDL REQUIRED sdl2 SDL2_image SDL2_ttf SDL2_mixer)
# SDL's own entry point (SDL2main, and the -Dmain=SDL_main that goes with
# it) is left out: MinGW's start-up calls the program's main itself, with
# or without a console.
set(windows_sdl_link ${WINDOWS_SDL_STATIC_LDFLAGS})
list(REMOVE_ITEM windows_sdl_link -lSDL2main)
set(windows_sdl_cflags ${WINDOWS_SDL_STATIC_CFLAGS_OTHER})
list(REMOVE_ITEM windows_sdl_cflags -Dmain=SDL_main)
add_library(windows_sdl_libraries INTERFACE)
target_include_directories(windows_sdl_libraries SYSTEM INTERFACE ${WINDOWS_SDL_STATIC_INCLUDE_DIRS})
target_compile_options(windows_sdl_libraries INTERFACE ${windows_sdl_cflags})
target_link_libraries(windows_sdl_libraries INTERFACE ${windows_sdl_link})
set(platform_sdl_sdl_libraries windows_sdl_libraries)

set(platform_sdl_target_sources
  api/video_windows.cpp
  api/window_system_windows.cpp
  display/present_device_windows.cpp
  display/refresh_none.cpp
  draw/fonts_system_windows.cpp
  files/folders_windows.cpp
  files/lock_windows.cpp
  sound/quiet_nothing.cpp
  x11/without_x11.cpp
)
set(platform_sdl_target_libraries "")
set(platform_sdl_target_link_options -static)
