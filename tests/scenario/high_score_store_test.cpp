// A new best weight is stored the moment the result scene knows it, so that
// no way of leaving the screen loses it, and hiscore.txt is kept the way its
// owner keeps it: a link stays a link, the mode and owner stay, a file the
// player may not write stays, and nothing else beside it is touched.
//
// Each case plays a result scene after a game of 40 kg in a child process,
// in a folder of its own on real files: the child may drop to an unprivileged
// user (the tests run as root, whom permission bits do not stop) or be sent
// SIGTERM. The parent then looks at the folder and at what the child said on
// standard error.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/scenes.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "shell/dispatcher.h"
#include "tests/scenario/scenario.h"

namespace fs = std::filesystem;

namespace {

// How the player leaves the result screen.
enum class Leave { Escape, CloseWindow, Terminate };

struct StoreCase {
    const char* name;
    void (*arrange)();       // makes the files of the game's folder, which is the working folder
    bool asNobody;           // the game runs as the unprivileged user nobody
    Leave leave;
    const char* numberFile;  // the file that holds the best weight afterwards
    const char* stored;      // what it holds
    std::vector<std::string> created;  // entries that may appear in the folder
    int errorLines;          // lines on standard error, each naming hiscore.txt
    void (*verify)();        // what else must hold afterwards, or nullptr
};

void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

uid_t NobodyUid() {
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_uid : 65534;
}

gid_t NobodyGid() {
    const passwd* nobody = getpwnam("nobody");
    return nobody != nullptr ? nobody->pw_gid : 65534;
}

void GiveToNobody(const char* path) {
    ASSERT_EQ(lchown(path, NobodyUid(), NobodyGid()), 0) << path;
}

void Stored3() {
    script::WriteFile("hiscore.txt", "3");
}

void LinkToKeptFile() {
    fs::create_directory("kept");
    script::WriteFile("kept/best.txt", "3");
    fs::create_symlink("kept/best.txt", "hiscore.txt");
}

void DanglingLink() {
    fs::create_directory("kept");
    fs::create_symlink("kept/best.txt", "hiscore.txt");
}

void LinkToItself() {
    fs::create_symlink("hiscore.txt", "hiscore.txt");
}

void ReadOnlyFileOfNobody() {
    Stored3();
    ASSERT_EQ(chmod("hiscore.txt", 0444), 0);
    GiveToNobody("hiscore.txt");
    GiveToNobody(".");  // the folder would let a temporary file be made
}

void PrivateFileOfNobodyInTheirFolder() {
    Stored3();
    ASSERT_EQ(chmod("hiscore.txt", 0600), 0);
    GiveToNobody("hiscore.txt");
    GiveToNobody(".");
}

// Not the mode a new temporary file is made with.
void GroupReadableFileOfNobody() {
    Stored3();
    ASSERT_EQ(chmod("hiscore.txt", 0640), 0);
    GiveToNobody("hiscore.txt");
}

void PlayersOwnTmpFile() {
    Stored3();
    script::WriteFile("hiscore.txt.tmp", "the player's own");
}

void StillALinkToKeptFile() {
    EXPECT_TRUE(fs::is_symlink("hiscore.txt"));
    EXPECT_EQ(fs::read_symlink("hiscore.txt"), "kept/best.txt");
}

void StillALinkToItself() {
    EXPECT_TRUE(fs::is_symlink("hiscore.txt"));
}

void ModeAndOwnerKept(mode_t mode) {
    struct stat info {};
    ASSERT_EQ(stat("hiscore.txt", &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode);
    EXPECT_EQ(info.st_uid, NobodyUid());
    EXPECT_EQ(info.st_gid, NobodyGid());
}

void ReadOnlyKept() {
    ModeAndOwnerKept(0444);
}

void PrivateKept() {
    ModeAndOwnerKept(0600);
}

void GroupReadableKept() {
    ModeAndOwnerKept(0640);
}

void TmpFileUntouched() {
    EXPECT_EQ(script::ReadFile("hiscore.txt.tmp"), "the player's own");
}

// Every entry under the folder, links not followed.
std::set<std::string> Entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.insert(entry.path().lexically_relative(folder).string());
    }
    return names;
}

// The child's side: the game of 40 kg ends and its result scene runs.
int flipPipe = -1;  // written once the first result frame is presented

void TellAndWait() {
    const char presented = 'p';
    if (write(flipPipe, &presented, 1) == 1) {
        for (;;) {
            pause();  // for the SIGTERM
        }
    }
}

