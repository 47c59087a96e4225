// Touch play on a phone or a tablet: the game knows only keys, so each
// touch becomes the key press it stands for, made as the keyboard would
// make it (NikuPage.pressKey): the game's platform reads it with the other
// keys and the game never learns of the touch.
// - a touch in the upper third of the picture (or above it) is Up, in the
//   lower third (or below it) Down, at once, as a key goes down;
// - a touch in the middle band is Enter when it lets go where it began, or
//   Up or Down when it is swiped up or down instead (each further stretch
//   of a long swipe moves once more);
// - the bar's Esc button is Escape.
"use strict";

(function () {
  var stage = document.getElementById("stage");
  var picture = document.getElementById("picture");
  // How far a finger must move for a swipe: a tenth of the picture's height,
  // at least 16 CSS pixels.
  function swipeDistance() {
    return Math.max(16, picture.getBoundingClientRect().height / 10);
  }

  // Touches in the middle band by pointer id: where the last stretch began,
  // and whether they have swiped.
  var open = {};

  function isTouch(event) {
    return event.pointerType === "touch" || event.pointerType === "pen";
  }

  function zone(y) {
    var box = picture.getBoundingClientRect();
    if (y < box.top + box.height / 3) {
      return "up";
    }
    if (y >= box.top + 2 * box.height / 3) {
      return "down";
    }
    return "middle";
  }

  function press(what) {
    if (what === "up") {
      NikuPage.pressKey("ArrowUp", "ArrowUp");
    } else if (what === "down") {
      NikuPage.pressKey("ArrowDown", "ArrowDown");
    } else {
      NikuPage.pressKey("Enter", "Enter");
    }
  }

  stage.addEventListener("pointerdown", function (event) {
    if (!isTouch(event) || event.target.closest("button")) {
      return;
    }
    document.body.classList.add("touch");
    event.preventDefault();
    var where = zone(event.clientY);
    if (where === "middle") {
      open[event.pointerId] = { y: event.clientY, swiped: false };
    } else {
      press(where);
    }
  });

  stage.addEventListener("pointermove", function (event) {
    var touch = open[event.pointerId];
    if (!touch) {
      return;
    }
    var moved = event.clientY - touch.y;
    if (Math.abs(moved) >= swipeDistance()) {
      press(moved < 0 ? "up" : "down");
      touch.y = event.clientY;
      touch.swiped = true;
    }
  });

  function end(event) {
    var touch = open[event.pointerId];
    if (!touch) {
      return;
    }
    delete open[event.pointerId];
    if (event.type === "pointerup" && !touch.swiped) {
      press("enter");
    }
  }
  stage.addEventListener("pointerup", end);
  stage.addEventListener("pointercancel", end);

  // A device that can touch shows the touch line of keys from the start.
  if (window.matchMedia && window.matchMedia("(pointer: coarse)").matches) {
    document.body.classList.add("touch");
  }
})();
