// A store of the best weight that fails must leave the old number and let
// the game go on: a folder in the file's place, a read-only file system, a
// full one, and a store killed half-way. The file systems are real: a small
// tmpfs mounted in a private mount namespace of a child process (root is
// needed for that; permission bits alone stop no write of root's).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "screens/result_screen.h"
#include "tests/scenario/scenario.h"

namespace {

class HighScoreFailureTest : public ScenarioTest {};

// Plays a result scene after a record of 40 over a stored 3 and confirms
// "はい" on the first frame: the store is attempted. Returns the code.
int ConfirmRecordOf40() {
    playState.weight = 40;
    if (ReadHighScore() != 1) {
        return -100;
    }
    const int frame = script::FlipCount();
    script::HoldKey(KeyEnter, frame, frame);
    return RunResultScreen();
}

TEST_F(HighScoreFailureTest, FolderInThePlaceOfTheFileStaysAndTheGameGoesOn) {
    std::filesystem::create_directory("hiscore.txt");
    script::WriteFile("hiscore.txt/keep", "3");
    playState.weight = 40;
    EXPECT_EQ(ReadHighScore(), 1);  // a file that cannot be read counts as 0
    const int frame = script::FlipCount();
    script::HoldKey(KeyEnter, frame, frame);
    EXPECT_EQ(RunResultScreen(), ResultAnswerYes);
    EXPECT_TRUE(std::filesystem::is_directory("hiscore.txt"));
    EXPECT_EQ(script::ReadFile("hiscore.txt/keep"), "3");
    EXPECT_FALSE(std::filesystem::exists("hiscore.txt.tmp"));
}

// How the child's file system fails.
enum class Fault { ReadOnly, Full };

// Exit codes of the child.
constexpr int ChildPassed = 0;
constexpr int ChildCannotMount = 77;
constexpr int ChildWrongCode = 10;
constexpr int ChildOldNumberLost = 11;
constexpr int ChildTempLeft = 12;
constexpr int ChildSetUpFailed = 13;
constexpr int ChildNotFull = 14;

// Fills the file system until a write fails for want of space.
bool FillUp() {
    int fd = open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        return false;
    }
    std::vector<char> block(1024, 'x');
    for (;;) {
        ssize_t written = write(fd, block.data(), block.size());
        if (written < 0) {
            bool full = errno == ENOSPC;
            close(fd);
            return full;
        }
        if (written == 0) {
            close(fd);
            return false;
        }
    }
}

// In the child: a private 64 KiB tmpfs at `folder` holding hiscore.txt with
// "3", made read-only or full, as the working folder of a result scene.
[[noreturn]] void RunFaultyStore(const std::string& folder, Fault fault) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        _exit(ChildCannotMount);
    }
    if (chdir(folder.c_str()) != 0) {
        _exit(ChildSetUpFailed);
    }
    script::WriteFile("hiscore.txt", "3");
    if (script::ReadFile("hiscore.txt") != "3") {
        _exit(ChildSetUpFailed);
    }
    if (fault == Fault::ReadOnly) {
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, "size=64k") != 0) {
            _exit(ChildSetUpFailed);
        }
    } else if (!FillUp()) {
        _exit(ChildNotFull);
    }
    if (ConfirmRecordOf40() != ResultAnswerYes) {
        _exit(ChildWrongCode);
    }
    if (script::ReadFile("hiscore.txt") != "3") {
        _exit(ChildOldNumberLost);
    }
    if (PathFileExistsA("hiscore.txt.tmp") != 0) {
        _exit(ChildTempLeft);
    }
    _exit(ChildPassed);
}

void PrintTo(Fault fault, std::ostream* out) {
    *out << (fault == Fault::ReadOnly ? "read-only" : "full");
}

class HighScoreFaultTest : public ScenarioTest, public ::testing::WithParamInterface<Fault> {};

TEST_P(HighScoreFaultTest, FailedStoreKeepsTheOldNumber) {
    const std::string folder = std::filesystem::current_path() / "mounted";
    std::filesystem::create_directory(folder);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        RunFaultyStore(folder, GetParam());
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == ChildCannotMount) {
        GTEST_SKIP() << "mounting a tmpfs in a private namespace is not permitted (needs root)";
    }
    EXPECT_EQ(WEXITSTATUS(status), ChildPassed)
        << "10 wrong code, 11 old number lost, 12 temporary file left, 13 set-up, 14 not full";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, HighScoreFaultTest,
                         ::testing::Values(Fault::ReadOnly, Fault::Full),
                         [](const ::testing::TestParamInfo<Fault>& info) {
                             return std::string(info.param == Fault::ReadOnly ? "ReadOnly"
                                                                              : "Full");
                         });

// A store killed at any moment leaves the old number or the new one, whole.
// A child stores two numbers in turn without end; it is killed after a
// growing delay, and the file is checked each time.
TEST_F(HighScoreFailureTest, KilledStoreLeavesAWholeNumber) {
    const std::string first = "1111111";
    const std::string second = "2222222";
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        script::WriteFile("hiscore.txt", first);
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            for (;;) {
                StoreHighScore(std::stoi(second));
                StoreHighScore(std::stoi(first));
            }
        }
        usleep(static_cast<useconds_t>(200 + (round % 20) * 150));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string stored = script::ReadFile("hiscore.txt");
        EXPECT_TRUE(stored == first || stored == second) << "\"" << stored << "\"";
        // What the killed store left behind goes at the next read.
        playState.weight = 0;
        ReadHighScore();
        EXPECT_FALSE(std::filesystem::exists("hiscore.txt.tmp"));
        EXPECT_EQ(script::ReadFile("hiscore.txt"), stored);
    }
}

}  // namespace
