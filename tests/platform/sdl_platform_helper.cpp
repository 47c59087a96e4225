// A second process for the platform tests: starts the platform and reports.
//   sdl_platform_helper init        InitPlatform; exit 0 when it succeeded, 3 when not
#include "platform/platform.h"

#include <cstring>

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "init") == 0) {
        if (InitPlatform() != 0) {
            return 3;
        }
        EndPlatform();
        return 0;
    }
    return 2;
}
