// Which presenting path the game takes (present.cpp): the accelerated
// renderer when SDL can make one on a graphics device, else the software
// path, unless NIKU_MATSURI_RENDERER (software or accelerated) says which.
// The device is asked by name (present_device.h): a software rasteriser
// (Mesa's llvmpipe or softpipe, SwiftShader, Microsoft's basic render
// driver, what a virtual machine or a device without 3D gives) draws the
// renderer's textures many times slower than the software path's own
// scaler, tens of percent of a core where the software path takes a few.
#include "platform/common/report.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/display/present_device.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// The path taken and why (RendererWorthTrying, KeepRenderer).
std::string choice;

// True when the device's name is that of a software rasteriser.
bool SoftwareDevice(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const char* software : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast",
                                 "microsoft basic render driver"}) {
        if (lower.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string Describe(const Device& device) {
    return (device.api.empty() ? "the renderer" : device.api) + " is " +
           (device.name.empty() ? "a device that does not say its name" : device.name);
}

}  // namespace

PathWanted WantedPresentingPath(bool quiet) {
    const char* value = std::getenv("NIKU_MATSURI_RENDERER");
    if (value != nullptr && std::strcmp(value, "software") == 0) {
        return PathWanted::Software;
    }
    if (value != nullptr && std::strcmp(value, "accelerated") == 0) {
        return PathWanted::Accelerated;
    }
    if (!quiet && value != nullptr && *value != '\0') {
        platform::ReportLine(std::string("NIKU_MATSURI_RENDERER is software or accelerated, not \"") + value +
                             "\": choosing by the device");
    }
    return PathWanted::ByMachine;
}

bool RendererWorthTrying(PathWanted wanted) {
    Device device;
    if (wanted == PathWanted::Software) {
        choice = "software path: NIKU_MATSURI_RENDERER=software";
        PrepareSoftwareWindow();
        return false;
    }
    if (wanted == PathWanted::ByMachine && DeviceBeforeWindow(device) && SoftwareDevice(device.name)) {
        choice = "software path: " + Describe(device);
        PrepareSoftwareWindow();
        return false;
    }
    return true;
}

const std::string& PresentingChoice() {
    return choice;
}

Uint32 RendererWindowFlags() {
    // SDL's first renderer, unless the environment names one; OpenGL's only
    // where the video driver has OpenGL (SDL's dummy driver has none: the
    // window could not be made).
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_RendererInfo first{};
    if (driver == nullptr && SDL_GetRenderDriverInfo(0, &first) == 0) {
        driver = first.name;
    }
    if (driver == nullptr || std::strncmp(driver, "opengl", 6) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) {
        return 0;
    }
    SDL_GL_UnloadLibrary();  // (the window loads it again)
    return SDL_WINDOW_OPENGL;
}

bool KeepRenderer(PathWanted wanted, SDL_Renderer* renderer) {
    if (renderer == nullptr) {
        choice = std::string("software path: no accelerated renderer (") + SDL_GetError() + ")";
        if (wanted == PathWanted::Accelerated) {
            platform::ReportLine(std::string("no accelerated renderer (") + SDL_GetError() +
                                 "): drawing in software");
        }
        return false;
    }
    SDL_RendererInfo info{};
    const bool sdlsOwn = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    const Device device = sdlsOwn ? Device{"the renderer", "SDL's software one"} : RendererDevice(renderer);
    if (wanted == PathWanted::Accelerated) {
        choice = "accelerated path: NIKU_MATSURI_RENDERER=accelerated (" + Describe(device) + ")";
        return true;
    }
    const bool software = sdlsOwn || SoftwareDevice(device.name);
    choice = (software ? "software path: " : "accelerated path: ") + Describe(device);
    return !software;
}

}  // namespace sdl
