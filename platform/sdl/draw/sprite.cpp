// Sprites: the runs of a picture's rows, made once, blended at every draw.
#include "platform/sdl/draw/sprite.h"

#include "platform/sdl/display/display.h"
#include "platform/sdl/draw/blend.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace sdl {
namespace {

bool IsByteMask(Uint32 mask) {
    return mask == 0xFFu || mask == 0xFF00u || mask == 0xFF0000u;
}

// Blends `count` translucent pixels, with `room` pixels that may be read
// from the source (the run's transparent padding included) and written in
// the target. Most runs are a pixel or two at an edge: those take one step,
// without the loop (whose varying end the processor would mispredict).
inline void BlendRun(const std::uint32_t* source, std::uint32_t* destination, int count, int room) {
    if (count <= 4 && room >= 4) {
        Store4(destination, Blend4(Load4(source), Load4(destination)));
        return;
    }
    BlendPixels(source, destination, count, room);
}

// Copies `count` opaque pixels: a long run with memcpy, a short one four at
// a time without a call (the last four overlapping the ones before).
inline void CopyRun(const std::uint32_t* source, std::uint32_t* destination, int count) {
    if (count >= 32) {
        std::memcpy(destination, source, static_cast<size_t>(count) * 4);
    } else if (count >= 4) {
        for (int i = 0; i < count - 4; i += 4) {
            Store4(destination + i, Load4(source + i));
        }
        Store4(destination + count - 4, Load4(source + count - 4));
    } else {
        for (int i = 0; i < count; ++i) {
            destination[i] = source[i];
        }
    }
}

// Draws `count` pixels of a run from `source`: copied when opaque, else
// blended with `room` pixels that may be read and written (BlendRun).
inline void DrawRun(const SpriteRun& run, const std::uint32_t* source, std::uint32_t* destination, int count,
                    int room) {
    if (run.opaque) {
        CopyRun(source, destination, count);
    } else {
        BlendRun(source, destination, count, room);
    }
}

// SDL_MapRGB for the formats sprites are made for (a byte a channel, green
// the second), without a call a pixel.
struct Mapping {
    int redShift;
    int blueShift;
    Uint32 opaqueBits;  // the format's alpha bits (SDL_MapRGB sets them)

    explicit Mapping(const SDL_PixelFormat* format)
        : redShift(format->Rshift), blueShift(format->Bshift), opaqueBits(format->Amask) {}

    // The colour of an ARGB8888 pixel, its alpha left out.
    Uint32 Map(Uint32 argb) const {
        return (((argb >> 16) & 0xFFu) << redShift) | (argb & 0xFF00u) | ((argb & 0xFFu) << blueShift);
    }
};

// The least rectangle holding the sprite's runs (each row's are left to right).
SDL_Rect VisibleArea(const Sprite& sprite) {
    int left = sprite.width;
    int right = 0;
    int top = sprite.height;
    int bottom = 0;
    for (int y = 0; y < sprite.height; ++y) {
        const std::uint32_t first = sprite.rowRuns[static_cast<size_t>(y)];
        const std::uint32_t end = sprite.rowRuns[static_cast<size_t>(y) + 1];
        if (first == end) {
            continue;
        }
        top = std::min(top, y);
        bottom = y + 1;
        left = std::min<int>(left, sprite.runs[first].x);
        right = std::max<int>(right, sprite.runs[end - 1].x + sprite.runs[end - 1].length);
    }
    return top < bottom ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{0, 0, 0, 0};
}

}  // namespace

std::uint64_t NewDrawing() {
    static std::uint64_t lastDrawing = 0;
    return ++lastDrawing;
}

bool SpriteFormatSupported(const SDL_PixelFormat* format) {
    return format->BytesPerPixel == 4 && IsByteMask(format->Rmask) && IsByteMask(format->Gmask) &&
           IsByteMask(format->Bmask) && format->Rmask != format->Bmask && format->Gmask == 0xFF00u;
}

