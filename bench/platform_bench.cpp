// Benchmarks of the SDL backend. The start-up budget: InitPlatform to the
// first presented frame well under a second (the game also loads its
// pictures and sounds then; long tracks stream as they play), and a
// frame's drawing far below the 16.7 ms of a frame.
#include "platform/common/text_encoding.h"
#include "platform/platform.h"
#include "platform/sdl/testing/testing.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A folder with the fixtures, made once: pictures and (with lame) a long track.
std::string Fixtures() {
    static std::string folder = [] {
        std::string path = (std::filesystem::temp_directory_path() /
                            ("niku-bench-" + std::to_string(getpid())))
                               .string();
        std::filesystem::create_directories(path);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, 0xFF336699);
        IMG_SavePNG(surface, (path + "/back.png").c_str());
        SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, 0x80FF0000);
        IMG_SavePNG(surface, (path + "/item.png").c_str());
        SDL_FreeSurface(surface);
        const std::string lame = NIKU_LAME;
        if (!lame.empty()) {
            // 40 s of a tone, as long as a music track.
            std::ofstream wav(path + "/track.wav", std::ios::binary);
            const std::uint32_t samples = 44100 * 40;
            auto u32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
            auto u16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
            wav.write("RIFF", 4);
            u32(36 + samples * 2);
            wav.write("WAVEfmt ", 8);
            u32(16);
            u16(1);
            u16(1);
            u32(44100);
            u32(88200);
            u16(2);
            u16(16);
            wav.write("data", 4);
            u32(samples * 2);
            for (std::uint32_t i = 0; i < samples; ++i) {
                u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.0627))));
            }
            wav.close();
            std::string command = "'" + lame + "' --quiet -b 96 '" + path + "/track.wav' '" + path + "/track.mp3'";
            if (std::system(command.c_str()) != 0) {
                std::fprintf(stderr, "lame failed: no track benchmark\n");
            }
        }
        return path;
    }();
    return folder;
}

void Headless() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("NIKU_MATSURI_LOCK", (Fixtures() + "/lock").c_str(), 1);
}

// InitPlatform to the first presented frame, with the game's kind of loads:
// a background, an item, the default font's first text.
void BM_InitPlatformToFirstFrame(benchmark::State& state) {
    Headless();
    const std::string folder = Fixtures();
    for (auto _ : state) {
        if (InitPlatform() != 0) {
            state.SkipWithError("InitPlatform failed");
            break;
        }
        SetDrawTargetToBackBuffer(DrawTargetBackBuffer);
        int back = LoadImageFile((folder + "/back.png").c_str(), 0);
        int item = LoadImageFile((folder + "/item.png").c_str(), 0);
        ClearBackBuffer();
        DrawImageStretched(0, 0, 640, 480, back, 1);
        DrawImageAt(100, 100, item, 1);
        DrawTextDefault(10, 10, "START", MakeColor(255, 255, 255), 0);
        FlipBackBuffer();
        state.PauseTiming();
        state.SetLabel(platform::sdl_testing::VideoDriver());
        EndPlatform();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitPlatformToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

// Loading a 40-second track: the load itself (it is decoded as it plays).
void BM_LoadLongTrack(benchmark::State& state) {
    Headless();
    const std::string track = Fixtures() + "/track.mp3";
    if (!std::filesystem::exists(track)) {
        state.SkipWithError("lame not installed");
        return;
    }
    InitPlatform();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadSoundFile(track.c_str(), 3, -1));
    }
    EndPlatform();
}
BENCHMARK(BM_LoadLongTrack)->Unit(benchmark::kMillisecond)->Iterations(8);

class PlatformFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        Headless();
        InitPlatform();
        SetDrawTargetToBackBuffer(DrawTargetBackBuffer);
        face_ = platform::EncodeCp932("HGP創英ﾌﾟﾚｾﾞﾝｽEB");
        status_ = platform::EncodeCp932("体重：＋%dｷﾛ");
        font_ = CreateFontToHandle(platform::EncodeCp932("メイリオ").c_str(), 20, -1, 2, -1, -1, 0, -1);
        back_ = LoadImageFile((Fixtures() + "/back.png").c_str(), 0);
        item_ = LoadImageFile((Fixtures() + "/item.png").c_str(), 0);
    }
    void TearDown(const benchmark::State&) override { EndPlatform(); }

protected:
    std::string face_;
    std::string status_;
    int font_ = -1;
    int back_ = -1;
    int item_ = -1;
};

// A frame's text as the result screen draws it, every text cached.
BENCHMARK_F(PlatformFixture, TextCacheHit)(benchmark::State& state) {
    for (auto _ : state) {
        SetDefaultFontFace(face_.c_str(), -1);
        SetDefaultFontSize(30);
        DrawTextDefault(100, 100, "PLAY AGAIN?", MakeColor(255, 255, 255), 0);
        SetDefaultFontSize(20);
        DrawFormattedTextToHandle(0, 0, MakeColor(255, 0, 0), font_, status_.c_str(), 42);
    }
    auto stats = platform::sdl_testing::TextCache();
    state.counters["misses"] = static_cast<double>(stats.misses);
}

// A text never drawn before: decoding, the face, rendering it whole and
// blending it.
BENCHMARK_F(PlatformFixture, TextCacheMiss)(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        DrawFormattedTextToHandle(0, 0, MakeColor(255, 0, 0), font_, status_.c_str(), value++);
    }
}

// The drawing of a play frame without the pacer: background, 15 items, texts.
BENCHMARK_F(PlatformFixture, PlayFrameDrawing)(benchmark::State& state) {
    for (auto _ : state) {
        ClearBackBuffer();
        DrawImageStretched(0, 0, 640, 480, back_, 1);
        for (int i = 0; i < 15; ++i) {
            DrawImageStretched(40 * i, 70 + 140 * (i % 3), 40 * i + 150, 70 + 140 * (i % 3) + 150, item_, 1);
        }
        DrawFormattedTextToHandle(0, 0, MakeColor(255, 0, 0), font_, status_.c_str(), 42);
        DrawFormattedTextToHandle(200, 0, MakeColor(0, 0, 255), font_, status_.c_str(), 3);
    }
    state.SetLabel(platform::sdl_testing::VideoDriver());
}

}  // namespace

BENCHMARK_MAIN();
