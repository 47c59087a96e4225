# The platform's shared pieces in a browser (emscripten, whose C library is
# musl): code page 932 from tables (musl's iconv has no CP932), the XDG
# folders under the kept folder, POSIX files as emscripten offers them (in
# memory), each store written through to IndexedDB (IDBFS, mounted and read
# in by kept_files_web.js before the program starts).
set(platform_common_target_sources
  common/folders.cpp
  common/file_replace.cpp
  common/file_stored_idbfs.cpp
  common/small_file.cpp
)
set(platform_common_target_libraries platform_cp932_table)
set(platform_common_target_link_options
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/common/kept_files_web.js"
)
set(platform_common_target_link_depends ${CMAKE_CURRENT_SOURCE_DIR}/common/kept_files_web.js)
