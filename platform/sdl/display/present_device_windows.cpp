// The accelerated renderer's device on Windows: SDL's first renderer there
// is Direct3D 9's, whose adapter names itself in its identifier (Microsoft
// Basic Render Driver where Windows has no device of its own); an OpenGL
// renderer, when the environment names one, is asked for GL_RENDERER. The
// window is made before the device is asked.
//
// Under Wine, Direct3D is drawn through the host's OpenGL, and its adapter
// is one Wine makes up when it does not know the OpenGL device: on Mesa's
// llvmpipe, an "NVIDIA GeForce GTX 470". There the device that draws is
// OpenGL's, asked on a hidden window of its own.
#include "platform/sdl/display/present_device.h"

#include <d3d9.h>
#include <windows.h>

#include <cstring>

namespace sdl {
namespace {

// Direct3D 9's description of the adapter the renderer's device is on.
std::string Direct3DAdapterName(SDL_Renderer* renderer) {
    IDirect3DDevice9* device = SDL_RenderGetD3D9Device(renderer);
    if (device == nullptr) {
        return "";
    }
    std::string name;
    IDirect3D9* direct3d = nullptr;
    D3DDEVICE_CREATION_PARAMETERS made{};
    D3DADAPTER_IDENTIFIER9 identifier{};
    if (device->GetDirect3D(&direct3d) == D3D_OK) {
        if (device->GetCreationParameters(&made) == D3D_OK &&
            direct3d->GetAdapterIdentifier(made.AdapterOrdinal, 0, &identifier) == D3D_OK) {
            name = identifier.Description;
        }
        direct3d->Release();
    }
    device->Release();  // (SDL_RenderGetD3D9Device added a reference)
    return name;
}

// True under Wine: its ntdll has wine_get_version.
bool UnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

}  // namespace

Device RendererDevice(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        return Device{};
    }
    if (std::strcmp(info.name, "direct3d") == 0) {
        Device device{"Direct3D", Direct3DAdapterName(renderer)};
        const std::string openGl = UnderWine() ? OpenGlOnAWindowOfItsOwn() : "";
        if (!openGl.empty()) {
            device.name += " (Wine's, drawn by OpenGL's " + openGl + ")";
        }
        return device;
    }
    if (std::strncmp(info.name, "opengl", 6) == 0) {
        return Device{std::strcmp(info.name, "opengl") == 0 ? "OpenGL" : "OpenGL ES", OpenGlRendererName()};
    }
    return Device{info.name, ""};
}

bool DeviceBeforeWindow(Device& /*device*/) {
    return false;
}

void PrepareSoftwareWindow() {}

}  // namespace sdl
