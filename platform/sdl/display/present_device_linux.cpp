// The accelerated renderer's device on Linux: SDL's renderers there are
// OpenGL's (opengl, opengles2), asked for GL_RENDERER. The window is made
// before the device is asked.
#include "platform/sdl/display/present_device.h"

#include <cstring>

namespace sdl {

Device RendererDevice(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
        return Device{info.name != nullptr ? info.name : "", ""};
    }
    return Device{std::strcmp(info.name, "opengl") == 0 ? "OpenGL" : "OpenGL ES", OpenGlRendererName()};
}

bool DeviceBeforeWindow(Device& /*device*/) {
    return false;
}

void PrepareSoftwareWindow() {}

}  // namespace sdl
