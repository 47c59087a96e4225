// The picture's size on the page: the largest 4:3 rectangle that fits
// above the bar, with as many canvas pixels as the screen has under it (its
// CSS size times the device's pixel ratio, a whole multiple of 4 x 3 of
// them), so that the picture is as sharp on a phone as on the desktop.
//
// SDL takes the canvas's pixels from its CSS size as the browser reports
// it (getBoundingClientRect), times the pixel ratio, cut to a whole number:
// the CSS size is chosen so that this gives exactly the pixels wanted.
// - On the accelerated path (WebGL) SDL sets the canvas's pixels so.
// - On the software path SDL's plain framebuffer has the size of its window,
//   which SDL counts in CSS pixels: the game's platform points SDL at a
//   hidden element of the page instead of the canvas (#canvas-pixels), one
//   CSS pixel of which stands for one pixel of the screen, and the page
//   gives the canvas the same pixels (Module.nikuPagePixels).
"use strict";

(function () {
  var stage = document.getElementById("stage");
  var picture = document.getElementById("picture");
  var canvas = document.getElementById("canvas");
  var pixels = document.getElementById("canvas-pixels");
  var bar = document.getElementById("bar");
  var STEP = 1 / 64; // the browser's layout unit, in CSS pixels
  var pagePixels = false;

  // Gives `element` a CSS size near `width` x `height` for which the size
  // the browser reports, times `ratio` and cut as SDL cuts it, is `pixels`.
  function sizeFor(element, width, height, ratio) {
    var css = { width: Math.ceil(width / ratio / STEP) * STEP, height: Math.ceil(height / ratio / STEP) * STEP };
    for (var tries = 0; tries < 4; tries++) {
      element.style.width = css.width + "px";
      element.style.height = css.height + "px";
      var box = element.getBoundingClientRect();
      var short = false;
      if (Math.trunc(box.width * ratio) < width) {
        css.width += STEP;
        short = true;
      }
      if (Math.trunc(box.height * ratio) < height) {
        css.height += STEP;
        short = true;
      }
      if (!short) {
        break;
      }
    }
    return css;
  }

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    // SDL keeps the ratio as a float.
    var sdlRatio = Math.fround(ratio);
    var style = getComputedStyle(stage);
    var width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - bar.offsetHeight;
    // The picture in the screen's pixels: a whole multiple of 4 x 3.
    var unit = Math.max(1, Math.floor(Math.min(width * ratio / 4, height * ratio / 3) + 1e-6));
    var w = 4 * unit;
    var h = 3 * unit;
    var css = sizeFor(canvas, w, h, sdlRatio);
    picture.style.width = css.width + "px";
    picture.style.height = css.height + "px";
    if (pixels) {
      sizeFor(pixels, w, h, 1);
    }
    if (pagePixels && (canvas.width !== w || canvas.height !== h)) {
      canvas.width = w;
      canvas.height = h;
    }
  }

  // Before the game's own listener (SDL's, which reads the new CSS size when
  // the window changes size), since this one is added first.
  window.addEventListener("resize", fit);
  // A new pixel ratio (the window moved to another screen, or the page was
  // zoomed): fitted anew, and SDL told as of a new size.
  function watchRatio() {
    if (!window.matchMedia) {
      return;
    }
    var query = matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    var changed = function () {
      query.removeEventListener("change", changed);
      watchRatio();
      window.dispatchEvent(new Event("resize"));
    };
    query.addEventListener("change", changed);
  }
  watchRatio();
  fit();

  // Called by the game's platform on the software path, before its window
  // is made: the canvas's pixels are the page's to set from now on.
  Module["nikuPagePixels"] = function () {
    pagePixels = true;
    fit();
  };
})();
