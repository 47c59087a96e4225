// The page's keys, clicks and buttons, before the game gets them: the
// first key or touch (which lets sound start, and is the page's), F11 and
// Alt+Enter (full screen, the page's as they are the window's on the
// desktop), the bar's settings (F1), full-screen and Esc buttons, and the keys the page
// presses for the game (NikuPage.pressKey: for a touch, touch.js, and for
// the Esc button).
"use strict";

(function () {
  var canvas = document.getElementById("canvas");
  var fullButton = document.getElementById("full-button");

  var requestFull = document.documentElement.requestFullscreen || document.documentElement.webkitRequestFullscreen;
  var canFullScreen = !!requestFull &&
      ("fullscreenEnabled" in document ? document.fullscreenEnabled : document.webkitFullscreenEnabled !== false);
  var installed = (window.matchMedia && matchMedia("(display-mode: fullscreen), (display-mode: standalone)").matches) ||
                  navigator.standalone === true;

  function fullScreenElement() {
    return document.fullscreenElement || document.webkitFullscreenElement;
  }

  function toggleFullScreen() {
    if (fullScreenElement()) {
      (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else if (canFullScreen) {
      var asked = requestFull.call(document.documentElement, { navigationUI: "hide" });
      if (asked && asked.catch) {
        asked.catch(function () {});
      }
    }
  }

  // Where a page cannot go full screen (an iPhone), the button tells how to
  // make the game an app of the home screen instead; the app itself needs
  // no button.
  if (installed) {
    fullButton.hidden = true;
  } else if (!canFullScreen) {
    fullButton.textContent = "ホーム画面に追加";
    fullButton.title = "Add to Home Screen";
  }

  function firstPress(soundNow) {
    NikuPage.firstPress(soundNow);
    canvas.focus();
  }

  // Keys the page took from the game: their releases are the page's too.
  var keptFromGame = {};

  // The player's own key (not one the page made for a touch or a button).
  // A key that does not let the browser start sound (a modifier or Escape
  // alone: the browser counts neither as the player's wish) is kept from
  // the game but leaves the page waiting for one that does.
  window.addEventListener("keydown", function (event) {
    if (!event.isTrusted) {
      return;
    }
    if (NikuPage.state() === "ended") {
      if (event.code === "Enter" || event.code === "Space") {
        location.reload();
      }
      return;
    }
    if (event.code === "F1") {
      event.preventDefault();  // the game's settings, not the browser's help
    }
    var fullScreenKey = event.code === "F11" || (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter"));
    var first = !NikuPage.firstPressed() && !event.repeat;
    if (fullScreenKey || first) {
      event.preventDefault();
      event.stopImmediatePropagation();
      keptFromGame[event.code] = true;
    }
    if (fullScreenKey && !event.repeat) {
      toggleFullScreen();
    }
    if (first && (!navigator.userActivation || navigator.userActivation.isActive)) {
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
    if (!event.isTrusted || NikuPage.state() === "ended" || event.target.closest("button")) {
      return;
    }
    if (!NikuPage.firstPressed()) {
      swallowing[event.pointerId] = true;
      // A mouse button lets sound start as it goes down, a touch only as
      // it lifts (pointerEnd).
      firstPress(event.pointerType === "mouse");
    } else if (NikuPage.ending() && event.pointerType === "mouse") {
      // A click ends the game as a key does (a touch does by touch.js).
      pressKey("Enter", "Enter");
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
      NikuPage.resumeSound();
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

  fullButton.addEventListener("click", function () {
    if (canFullScreen) {
      toggleFullScreen();
    } else {
      NikuPage.showHomeScreenHelp();
    }
    firstPress();
  });

  // Presses a key for the game, as the keyboard would: down, held for a
  // quick finger's 10 ms, then up. The game counts a press that is over
  // before its next frame, and a short hold lets the next touch, however
  // soon, be a press of its own. `code` and `key` are the KeyboardEvent's.
  function pressKey(code, key, holdMs) {
    var down = new KeyboardEvent("keydown", { code: code, key: key, bubbles: true, cancelable: true });
    window.dispatchEvent(down);
    setTimeout(function () {
      window.dispatchEvent(new KeyboardEvent("keyup", { code: code, key: key, bubbles: true, cancelable: true }));
    }, holdMs === undefined ? 10 : holdMs);
  }
  NikuPage.pressKey = pressKey;

  // The settings screen is the game's window's own, at F1 as on the desktop.
  document.getElementById("settings-button").addEventListener("click", function () {
    if (!NikuPage.firstPressed()) {
      firstPress();
    }
    canvas.focus();
    pressKey("F1", "F1");
  });

  document.getElementById("escape-button").addEventListener("click", function () {
    if (!NikuPage.firstPressed()) {
      firstPress();
    }
    pressKey("Escape", "Escape");
  });

  // Nothing of the page scrolls or zooms under a finger.
  document.addEventListener("touchmove", function (event) { event.preventDefault(); }, { passive: false });
  document.addEventListener("gesturestart", function (event) { event.preventDefault(); });
  document.addEventListener("dblclick", function (event) { event.preventDefault(); });
  canvas.addEventListener("contextmenu", function (event) { event.preventDefault(); });
})();
