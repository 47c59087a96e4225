// The real program: reads its options, finds the game's files, then hands
// over to the game, which takes no command line.
#include "platform/sdl/api/api.h"
#include "platform/sdl/files/files.h"
#include "program/options.h"
#include "shell/game_main.h"

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int exitCode = 0;
    if (!program::HandleOptions(argc, argv, exitCode)) {
        return exitCode;
    }
    std::string reason;
    if (!sdl::ChooseGameFolders(reason)) {
        sdl::ReportFailedStart(reason);
        return -1;
    }
    // Ended by exit rather than a return from main: in a browser the game
    // waits by giving the page back (ASYNCIFY), and the runtime takes main
    // to have returned at its first wait; only exit tells the page the end.
    std::exit(GameMain());
}
