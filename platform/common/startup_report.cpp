// The one message the game ever writes: why it could not start.
#include <cstdio>

#include "platform/common/text_encoding.h"
#include "platform/platform.h"

void ReportStartupFailure(const char* reason) {
    std::fprintf(stderr, "niku-matsuri: %s\n", platform::DecodeCp932(reason).c_str());
}
