// The program's few words on standard error, and the store it must say
// again when the game ends.
#include "platform/common/report.h"

#include <cstdio>
#include <set>

namespace platform {
namespace {

UnkeptFile lastUnkept;
bool anyUnkept = false;

std::set<std::string> notLoaded;  // the files ReportNotLoaded spoke of

}  // namespace

void ReportLine(const std::string& message) {
    std::fprintf(stderr, "niku-matsuri: %s\n", message.c_str());
}

int ReportNotLoaded(const std::string& file, const std::string& why) {
    if (notLoaded.insert(file).second) {
        ReportLine("cannot load " + file + ": " + why);
    }
    return -1;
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
