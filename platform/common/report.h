// The lines the program writes to standard error: why it could not start,
// or what it must do without (a sound device, fonts).
#ifndef NIKU_PLATFORM_COMMON_REPORT_H
#define NIKU_PLATFORM_COMMON_REPORT_H

#include <string>

namespace platform {

// Prints "niku-matsuri: <message>" as one line to standard error (UTF-8).
void ReportLine(const std::string& message);

}  // namespace platform

#endif