bool MakeSprite(SDL_Surface* argb, const SDL_PixelFormat* format, Sprite& sprite) {
    sprite = Sprite{};
    if (argb->format->format != SDL_PIXELFORMAT_ARGB8888 || !SpriteFormatSupported(format) ||
        argb->w > std::numeric_limits<std::uint16_t>::max() || argb->h > std::numeric_limits<std::uint16_t>::max()) {
        return false;
    }
    try {
        sprite.width = argb->w;
        sprite.height = argb->h;
        sprite.format = format->format;
        sprite.rowRuns.reserve(static_cast<size_t>(argb->h) + 1);
        sprite.pixels.reserve(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
        const Mapping mapping(format);
        SDL_LockSurface(argb);
        for (int y = 0; y < argb->h; ++y) {
            sprite.rowRuns.push_back(static_cast<std::uint32_t>(sprite.runs.size()));
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
            int x = 0;
            while (x < argb->w) {
                const Uint32 alpha = row[x] >> 24;
                if (alpha == 0) {
                    ++x;
                    continue;
                }
                SpriteRun run;
                run.x = static_cast<std::uint16_t>(x);
                run.y = static_cast<std::uint16_t>(y);
                run.opaque = alpha == 0xFF;
                run.first = static_cast<std::uint32_t>(sprite.pixels.size());
                int end = x + 1;
                while (end < argb->w && (row[end] >> 24) != 0 && ((row[end] >> 24) == 0xFF) == run.opaque) {
                    ++end;
                }
                run.length = static_cast<std::uint16_t>(end - x);
                // Translucent runs end in transparent pixels, so that they blend four at a time.
                const int padding = run.opaque ? 0 : (4 - run.length % 4) % 4;
                sprite.pixels.resize(sprite.pixels.size() + run.length + padding, 0u);
                std::uint32_t* pixel = sprite.pixels.data() + run.first;
                for (; x < end; ++x) {
                    *pixel++ = mapping.Map(row[x]) | (run.opaque ? mapping.opaqueBits : (row[x] & 0xFF000000u));
                }
                sprite.runs.push_back(run);
            }
        }
        SDL_UnlockSurface(argb);
        sprite.rowRuns.push_back(static_cast<std::uint32_t>(sprite.runs.size()));
        sprite.visible = VisibleArea(sprite);
        sprite.drawing = NewDrawing();
    } catch (const std::bad_alloc&) {
        SDL_UnlockSurface(argb);
        sprite = Sprite{};
        return false;
    }
    return true;
}

void DrawSprite(const Sprite& sprite, SDL_Surface* target, int x, int y) {
    const SDL_Rect& clip = target->clip_rect;
    const int top = std::max(y, clip.y);
    const int bottom = std::min(y + sprite.height, clip.y + clip.h);
    // The sprite's columns that fall inside the clip rectangle.
    const int firstColumn = std::max(0, clip.x - x);
    const int endColumn = std::min(sprite.width, clip.x + clip.w - x);
    if (top >= bottom || firstColumn >= endColumn) {
        return;
    }
    auto* pixels = static_cast<Uint8*>(target->pixels);
    const SpriteRun* runs = sprite.runs.data();
    const std::uint32_t* spritePixels = sprite.pixels.data();
    if (firstColumn == 0 && x + sprite.width + 3 <= clip.x + clip.w && top == y && bottom == y + sprite.height) {
        // All of it inside, with room for the last run's padding: the runs as
        // they are, in one walk (not row by row, whose varying ends the
        // processor would mispredict).
        const int pitch = target->pitch / 4;
        std::uint32_t* origin = reinterpret_cast<std::uint32_t*>(pixels + y * target->pitch) + x;
        const SpriteRun* end = runs + sprite.runs.size();
        for (const SpriteRun* run = runs; run != end; ++run) {
            DrawRun(*run, spritePixels + run->first, origin + run->y * pitch + run->x, run->length, run->length + 3);
        }
        return;
    }
    for (int row = top; row < bottom; ++row) {
        auto* line = reinterpret_cast<std::uint32_t*>(pixels + row * target->pitch);
        const int spriteRow = row - y;
        for (std::uint32_t r = sprite.rowRuns[spriteRow]; r < sprite.rowRuns[spriteRow + 1]; ++r) {
            const SpriteRun& run = runs[r];
            const int from = std::max<int>(run.x, firstColumn);
            const int to = std::min<int>(run.x + run.length, endColumn);
            if (from >= to) {
                continue;
            }
            const std::uint32_t* source = spritePixels + run.first + (from - run.x);
            std::uint32_t* destination = line + (x + from);
            const int padded = (run.length + 3) / 4 * 4 - (from - run.x);
            DrawRun(run, source, destination, to - from, std::min(padded, clip.x + clip.w - (x + from)));
        }
    }
}

void DrawSpriteAt(const Sprite& sprite, int x, int y) {
    if (sprite.visible.w == 0) {
        return;  // nothing shows
    }
    const SDL_Rect area{x + sprite.visible.x, y + sprite.visible.y, sprite.visible.w, sprite.visible.h};
    SDL_Rect part;
    if (!BeforeDrawingAgain(area, sprite.drawing, part)) {
        return;  // shown already
    }
    SDL_Surface* back = BackBuffer();
    if (SDL_RectEquals(&part, &area)) {
        DrawSprite(sprite, back, x, y);
        return;
    }
    const SDL_Rect clip = back->clip_rect;
    SDL_SetClipRect(back, &part);
    DrawSprite(sprite, back, x, y);
    SDL_SetClipRect(back, &clip);
}

}  // namespace sdl
