// The hooks of testing.h: above every folder of the backend, reading each.
#include "platform/sdl/testing/testing.h"

#include "platform/common/text_encoding.h"
#include "platform/sdl/api/api.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/draw.h"
#include "platform/sdl/draw/text.h"
#include "platform/sdl/events/events.h"
#include "platform/sdl/files/files.h"
#include "platform/sdl/input/input.h"
#include "platform/sdl/sound/sound.h"

namespace platform::sdl_testing {
namespace {

// The pixels of a 640 x 480 surface as 0x00RRGGBB.
std::vector<std::uint32_t> ReadSurface(SDL_Surface* surface) {
    std::vector<std::uint32_t> pixels;
    if (surface == nullptr) {
        return pixels;
    }
    // Sized before the conversion because SDL writes straight into this memory: 640 x 480 pixels
    // of four bytes each. The surface must be at least that large, as the same width and height
    // are read from it.
    pixels.resize(static_cast<size_t>(sdl::ScreenWidth) * sdl::ScreenHeight);
    // The source rows step by the surface's own pitch, which may include padding, while the result
    // is packed at ScreenWidth * 4 bytes a row. A failed conversion yields an empty vector, as a
    // null surface does.
    if (SDL_ConvertPixels(sdl::ScreenWidth, sdl::ScreenHeight, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), sdl::ScreenWidth * 4) != 0) {
        pixels.clear();
    }
    for (std::uint32_t& pixel : pixels) {
        pixel &= 0x00FFFFFFu;
    }
    return pixels;
}

ResolvedFace Convert(const sdl::FaceFile& face) {
    return ResolvedFace{face.path, face.index, face.family};
}

}  // namespace

std::vector<std::uint32_t> ReadBackBufferPixels() {
    if (!sdl::PlatformStarted()) {
        return {};
    }
    return ReadSurface(sdl::BackBuffer());
}

std::vector<std::uint32_t> ReadWindowPixels() {
    // These pixels already have their top byte cleared, so they are copied below as they are.
    WindowPicture whole = ReadWholeWindow();
    if (whole.pixels.empty()) {
        return {};
    }
    const SDL_Rect area = sdl::ShownArea(whole.width, whole.height);
    std::vector<std::uint32_t> pixels(static_cast<size_t>(sdl::ScreenWidth) * sdl::ScreenHeight);
    for (int y = 0; y < sdl::ScreenHeight; ++y) {
        // Takes the centre of each cell in integer arithmetic. With area.h 960, y = 0 gives 1 *
        // 960 / 960 = row 1 and y = 479 gives row 959; with area.h 480 each y maps to itself. As 2
        // * y + 1 stays below 2 * ScreenHeight, the row never passes the area's end.
        const int row = area.y + (2 * y + 1) * area.h / (2 * sdl::ScreenHeight);
        for (int x = 0; x < sdl::ScreenWidth; ++x) {
            const int column = area.x + (2 * x + 1) * area.w / (2 * sdl::ScreenWidth);
            // Rows of the source are whole.width apart, not area.w, since the shown area may be
            // only part of the window.
            pixels[static_cast<size_t>(y) * sdl::ScreenWidth + static_cast<size_t>(x)] =
                whole.pixels[static_cast<size_t>(row) * static_cast<size_t>(whole.width) + static_cast<size_t>(column)];
        }
    }
    return pixels;
}

WindowPicture ReadWholeWindow() {
    WindowPicture picture;
    if (!sdl::PlatformStarted() || !sdl::ReadWindowPicture(picture.width, picture.height, picture.pixels)) {
        // A fresh picture, so that a failed read leaves no width or height beside missing pixels.
        return WindowPicture{};
    }
    for (std::uint32_t& pixel : picture.pixels) {
        pixel &= 0x00FFFFFFu;
    }
    return picture;
}

