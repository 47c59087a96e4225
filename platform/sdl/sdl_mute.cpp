// The mute: M silences every sound, music and effects alike, and M again
// brings them back, without stopping or restarting anything (what plays goes
// on playing, unheard). The choice outlives the run in a file of its own,
// $XDG_CONFIG_HOME/niku-matsuri/mute: "1" muted, "0" not. A file that says
// anything else is reported and read as not muted; it is put right at the
// next M.
//
// Every sound of the game plays on the mixer's channels, so the mixer's
// master volume silences them all; muting remembers the master volume it
// found and unmuting puts it back, so whatever levels the sounds have are
// kept.
#include "platform/common/file_replace.h"
#include "platform/common/folders.h"
#include "platform/common/report.h"
#include "platform/common/small_file.h"
#include "platform/sdl/sdl_state.h"

#include <SDL_mixer.h>

namespace sdl {
namespace {

// The mute as the platform holds it.
struct MuteState {
    bool muted = false;                 // every sound is silenced now
    int volumeBefore = MIX_MAX_VOLUME;  // the mixer's master volume when muting began
};

MuteState mute;

// The file that remembers the mute, or empty when there is no place for it.
std::string MuteFile() {
    const std::string folder = platform::ConfigFolder();
    return folder.empty() ? std::string() : folder + "/mute";
}

void Apply(bool muted) {
    if (muted == mute.muted) {
        return;
    }
    if (muted) {
        mute.volumeBefore = Mix_MasterVolume(0);
    } else {
        Mix_MasterVolume(mute.volumeBefore);
    }
    mute.muted = muted;
}

// The remembered choice: false when there is none, or none that makes sense
// (then with a line saying so).
bool ReadRemembered() {
    const std::string path = MuteFile();
    if (path.empty()) {
        return false;
    }
    std::string contents;
    std::string why;
    switch (platform::ReadSmallFile(path, 2, contents, why)) {
        case platform::SmallFileFound::Missing:
        case platform::SmallFileFound::PathBlocked:
            return false;  // never chosen
        case platform::SmallFileFound::Unusable:
            platform::ReportLine("cannot read " + path + " (" + why + "): the sound is on");
            return false;
        case platform::SmallFileFound::Read:
            break;
    }
    if (contents == "1\n" || contents == "1") {
        return true;
    }
    if (contents == "0\n" || contents == "0") {
        return false;
    }
    platform::ReportLine(path + " does not say 1 or 0: the sound is on");
    return false;
}

void Remember(bool muted) {
    const std::string folder = platform::ConfigFolder();
    std::string why;
    if (!platform::MakeFolders(folder, why) || !platform::ReplaceFile(MuteFile(), muted ? "1\n" : "0\n", why)) {
        platform::ReportLine("cannot remember the mute: " + why);
    }
}

}  // namespace

void StartMute() {
    mute = MuteState{};
    Apply(ReadRemembered());
}

void ToggleMute() {
    Apply(!mute.muted);
    Remember(mute.muted);
}

void EndMute() {
    Apply(false);
}

bool SoundMuted() {
    return mute.muted;
}

}  // namespace sdl
