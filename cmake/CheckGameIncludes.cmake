# Fails when the game's includes break its layering:
#   - no source of the game (common/, shell/, play/, screens/) includes SDL:
#     the game reaches the machine through platform/platform.h only;
#   - includes run one way, from the top down: shell/ (start-up, dispatcher)
#     over screens/, screens/ over play/, play/ over common/ (the shared
#     records), and all of them over the platform.
set(offenders "")
set(layers common play screens shell)
# What each folder may not include: every folder above it.
set(above_common play screens shell)
set(above_play screens shell)
set(above_screens shell)
set(above_shell "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE sources ${ROOT}/${layer}/*)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]SDL")
    if(lines)
      list(APPEND offenders "${source}: ${lines} (the game must not include SDL)")
    endif()
    foreach(upper IN LISTS above_${layer})
      file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"${upper}/")
      if(lines)
        list(APPEND offenders "${source}: ${lines} (${layer}/ may not include ${upper}/)")
      endif()
    endforeach()
  endforeach()
endforeach()
if(offenders)
  string(REPLACE ";" "\n" offenders "${offenders}")
  message(FATAL_ERROR "The game's includes break its layering:\n${offenders}")
endif()
