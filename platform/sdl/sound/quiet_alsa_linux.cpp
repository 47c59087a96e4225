// The audio library's own messages on Linux, quietened.
#include "platform/sdl/sound/sound.h"

#include <dlfcn.h>

namespace sdl {
namespace {

// ALSA prints a screenful of its own errors when a machine has no sound card
// (before SDL falls back to another driver, or we to the dummy one). Its
// library is loaded by SDL at run time; when it is there, give it an error
// handler that says nothing: the one line we print says what matters.
void QuietAlsaError(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                    const char* /*format*/, ...) {}

}  // namespace

void QuietenAudioLibrary() {
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) {
        return;
    }
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set != nullptr) {
        set(QuietAlsaError);
    }
    // The library stays loaded (SDL uses it too), with the quiet handler.
}

}  // namespace sdl
