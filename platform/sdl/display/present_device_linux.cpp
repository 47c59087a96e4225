// The accelerated renderer's device on Linux: SDL's renderers there are
// OpenGL's (opengl, opengles2), asked for GL_RENDERER. Before the window
// exists it is asked in a child process forked before SDL starts (no thread
// or X connection yet to share), its output sent nowhere: a software driver
// the game will not draw with (Mesa's llvmpipe brings libLLVM, which never
// unloads) stays out of the game's process. When the child fails or says
// nothing for 2 s, the renderer itself is asked.
#include "platform/sdl/display/present_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace sdl {
namespace {

pid_t child = -1;  // the child asking the device (-1: none)
int answer = -1;   // the pipe's end its answer comes from (-1: none)

}  // namespace

void StartAskingDevice() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return;
    }
    if ((child = fork()) == 0) {
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        if (SDL_Init(SDL_INIT_VIDEO) == 0) {
            const std::string name = OpenGlOnAWindowOfItsOwn();
            [[maybe_unused]] const ssize_t written = write(ends[1], name.data(), name.size());
        }
        _exit(0);
    }
    close(ends[1]);  // (a fork that failed leaves the answer empty)
    answer = ends[0];
}

void EndAskingDevice() {
    if (child > 0) {
        kill(child, SIGKILL);  // (it has nothing more to say)
        waitpid(child, nullptr, 0);
    }
    if (answer >= 0) {
        close(answer);
    }
    child = answer = -1;
}

Device RendererDevice(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return Device{info.name != nullptr ? info.name : "", ""};
    }
    return Device{std::strcmp(info.name, "opengl") == 0 ? "OpenGL" : "OpenGL ES", OpenGlRendererName()};
}

bool DeviceBeforeWindow(Device& device) {
    char name[256];  // (the child's one short write arrives whole)
    pollfd waiting{answer, POLLIN, 0};
    const ssize_t got = answer >= 0 && poll(&waiting, 1, 2000) == 1 ? read(answer, name, sizeof name) : 0;
    EndAskingDevice();
    device = Device{"OpenGL", std::string(name, got > 0 ? static_cast<size_t>(got) : 0)};
    return !device.name.empty();
}

void PrepareSoftwareWindow() {}

}  // namespace sdl
