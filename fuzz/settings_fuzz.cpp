// The settings file: whatever text it holds, the reader either
// refuses it with a reason or gives settings within the limits, and what it
// gives is written back as a text that reads the same.
#include "platform/sdl/files/settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborts instead of returning a failure, so a broken rule ends the run as a crash; unlike assert,
// it still works when NDEBUG is defined.
void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Window fields count only when a window is present. Testing a.hasWindow is enough, because the
// first comparison has already required both flags to agree.
bool Same(const sdl::Settings& a, const sdl::Settings& b) {
    const sdl::WindowSettings& w = a.window;
    const sdl::WindowSettings& v = b.window;
    return a.hasWindow == b.hasWindow && a.muted == b.muted && a.music == b.music && a.effects == b.effects &&
           a.keys == b.keys &&
           (!a.hasWindow || (w.x == v.x && w.y == v.y && w.width == v.width && w.height == v.height &&
                             w.fullScreen == v.fullScreen));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view carries its own length, since the input has no terminating NUL and may hold NUL
    // bytes inside.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sdl::Settings settings;
    std::string why;
    if (!sdl::ParseSettings(text, settings, why)) {
        Check(!why.empty());
        return 0;
    }
    // Without a window its numbers are left unchecked, just as Same ignores them.
    if (settings.hasWindow) {
        const sdl::WindowSettings& window = settings.window;
        Check(window.x >= -sdl::SettingsMaxCoordinate && window.x <= sdl::SettingsMaxCoordinate);
        Check(window.y >= -sdl::SettingsMaxCoordinate && window.y <= sdl::SettingsMaxCoordinate);
        Check(window.width >= sdl::SettingsMinSize && window.width <= sdl::SettingsMaxSize);
        Check(window.height >= sdl::SettingsMinSize && window.height <= sdl::SettingsMaxSize);
    }
    Check(settings.music >= 0 && settings.music <= sdl::VolumeSteps);
    Check(settings.effects >= 0 && settings.effects <= sdl::VolumeSteps);
    for (const auto& keys : settings.keys) {
        for (int key : keys) {
            // Zero passes without asking KeyMayBeBound; any other code must be one it accepts.
            Check(key == 0 || sdl::KeyMayBeBound(key));
        }
    }
    // A fresh object, so a value lost by FormatSettings cannot linger from the first parse and
    // hide from Same.
    sdl::Settings again;
    Check(sdl::ParseSettings(sdl::FormatSettings(settings), again, why));
    Check(Same(settings, again));
    return 0;
}
