// The real SDL backend started for a content test, as the game starts it:
// in a fresh temporary folder that holds (links to) the built 素材 and 音楽
// folders, on SDL's dummy video driver and the audio driver given. SDL's
// disk driver records what the mixer plays to audio.raw in the folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameRun {
public:
    // audioDriver: "dummy" or "disk". Check started() after.
    explicit GameRun(const std::string& audioDriver);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    bool started() const { return started_; }
    // Bytes the disk driver has written to audio.raw so far.
    long RecordedBytes() const;
    // Ends the platform (the disk driver closes its file) and returns the
    // recording as interleaved 16-bit stereo samples.
    std::vector<std::int16_t> EndAndReadRecording();

private:
    std::string folder_;    // the temporary working folder
    bool started_ = false;  // InitPlatform succeeded and EndPlatform is still due
};