[[noreturn]] void PlayResultScene(const StoreCase& c, int errors) {
    if (dup2(errors, STDERR_FILENO) < 0 || chdir("game") != 0) {
        _exit(20);
    }
    const uid_t uid = NobodyUid();
    const gid_t gid = NobodyGid();
    if (c.asNobody && (setgroups(0, nullptr) != 0 || setresgid(gid, gid, gid) != 0 ||
                       setresuid(uid, uid, uid) != 0 || geteuid() != uid)) {
        _exit(21);
    }
    if (c.leave == Leave::Escape) {
        script::HoldKey(KeyEscape, 2, 2);
    } else if (c.leave == Leave::CloseWindow) {
        script::CloseWindowAtFrame(2);
    } else {
        script::OnFlip(TellAndWait);
    }
    playState.weight = 40;
    currentScene = Result;
    DispatcherPass();
    _exit(currentScene == Result ? 0 : 22);  // Escape and the closing window leave it there
}

class HighScoreStoreTableTest : public ScenarioTest,
                                public ::testing::WithParamInterface<StoreCase> {};

TEST_P(HighScoreStoreTableTest, RecordStoredAndFileKeptAsItsOwnerKeepsIt) {
    const StoreCase& c = GetParam();
    const fs::path game = fs::current_path() / "game";
    fs::create_directory(game);
    fs::current_path(game);
    c.arrange();
    fs::current_path(game.parent_path());
    ASSERT_FALSE(HasFatalFailure());
    const std::set<std::string> before = Entries(game);

    const int errors = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(errors, 0);
    int presented[2];
    ASSERT_EQ(pipe(presented), 0);
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(presented[0]);
        flipPipe = presented[1];
        PlayResultScene(c, errors);
    }
    close(presented[1]);
    close(errors);
    if (c.leave == Leave::Terminate) {
        char got = 0;
        EXPECT_EQ(read(presented[0], &got, 1), 1) << "no result frame was presented";
        kill(child, SIGTERM);
    }
    close(presented[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (c.leave == Leave::Terminate) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    } else {
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "status " << status << " (20 set-up, 21 no drop to nobody, 22 wrong scene)";
    }

    fs::current_path(game);
    EXPECT_EQ(script::ReadFile(c.numberFile), c.stored);
    std::set<std::string> expected = before;
    expected.insert(c.created.begin(), c.created.end());
    EXPECT_EQ(Entries(game), expected) << "the store made or left other files";
    if (c.verify != nullptr) {
        c.verify();
    }
    fs::current_path(game.parent_path());

    std::istringstream said(script::ReadFile("stderr.txt"));
    int lines = 0;
    for (std::string line; std::getline(said, line); ++lines) {
        EXPECT_NE(line.find("hiscore.txt"), std::string::npos) << line;
    }
    EXPECT_EQ(lines, c.errorLines) << script::ReadFile("stderr.txt");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HighScoreStoreTableTest,
    ::testing::Values(
        StoreCase{"RecordThenEscape", Stored3, false, Leave::Escape, "hiscore.txt", "40", {}, 0,
                  nullptr},
        StoreCase{"RecordThenWindowClosed", Stored3, false, Leave::CloseWindow, "hiscore.txt",
                  "40", {}, 0, nullptr},
        StoreCase{"RecordThenSigterm", Stored3, false, Leave::Terminate, "hiscore.txt", "40", {},
                  0, nullptr},
        StoreCase{"LinkStaysALinkAndItsTargetGetsTheRecord", LinkToKeptFile, false, Leave::Escape,
                  "kept/best.txt", "40", {}, 0, StillALinkToKeptFile},
        StoreCase{"DanglingLinkGetsItsTargetMade", DanglingLink, false, Leave::Escape,
                  "kept/best.txt", "40", {"kept/best.txt"}, 0, StillALinkToKeptFile},
        StoreCase{"LinkToItselfIsLeftAndSaysWhy", LinkToItself, false, Leave::Escape,
                  "hiscore.txt", "", {}, 2, StillALinkToItself},
        StoreCase{"ReadOnlyFileOfAnOrdinaryUserIsLeft", ReadOnlyFileOfNobody, true, Leave::Escape,
                  "hiscore.txt", "3", {}, 1, ReadOnlyKept},
        StoreCase{"PrivateFileOfItsOwnerKeepsItsMode", PrivateFileOfNobodyInTheirFolder, true,
                  Leave::Escape, "hiscore.txt", "40", {}, 0, PrivateKept},
        StoreCase{"RootKeepsTheModeAndOwner", GroupReadableFileOfNobody, false, Leave::Escape,
                  "hiscore.txt", "40", {}, 0, GroupReadableKept},
        StoreCase{"PlayersTmpFileIsUntouched", PlayersOwnTmpFile, false, Leave::CloseWindow,
                  "hiscore.txt", "40", {}, 0, TmpFileUntouched}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

}  // namespace