void ResizeWindow(int width, int height) {
    if (sdl::GameWindow() != nullptr) {
        SDL_SetWindowSize(sdl::GameWindow(), width, height);
        // Handles the resize events before returning, so the caller sees their effect at once.
        sdl::DrainEvents();
    }
}

void WindowPlace(int& x, int& y, int& width, int& height) {
    x = y = width = height = 0;
    if (sdl::GameWindow() != nullptr) {
        SDL_GetWindowPosition(sdl::GameWindow(), &x, &y);
        SDL_GetWindowSize(sdl::GameWindow(), &width, &height);
    }
}

bool WindowFullScreen() {
    // SDL's desktop full-screen flag contains this bit too, so both kinds of full screen count.
    return sdl::GameWindow() != nullptr && (SDL_GetWindowFlags(sdl::GameWindow()) & SDL_WINDOW_FULLSCREEN) != 0;
}

std::string PresentPath() {
    return sdl::PresentsAccelerated() ? "accelerated" : "software";
}

void SetDisplayRate(double hz) {
    sdl::SetDisplayHzForTests(hz);
}

bool DisplayPaces() {
    return sdl::DisplayPaces();
}

bool VsyncOn() {
    return sdl::VsyncOn();
}

std::string AudioDriver() {
    return sdl::SoundDriverName();
}

ResolvedFace ResolveFace(const char* cp932Face) {
    return Convert(sdl::ResolveFace(DecodeCp932(cp932Face)));
}

TextFaceReport FaceForText(const char* cp932Face, int size, const char* cp932Text) {
    std::string text = DecodeCp932(cp932Text);
    sdl::TextFace choice = sdl::ChooseTextFace(DecodeCp932(cp932Face), size, text);
    // The text is reported as it stands after ChooseTextFace, and the face is copied into strings
    // of the report's own.
    return TextFaceReport{Convert(*choice.face), text, choice.fallback, choice.allProvided};
}

TextCacheStats TextCache() {
    sdl::TextCacheCounters counters = sdl::TextCacheCountersNow();
    return TextCacheStats{counters.hits, counters.misses, counters.fontOpens, counters.entries};
}

int DirectInputCodeOfScancode(int scancode) {
    return sdl::DirectInputCodeOf(static_cast<SDL_Scancode>(scancode));
}

bool WindowActive() {
    return sdl::WindowActive();
}

bool WindowClosing() {
    return sdl::WindowClosing();
}

std::string WindowTitle() {
    return sdl::GameWindow() != nullptr ? SDL_GetWindowTitle(sdl::GameWindow()) : "";
}

void HandlePendingEvents() {
    sdl::DrainEvents();
}

void PaintWindow(std::uint32_t rgb) {
    if (SDL_Surface* window = sdl::GameWindow() != nullptr ? SDL_GetWindowSurface(sdl::GameWindow()) : nullptr) {
        // The colour is split into bytes and packed for the window's format: 0xFF8000 becomes red
        // 255, green 128, blue 0.
        SDL_FillRect(window, nullptr, SDL_MapRGB(window->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
    }
}

void PushKeyEvent(int scancode, bool down) {
    // Zeroed first: only the type, state and scancode are set, so the key symbol, modifiers and
    // window ID stay 0. The event waits in SDL's queue until events are next handled, as by
    // HandlePendingEvents.
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&event);
}

bool SoundMuted() {
    return sdl::SoundMuted();
}

int OpenPadCount() {
    return sdl::OpenPadCount();
}

void SetPacing(bool paced) {
    sdl::SetPaced(paced);
}

void SetFlipObserver(void (*observer)()) {
    sdl::SetFlipObserver(observer);
}

void DropTextCache() {
    sdl::DropTextCache();
}

void ReleasePicturesAndSounds() {
    sdl::ReleasePictures();
    // The mixer stays open, so sounds can be loaded again at once. A sound handle kept from before
    // is unknown until a new load takes its number.
    sdl::ReleaseSounds();
}

}  // namespace platform::sdl_testing
