// The window's settings file: whatever text it holds, the reader either
// refuses it with a reason or gives settings within the limits, and what it
// gives is written back as a text that reads the same.
#include "platform/sdl/sdl_settings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool Same(const sdl::WindowSettings& a, const sdl::WindowSettings& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.fullScreen == b.fullScreen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    sdl::WindowSettings settings;
    std::string why;
    if (!sdl::ParseSettings(text, settings, why)) {
        Check(!why.empty());
        return 0;
    }
    Check(settings.x >= -sdl::SettingsMaxCoordinate && settings.x <= sdl::SettingsMaxCoordinate);
    Check(settings.y >= -sdl::SettingsMaxCoordinate && settings.y <= sdl::SettingsMaxCoordinate);
    Check(settings.width >= sdl::SettingsMinSize && settings.width <= sdl::SettingsMaxSize);
    Check(settings.height >= sdl::SettingsMinSize && settings.height <= sdl::SettingsMaxSize);
    sdl::WindowSettings again;
    Check(sdl::ParseSettings(sdl::FormatSettings(settings), again, why));
    Check(Same(settings, again));
    return 0;
}
