# The SDL backend's own files for the browser (emscripten): the canvas as
# the display with no display server to look for, the faces shipped as
# files beside the content, the content preloaded by the
# page and the kept files on IndexedDB, a lock between tabs instead of
# flock, and no X11.
#
# SDL2 and its libraries come from Debian's sources, built for the browser
# by tools/web/build-libs.sh into NIKU_WEB_PREFIX; they are linked by path
# (emcc's -lSDL2 and the like would reach for its own ports, which download).
set(NIKU_WEB_PREFIX "" CACHE PATH "The browser build's libraries (tools/web/build-libs.sh prints it)")
if(NOT EXISTS "${NIKU_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "NIKU_WEB_PREFIX must name the prefix tools/web/build-libs.sh built (no ${NIKU_WEB_PREFIX}/lib/libSDL2.a)")
endif()
add_library(web_sdl_libraries INTERFACE)
target_include_directories(web_sdl_libraries SYSTEM INTERFACE
  ${NIKU_WEB_PREFIX}/include/SDL2 ${NIKU_WEB_PREFIX}/include)
target_link_libraries(web_sdl_libraries INTERFACE
  ${NIKU_WEB_PREFIX}/lib/libSDL2_ttf.a
  ${NIKU_WEB_PREFIX}/lib/libfreetype.a
  ${NIKU_WEB_PREFIX}/lib/libSDL2_mixer.a
  ${NIKU_WEB_PREFIX}/lib/libSDL2_image.a
  ${NIKU_WEB_PREFIX}/lib/libSDL2.a)
set(platform_sdl_sdl_libraries web_sdl_libraries)

set(platform_sdl_target_sources
  api/video_web.cpp
  api/window_system_web.cpp
  display/present_device_web.cpp
  display/refresh_web.cpp
  draw/fonts_system_web.cpp
  files/folders_web.cpp
  files/lock_web.cpp
  sound/quiet_nothing.cpp
  x11/without_x11.cpp
)
set(platform_sdl_target_libraries "")

# What a program on the backend needs in a browser:
# - ASYNCIFY: the game's frame loop blocks (SDL_Delay, the pacer's sleep),
#   and each block must hand the page back to the browser, or nothing would
#   be drawn or heard; its own stack must hold the deepest call chain that
#   sleeps (the game's calls, the gate, SDL's event wait);
# - room for the pictures and sounds, and memory that grows beyond it;
# - the file system for the preloaded package, the runtime's FS and run
#   dependencies for the page and the kept files;
# - $autoResumeAudioContext for SDL's audio (its Web Audio context starts
#   when the page first gets a key or a touch) and $dynCall, through which
#   the audio callback is called (listed in web_library_functions.txt: a
#   '$' on the command line does not survive CMake's link rules);
# - an exit that the page hears of (Module.onExit) when the game ends;
# - the rate of the browser's animation frames, measured as the page loads
#   (display/refresh_web.js), which the frames follow at 60 Hz;
# - bulk memory (memory.copy), which every browser of the last years has,
#   for the frames' copies (web.sh compiles with -mbulk-memory too).
set(platform_sdl_target_link_options
  -mbulk-memory
  -sASYNCIFY
  -sASYNCIFY_STACK_SIZE=65536
  -sINITIAL_MEMORY=134217728
  -sALLOW_MEMORY_GROWTH=1
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=1
  -sENVIRONMENT=web
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web_library_functions.txt
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/display/refresh_web.js"
)
set(platform_sdl_target_link_depends
  ${CMAKE_CURRENT_SOURCE_DIR}/web_library_functions.txt
  ${CMAKE_CURRENT_SOURCE_DIR}/display/refresh_web.js
)
