# CMake toolchain for 64-bit Windows with Debian's MinGW-w64 cross compilers
# (the posix thread model: std::thread and std::mutex work).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=tools/windows/mingw64.cmake \
#         -DCMAKE_PREFIX_PATH=<library prefix> ...
#
# Libraries, headers and CMake packages are looked for only under
# CMAKE_PREFIX_PATH (the prefix tools/windows/build-libs.sh fills) and the
# compiler's own sysroot, never among the machine's native ones; programs
# (cmake's helpers, pkg-config) still come from the machine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (pkg_check_modules) reads the prefix's .pc files only.
if(CMAKE_PREFIX_PATH)
  list(GET CMAKE_PREFIX_PATH 0 niku_windows_prefix)
  set(ENV{PKG_CONFIG_LIBDIR} ${niku_windows_prefix}/lib/pkgconfig)
  set(ENV{PKG_CONFIG_PATH} "")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
