// The program's few words on standard error.
#include "platform/common/report.h"

#include <cstdio>

#include "platform/common/text_encoding.h"
#include "platform/platform.h"

namespace platform {

void ReportLine(const std::string& message) {
    std::fprintf(stderr, "niku-matsuri: %s\n", message.c_str());
}

}  // namespace platform

void ReportStartupFailure(const char* reason) {
    platform::ReportLine(platform::DecodeCp932(reason));
}
