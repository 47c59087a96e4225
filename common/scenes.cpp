// Which scene runs, and whether the title music already plays.
#include "common/scenes.h"

int currentScene = Title;
int titleMusicStarted = 0;
