// Pictures: PNG files decoded by SDL2_image into surfaces, drawn at their own
// size or stretched. Each picture becomes ARGB: a picture with an alpha
// channel keeps it; in a picture without one, pure black (0, 0, 0) becomes
// fully transparent and every other pixel opaque. Drawing with the
// transparency flag blends that alpha; without it the picture is copied as it
// is, which writes its own colours, black included, over the whole rectangle.
// A picture whose every pixel is opaque is kept in the back buffer's format
// and copied either way.
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_folders.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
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

// True when every pixel of the ARGB surface has full alpha.
bool EveryPixelOpaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

// Picture handles are issued from 1 up: 0 stays free for "no picture yet".
// The picture of a handle, or null for -1 and unknown handles.
Picture* Find(int handle) {
    if (handle < 1 || static_cast<size_t>(handle) > state.pictures.size()) {
        return nullptr;
    }
    Picture& picture = state.pictures[static_cast<size_t>(handle) - 1];
    return picture.source != nullptr ? &picture : nullptr;
}

// A picture is copied at the sizes (and mirrorings) it is drawn stretched
// at, so that every draw is a plain blit: a scaling blend costs several times
// as much per pixel. Only so many copies per picture, and none much larger
// than the screen, are kept; other draws make a copy for the one draw.
constexpr size_t MaxScaledCopies = 4;
constexpr long long MaxScaledPixels = 4LL * ScreenWidth * ScreenHeight;

void ReleaseSurfaces(Picture& picture) {
    for (ScaledPicture& scaled : picture.scaled) {
        ReleaseSurfaces(*scaled.picture);
    }
    picture.scaled.clear();
    SDL_FreeSurface(picture.sprite);
    picture.sprite = nullptr;
    SDL_FreeSurface(picture.source);
    picture.source = nullptr;
}

// Mirrors the surface's pixels in place.
void Mirror(SDL_Surface* surface, bool horizontal, bool vertical) {
    SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    const int pitch = surface->pitch;
    if (horizontal) {
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + y * pitch);
            std::reverse(row, row + surface->w);
        }
    }
    if (vertical) {
        for (int y = 0; y < surface->h / 2; ++y) {
            std::swap_ranges(pixels + y * pitch, pixels + y * pitch + surface->w * 4,
                             pixels + (surface->h - 1 - y) * pitch);
        }
    }
    SDL_UnlockSurface(surface);
}

