// The best-weight file's reader, on a real hiscore.txt in a temporary
// working folder (the scripted platform's file test is the real one).
#include "play/play_state.h"
#include "screens/high_score.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The weight of the game that just ended.
constexpr int Weight = 100;

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "%s\n", what);
        std::abort();
    }
}

// What the file must read as, by the C library's own number reader: the
// number at its start (blanks skipped), clamped to 32 bits; 999 without one.
int Expected(const std::string& text) {
    const std::string upToNul = text.substr(0, text.find('\0'));
    const char* start = upToNul.c_str();
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(start, &end, 10);
    if (end == start) {
        return 999;
    }
    if (number > INT_MAX) {
        return INT_MAX;
    }
    if (number < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(number);
}

std::string folder;

void RemoveFolder() {
    if (chdir("/") == 0) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

std::string ReadAll(const char* name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    folder = (std::filesystem::temp_directory_path() / "niku-fuzz-hiscore-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "cannot make a temporary working folder\n");
        std::exit(1);
    }
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(highScoreFile, std::ios::binary | std::ios::trunc);
        out << text;
    }
    playState.weight = Weight;
    playState.highScore = -1;
    playState.newRecord = -1;
    const int record = ReadHighScore();

    const int stored = Expected(text);
    Check(record == (Weight > stored ? 1 : 0), "wrong record answer");
    Check(playState.newRecord == record, "wrong newRecord");
    Check(playState.highScore == (record == 1 ? Weight : stored), "wrong best weight");
    Check(ReadAll(highScoreFile) == text, "the reader changed the file");
    return 0;
}
