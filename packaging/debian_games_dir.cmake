# Run by cpack on the files it is about to package: Debian keeps games'
# programs in /usr/games. ../share/niku-matsuri beside the program is still
# /usr/share/niku-matsuri, where the pictures and sounds are.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/usr)
if(NOT EXISTS ${staged}/bin/niku-matsuri)
  message(FATAL_ERROR "no ${staged}/bin/niku-matsuri to move")
endif()
file(MAKE_DIRECTORY ${staged}/games)
file(RENAME ${staged}/bin/niku-matsuri ${staged}/games/niku-matsuri)
file(GLOB left ${staged}/bin/*)
if(NOT left)
  file(REMOVE_RECURSE ${staged}/bin)
endif()
