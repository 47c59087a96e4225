# The Windows program's own parts, included by program/CMakeLists.txt: a
# program of the windows subsystem (no console window opens with it), and
# its resources, the icon, the manifest and the version information,
# compiled by windres into an object linked in.
#
# The icon is drawn from the same SVG as the window's niku-matsuri.png, at
# the sizes Windows shows (rsvg-convert, a host program, as for the content),
# and packed into an .ico by make_ico.py.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(NIKU_WINDRES NAMES ${CMAKE_RC_COMPILER} x86_64-w64-mingw32-windres REQUIRED)

set(windows_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(windows_source ${CMAKE_SOURCE_DIR}/packaging/windows)
set(icon_svg ${CMAKE_SOURCE_DIR}/content/icon/niku-matsuri.svg)
set(icon_pngs "")
foreach(size IN ITEMS 16 24 32 48 64 256)
  set(png ${windows_dir}/icon-${size}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${windows_dir}
    COMMAND ${RSVG_CONVERT} --format=png --width=${size} --height=${size} --output=${png} ${icon_svg}
    DEPENDS ${icon_svg}
    COMMENT "Drawing the ${size} x ${size} icon of the .exe"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
set(NIKU_WINDOWS_ICO ${windows_dir}/niku-matsuri.ico)
add_custom_command(OUTPUT ${NIKU_WINDOWS_ICO}
  COMMAND Python3::Interpreter ${windows_source}/make_ico.py ${NIKU_WINDOWS_ICO} ${icon_pngs}
  DEPENDS ${windows_source}/make_ico.py ${icon_pngs}
  COMMENT "Packing the icon of the .exe"
  VERBATIM)

set(NIKU_WINDOWS_VERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
string(REPLACE "." "," NIKU_WINDOWS_VERSION_COMMAS ${NIKU_WINDOWS_VERSION})
set(NIKU_WINDOWS_MANIFEST ${windows_dir}/niku-matsuri.manifest)
configure_file(${windows_source}/niku-matsuri.manifest.in ${NIKU_WINDOWS_MANIFEST} @ONLY)
configure_file(${windows_source}/niku-matsuri.rc.in ${windows_dir}/niku-matsuri.rc @ONLY)

set(resources ${windows_dir}/resources.o)
add_custom_command(OUTPUT ${resources}
  COMMAND ${NIKU_WINDRES} --codepage=65001 -O coff -i ${windows_dir}/niku-matsuri.rc -o ${resources}
  DEPENDS ${windows_dir}/niku-matsuri.rc ${NIKU_WINDOWS_MANIFEST} ${NIKU_WINDOWS_ICO}
  COMMENT "Compiling the resources of the .exe"
  VERBATIM)
set_source_files_properties(${resources} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
target_sources(niku-matsuri PRIVATE ${resources})
set_target_properties(niku-matsuri PROPERTIES WIN32_EXECUTABLE TRUE)
