// OpenGL's own name for its device: glGetString(GL_RENDERER), reached
// through SDL (the game links no OpenGL library) for the context current.
#include "platform/sdl/display/present_device.h"

#include <SDL_opengl.h>

namespace sdl {

std::string OpenGlRendererName() {
    if (SDL_GL_GetCurrentContext() == nullptr) {
        return "";
    }
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace sdl
