# niku_cp932_literals(target): compiles the target's sources from copies in
# which every non-ASCII string literal is spelled as its code page 932 bytes
# (tools/web/cp932_literals.py), for a compiler that cannot encode the
# game's strings itself: g++ has -fexec-charset=CP932, clang (the browser
# build's emcc) takes no execution character set but UTF-8. The copies keep
# their line numbers; their includes name headers from the top of the
# source tree, which the copies reach as the originals do.
function(niku_cp932_literals target)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(script ${CMAKE_SOURCE_DIR}/tools/web/cp932_literals.py)
  get_target_property(sources ${target} SOURCES)
  set(copies "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source NORMALIZE)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE relative)
    set(copy ${CMAKE_BINARY_DIR}/cp932/${relative})
    add_custom_command(OUTPUT ${copy}
      COMMAND Python3::Interpreter ${script} ${source} ${copy}
      DEPENDS ${source} ${script} ${CMAKE_SOURCE_DIR}/tools/fonts/game_texts.py
      COMMENT "Spelling the strings of ${relative} in CP932"
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${copies})
endfunction()
