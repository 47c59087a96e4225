// SDL's video in a browser: the page's canvas is the window. There is no
// display server to look for (no DISPLAY): the canvas is always there, and
// a page that shows the game is a display a person sees.
//
// The presenting path is chosen as on the desktop, by whether there is a
// graphics device, which a page learns its own way: the browser offers
// WebGL either on the device or in a software rasteriser far slower than
// our own scaler (SwiftShader, llvmpipe), and tells which when asked for a
// context that must not be the slow kind (failIfMajorPerformanceCaveat) or,
// where it does not, by the rasteriser's name. On the device, frames go
// through SDL's renderer on WebGL (the accelerated path), into the canvas's
// pixels, which SDL makes its CSS size times the pixel ratio; without one,
// the software path draws them into the canvas's plain pixels. SDL's plain
// framebuffer in a browser has the size of its window, which SDL counts in
// CSS pixels: so that it has the screen's own pixels too, SDL's window is
// then the page's #canvas-pixels, an element whose CSS pixels stand for the
// screen's, and the page gives the canvas as many (packaging/web/picture.js).
// A page without that element gets a framebuffer of the canvas's CSS size,
// which the browser enlarges on a high-density screen.
// NIKU_MATSURI_RENDERER, when the page sets it, still decides.
#include "platform/sdl/api/video.h"

#include "platform/sdl/api/teardown.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace sdl {
namespace {

// 1 when the browser draws WebGL on a graphics device.
EM_JS(int, BrowserHasGraphicsDevice, (), {
    try {
        var canvas = document.createElement("canvas");
        var gl = canvas.getContext("webgl", {failIfMajorPerformanceCaveat : true});
        if (!gl) {
            return 0;
        }
        var info = gl.getExtension("WEBGL_debug_renderer_info");
        var name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        var lose = gl.getExtension("WEBGL_lose_context");
        if (lose) {
            lose.loseContext();
        }
        return /swiftshader|llvmpipe|softpipe|software|basic render/i.test(name) ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

// On the software path: SDL's window (the element SDL sizes itself by, which
// it names "#canvas") becomes the page's #canvas-pixels, and the page sets
// the canvas's pixels itself. Nothing changes on a page without them.
EM_JS(void, WindowIsCanvasPixels, (), {
    var pixels = document.getElementById("canvas-pixels");
    if (pixels && Module["nikuPagePixels"]) {
        specialHTMLTargets["#canvas"] = pixels;
        Module["nikuPagePixels"]();
    }
});

}  // namespace

bool StartVideo(std::string& reason) {
    const char* wanted = std::getenv("NIKU_MATSURI_RENDERER");
    if (wanted == nullptr || *wanted == '\0') {
        wanted = BrowserHasGraphicsDevice() != 0 ? "accelerated" : "software";
        setenv("NIKU_MATSURI_RENDERER", wanted, 1);
    }
    if (std::strcmp(wanted, "accelerated") != 0) {
        // The plain framebuffer has the size of SDL's window in CSS
        // pixels, one pixel each: the canvas must have no more than that.
        SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "1");
        WindowIsCanvasPixels();
    }
    // The keys are read from the whole page (SDL's default), so that the
    // game plays whatever on the page has the focus; the page itself takes
    // F11, Alt+Enter and the first key (see packaging/web/).
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        reason = std::string("cannot start video: ") + SDL_GetError();
        return false;
    }
    OnTeardown(SDL_Quit);
    return true;
}

}  // namespace sdl
