// The frame pacer: holds a loop to 60 frames a second where the display does
// not (pacing_choice.h). Called as a frame ends, it returns when the next
// frame is due: frame n of a schedule starts n / 60 s after the schedule
// began, on SDL's performance counter, so that late wake-ups do not add up
// to drift; far behind (a stall, a long load, a pause), it starts a new
// schedule instead of rushing frames out.
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PACER_H
#define NIKU_PLATFORM_SDL_DISPLAY_PACER_H

#include <SDL.h>

namespace sdl {

class FramePacer {
public:
    explicit FramePacer(int framesPerSecond) : framesPerSecond_(framesPerSecond) {}
    // Waits until the next frame's start: a frame after the first call (or
    // after a new schedule began), on the schedule's 60ths of a second after that.
    void WaitForNextFrame();
    // Forgets the schedule: the next wait starts a new one.
    void Reset() { scheduled_ = false; }

private:
    Uint64 framesPerSecond_;
    bool scheduled_ = false;  // a schedule is running (epoch_ and frame_ hold)
    Uint64 epoch_ = 0;        // the counter when the schedule began
    Uint64 frame_ = 0;        // the frame the last wait led into
    int shortNaps_ = 0;       // naps in a row that returned within 20 µs (see pacer.cpp)
};

}  // namespace sdl

#endif
