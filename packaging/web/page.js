// The page around the game in a browser: the program's settings (Module),
// the state of the page (loading, running, ended), the sound, and what the
// page says while loading, while the game waits, when it ends and when it
// fails. Beside it: keys.js (the first key, full screen, the bar's
// buttons), picture.js (the picture's size), loading.js (the download),
// offline.js (the service worker) and touch.js (touch play).
//
// The game itself is the same program as on the desktop (niku-matsuri.js
// and .wasm, its pictures, sounds and fonts in niku-matsuri.data); it never
// learns it runs in a page. The page only stands between it and the
// browser where a browser differs from a desktop:
// - Sound may start only after the player has pressed a key or touched the
//   page, so the page asks for that first key itself (and keeps it from the
//   game, which would take it as a choice on the title). A hidden tab is
//   silent, as the game behind a minimised window is still.
// - Full screen may be asked for only in the handler of the key or click
//   that wants it, so F11 and Alt+Enter are the page's, as they are the
//   window's (never the game's) on the desktop.
// - The picture is sized to the largest 4:3 rectangle the window has room
//   for, in the screen's own pixels; the game's platform enlarges its
//   640 x 480 frames to it by the largest whole multiple and smooths the
//   rest of the way, as on the desktop.
// - A page has no window title: what the desktop's title says (that the
//   next key ends the game) the page says over the picture, and the tab
//   keeps the page's own title.
// - When the game ends, the page says so and offers another game.
"use strict";

var NikuPage = (function () {
  var canvas = document.getElementById("canvas");
  var notice = document.getElementById("notice");
  var noticeText = document.getElementById("notice-text");
  var note = document.getElementById("note");

  // loading -> running -> ended; `pressed` once the player has given the
  // first key or touch, which lets sound start; `ending` while the game
  // waits for the key that ends it; `help` while the page shows how to add
  // the game to the home screen.
  var state = "loading";
  var pressed = false;
  var ending = false;
  var help = false;
  var loaded = { bytes: 0, total: 0 };
  var errorLines = [];
  var whenRunning = [];

  // ---- what the page says --------------------------------------------------

  function say(html, withButton) {
    noticeText.innerHTML = html;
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
      var fraction = loaded.total > 0 ? Math.min(1, loaded.bytes / loaded.total) : 0;
      say("読み込み中… " + Math.floor(100 * fraction) + "%<br><small>Loading…</small><br>" +
          '<progress id="progress" max="1" value="' + fraction + '"></progress>');
    } else if (state === "ended") {
      return;
    } else if (help) {
      say("共有ボタンから「ホーム画面に追加」: ブラウザーのバーなしで、オフラインでも遊べます" +
          "<br><small>Share, then Add to Home Screen: the game then plays without the browser's bars, offline too</small>",
          { label: "OK", action: function () { help = false; showState(); } });
    } else if (!pressed) {
      say("キーを押すか画面をタップしてください<br><small>Press a key or tap to play — the sound starts then</small>");
    } else if (ending) {
      say("何かキーを押すか画面をタップすると終了します<br><small>The next key or tap ends the game</small>");
    } else {
      notice.hidden = true;
    }
  }

  // One line under the picture, in place of the keys, until the platform
  // takes it back (an empty line).
  function showNote(text) {
    note.textContent = text;
    note.title = text;
    note.hidden = !text;
    document.body.classList.toggle("noted", !!text);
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

  // ---- the window's title --------------------------------------------------

  // The game's platform sets the title of its window (document.title in a
  // page) to say what it does; the tab keeps the page's title, and the page
  // shows the one thing the title tells that the player must know: after
  // Escape, that the next key ends the game.
  var titleProperty = Object.getOwnPropertyDescriptor(Document.prototype, "title");
  Object.defineProperty(document, "title", {
    configurable: true,
    get: function () { return titleProperty.get.call(document); },
    set: function (text) {
      var waiting = /何かキーを押すと終了/.test(String(text));
      if (waiting !== ending) {
        ending = waiting;
        showState();
      }
    },
  });

  // ---- the first key, sound, full screen -----------------------------------

  function audioContext() {
    var sdl = Module["SDL2"];
    return sdl && sdl.audioContext;
  }

  function resumeSound() {
    var context = audioContext();
    if (context && context.state === "suspended" && !document.hidden) {
      context.resume();
    }
  }

  // A hidden tab is silent (the game waits there, as behind a minimised
  // window); shown again, the music goes on from where it stopped.
  document.addEventListener("visibilitychange", function () {
    var context = audioContext();
    if (context && document.hidden && context.state === "running") {
      context.suspend();
    } else if (pressed) {
      resumeSound();
    }
  });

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
    onRuntimeInitialized: function () {
      state = "running";
      showState();
      whenRunning.forEach(function (then) { then(); });
    },
    onExit: ended,
    onAbort: function (what) { failed(String(what)); },
    // A line the platform wants the player to see (kept_files_web.js).
    nikuNotice: showNote,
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

  // The player's first key or touch: sound may start (at once, unless
  // `soundNow` is false: a touch lets it start only as it lifts).
  function firstPress(soundNow) {
    pressed = true;
    if (soundNow !== false) {
      resumeSound();
    }
    showState();
  }

  showState();
  return {
    firstPress: firstPress,
    firstPressed: function () { return pressed; },
    resumeSound: resumeSound,
    state: function () { return state; },
    ending: function () { return ending; },
    showHomeScreenHelp: function () {
      help = true;
      showState();
    },
    failed: failed,
    // A script of the game's that did not load.
    missing: function (script) { failed("cannot load " + script.getAttribute("src")); },
    // The bytes of the first download so far, of `total` (loading.js).
    progress: function (bytes, total) {
      loaded = { bytes: bytes, total: total };
      if (state === "loading") {
        showState();
      }
    },
    // Calls `then` once the game runs (everything it needs is loaded).
    whenRunning: function (then) {
      if (state === "running") {
        then();
      } else {
        whenRunning.push(then);
      }
    },
  };
})();
