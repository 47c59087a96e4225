// Pictures: PNG files decoded by SDL2_image into textures, drawn at their own
// size or stretched. Each picture becomes one ARGB texture: a picture with an
// alpha channel keeps it; in a picture without one, pure black (0, 0, 0)
// becomes fully transparent and every other pixel opaque. Drawing with the
// transparency flag blends that alpha; without it the texture is copied as it
// is (blend mode none), which writes the picture's own colours, black included,
// over the whole rectangle.
#include "platform/platform.h"
#include "platform/common/text_encoding.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace sdl {
namespace {

// True when the decoded picture carries transparency of its own: an alpha
// channel, or a transparent colour (a PNG tRNS chunk).
bool HasOwnTransparency(SDL_Surface* surface) {
    if (SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) {
        return true;
    }
    Uint32 key = 0;
    return SDL_GetColorKey(surface, &key) == 0;
}

// Whether the bytes are a PNG whose chunks are all there, up to its end
// chunk. A truncated file fails here, before the decoder sees it (and prints
// complaints of its own).
bool PngChunksComplete(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), signature, 8) != 0) {
        return false;
    }
    size_t position = 8;
    // Each chunk: a 4-byte big-endian length, a 4-byte type, the data, a CRC.
    while (position + 12 <= bytes.size()) {
        const unsigned char* chunk = &bytes[position];
        const size_t length = (static_cast<size_t>(chunk[0]) << 24) | (static_cast<size_t>(chunk[1]) << 16) |
                              (static_cast<size_t>(chunk[2]) << 8) | static_cast<size_t>(chunk[3]);
        if (length > bytes.size() - position - 12) {
            return false;
        }
        if (std::memcmp(chunk + 4, "IEND", 4) == 0) {
            return true;
        }
        position += 12 + length;
    }
    return false;
}

// Picture handles are issued from 1 up: 0 stays free for "no picture yet".
// The picture of a handle, or null for -1 and unknown handles.
const Picture* Find(int handle) {
    if (handle < 1 || static_cast<size_t>(handle) > state.pictures.size()) {
        return nullptr;
    }
    const Picture& picture = state.pictures[static_cast<size_t>(handle) - 1];
    return picture.texture != nullptr ? &picture : nullptr;
}

int Draw(const Picture& picture, const SDL_Rect& destination, SDL_RendererFlip flip,
         int transparent) {
    SDL_SetTextureBlendMode(picture.texture,
                            transparent != 0 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    int result = flip == SDL_FLIP_NONE
                     ? SDL_RenderCopy(state.renderer, picture.texture, nullptr, &destination)
                     : SDL_RenderCopyEx(state.renderer, picture.texture, nullptr, &destination, 0.0,
                                        nullptr, flip);
    return result == 0 ? 0 : -1;
}

}  // namespace

void ReleasePictures() {
    for (Picture& picture : state.pictures) {
        if (picture.texture != nullptr) {
            SDL_DestroyTexture(picture.texture);
            picture.texture = nullptr;
        }
    }
    state.pictures.clear();
}

}  // namespace sdl

using sdl::state;

int LoadImageFile(const char* path, int /*keepWithDevice*/) {
    if (!state.started || path == nullptr) {
        return -1;
    }
    std::ifstream in(platform::DecodeGamePath(path), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (!sdl::PngChunksComplete(bytes)) {
        return -1;  // missing, not a PNG, or cut short
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = source != nullptr ? IMG_Load_RW(source, 1) : nullptr;
    if (decoded == nullptr) {
        return -1;
    }
    const bool ownTransparency = sdl::HasOwnTransparency(decoded);
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    if (argb == nullptr) {
        return -1;
    }
    if (!ownTransparency) {
        // Black is the transparent colour of a picture without alpha.
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(argb->pixels) + y * argb->pitch);
            for (int x = 0; x < argb->w; ++x) {
                row[x] = (row[x] & 0x00FFFFFFu) == 0 ? 0u : (row[x] | 0xFF000000u);
            }
        }
        SDL_UnlockSurface(argb);
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(state.renderer, argb);
    sdl::Picture picture{texture, argb->w, argb->h};
    SDL_FreeSurface(argb);
    if (texture == nullptr) {
        return -1;
    }
    state.pictures.push_back(picture);
    return static_cast<int>(state.pictures.size());
}

int DrawImageAt(int x, int y, int picture, int transparent) {
    const sdl::Picture* found = sdl::Find(picture);
    if (!state.started || found == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactive();
    SDL_Rect destination{x, y, found->width, found->height};
    return sdl::Draw(*found, destination, SDL_FLIP_NONE, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent) {
    const sdl::Picture* found = sdl::Find(picture);
    if (!state.started || found == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactive();
    // Right and bottom edges are exclusive: columns x1..x2-1, rows y1..y2-1.
    // Reversed edges mirror the picture.
    int flip = SDL_FLIP_NONE;
    if (x2 < x1) {
        std::swap(x1, x2);
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (y2 < y1) {
        std::swap(y1, y2);
        flip |= SDL_FLIP_VERTICAL;
    }
    if (x2 == x1 || y2 == y1) {
        return 0;
    }
    SDL_Rect destination{x1, y1, x2 - x1, y2 - y1};
    return sdl::Draw(*found, destination, static_cast<SDL_RendererFlip>(flip), transparent);
}
