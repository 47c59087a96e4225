// The lines the program writes to standard error: why it could not start,
// or what it must do without (a sound device, fonts, a picture or sound
// file); and the store that failed, which the SDL backend says again in a
// box when the game ends.
#ifndef NIKU_PLATFORM_COMMON_REPORT_H
#define NIKU_PLATFORM_COMMON_REPORT_H

#include <string>

namespace platform {

// Prints "niku-matsuri: <message>" as one line to standard error (UTF-8).
void ReportLine(const std::string& message);

// Says that a picture or sound file could not be loaded ("cannot load
// <file>: <why>"), the first time only for each file; returns -1, the
// failed load's handle.
int ReportNotLoaded(const std::string& file, const std::string& why);

// What the game asked ReplaceFileContents to keep and could not: the whole
// path of the file, the text (the best weight) and why.
struct UnkeptFile {
    std::string path;
    std::string text;
    std::string why;
};

// Remembers the store that failed (the last one counts: it holds the newest
// record).
void NoteUnkeptFile(const UnkeptFile& unkept);
// The store that failed since the start; false when none did, or a later
// store succeeded.
bool LastUnkeptFile(UnkeptFile& unkept);
// Forgets the failure: a later store succeeded.
void ForgetUnkeptFile();

}  // namespace platform

#endif
