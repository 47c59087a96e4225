// Game paths on the SDL backend: the game names every file in CP932 with '\'
// between folders ("素材\back.png"), and each operation that opens a file
// reaches it where the machine keeps it (素材/back.png), also when a
// character's second byte is 0x5C, the byte of '\' (表, ソ, 十).
#include "platform/platform.h"
#include "tests/platform/sdl_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

class GamePathsTest : public sdltest::PlatformTest {};

// The game's name for a path given in UTF-8 with '/'.
std::string GamePath(const std::string& path) {
    std::string backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    return sdltest::Cp932(backslashed);
}

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool PutText(const std::string& path) {
    std::ofstream(path, std::ios::binary) << "0\n";
    return true;
}

TEST_F(GamePathsTest, EveryFileOperationReachesTheFileItsBackslashPathNames) {
    ASSERT_EQ(sdltest::Cp932("表ソ十"), "\x95\x5C\x83\x5C\x8F\x5C") << "the names below hold the byte of '\\'";
    struct Operation {
        const char* name;
        const char* extension;
        bool makesTheFile;                       // it writes the file, rather than looking for one
        bool (*put)(const std::string& path);    // puts a file for it there; false when it cannot
        bool (*reaches)(const std::string& path);  // runs it on the game's name of the path
    };
    const Operation operations[] = {
        {"LoadImageFile", ".png", false,
         [](const std::string& path) {
             sdltest::WriteSolidPng(path, 4, 4, 0xFFFF0000, false);
             return true;
         },
         [](const std::string& path) { return LoadImageFile(GamePath(path).c_str(), 0) >= 0; }},
        {"LoadSoundFile", ".mp3", false, [](const std::string& path) { return sdltest::WriteSineMp3(path, 0.3); },
         [](const std::string& path) { return LoadSoundFile(GamePath(path).c_str(), 3, -1) >= 0; }},
        {"PathFileExistsA", ".txt", false, PutText,
         [](const std::string& path) {  // the file, and the folder it is in
             const std::string folder = std::filesystem::path(path).parent_path().string();
             return PathFileExistsA(GamePath(path).c_str()) == 1 &&
                    (folder.empty() || PathFileExistsA(GamePath(folder).c_str()) == 1);
         }},
        {"ReplaceFileContents", ".txt", true, PutText,
         [](const std::string& path) {
             return ReplaceFileContents(GamePath(path).c_str(), "1234\n") == 0 && Contents(path) == "1234\n";
         }},
    };
    const char* const places[] = {"hiscore", "表", "素材/back", "音楽/表", "素材/ソ/十"};
    std::string leftOut;
    for (const Operation& operation : operations) {
        for (const char* place : places) {
            const std::string path = std::string(place) + operation.extension;
            SCOPED_TRACE(std::string(operation.name) + " on " + path);
            if (const auto folder = std::filesystem::path(path).parent_path(); !folder.empty()) {
                std::filesystem::create_directories(folder);
            }
            if (!operation.makesTheFile) {
                EXPECT_FALSE(operation.reaches(path)) << "found before the file was there";
            }
            if (!operation.put(path)) {
                leftOut += " " + path;
            } else {
                EXPECT_TRUE(operation.reaches(path));
            }
            std::filesystem::remove_all(*std::filesystem::path(path).begin());
        }
    }
    if (!leftOut.empty()) {
        GTEST_SKIP() << "lame is not installed; left out:" << leftOut;
    }
}

}  // namespace
