// The program's few words on standard error, and the store it must say
// again when the game ends.
#include "platform/common/report.h"

#include <cstdio>

namespace platform {
namespace {

UnkeptFile lastUnkept;
bool anyUnkept = false;

}  // namespace

void ReportLine(const std::string& message) {
    std::fprintf(stderr, "niku-matsuri: %s\n", message.c_str());
}

void NoteUnkeptFile(const UnkeptFile& unkept) {
    lastUnkept = unkept;
    anyUnkept = true;
}

bool LastUnkeptFile(UnkeptFile& unkept) {
    if (anyUnkept) {
        unkept = lastUnkept;
    }
    return anyUnkept;
}

void ForgetUnkeptFile() {
    anyUnkept = false;
}

}  // namespace platform
