// Files the SDL backend refuses: a picture or sound file that is missing,
// empty, of another format, or cut short gives -1 from its load, and says
// so once in a line on standard error that names the file.
#include "platform/platform.h"
#include "tests/platform/sdl_test_support.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

class BrokenFilesTest : public sdltest::PlatformTest {};

// What a case's file is, before any cut.
enum class Source {
    None,      // no file at all
    Empty,     // a file of no bytes
    Text,      // a few words
    Bmp,       // a picture, but not a PNG
    Wav,       // a sound, but not an MP3
    Png,       // a PNG of 64 x 64 pixels of noise
    Mp3,       // an MP3 of a second
    LongMp3,   // an MP3 of 12 seconds, large enough to be decoded in the background
};

// Writes the file; false when it cannot (no lame for an MP3).
bool Make(Source source, const std::string& path) {
    switch (source) {
    case Source::None:
        return true;
    case Source::Empty:
        std::ofstream(path, std::ios::binary);
        return true;
    case Source::Text:
        std::ofstream(path, std::ios::binary) << "neither a picture nor a sound";
        return true;
    case Source::Bmp: {
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, 0xFFFF0000);
        const bool saved = SDL_SaveBMP(surface, path.c_str()) == 0;
        SDL_FreeSurface(surface);
        return saved;
    }
    case Source::Wav:
        sdltest::WriteSineWav(path, 0.5, 440.0);
        return true;
    case Source::Png: {
        std::vector<std::uint32_t> noise(64 * 64);
        for (size_t i = 0; i < noise.size(); ++i) {
            noise[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
        }
        sdltest::WritePng(path, 64, 64, noise, true);
        return true;
    }
    case Source::Mp3:
        return sdltest::WriteSineMp3(path, 1.0);
    case Source::LongMp3:
        return sdltest::WriteSineMp3(path, 12.0, 128);
    }
    return false;
}

int LoadPicture(const std::string& path) {
    return LoadImageFile(path.c_str(), 0);
}

int LoadSound(const std::string& path) {
    return LoadSoundFile(path.c_str(), 3, -1);
}

TEST_F(BrokenFilesTest, MissingBrokenAndTruncatedFilesGiveMinusOne) {
    struct Case {
        const char* file;
        int (*load)(const std::string& path);
        Source source;
        long (*keep)(long size);  // the bytes left of the whole file (nullptr: no cut)
    };
    const Case cases[] = {
        {"missing.png", LoadPicture, Source::None, nullptr},
        {"empty.png", LoadPicture, Source::Empty, nullptr},
        {"text.png", LoadPicture, Source::Text, nullptr},
        {"bmp.png", LoadPicture, Source::Bmp, nullptr},
        {"cut-in-half.png", LoadPicture, Source::Png, [](long size) { return size / 2; }},
        {"no-end-chunk.png", LoadPicture, Source::Png, [](long size) { return size - 12; }},
        {"missing.mp3", LoadSound, Source::None, nullptr},
        {"empty.mp3", LoadSound, Source::Empty, nullptr},
        {"text.mp3", LoadSound, Source::Text, nullptr},
        {"wav.mp3", LoadSound, Source::Wav, nullptr},
        {"first-100-bytes.mp3", LoadSound, Source::Mp3, [](long) { return 100L; }},
        {"cut-inside-a-frame.mp3", LoadSound, Source::Mp3, [](long size) { return size / 2 + 7; }},
        {"track-short-of-its-end.mp3", LoadSound, Source::LongMp3, [](long size) { return size - 100; }},
    };
    std::string leftOut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (!Make(c.source, c.file)) {
            leftOut += std::string(" ") + c.file;
            continue;
        }
        if (c.keep != nullptr) {
            ASSERT_GE(c.load(c.file), 0) << "whole, the file loads: the cut is what breaks it";
            sdltest::Truncate(c.file, c.keep(sdltest::FileSize(c.file)));
        }
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.load(c.file), -1);
        EXPECT_EQ(c.load(c.file), -1);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind("niku-matsuri: cannot load ", 0), 0u) << said;
        EXPECT_NE(said.find(c.file), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "one line, once: " << said;
    }
    if (!leftOut.empty()) {
        GTEST_SKIP() << "lame is not installed; left out:" << leftOut;
    }
}

}  // namespace
