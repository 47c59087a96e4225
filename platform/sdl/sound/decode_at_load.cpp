// Where the program has no threads, every sound is decoded as it loads. A
// browser gives a page's program no threads of its own unless the site is
// served with cross-origin isolation, which a static web server does not
// do: pthread_create fails there (EAGAIN) and std::thread aborts. The
// start waits for the music instead (about a tenth of a second a minute of
// music), which the page shows as its loading.
#include "platform/sdl/sound/sound.h"

namespace sdl {

bool BackgroundDecoding() {
    return false;
}

}  // namespace sdl
