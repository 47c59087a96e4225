// The hooks of sdl_testing.h.
#include "platform/sdl/sdl_testing.h"

#include "platform/common/text_encoding.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_text.h"

namespace platform::sdl_testing {
namespace {

// The pixels of a 640 x 480 surface as 0x00RRGGBB.
std::vector<std::uint32_t> ReadSurface(SDL_Surface* surface) {
    // Null gives an empty vector, so callers can pass on the result of a failed surface creation
    // without checking it first.
    std::vector<std::uint32_t> pixels;
    if (surface == nullptr) {
        return pixels;
    }
    // Room for 640 * 480 = 307200 pixels. The surface's own size is not looked at, so it must be
    // at least that large.
    pixels.resize(static_cast<size_t>(sdl::ScreenWidth) * sdl::ScreenHeight);
    // Source rows are stepped by the surface's pitch, which may include padding; the output is
    // packed at 640 * 4 = 2560 bytes a row.
    if (SDL_ConvertPixels(sdl::ScreenWidth, sdl::ScreenHeight, surface->format->format, surface->pixels,
                          surface->pitch, SDL_PIXELFORMAT_ARGB8888, pixels.data(), sdl::ScreenWidth * 4) != 0) {
        // A failed conversion also returns empty, and the loop below then has nothing to do.
        pixels.clear();
    }
    for (std::uint32_t& pixel : pixels) {
        // Drops the alpha byte, so 0xFF102030 becomes 0x00102030 and surfaces with and without
        // alpha compare equal.
        pixel &= 0x00FFFFFFu;
    }
    return pixels;
}

ResolvedFace Convert(const sdl::FaceFile& face) {
    return ResolvedFace{face.path, face.index, face.family};
}

}  // namespace

std::vector<std::uint32_t> ReadBackBufferPixels() {
    if (!sdl::state.started) {
        return {};
    }
    sdl::BeforeDrawing(nullptr);  // a clear still pending shows
    return ReadSurface(sdl::state.backBuffer);
}

// Reads what the window's surface holds, after any scaling, where ReadBackBufferPixels reads the
// frame before it. Empty until start-up has finished.
std::vector<std::uint32_t> ReadWindowPixels() {
    if (!sdl::state.started) {
        return {};
    }
    // SDL owns this surface along with the window, so it is not freed here.
    SDL_Surface* window = SDL_GetWindowSurface(sdl::state.window);
    if (window == nullptr) {
        return {};
    }
    if (window->w == sdl::ScreenWidth && window->h == sdl::ScreenHeight) {
        return ReadSurface(window);
    }
    // A larger window: the back buffer's area, brought back to 640 x 480.
    SDL_Surface* shown = SDL_CreateRGBSurfaceWithFormat(0, sdl::ScreenWidth, sdl::ScreenHeight, 32,
                                                        window->format->format);
    SDL_Rect area = sdl::ShownArea(window->w, window->h);
    SDL_BlitScaled(window, &area, shown, nullptr);
    std::vector<std::uint32_t> pixels = ReadSurface(shown);
    // The pixels are already copied out, and this surface was created here, so it is ours to free.
    SDL_FreeSurface(shown);
    return pixels;
}

std::string AudioDriver() {
    return sdl::SoundDriverName();
}

ResolvedFace ResolveFace(const char* cp932Face) {
    return Convert(sdl::ResolveFace(DecodeCp932(cp932Face)));
}

TextFaceReport FaceForText(const char* cp932Face, int size, const char* cp932Text) {
    sdl::TextFace choice = sdl::ChooseTextFace(DecodeCp932(cp932Face), size, DecodeCp932(cp932Text));
    return TextFaceReport{Convert(choice.face), choice.text, choice.fallback, choice.allProvided};
}

TextCacheStats TextCache() {
    sdl::TextCacheCounters counters = sdl::TextCacheCountersNow();
    return TextCacheStats{counters.hits, counters.misses, counters.fontOpens, counters.entries};
}

int DirectInputCodeOfScancode(int scancode) {
    return sdl::DirectInputCodeOf(static_cast<SDL_Scancode>(scancode));
}

// False while the window is minimised or without the focus, as UpdateActivity works it out.
bool WindowActive() {
    return sdl::state.active;
}

bool WindowClosing() {
    return sdl::state.closing;
}

// Only queues the event: nothing changes until the queue is next drained, for instance by
// PumpWindowMessages. The zeroed event leaves repeat at 0, so a key down is handled as a fresh
// press, not an autorepeat.
void PushKeyEvent(int scancode, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&event);
}

std::string VideoDriver() {
    // SDL may return null here, which must not reach the std::string; both that and a platform not
    // started give "".
    const char* driver = sdl::state.started ? SDL_GetCurrentVideoDriver() : nullptr;
    return driver != nullptr ? driver : "";
}

void SetPacing(bool paced) {
    sdl::state.paced = paced;
}

void SetFlipObserver(void (*observer)()) {
    sdl::state.flipObserver = observer;
}

void AdvanceClock(int milliseconds) {
    sdl::AdvanceClock(milliseconds);
}

void DropTextCache() {
    sdl::DropTextCache();
}

void ReleasePicturesAndSounds() {
    sdl::ReleasePictures();
    sdl::ReleaseSounds();
}

}  // namespace platform::sdl_testing
