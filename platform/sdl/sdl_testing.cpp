// The hooks of sdl_testing.h.
#include "platform/sdl/sdl_testing.h"

#include "platform/common/text_encoding.h"
#include "platform/sdl/sdl_sound.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_text.h"

namespace platform::sdl_testing {
namespace {

std::vector<std::uint32_t> ReadTarget(SDL_Texture* target) {
    std::vector<std::uint32_t> pixels;
    if (!sdl::state.started) {
        return pixels;
    }
    pixels.resize(static_cast<size_t>(sdl::ScreenWidth) * sdl::ScreenHeight);
    SDL_Texture* previous = SDL_GetRenderTarget(sdl::state.renderer);
    SDL_SetRenderTarget(sdl::state.renderer, target);
    SDL_Rect all{0, 0, sdl::ScreenWidth, sdl::ScreenHeight};
    if (SDL_RenderReadPixels(sdl::state.renderer, target != nullptr ? &all : nullptr,
                             SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             sdl::ScreenWidth * 4) != 0) {
        pixels.clear();
    }
    SDL_SetRenderTarget(sdl::state.renderer, previous);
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
    return ReadTarget(sdl::state.backBuffer);
}

std::vector<std::uint32_t> ReadWindowPixels() {
    return ReadTarget(nullptr);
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

bool WindowActive() {
    return sdl::state.active;
}

bool WindowClosing() {
    return sdl::state.closing;
}

void FinishDrawing() {
    if (sdl::state.renderer != nullptr) {
        SDL_RenderFlush(sdl::state.renderer);
    }
}

std::string RendererName() {
    SDL_RendererInfo info{};
    if (sdl::state.renderer == nullptr || SDL_GetRendererInfo(sdl::state.renderer, &info) != 0) {
        return {};
    }
    return info.name;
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

}  // namespace platform::sdl_testing
