# The platform's shared pieces on Windows (MinGW-w64): code page 932 from
# tables (MinGW's C library has no iconv), every path through the
# wide-character calls (the C library's narrow ones take the ANSI code page,
# which is not UTF-8 on most machines and cannot spell 素材 on many), the
# game's own folder or %APPDATA% instead of the XDG folders, and the careful
# replace done the Windows way (FlushFileBuffers, MoveFileExW).
set(platform_common_target_sources
  common/wide_windows.cpp
  common/folders_windows.cpp
  common/file_replace_windows.cpp
  common/file_stored_disk.cpp
  common/small_file_windows.cpp
)
# shell32 and ole32: the known folders (SHGetKnownFolderPath, CoTaskMemFree).
set(platform_common_target_libraries platform_cp932_table shell32 ole32)
