# Fails when a source of the game (shell/, play/, screens/) includes an SDL
# header: the game reaches the platform through platform/platform.h only.
file(GLOB_RECURSE sources ${ROOT}/shell/* ${ROOT}/play/* ${ROOT}/screens/*)
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
  if(lines)
    list(APPEND offenders "${source}: ${lines}")
  endif()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" offenders "${offenders}")
  message(FATAL_ERROR "The game must not include SDL headers:\n${offenders}")
endif()
