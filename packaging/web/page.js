// The page around the game in a browser: the program's settings (Module),
// the picture's size, the first key before any sound, full screen, and what
// the page says while loading, when the game ends and when it fails.
//
// The game itself is the same program as on the desktop (niku-matsuri.js
// and .wasm, its pictures, sounds and fonts in niku-matsuri.data); it never
// learns it runs in a page. The page only stands between it and the
// browser where a browser differs from a desktop:
// - Sound may start only after the player has pressed a key or touched the
//   page, so the page asks for that first key itself (and keeps it from the
//   game, which would take it as a choice on the title).
// - Full screen may be asked for only in the handler of the key or click
//   that wants it, so F11 and Alt+Enter are the page's, as they are the
//   window's (never the game's) on the desktop.
// - The picture is sized here to the largest 4:3 rectangle the window has
//   room for; the game's platform enlarges its 640 x 480 frames to it by the
//   largest whole multiple and smooths the rest of the way, as on the desktop.
// - When the game ends, the page says so and offers another game.
"use strict";

var NikuPage = (function () {
  var stage = document.getElementById("stage");
  var picture = document.getElementById("picture");
  var canvas = document.getElementById("canvas");
  var bar = document.getElementById("bar");
  var notice = document.getElementById("notice");
  var noticeText = document.getElementById("notice-text");

  // loading -> running -> ended; `pressed` once the player has given the
  // first key or touch, which lets sound start.
  var state = "loading";
  var pressed = false;
  var progress = "";
  var extraNotes = [];
  var errorLines = [];

  // ---- the picture's size --------------------------------------------------

  // The largest 4:3 rectangle of whole CSS pixels (a multiple of 4 x 3) that
  // fits above the bar. The canvas's own pixels are its CSS size times the
  // device's pixel ratio (SDL takes them so), which is a whole number for
  // the usual ratios (1, 1.25, 1.5, 2, 3).
  function fit() {
    var style = getComputedStyle(stage);
    var width = stage.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
    var height = stage.clientHeight - parseFloat(style.paddingTop) - parseFloat(style.paddingBottom) - bar.offsetHeight;
    var unit = Math.max(1, Math.floor(Math.min(width / 4, height / 3)));
    var w = 4 * unit + "px";
    var h = 3 * unit + "px";
    picture.style.width = canvas.style.width = w;
    picture.style.height = canvas.style.height = h;
  }
  // Before the game's own listener (SDL's, which reads the canvas's new CSS
  // size when the window changes size), since this one is added first.
  window.addEventListener("resize", fit);
  fit();

  // ---- what the page says --------------------------------------------------

  function say(html, withButton) {
    noticeText.innerHTML = html + extraNotes.map(function (n) { return "<br><small>" + n + "</small>"; }).join("");
    if (withButton) {
      var button = document.createElement("button");
      button.type = "button";
      button.textContent = withButton.label;
      button.addEventListener("click", withButton.action);
      noticeText.appendChild(document.createElement("br"));
      noticeText.appendChild(button);
    }
    notice.hidden = false;
  }

  function escapeHtml(text) {
    return String(text).replace(/[&<>"]/g, function (c) {
      return { "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;" }[c];
    });
  }

  function showState() {
    if (state === "loading") {
      say("読み込み中…" + (progress ? " " + progress : "") + "<br><small>Loading…</small>");
    } else if (state === "running" && !pressed) {
      say("キーを押すか画面をタップしてください<br><small>Press a key or tap to play — the sound starts then</small>");
    } else if (state === "running") {
      notice.hidden = true;
    }
  }

  function playAgain() {
    location.reload();
  }

  function ended(status) {
    if (state === "ended") {
      return;
    }
    state = "ended";
    document.body.classList.add("ended");
    if (status === 0) {
      say("ゲームを終了しました<br><small>The game has ended.</small>",
          { label: "もう一度プレイ — Play again", action: playAgain });
    } else {
      var why = errorLines.length ? "<br><small>" + errorLines.map(escapeHtml).join("<br>") + "</small>" : "";
      say("ゲームを始められませんでした<br><small>The game could not start.</small>" + why,
          { label: "もう一度 — Try again", action: playAgain });
    }
  }

  function failed(what) {
    errorLines.push(what);
    ended(-1);
  }

  // ---- the first key, sound, full screen -----------------------------------

  function resumeSound() {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") {
      sdl.audioContext.resume();
    }
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
    }
  }

  // Keys the page took from the game: their releases are the page's too.
  var keptFromGame = {};

  // The player's own key (not one the page made for a touch or a button).
  window.addEventListener("keydown", function (event) {
    if (!event.isTrusted) {
      return;
    }
    if (state === "ended") {
      if (event.code === "Enter" || event.code === "Space") {
        playAgain();
      }
      return;
    }
    var fullScreenKey = event.code === "F11" || (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter"));
    var first = !pressed && !event.repeat;
    if (fullScreenKey || first) {
      event.preventDefault();
      event.stopImmediatePropagation();
      keptFromGame[event.code] = true;
    }
    if (fullScreenKey && !event.repeat) {
      toggleFullScreen();
    }
    if (first) {
      firstPress();
    }
  }, true);
  window.addEventListener("keyup", function (event) {
    if (event.isTrusted && keptFromGame[event.code]) {
      delete keptFromGame[event.code];
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }, true);

  // A touch or a click lets sound start as a key does: the whole of that
  // first touch is the page's; after it, touches are the game's (touch.js).
  var swallowing = {};
  function pointerFirst(event) {
    if (!event.isTrusted || state === "ended" || event.target.closest("button")) {
      return;
    }
    if (!pressed) {
      swallowing[event.pointerId] = true;
      // A mouse button lets sound start as it goes down, a touch only as
      // it lifts (pointerEnd).
      firstPress(event.pointerType === "mouse");
    }
    if (swallowing[event.pointerId]) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }
  function pointerEnd(event) {
    if (swallowing[event.pointerId]) {
      delete swallowing[event.pointerId];
      event.stopImmediatePropagation();
      // A touch lets sound start only as it lifts.
      resumeSound();
    }
  }
  function touchFirst(event) {
    if (Object.keys(swallowing).length > 0) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
  }
  window.addEventListener("pointerdown", pointerFirst, true);
  window.addEventListener("pointermove", touchFirst, true);
  window.addEventListener("pointerup", pointerEnd, true);
  window.addEventListener("pointercancel", pointerEnd, true);
  ["touchstart", "touchmove", "touchend", "mousedown", "mouseup"].forEach(function (type) {
    window.addEventListener(type, touchFirst, { capture: true, passive: false });
  });

  function firstPress(soundNow) {
    pressed = true;
    if (soundNow !== false) {
      resumeSound();
    }
    showState();
    canvas.focus();
  }

  document.getElementById("full-button").addEventListener("click", function () {
    toggleFullScreen();
    firstPress();
  });

  // Presses a key for the game, as the keyboard would: down, held for about
  // 100 ms (longer than a frame, so that the game's next look at the keys
  // sees it), then up. `code` and `key` are the KeyboardEvent's.
  function pressKey(code, key, holdMs) {
    var down = new KeyboardEvent("keydown", { code: code, key: key, bubbles: true, cancelable: true });
    window.dispatchEvent(down);
    setTimeout(function () {
      window.dispatchEvent(new KeyboardEvent("keyup", { code: code, key: key, bubbles: true, cancelable: true }));
    }, holdMs === undefined ? 100 : holdMs);
  }

  document.getElementById("escape-button").addEventListener("click", function () {
    if (!pressed) {
      firstPress();
    }
    pressKey("Escape", "Escape");
  });

  // Nothing of the page scrolls or zooms under a finger.
  document.addEventListener("touchmove", function (event) { event.preventDefault(); }, { passive: false });
  document.addEventListener("gesturestart", function (event) { event.preventDefault(); });
  document.addEventListener("dblclick", function (event) { event.preventDefault(); });
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });

  window.addEventListener("error", function (event) {
    // The program's exit unwinds its stack by throwing ExitStatus; once the
    // game has waited through the page (ASYNCIFY) nothing catches it, and it
    // ends here: the end of the game (onExit came first), not a failure.
    if (event.error && event.error.name === "ExitStatus") {
      event.preventDefault();
      return;
    }
    failed(event.message || "script error");
  });

  // ---- the program's settings ----------------------------------------------

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    // What the platform says on standard error: one line each, shown on the
    // page when the game cannot start.
    printErr: function (text) {
      errorLines.push(text);
      console.warn(text);
    },
    setStatus: function (text) {
      var m = /\((\d+)\/(\d+)\)/.exec(text || "");
      progress = m && +m[2] > 0 ? Math.floor(100 * m[1] / m[2]) + "%" : "";
      if (state === "loading") {
        showState();
      }
    },
    onRuntimeInitialized: function () {
      state = "running";
      showState();
    },
    onExit: ended,
    onAbort: function (what) { failed(String(what)); },
    // A line the platform wants the player to see (kept_files_web.js).
    nikuNotice: function (text) {
      extraNotes.push(escapeHtml(text));
      showState();
    },
  };

  // ?renderer=software or accelerated: the presenting path, as
  // NIKU_MATSURI_RENDERER chooses it on the desktop (by default the game
  // takes the accelerated path where the browser draws on a graphics device).
  // ?verbose: the game says on the console what it chose at start-up, as
  // NIKU_MATSURI_VERBOSE makes it say on the desktop.
  var query = new URLSearchParams(location.search);
  var renderer = query.get("renderer");
  Module.preRun = [function () {
    if (renderer === "software" || renderer === "accelerated") {
      ENV["NIKU_MATSURI_RENDERER"] = renderer;
    }
    if (query.has("verbose")) {
      ENV["NIKU_MATSURI_VERBOSE"] = "1";
    }
  }];

  showState();
  return { pressKey: pressKey, firstPressed: function () { return pressed; }, state: function () { return state; } };
})();
