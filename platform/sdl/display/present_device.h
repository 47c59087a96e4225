// The graphics device behind the accelerated renderer, as its driver names
// it: each target asks its own way (present_device_<target>.cpp, OpenGL's
// question in present_device_gl.cpp). Used by present_path.cpp and Linux's
// video start (api/video_linux.cpp).
#ifndef NIKU_PLATFORM_SDL_DISPLAY_PRESENT_DEVICE_H
#define NIKU_PLATFORM_SDL_DISPLAY_PRESENT_DEVICE_H

#include <SDL.h>

#include <string>

namespace sdl {

// A device: the interface it was asked through ("OpenGL", "Direct3D",
// "WebGL") and the name it gave (empty when it could not be asked).
struct Device {
    std::string api;
    std::string name;
};

// The device SDL's renderer draws on, asked while its context is current.
Device RendererDevice(SDL_Renderer* renderer);

// Where the device is asked before the window exists (a browser's canvas
// keeps the first context it gives; Linux asks in a child process): true
// with the device the renderer would get. Elsewhere, or when that asking
// failed, false, and the renderer itself is asked.
bool DeviceBeforeWindow(Device& device);

// Linux: starts asking the device in a child process, before SDL starts.
void StartAskingDevice();
// Linux: ends and reaps the child asking, if there is one.
void EndAskingDevice();

// Made ready for the software path before the window exists (a browser's
// canvas in the screen's own pixels); nothing elsewhere.
void PrepareSoftwareWindow();

// OpenGL's GL_RENDERER for the context current now (empty without one).
std::string OpenGlRendererName();
// GL_RENDERER of an OpenGL context on a hidden window (empty without one).
std::string OpenGlOnAWindowOfItsOwn();

}  // namespace sdl

#endif
