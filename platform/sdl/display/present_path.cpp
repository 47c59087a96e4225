// Which presenting path the machine wants (present.cpp): the accelerated
// renderer where there is a graphics device, else the software path, unless
// NIKU_MATSURI_RENDERER (software or accelerated) says which. The machine is
// taken to have a graphics device when a DRM render node (/dev/dri/renderD*)
// exists and the display can use it: under X11, the X server offers DRI3 or
// DRI2 (Xvfb, Xvnc and remote displays offer neither); Wayland and KMS
// always draw through the device.
#include "platform/common/report.h"
#include "platform/sdl/display/present.h"
#include "platform/sdl/x11/x11.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

bool HasRenderNode() {
    DIR* folder = opendir("/dev/dri");
    if (folder == nullptr) {
        return false;
    }
    bool found = false;
    while (dirent* entry = readdir(folder)) {
        found = found || std::strncmp(entry->d_name, "renderD", 7) == 0;
    }
    closedir(folder);
    return found;
}

bool MachineHasGraphicsDevice() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || !HasRenderNode()) {
        return false;
    }
    if (std::strcmp(driver, "x11") == 0) {
        return XServerRendersDirectly();
    }
    return std::strcmp(driver, "wayland") == 0 || std::strcmp(driver, "kmsdrm") == 0;
}

}  // namespace

PathWanted WantedPresentingPath() {
    const char* value = std::getenv("NIKU_MATSURI_RENDERER");
    if (value != nullptr && std::strcmp(value, "software") == 0) {
        return PathWanted::Software;
    }
    if (value != nullptr && std::strcmp(value, "accelerated") == 0) {
        return PathWanted::Accelerated;
    }
    if (value != nullptr && *value != '\0') {
        platform::ReportLine(std::string("NIKU_MATSURI_RENDERER is software or accelerated, not \"") + value +
                             "\": choosing by the machine");
    }
    return MachineHasGraphicsDevice() ? PathWanted::ByMachine : PathWanted::Software;
}

}  // namespace sdl
