// OpenGL's own name for its device: glGetString(GL_RENDERER), reached
// through SDL (the game links no OpenGL library) for the context current or
// for one made on a hidden window of its own.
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

std::string OpenGlOnAWindowOfItsOwn() {
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window == nullptr) {
        return "";
    }
    std::string name;
    if (SDL_GLContext context = SDL_GL_CreateContext(window)) {
        name = OpenGlRendererName();
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(window);
    return name;
}

}  // namespace sdl
