// Sprites blended into surfaces of every format they are made for, at every
// edge of a clip rectangle, checked pixel by pixel against the blend worked
// out channel by channel.
#include "platform/sdl/draw/blend.h"
#include "platform/sdl/draw/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int SpriteWidth = 48;
constexpr int SpriteHeight = 5;

// Rows of runs: transparent gaps, opaque colours, translucent pixels of
// several alphas, and rows that start or end visible; in two rows a long
// opaque run and a long translucent one, copied and blended many pixels at
// a time.
std::uint32_t SourcePixel(int x, int y) {
    static const std::uint32_t alphas[] = {0x00, 0xFF, 0x01, 0x40, 0x80, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0xFF, 0x7F};
    std::uint32_t alpha = alphas[(x + y * 5) % 12];
    if (y == 1 && x >= 3 && x < 45) {
        alpha = 0xFF;
    } else if (y == 3 && x >= 2 && x < 41) {
        alpha = static_cast<std::uint32_t>(0x20 + x * 5);
    }
    const std::uint32_t red = static_cast<std::uint32_t>(40 + x * 17) & 0xFF;
    const std::uint32_t green = static_cast<std::uint32_t>(250 - y * 31 - x) & 0xFF;
    const std::uint32_t blue = static_cast<std::uint32_t>(x * y * 13 + 5) & 0xFF;
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// The caller frees the surface. Transparent pixels keep a real colour, such as 40, 250, 5 at the
// top left, so a gap drawn by mistake would show.
SDL_Surface* MakeSource() {
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, SpriteWidth, SpriteHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < SpriteHeight; ++y) {
        for (int x = 0; x < SpriteWidth; ++x) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(source->pixels) + y * source->pitch);
            row[x] = SourcePixel(x, y);
        }
    }
    return source;
}

// The pitch counts bytes, so the row is found on a byte pointer before the cast. This fits only
// four-byte pixels, which the three tested formats have.
Uint32 ReadPixel(SDL_Surface* surface, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

// A background of a different colour at every pixel.
void FillBackground(SDL_Surface* target) {
    for (int y = 0; y < target->h; ++y) {
        for (int x = 0; x < target->w; ++x) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + y * target->pitch);
            // Red fixes the column and green the row, so no two pixels match even though blue
            // wraps: 25 * 11 is 275, stored as 19.
            row[x] = SDL_MapRGB(target->format, static_cast<Uint8>(x * 9), static_cast<Uint8>(200 - y * 7),
                                static_cast<Uint8>(x * y));
        }
    }
}

// Where the sprite is drawn, and the clip rectangle then.
struct Place {
    const char* name;
    int x;
    int y;
    SDL_Rect clip;  // w 0: the whole target
};
constexpr int TargetWidth = 64;
const Place places[] = {
    {"inside", 4, 3, {0, 0, 0, 0}},
    {"inside, against the right edge", TargetWidth - SpriteWidth, 3, {0, 0, 0, 0}},
    {"off the left and top", -5, -2, {0, 0, 0, 0}},
    {"off the right and bottom", TargetWidth - 20, 9, {0, 0, 0, 0}},
    {"across every edge of a clip rectangle", 2, 2, {4, 3, 30, 2}},
    {"wholly outside", -SpriteWidth - 8, 4, {0, 0, 0, 0}},
};

// What a check was drawing: the target's format, the place, the blend's width.
std::string Describe(Uint32 formatCode, const Place& place, bool wide) {
    return std::string(SDL_GetPixelFormatName(formatCode)) + ", " + place.name + (wide ? "" : ", four at a time");
}

TEST(SpriteTest, BlendsEveryPixelInEveryFormatAndClipsAtEveryEdge) {
    const Uint32 formats[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_BGR888, SDL_PIXELFORMAT_ARGB8888};
    SDL_Surface* source = MakeSource();
    ASSERT_NE(source, nullptr);
    // Eight pixels at a time where this processor can, and four as any can.
    for (bool wide : {true, false}) {
        sdl::UseWideBlends(wide);
        for (Uint32 formatCode : formats) {
            SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, TargetWidth, 12, 32, formatCode);
            ASSERT_NE(target, nullptr);
            ASSERT_TRUE(sdl::SpriteFormatSupported(target->format));
            sdl::Sprite sprite;
            ASSERT_TRUE(sdl::MakeSprite(source, target->format, sprite));
            for (const Place& place : places) {
                SCOPED_TRACE(Describe(formatCode, place, wide));
                FillBackground(target);
                std::vector<Uint32> before;
                for (int y = 0; y < target->h; ++y) {
                    for (int x = 0; x < target->w; ++x) {
                        before.push_back(ReadPixel(target, x, y));
                    }
                }
                SDL_SetClipRect(target, place.clip.w > 0 ? &place.clip : nullptr);
                sdl::DrawSprite(sprite, target, place.x, place.y);
                const SDL_Rect& clip = target->clip_rect;
                int changed = 0;
                for (int y = 0; y < target->h; ++y) {
                    for (int x = 0; x < target->w; ++x) {
                        const Uint32 old = before[static_cast<size_t>(y * target->w + x)];
                        const Uint32 now = ReadPixel(target, x, y);
                        const int sx = x - place.x;
                        const int sy = y - place.y;
                        const bool covered = sx >= 0 && sy >= 0 && sx < SpriteWidth && sy < SpriteHeight &&
                                             x >= clip.x && y >= clip.y && x < clip.x + clip.w && y < clip.y + clip.h;
                        const std::uint32_t s = covered ? SourcePixel(sx, sy) : 0;
                        const std::uint32_t alpha = s >> 24;
                        if (alpha == 0) {
                            EXPECT_EQ(now, old) << "left alone at " << x << "," << y;
                            continue;
                        }
                        ++changed;
                        Uint8 was[3];
                        Uint8 is[3];
                        SDL_GetRGB(old, target->format, &was[0], &was[1], &was[2]);
                        SDL_GetRGB(now, target->format, &is[0], &is[1], &is[2]);
                        const int want[3] = {static_cast<int>(s >> 16 & 0xFF), static_cast<int>(s >> 8 & 0xFF),
                                             static_cast<int>(s & 0xFF)};
                        for (int c = 0; c < 3; ++c) {
                            // From the target's value towards the sprite's by alpha / 256, rounded down.
                            const int a = static_cast<int>(alpha);
                            const int blended = (was[c] * (256 - a) + want[c] * a) >> 8;
                            EXPECT_EQ(is[c], alpha == 0xFF ? want[c] : blended)
                                << "at " << x << "," << y << " channel " << c << ", alpha " << a;
                        }
                        if (formatCode == SDL_PIXELFORMAT_ARGB8888 && alpha != 0xFF) {
                            EXPECT_EQ(now >> 24, old >> 24) << "the target's own alpha kept at " << x << "," << y;
                        }
                    }
                }
                if (place.x > -SpriteWidth) {
                    EXPECT_GT(changed, 0) << "the sprite shows somewhere";
                }
            }
            SDL_FreeSurface(target);
        }
    }
    sdl::UseWideBlends(true);
    SDL_FreeSurface(source);
}

}  // namespace
