// Pictures: PNG files decoded by SDL2_image into surfaces and drawn by SDL's
// blits, at their own size or stretched.
//
// A picture with transparency of its own (an alpha channel, or a PNG's
// transparent colour) is kept as ARGB and blended by its alpha, run-length
// encoded so that transparent runs are skipped and opaque ones copied; in a
// picture without, pure black (0, 0, 0) is the colour key and every other
// pixel opaque. Drawing without the transparency flag copies the picture as
// it is, black and transparent pixels' colours included. A picture whose
// every pixel is opaque is kept in the back buffer's format and copied
// either way.
//
// A stretched draw blits a copy of the picture made at that size (nearest
// pixel, mirrored when the edges are reversed) at its first such draw, so
// that it blends as a draw at the own size does.
#include "platform/sdl/draw/draw.h"

#include "platform/common/report.h"
#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/png_chunks.h"
#include "platform/sdl/files/files.h"

#include <SDL_image.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sdl {
namespace {

// How a picture's pixels are left out or blended.
enum class Kind {
    Opaque,  // every pixel opaque: copied either way
    Keyed,   // black is left out (the colour key), with the transparency flag
    Alpha,   // blended by its alpha, with the transparency flag
};

// A copy of a picture made at another size or mirrored, for stretched draws.
struct ScaledCopy {
    int width = 0;
    int height = 0;
    int flip = 0;                    // SDL_FLIP_HORIZONTAL and/or SDL_FLIP_VERTICAL
    SDL_Surface* surface = nullptr;  // of the picture's kind and format
};

// A loaded picture; its handle is its index in `pictures`, plus one.
struct Picture {
    SDL_Surface* surface = nullptr;  // ARGB for Alpha, else the back buffer's format (null once released)
    Kind kind = Kind::Opaque;
    std::vector<ScaledCopy> scaled;  // the sizes it was stretched to, made at the first such draw
};

std::vector<Picture> pictures;

// A picture is copied at only so many sizes (and mirrorings), none much
// larger than the screen; other stretched draws are scaled straight into
// the back buffer.
constexpr size_t MaxScaledCopies = 4;
constexpr long long MaxScaledPixels = 4LL * ScreenWidth * ScreenHeight;

Picture* Find(int handle) {
    if (handle < 1 || static_cast<size_t>(handle) > pictures.size()) {
        return nullptr;
    }
    Picture& picture = pictures[static_cast<size_t>(handle) - 1];
    return picture.surface != nullptr ? &picture : nullptr;
}

// Turns the surface's colour key or blend on or off (SDL encodes its runs
// again at the next blit after a change).
void SetTransparent(SDL_Surface* surface, Kind kind, bool on) {
    if (kind == Kind::Keyed) {
        SDL_SetColorKey(surface, on ? SDL_TRUE : SDL_FALSE, SDL_MapRGB(surface->format, 0, 0, 0));
    } else if (kind == Kind::Alpha) {
        SDL_SetSurfaceBlendMode(surface, on ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    }
}

// A surface of the picture's kind: transparency off, encoded in runs.
SDL_Surface* Prepared(SDL_Surface* surface, Kind kind) {
    if (surface != nullptr) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SetTransparent(surface, kind, false);
        SDL_SetSurfaceRLE(surface, kind != Kind::Opaque ? 1 : 0);
    }
    return surface;
}

bool EveryPixelOpaque(SDL_Surface* argb) {
    SDL_LockSurface(argb);
    bool opaque = true;
    for (int y = 0; y < argb->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
        opaque = std::all_of(row, row + argb->w, [](Uint32 pixel) { return (pixel >> 24) == 0xFF; });
    }
    SDL_UnlockSurface(argb);
    return opaque;
}

// Mirrors a 32-bit surface's pixels in place.
void Mirror(SDL_Surface* surface, bool horizontal, bool vertical) {
    SDL_LockSurface(surface);
    auto* pixels = static_cast<Uint8*>(surface->pixels);
    const int pitch = surface->pitch;
    for (int y = 0; horizontal && y < surface->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(pixels + y * pitch);
        std::reverse(row, row + surface->w);
    }
    for (int y = 0; vertical && y < surface->h / 2; ++y) {
        std::swap_ranges(pixels + y * pitch, pixels + y * pitch + surface->w * 4, pixels + (surface->h - 1 - y) * pitch);
    }
    SDL_UnlockSurface(surface);
}

// The picture at another size, every pixel sampled from the nearest source
// pixel, mirrored (null when memory runs out).
SDL_Surface* MakeScaled(const Picture& picture, int width, int height, int flip) {
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture.surface->format->format);
    if (copy == nullptr) {
        return nullptr;
    }
    SetTransparent(picture.surface, picture.kind, false);
    SDL_BlitScaled(picture.surface, nullptr, copy, nullptr);
    Mirror(copy, (flip & SDL_FLIP_HORIZONTAL) != 0, (flip & SDL_FLIP_VERTICAL) != 0);
    return Prepared(copy, picture.kind);
}