// The picture at another size, mirrored: every pixel sampled from the
// nearest source pixel.
std::unique_ptr<Picture> MakeScaled(const Picture& picture, int width, int height, int flip) {
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture.source->format->format);
    if (copy == nullptr) {
        return nullptr;
    }
    SDL_SetSurfaceBlendMode(copy, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(picture.source, nullptr, copy, nullptr);
    Mirror(copy, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
    auto scaled = std::make_unique<Picture>();
    scaled->source = copy;
    scaled->width = width;
    scaled->height = height;
    scaled->opaque = picture.opaque;
    return scaled;
}

// The kept copy of the picture at the size and mirroring, made at its first
// draw; null when no further copy is kept.
Picture* ScaledCopy(Picture& picture, int width, int height, int flip) {
    for (ScaledPicture& scaled : picture.scaled) {
        if (scaled.width == width && scaled.height == height && scaled.flip == flip) {
            return scaled.picture.get();
        }
    }
    if (picture.scaled.size() >= MaxScaledCopies ||
        static_cast<long long>(width) * height > MaxScaledPixels) {
        return nullptr;
    }
    std::unique_ptr<Picture> made = MakeScaled(picture, width, height, flip);
    if (made == nullptr) {
        return nullptr;
    }
    picture.scaled.push_back(ScaledPicture{width, height, flip, std::move(made)});
    return picture.scaled.back().picture.get();
}

// Blits a picture at its own size: a plain copy without transparency (or of
// an opaque picture), else a blend of its run-length encoded copy, which
// skips transparent runs and copies opaque ones whole.
int Blit(Picture& picture, int x, int y, int transparent) {
    SDL_Rect destination{x, y, picture.width, picture.height};
    SDL_Surface* surface = picture.source;
    if (transparent != 0 && !picture.opaque) {
        if (picture.sprite == nullptr) {
            picture.sprite = SDL_DuplicateSurface(picture.source);
            if (picture.sprite == nullptr) {
                return -1;
            }
            SDL_SetSurfaceBlendMode(picture.sprite, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceRLE(picture.sprite, 1);
        }
        surface = picture.sprite;
        BeforeDrawing(nullptr);
    } else {
        BeforeDrawing(&destination);
        if (CanCopyPlainly(surface, state.backBuffer)) {
            CopyPixels(surface, state.backBuffer, x, y);
            return 0;
        }
    }
    return SDL_BlitSurface(surface, nullptr, state.backBuffer, &destination) == 0 ? 0 : -1;
}

int Draw(Picture& picture, const SDL_Rect& destination, int flip, int transparent) {
    if (flip == SDL_FLIP_NONE && destination.w == picture.width && destination.h == picture.height) {
        return Blit(picture, destination.x, destination.y, transparent);
    }
    if (Picture* scaled = ScaledCopy(picture, destination.w, destination.h, flip)) {
        return Blit(*scaled, destination.x, destination.y, transparent);
    }
    // No copy kept for this size: scaled straight into the back buffer (so a
    // huge rectangle costs no huge copy), mirrored first at the picture's own
    // size when asked.
    std::unique_ptr<Picture> mirrored;
    const Picture* from = &picture;
    if (flip != SDL_FLIP_NONE) {
        mirrored = MakeScaled(picture, picture.width, picture.height, flip);
        if (mirrored == nullptr) {
            return -1;
        }
        from = mirrored.get();
    }
    const bool blend = transparent != 0 && !picture.opaque;
    SDL_SetSurfaceBlendMode(from->source, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    BeforeDrawing(blend ? nullptr : &destination);
    SDL_Rect target = destination;
    const int result = SDL_BlitScaled(from->source, nullptr, state.backBuffer, &target);
    SDL_SetSurfaceBlendMode(from->source, SDL_BLENDMODE_NONE);
    if (mirrored != nullptr) {
        ReleaseSurfaces(*mirrored);
    }
    return result == 0 ? 0 : -1;
}

}  // namespace

// A truncated file fails here, before the decoder sees it (and prints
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

bool PngSizeWithinLimits(const std::vector<unsigned char>& bytes) {
    // The header chunk comes first, right after the 8-byte signature: its
    // length (13), its type, then the width and the height, big-endian.
    if (bytes.size() < 8 + 8 + 8) {
        return false;
    }
    const unsigned char* header = &bytes[8];
    auto number = [](const unsigned char* at) {
        return (static_cast<std::uint32_t>(at[0]) << 24) | (static_cast<std::uint32_t>(at[1]) << 16) |
               (static_cast<std::uint32_t>(at[2]) << 8) | static_cast<std::uint32_t>(at[3]);
    };
    if (number(header) != 13 || std::memcmp(header + 4, "IHDR", 4) != 0) {
        return false;
    }
    const std::uint32_t width = number(header + 8);
    const std::uint32_t height = number(header + 12);
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide &&
           static_cast<std::uint64_t>(width) * height <= MaxPicturePixels;
}

void ReleasePictures() {
    for (Picture& picture : state.pictures) {
        ReleaseSurfaces(picture);
    }
    state.pictures.clear();
}

}  // namespace sdl

using sdl::state;

int LoadImageFile(const char* path, int /*keepWithDevice*/) {
    if (!state.started || path == nullptr) {
        return -1;
    }
    std::ifstream in(sdl::ContentFile(platform::DecodeGamePath(path)), std::ios::binary);
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in),
                                           std::istreambuf_iterator<char>()};
    if (!sdl::PngChunksComplete(bytes) || !sdl::PngSizeWithinLimits(bytes)) {
        return -1;  // missing, not a PNG, cut short, or of a size no picture of a game has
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
    sdl::Picture picture;
    picture.width = argb->w;
    picture.height = argb->h;
    picture.opaque = sdl::EveryPixelOpaque(argb);
    if (picture.opaque) {
        // Kept in the back buffer's own format: its draws are straight copies.
        picture.source = SDL_ConvertSurface(argb, state.backBuffer->format, 0);
        SDL_FreeSurface(argb);
    } else {
        picture.source = argb;
    }
    if (picture.source == nullptr) {
        return -1;
    }
    SDL_SetSurfaceBlendMode(picture.source, SDL_BLENDMODE_NONE);
    state.pictures.push_back(std::move(picture));
    return static_cast<int>(state.pictures.size());
}

int DrawImageAt(int x, int y, int picture, int transparent) {
    sdl::Picture* found = sdl::Find(picture);
    if (!state.started || found == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactiveBeforeDrawing();
    return sdl::Blit(*found, x, y, transparent);
}

int DrawImageStretched(int x1, int y1, int x2, int y2, int picture, int transparent) {
    sdl::Picture* found = sdl::Find(picture);
    if (!state.started || found == nullptr) {
        return -1;
    }
    sdl::WaitWhileInactiveBeforeDrawing();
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
    return sdl::Draw(*found, destination, flip, transparent);
}
