// A second process for the platform tests: starts the platform and reports.
//   sdl_platform_helper init        InitPlatform; exit 0 when it succeeded, 3 when not
//   sdl_platform_helper load-and-exit FILE...
//                                   InitPlatform, load the sounds (CP932 paths), and
//                                   return 4 from main without EndPlatform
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
    if (argc >= 2 && std::strcmp(argv[1], "load-and-exit") == 0) {
        if (InitPlatform() != 0) {
            return 3;
        }
        for (int i = 2; i < argc; ++i) {
            LoadSoundFile(argv[i], 3, -1);
        }
        return 4;
    }
    return 2;
}
