// The accelerated renderer's device in a browser: WebGL's, named by its
// WEBGL_debug_renderer_info (the plain RENDERER says only "WebKit WebGL").
// A canvas keeps the first kind of context it gives, and the software path
// needs its plain pixels: so the device is asked before the window exists,
// on a canvas of its own, as SDL's renderer would ask it (the browser has
// one WebGL, on its graphics device or in a software rasteriser such as
// SwiftShader). The renderer, when made, is asked again on its own context.
//
// The software path's plain framebuffer has the size of SDL's window in CSS
// pixels, one pixel each: so that it has the screen's own pixels, SDL's
// window is then the page's #canvas-pixels, an element whose CSS pixels
// stand for the screen's, and the page gives the canvas as many
// (packaging/web/picture.js). A page without that element gets a
// framebuffer of the canvas's CSS size, which the browser enlarges on a
// high-density screen.
#include "platform/sdl/display/present_device.h"

#include <emscripten.h>

namespace sdl {
namespace {

// WebGL's unmasked name for its device, written into `name` (size bytes);
// on a canvas of its own (`own`), else on the context SDL's renderer made
// current. Empty when there is no WebGL.
EM_JS(void, WebGlRendererName, (int own, char* name, int size), {
    var text = "";
    try {
        var gl = own ? document.createElement("canvas").getContext("webgl")
                     : (typeof GLctx !== "undefined" ? GLctx : null);
        if (gl) {
            var info = gl.getExtension("WEBGL_debug_renderer_info");
            text = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
            var lose = own ? gl.getExtension("WEBGL_lose_context") : null;
            if (lose) {
                lose.loseContext();
            }
        }
    } catch (e) {
        text = "";
    }
    stringToUTF8(text, name, size);
});

// SDL's window (the element SDL sizes itself by, which it names "#canvas")
// becomes the page's #canvas-pixels, and the page sets the canvas's pixels
// itself. Nothing changes on a page without them.
EM_JS(void, WindowIsCanvasPixels, (), {
    var pixels = document.getElementById("canvas-pixels");
    if (pixels && Module["nikuPagePixels"]) {
        specialHTMLTargets["#canvas"] = pixels;
        Module["nikuPagePixels"]();
    }
});

Device AskWebGl(bool own) {
    char name[256] = "";
    WebGlRendererName(own ? 1 : 0, name, sizeof name);
    return Device{"WebGL", name};
}

}  // namespace

Device RendererDevice(SDL_Renderer* /*renderer*/) {
    return AskWebGl(false);
}

bool DeviceBeforeWindow(Device& device) {
    device = AskWebGl(true);
    return true;
}

void PrepareSoftwareWindow() {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
    WindowIsCanvasPixels();
}

}  // namespace sdl
