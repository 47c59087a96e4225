// The drawing operations: the back buffer's clear and flip, pictures and
// texts. Each waits at the activity gate while the window is inactive, then
// calls down into display/ or draw/.
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/api/api.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/draw.h"
#include "platform/sdl/events/events.h"
#include "platform/sdl/files/files.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <string_view>

namespace sdl {
namespace {

// Formats a text into a buffer kept for the whole run, so that drawing a
// formatted text allocates nothing; a text too long for it is formatted into
// `overflow` instead.
std::string_view FormatV(const char* format, va_list args, std::string& overflow) {
    static char buffer[512];
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, measure);
    va_end(measure);
    if (length <= 0) {
        return {};
    }
    if (static_cast<size_t>(length) < sizeof buffer) {
        return std::string_view(buffer, static_cast<size_t>(length));
    }
    overflow.assign(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(overflow.data(), overflow.size(), format, args);
    overflow.resize(static_cast<size_t>(length));
    return overflow;
}

}  // namespace
}  // namespace sdl

int ClearBackBuffer() {
    if (!sdl::PlatformStarted()) {
        return -1;
    }
    sdl::WaitWhileInactive();
    sdl::ClearFrame();
    return 0;
}

int FlipBackBuffer() {
    if (!sdl::PlatformStarted()) {
        return -1;
    }
    sdl::WaitWhileInactive();
    sdl::FlipFrame();
    // The frame's one look for new events, right after its wait: the next
    // frame's key reads see what came in meanwhile.
    sdl::DrainEvents();
    return 0;
}

int LoadImageFile(const char* path, int /*keepWithDevice*/) {
    if (!sdl::PlatformStarted() || path == nullptr) {
        return -1;
    }
    return sdl::LoadPicture(sdl::ContentFile(platform::DecodeGamePath(path)));
}

int DrawImageAt(int x, int y, int picture, int transparent) {
    if (!sdl::PlatformStarted() || !sdl::PictureExists(picture)) {
        return -1;
    }
    sdl::WaitWhileInactive();
    return sdl::DrawPictureAt(x, y, picture, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent) {
    if (!sdl::PlatformStarted() || !sdl::PictureExists(picture)) {
        return -1;
    }
    sdl::WaitWhileInactive();
    return sdl::DrawPictureStretched(x1, y1, x2, y2, picture, transparent);
}

unsigned int MakeColor(int red, int green, int blue) {
    auto clamp = [](int value) { return static_cast<unsigned int>(std::clamp(value, 0, 255)); };
    return (clamp(red) << 16) | (clamp(green) << 8) | clamp(blue);
}

int SetDefaultFontSize(int size) {
    sdl::SetDefaultTextSize(size);
    return 0;
}

int SetDefaultFontFace(const char* face, int /*charSet*/) {
    if (face == nullptr) {
        return -1;
    }
    sdl::SetDefaultTextFace(face);
    return 0;
}

int CreateFontToHandle(const char* face, int size, int /*thickness*/, int fontType,
                       int /*charSet*/, int /*edgeSize*/, int italic, int /*handle*/) {
    // Thickness -1 and 6 are the normal weight, the only one the game asks
    // for; the weight comes with the face. The edge has no effect on type 2.
    if (!sdl::PlatformStarted() || face == nullptr) {
        return -1;
    }
    return sdl::CreateTextFont(face, size, fontType == FontTypeAntialiased, italic != 0);
}

int DrawTextDefault(int x, int y, const char* text, unsigned int color, unsigned int /*edgeColor*/) {
    if (!sdl::PlatformStarted() || text == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactive();
    return sdl::DrawTextWithDefault(x, y, text, color);
}

int DrawFormattedTextDefault(int x, int y, unsigned int color, const char* format, ...) {
    if (!sdl::PlatformStarted() || format == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactive();
    std::string overflow;
    va_list args;
    va_start(args, format);
    const std::string_view text = sdl::FormatV(format, args, overflow);
    va_end(args);
    return sdl::DrawTextWithDefault(x, y, text, color);
}

int DrawFormattedTextToHandle(int x, int y, unsigned int color, int font, const char* format, ...) {
    if (!sdl::PlatformStarted() || format == nullptr || !sdl::TextFontExists(font)) {
        return -1;
    }
    sdl::WaitWhileInactive();
    std::string overflow;
    va_list args;
    va_start(args, format);
    const std::string_view text = sdl::FormatV(format, args, overflow);
    va_end(args);
    return sdl::DrawTextWithFont(x, y, font, text, color);
}
