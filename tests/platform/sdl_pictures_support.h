// Shared set-up of the picture tests: the colours they draw in, and a back
// buffer filled with blue to draw over.
#ifndef NIKU_TESTS_PLATFORM_SDL_PICTURES_SUPPORT_H
#define NIKU_TESTS_PLATFORM_SDL_PICTURES_SUPPORT_H

#include "platform/platform.h"
#include "tests/platform/sdl_test_support.h"

#include <cstdint>

namespace sdltest {

constexpr std::uint32_t Red = 0xFF0000;
constexpr std::uint32_t Blue = 0x0000FF;
constexpr std::uint32_t White = 0xFFFFFF;

class PicturesTest : public PlatformTest {
protected:
    // Fills the back buffer with blue by an opaque picture stretched over it.
    void FillBlue() {
        sdltest::WriteSolidPng("blue.png", 4, 4, 0xFF0000FF, false);
        int blue = LoadImageFile("blue.png", 0);
        ASSERT_GE(blue, 0);
        ASSERT_EQ(DrawImageStretched(0, 0, 640, 480, blue, 0), 0);
    }
};

}  // namespace sdltest

#endif
