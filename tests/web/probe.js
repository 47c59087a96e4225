// Put into the page before its own scripts by the browser tests and the
// benchmarks (puppeteer's evaluateOnNewDocument): watches what the page does
// without changing it, and keeps what it saw in window.nikuProbe.
// - frames: the time (performance.now(), ms since navigation) of every
//   picture the game presents, seen as the draw into the canvas's own
//   framebuffer in WebGL (or putImageData on the software path); and the
//   first of them that is not black (the first title frame);
// - busy: for each frame, the milliseconds from the start of the callback
//   (timer, message or animation frame) in which the game's stack was
//   resumed to its present: the work of one frame up to the picture, kept
//   per frame;
// - shown: for each present, the time of the display refresh that shows it
//   (the next animation frame's time after the present: what the player
//   sees, whatever the page's timers did between refreshes);
// - audio: the peak and the sum of squares of every buffer the game's sound
//   output filled, after the first that was not silent (the mixer's output
//   as the speakers would get it), and the audio context's state.
(function () {
  var probe = {
    frames: [],
    firstPicture: null,
    busy: [],
    wokeAt: 0,
    shown: [],
    unshown: 0,
    audio: { buffers: 0, loud: 0, peak: 0, squares: 0, samples: 0, context: null },
    errors: [],
  };
  window.nikuProbe = probe;

  // The game's stack resumes in a promise's reaction right after the
  // callback that ends its wait, so the last callback to start before a
  // present is the one its frame ran in.
  function timed(fn) {
    return function () {
      probe.wokeAt = performance.now();
      return fn.apply(this, arguments);
    };
  }

  // The refreshes: each present since the last one is shown at this one.
  function refresh(time) {
    for (; probe.unshown > 0; probe.unshown--) {
      probe.shown.push(time);
    }
    rafOriginal.call(window, refresh);
  }

  var setTimeoutOriginal = window.setTimeout;
  window.setTimeout = function (fn, ms) {
    var rest = Array.prototype.slice.call(arguments, 2);
    return setTimeoutOriginal(timed(function () { return fn.apply(this, rest); }), ms);
  };
  var rafOriginal = window.requestAnimationFrame;
  window.requestAnimationFrame = function (fn) {
    return rafOriginal.call(window, timed(fn));
  };
  rafOriginal.call(window, refresh);
  var onmessage = Object.getOwnPropertyDescriptor(MessagePort.prototype, "onmessage");
  Object.defineProperty(MessagePort.prototype, "onmessage", {
    configurable: true,
    get: function () { return onmessage.get.call(this); },
    set: function (fn) { onmessage.set.call(this, fn ? timed(fn) : fn); },
  });

  function presented(isBlack) {
    var now = performance.now();
    probe.frames.push(now);
    probe.busy.push(now - probe.wokeAt);
    probe.unshown++;
    if (probe.firstPicture === null && !isBlack()) {
      probe.firstPicture = now;
    }
  }

  function watchWebGl(gl) {
    var toCanvas = true;
    var bind = gl.bindFramebuffer;
    gl.bindFramebuffer = function (target, framebuffer) {
      toCanvas = framebuffer === null;
      return bind.call(this, target, framebuffer);
    };
    ["drawArrays", "drawElements"].forEach(function (name) {
      var draw = gl[name];
      gl[name] = function () {
        var result = draw.apply(this, arguments);
        if (toCanvas) {
          presented(function () {
            // The middle of the canvas's bottom row, where the title's
            // picture is orange and a cleared canvas black.
            var pixel = new Uint8Array(4);
            gl.readPixels(Math.floor(gl.drawingBufferWidth / 2), 1, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
            return pixel[0] + pixel[1] + pixel[2] === 0;
          });
        }
        return result;
      };
    });
  }

  function watch2d(context) {
    var put = context.putImageData;
    context.putImageData = function (data) {
      var result = put.apply(this, arguments);
      presented(function () {
        var d = data.data, i = ((data.height - 2) * data.width + Math.floor(data.width / 2)) * 4;
        return d[i] + d[i + 1] + d[i + 2] === 0;
      });
      return result;
    };
  }

  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (kind) {
    var context = getContext.apply(this, arguments);
    if (context && this.id === "canvas" && !context.nikuWatched) {
      context.nikuWatched = true;
      probe.contextKind = kind;
      if (kind === "2d") {
        watch2d(context);
      } else {
        watchWebGl(context);
      }
    }
    return context;
  };

  // The game's sound output: SDL fills a ScriptProcessorNode's buffers.
  var createProcessor = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function () {
    var node = createProcessor.apply(this, arguments);
    probe.audio.context = this;
    var handler = null;
    Object.defineProperty(node, "onaudioprocess", {
      configurable: true,
      get: function () { return handler; },
      set: function (fn) {
        handler = function (event) {
          var result = fn.call(this, event);
          var a = probe.audio;
          a.buffers++;
          var peak = 0, squares = 0, n = 0;
          for (var c = 0; c < event.outputBuffer.numberOfChannels; c++) {
            var data = event.outputBuffer.getChannelData(c);
            for (var i = 0; i < data.length; i++) {
              var v = data[i];
              squares += v * v;
              if (Math.abs(v) > peak) peak = Math.abs(v);
            }
            n += data.length;
          }
          if (peak > 0 || a.loud > 0) {
            a.loud += peak > 0 ? 1 : 0;
            a.peak = Math.max(a.peak, peak);
            a.squares += squares;
            a.samples += n;
          }
          return result;
        };
        Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, "onaudioprocess").set.call(node, handler);
      },
    });
    return node;
  };
})();
