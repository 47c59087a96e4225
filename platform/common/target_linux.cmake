# The platform's shared pieces on Linux: iconv for code page 932, the XDG
# folders, POSIX files (rename over the old file, fsync, O_NOFOLLOW reads).
set(platform_common_target_sources
  common/text_encoding.cpp
  common/folders.cpp
  common/file_replace.cpp
  common/file_stored_disk.cpp
  common/small_file.cpp
)
