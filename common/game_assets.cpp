// The shared pictures and sounds: filled at start-up, kept for the run.
#include "common/game_assets.h"

GameAssets gameAssets = {};
