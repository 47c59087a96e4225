// A store of the best weight that fails must leave the old number, say why in
// one line on standard error and let the game go on: a folder in the file's
// place, a read-only file system, a full one, and a store killed half-way.
// The file systems are real: a small tmpfs mounted in a private mount
// namespace of a child process (root is needed for that; permission bits
// alone stop no write of root's).
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "screens/high_score.h"
#include "screens/result_step.h"
#include "tests/scenario/scenario.h"

namespace {

class HighScoreFailureTest : public ScenarioTest {};

// Plays the result scene of a game of 40 kg and answers "はい" on its second
// frame. True when the first frame showed 40 as the best weight, as after any
// record, and a new game follows.
bool PlayRecordOf40() {
    playState.weight = 40;
    const int frame = script::FlipCount();
    script::HoldKey(KeyEnter, frame + 1, frame + 1);
    currentScene = Result;
    ResultSceneStep();
    int bestShown = 0;
    for (const auto& text : EventsOf(script::FrameEvents(frame), script::Op::DrawText)) {
        bestShown += text.text == "  40" && text.y == 30;
    }
    return bestShown == 1 && currentScene == Play;
}

// The lines of what was said on standard error, each of which must name the file.
int LinesNamingTheFile(const std::string& said) {
    std::istringstream lines(said);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        if (line.find("hiscore.txt") == std::string::npos) {
            return -1;
        }
    }
    return count;
}

TEST_F(HighScoreFailureTest, FolderInThePlaceOfTheFileStaysAndTheGameGoesOn) {
    std::filesystem::create_directory("hiscore.txt");
    script::WriteFile("hiscore.txt/keep", "3");
    // A file that cannot be read counts as 0: 40 is a record.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(PlayRecordOf40());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(LinesNamingTheFile(said), 1) << said;
    EXPECT_TRUE(std::filesystem::is_directory("hiscore.txt"));
    EXPECT_EQ(script::ReadFile("hiscore.txt/keep"), "3");
    std::set<std::string> inside;
    for (const auto& entry : std::filesystem::directory_iterator("hiscore.txt")) {
        inside.insert(entry.path().filename().string());
    }
    EXPECT_EQ(inside, std::set<std::string>{"keep"});
}

// How the child's file system fails.
enum class Fault { ReadOnly, Full };

// Exit codes of the child.
constexpr int ChildPassed = 0;
constexpr int ChildCannotMount = 77;
constexpr int ChildWrongCode = 10;
constexpr int ChildOldNumberLost = 11;
constexpr int ChildFileLeft = 12;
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
// "3", made read-only or full, as the working folder of a result scene;
// standard error goes to `said`.
[[noreturn]] void RunFaultyStore(const std::string& folder, Fault fault, int said) {
    if (dup2(said, STDERR_FILENO) < 0) {
        _exit(ChildSetUpFailed);
    }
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
    if (!PlayRecordOf40()) {
        _exit(ChildWrongCode);
    }
    if (script::ReadFile("hiscore.txt") != "3") {
        _exit(ChildOldNumberLost);
    }
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name != "hiscore.txt" && name != "filler") {
            _exit(ChildFileLeft);
        }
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
    const int said = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(said, 0);
    std::fflush(nullptr);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        RunFaultyStore(folder, GetParam(), said);
    }
    close(said);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == ChildCannotMount) {
        GTEST_SKIP() << "mounting a tmpfs in a private namespace is not permitted (needs root)";
    }
    EXPECT_EQ(WEXITSTATUS(status), ChildPassed)
        << "10 no record shown or no new game, 11 old number lost, 12 a file made or left, "
           "13 set-up, 14 not full";
    const std::string stderrText = script::ReadFile("stderr.txt");
    EXPECT_EQ(LinesNamingTheFile(stderrText), 1) << stderrText;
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
        playState.weight = 0;
        ReadHighScore();
        EXPECT_EQ(std::to_string(playState.highScore), stored);
        EXPECT_EQ(script::ReadFile("hiscore.txt"), stored);
    }
    // A killed store may leave its own temporary file, under a name made for
    // it (".hiscore.txt." and six letters or digits); nothing else appears
    // beside the file.
    const std::string temporary = ".hiscore.txt.";
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        const std::string name = entry.path().filename().string();
        if (name.find("hiscore") == std::string::npos || name == "hiscore.txt") {
            continue;
        }
        const std::string made = name.substr(std::min(name.size(), temporary.size()));
        const bool madeName = std::all_of(made.begin(), made.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) != 0;
        });
        EXPECT_TRUE(name.rfind(temporary, 0) == 0 && made.size() == 6 && madeName) << name;
    }
}

}  // namespace
