// The program's command line.
#include "program/options.h"

#include <cstdio>
#include <string>

#include "platform/common/report.h"

namespace program {
namespace {

// The option spellings here are repeated by hand in IsHelp and IsVersion, so a change to one needs
// the other.
const char* const helpText =
    "Usage: niku-matsuri [--help | --version]\n"
    "\n"
    "Niku Matsuri (肉祭り): catch the steaks, dodge the salads, three misses end\n"
    "the festival. Keys: Up and Down move, Enter chooses, Escape quits.\n"
    "\n"
    "Started from a folder that holds 素材/ and 音楽/ (build/game), or by the path\n"
    "of a program that has them beside it, the game uses them and keeps its best\n"
    "weight in hiscore.txt there. Otherwise it takes its pictures and sounds from\n"
    "../share/niku-matsuri beside the program; then, and when the game's folder\n"
    "cannot be written, it keeps hiscore.txt in $XDG_DATA_HOME/niku-matsuri\n"
    "(~/.local/share/niku-matsuri).\n"
    "\n"
    "Options:\n"
    "  -h, --help     print this help and exit\n"
    "  -V, --version  print the version and exit\n";

bool IsHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

// The match is exact and case-sensitive: "-v" is not "-V" and ends as an unknown option.
bool IsVersion(const std::string& argument) {
    return argument == "--version" || argument == "-V";
}

}  // namespace

bool HandleOptions(int argc, char** argv, int& exitCode) {
    // exitCode is left untouched on this path.
    if (argc < 2) {
        return true;
    }
    // Set ahead of the checks so that both error returns below share it.
    exitCode = 2;
    // Each argument is checked before the count, so "--help foo" reports foo as unexpected, while
    // "--help --version" passes this loop and fails on the count.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (!IsHelp(argument) && !IsVersion(argument)) {
            // An empty argument is reported as unexpected, a lone "-" as an unknown option.
            const bool option = !argument.empty() && argument[0] == '-';
            platform::ReportLine((option ? "unknown option '" : "unexpected argument '") + argument +
                                 "' (see niku-matsuri --help)");
            return false;
        }
    }
    if (argc > 2) {
        platform::ReportLine("one option at a time (see niku-matsuri --help)");
        return false;
    }
    // Exactly one recognised option remains here, so whatever is not help must be version.
    exitCode = 0;
    if (IsHelp(argv[1])) {
        std::fputs(helpText, stdout);
    } else {
        std::printf("niku-matsuri %s\n", NIKU_VERSION);
    }
    return false;
}

}  // namespace program