// The kept copy of the picture at the size and mirroring, made at its first
// draw; null when no further copy is kept.
SDL_Surface* ScaledCopyOf(Picture& picture, int width, int height, int flip) {
    for (const ScaledCopy& scaled : picture.scaled) {
        if (scaled.width == width && scaled.height == height && scaled.flip == flip) {
            return scaled.surface;
        }
    }
    if (picture.scaled.size() >= MaxScaledCopies || static_cast<long long>(width) * height > MaxScaledPixels) {
        return nullptr;
    }
    SDL_Surface* made = MakeScaled(picture, width, height, flip);
    if (made != nullptr) {
        picture.scaled.push_back(ScaledCopy{width, height, flip, made});
    }
    return made;
}

// Blits the surface (of the picture's kind) at its own size.
int Blit(SDL_Surface* surface, Kind kind, int x, int y, bool transparent) {
    SetTransparent(surface, kind, transparent);
    SDL_Rect destination{x, y, surface->w, surface->h};
    const bool opaque = kind == Kind::Opaque || !transparent;
    const bool covers = opaque && x <= 0 && y <= 0 && x + surface->w >= ScreenWidth && y + surface->h >= ScreenHeight;
    return SDL_BlitSurface(surface, nullptr, BackBuffer(covers), &destination) == 0 ? 0 : -1;
}

void Release(Picture& picture) {
    for (ScaledCopy& scaled : picture.scaled) {
        SDL_FreeSurface(scaled.surface);
    }
    picture.scaled.clear();
    SDL_FreeSurface(picture.surface);
    picture.surface = nullptr;
}

}  // namespace

bool StartPictures(std::string& reason) {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        reason = std::string("cannot start PNG decoding: ") + IMG_GetError();
        return false;
    }
    return true;
}

void EndPictures() {
    ReleasePictures();
    IMG_Quit();
}

void ReleasePictures() {
    for (Picture& picture : pictures) {
        Release(picture);
    }
    pictures.clear();
}

int LoadPicture(const std::string& file) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(file, bytes)) {
        return platform::ReportNotLoaded(file, "missing or unreadable");
    }
    if (!PngChunksComplete(bytes)) {
        return platform::ReportNotLoaded(file, "not a PNG, or cut short");
    }
    if (!PngSizeWithinLimits(bytes)) {
        return platform::ReportNotLoaded(file, "of a size no picture of the game has");
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = source != nullptr ? IMG_Load_RW(source, 1) : nullptr;
    if (decoded == nullptr) {
        return platform::ReportNotLoaded(file, std::string("cannot be decoded: ") + IMG_GetError());
    }
    Uint32 key = 0;
    const bool ownTransparency =
        SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) || SDL_GetColorKey(decoded, &key) == 0;
    Picture picture;
    picture.kind = ownTransparency ? Kind::Alpha : Kind::Keyed;
    SDL_Surface* converted = ownTransparency ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0)
                                             : SDL_ConvertSurface(decoded, BackBuffer()->format, 0);
    SDL_FreeSurface(decoded);
    if (converted != nullptr && ownTransparency && EveryPixelOpaque(converted)) {
        picture.kind = Kind::Opaque;
        SDL_Surface* opaque = SDL_ConvertSurface(converted, BackBuffer()->format, 0);
        SDL_FreeSurface(converted);
        converted = opaque;
    }
    picture.surface = Prepared(converted, picture.kind);
    if (picture.surface == nullptr) {
        return platform::ReportNotLoaded(file, std::string("cannot be prepared: ") + SDL_GetError());
    }
    pictures.push_back(std::move(picture));
    return static_cast<int>(pictures.size());
}

bool PictureExists(int handle) {
    return Find(handle) != nullptr;
}

int DrawPictureAt(int x, int y, int handle, int transparent) {
    Picture* found = Find(handle);
    if (found == nullptr) {
        return -1;
    }
    return Blit(found->surface, found->kind, x, y, transparent != 0);
}

int DrawPictureStretched(int x1, int y1, int x2, int y2, int handle, int transparent) {
    Picture* found = Find(handle);
    if (found == nullptr) {
        return -1;
    }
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
    const bool on = transparent != 0;
    const int width = x2 - x1;
    const int height = y2 - y1;
    if (flip == SDL_FLIP_NONE && width == found->surface->w && height == found->surface->h) {
        return Blit(found->surface, found->kind, x1, y1, on);
    }
    if (SDL_Surface* scaled = ScaledCopyOf(*found, width, height, flip)) {
        return Blit(scaled, found->kind, x1, y1, on);
    }
    // No copy kept for this size: scaled straight into the back buffer (so a
    // huge rectangle costs no huge copy), mirrored first at the picture's own
    // size when asked.
    SDL_Surface* from = found->surface;
    if (flip != SDL_FLIP_NONE) {
        from = MakeScaled(*found, found->surface->w, found->surface->h, flip);
        if (from == nullptr) {
            return -1;
        }
    }
    SetTransparent(from, found->kind, on);
    SDL_Rect target{x1, y1, width, height};
    const int result = SDL_BlitScaled(from, nullptr, BackBuffer(), &target);
    SetTransparent(from, found->kind, false);
    if (from != found->surface) {
        SDL_FreeSurface(from);
    }
    return result == 0 ? 0 : -1;
}

}  // namespace sdl
