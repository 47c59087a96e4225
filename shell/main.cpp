// The real program: the game on the SDL platform, run from a folder that
// holds 素材/ and 音楽/.
#include "shell/game_main.h"

int main() {
    return GameMain();
}
