// Where the audio library prints nothing of its own when there is no device
// (a browser's Web Audio; Windows' drivers), there is nothing to quieten.
#include "platform/sdl/sound/sound.h"

namespace sdl {

void QuietenAudioLibrary() {}

}  // namespace sdl
