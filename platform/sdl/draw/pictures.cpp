// Pictures: PNG files decoded by SDL2_image into surfaces, drawn at their own
// size or stretched. Each picture becomes ARGB: a picture with an alpha
// channel keeps it; in a picture without one, pure black (0, 0, 0) becomes
// fully transparent and every other pixel opaque. Drawing with the
// transparency flag blends that alpha; without it the picture is copied as it
// is, which writes its own colours, black included, over the whole rectangle.
// A picture whose every pixel is opaque is kept in the back buffer's format
// and copied either way.
#include "platform/sdl/draw/draw.h"

#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/png_chunks.h"
#include "platform/sdl/draw/sprite.h"
#include "platform/sdl/files/files.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace sdl {
namespace {

struct Picture;

// A copy of a picture made at another size or mirrored, for stretched draws.
struct ScaledPicture {
    int width = 0;
    int height = 0;
    int flip = 0;                      // SDL_FLIP_HORIZONTAL and/or SDL_FLIP_VERTICAL
    std::unique_ptr<Picture> picture;  // the copy
};

// A loaded picture; its handle is its index in `pictures`, plus one.
struct Picture {
    SDL_Surface* source = nullptr;  // ARGB, or the back buffer's format when opaque (null once released)
    Sprite sprite;                  // its runs for blended draws, made at the first (format 0: none yet)
    int width = 0;                  // natural size in pixels
    int height = 0;
    bool opaque = false;            // every pixel has full alpha: drawn as a plain copy either way
    std::uint64_t identity = 0;     // names these pixels: no other picture or copy ever has it
    std::vector<ScaledPicture> scaled;  // the sizes it was stretched to, made at the first such draw
};

// The pictures loaded, by handle - 1.
std::vector<Picture> pictures;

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

// A number for a new picture's pixels, never given before.
std::uint64_t NewIdentity() {
    static std::uint64_t last = 0;
    return ++last;
}

// Picture handles are issued from 1 up: 0 stays free for "no picture yet".
// The picture of a handle, or null for -1 and unknown handles.
Picture* Find(int handle) {
    if (handle < 1 || static_cast<size_t>(handle) > pictures.size()) {
        return nullptr;
    }
    Picture& picture = pictures[static_cast<size_t>(handle) - 1];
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
    picture.sprite = Sprite{};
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
    scaled->identity = NewIdentity();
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
// an opaque picture), else a blend of its sprite, which skips transparent
// runs and copies opaque ones whole (SDL's blend where the back buffer's
// format has no sprites).
int Blit(Picture& picture, int x, int y, int transparent) {
    SDL_Rect destination{x, y, picture.width, picture.height};
    SDL_Surface* back = BackBuffer();
    if (transparent != 0 && !picture.opaque) {
        if (picture.sprite.format == back->format->format ||
            MakeSprite(picture.source, back->format, picture.sprite)) {
            DrawSpriteAt(picture.sprite, x, y);
            return 0;
        }
        BeforeDrawing(destination, false);
        SDL_SetSurfaceBlendMode(picture.source, SDL_BLENDMODE_BLEND);
        const int result = SDL_BlitSurface(picture.source, nullptr, back, &destination);
        SDL_SetSurfaceBlendMode(picture.source, SDL_BLENDMODE_NONE);
        return result == 0 ? 0 : -1;
    }
    if (CanCopyPlainly(picture.source, back)) {
        CopyPicture(picture.source, picture.identity, x, y);
        return 0;
    }
    BeforeDrawing(destination, true);
    return SDL_BlitSurface(picture.source, nullptr, back, &destination) == 0 ? 0 : -1;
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
    BeforeDrawing(destination, !blend);
    SDL_Rect target = destination;
    const int result = SDL_BlitScaled(from->source, nullptr, BackBuffer(), &target);
    SDL_SetSurfaceBlendMode(from->source, SDL_BLENDMODE_NONE);
    if (mirrored != nullptr) {
        ReleaseSurfaces(*mirrored);
    }
    return result == 0 ? 0 : -1;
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
    ForgetPictures();
    for (Picture& picture : pictures) {
        ReleaseSurfaces(picture);
    }
    pictures.clear();
}

int LoadPicture(const std::string& file) {
    std::vector<unsigned char> bytes;
    ReadWholeFile(file, bytes);
    if (!PngChunksComplete(bytes) || !PngSizeWithinLimits(bytes)) {
        return -1;  // missing, not a PNG, cut short, or of a size no picture of a game has
    }
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = source != nullptr ? IMG_Load_RW(source, 1) : nullptr;
    if (decoded == nullptr) {
        return -1;
    }
    const bool ownTransparency = HasOwnTransparency(decoded);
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
    Picture picture;
    picture.width = argb->w;
    picture.height = argb->h;
    picture.opaque = EveryPixelOpaque(argb);
    picture.identity = NewIdentity();
    if (picture.opaque) {
        // Kept in the back buffer's own format: its draws are straight copies.
        picture.source = SDL_ConvertSurface(argb, BackBuffer()->format, 0);
        SDL_FreeSurface(argb);
    } else {
        picture.source = argb;
    }
    if (picture.source == nullptr) {
        return -1;
    }
    SDL_SetSurfaceBlendMode(picture.source, SDL_BLENDMODE_NONE);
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
    return Blit(*found, x, y, transparent);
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
    SDL_Rect destination{x1, y1, x2 - x1, y2 - y1};
    return Draw(*found, destination, flip, transparent);
}

}  // namespace sdl
