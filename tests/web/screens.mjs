// What each screen of the game looks like in the page: the checks of the
// desktop's end-to-end tests (tests/e2e/screens.py), made on the page's
// picture brought back to 640 x 480. Each compares the picture with the
// built pictures the screen draws, where nothing else is drawn over them,
// so a blank, black or wrong picture cannot pass.
import path from "node:path";
import { Image } from "./image.mjs";

export const LANES = { top: 70, middle: 210, bottom: 350 };

const cache = {};
let pictureDir = "";

export function usePictures(dir) {
  pictureDir = dir;
}

export function picture(name) {
  if (!cache[name]) {
    cache[name] = Image.fromFile(path.join(pictureDir, name));
  }
  return cache[name];
}

function matches(shot, name, x, y, w, h, tolerance = 10.0) {
  return shot.difference(picture(name), x, y, w, h) < tolerance;
}

export function isTitle(shot) {
  return matches(shot, "title_back.png", 0, 440, 640, 40) && matches(shot, "title_back.png", 0, 250, 130, 180);
}

// Whether logo letter 1-5 has come down over its rest place.
export function letterShown(shot, index) {
  const x = 20 + 118 * (index - 1);
  const rest = [171, 132, 102, 132, 171][index - 1];
  return !matches(shot, "title_back.png", x + 10, rest + 10, 90, 40, 6.0);
}

export function allLettersShown(shot) {
  return isTitle(shot) && [1, 2, 3, 4, 5].every((i) => letterShown(shot, i));
}

const MENU_Y = { start: 260, items: 300, story: 340, staff: 380 };

// The menu entry beside which the title's cursor stands: the one whose
// strip left of the texts differs most from the title's picture.
export function cursorEntry(shot) {
  let best = null, bestScore = -1;
  for (const [name, y] of Object.entries(MENU_Y)) {
    const score = shot.difference(picture("title_back.png"), 145, y + 3, 90, 20);
    if (score > bestScore) {
      best = name;
      bestScore = score;
    }
  }
  return bestScore > 6 ? best : null;
}

export function isPlay(shot) {
  return matches(shot, "back.png", 160, 430, 480, 50, 12.0);
}

const pureRed = (p) => p[0] === 255 && p[1] === 0 && p[2] === 0;
const isBlue = (p) => p[2] > 150 && p[0] < 90 && p[1] < 90;

function extraPixels(shot, x, y, w, h, colour) {
  return shot.countColour(x, y, w, h, colour) - picture("back.png").countColour(x, y, w, h, colour);
}

export function isReady(shot) {
  return isPlay(shot) && extraPixels(shot, 100, 0, 540, 260, pureRed) > 300;
}

// A frame of the game itself: the status line shows (the intro has none).
export function isPlaying(shot) {
  return isPlay(shot) && extraPixels(shot, 200, 10, 180, 30, isBlue) > 40;
}

// The character's pictures (normal, after the mushroom, after the
// injection) with their alpha, as drawn at 150 x 150 (half their size,
// every other pixel).
const CHARACTERS = ["main.png", "main_kinoko.png", "main_chuusya.png"];
const sprites = {};
function sprite(name) {
  if (!sprites[name]) {
    const full = Image.fromFile(path.join(pictureDir, name), { keepAlpha: true });
    const points = [];
    for (let y = 0; y < 150; y++) {
      for (let x = 0; x < 150; x++) {
        const i = (2 * y) * full.width + 2 * x;
        if (full.alpha[i] === 255) {
          points.push([x, y, full.pixels[i * 3], full.pixels[i * 3 + 1], full.pixels[i * 3 + 2]]);
        }
      }
    }
    sprites[name] = points;
  }
  return sprites[name];
}

// The lane the character stands in: the one whose 150 x 150 square at the
// left shows the character's opaque pixels (drawn last, over any item that
// passes there), or null when none does.
export function characterLane(shot) {
  let best = null, bestScore = Infinity;
  for (const [lane, laneY] of Object.entries(LANES)) {
    for (const name of CHARACTERS) {
      let total = 0, count = 0;
      for (const [x, y, r, g, b] of sprite(name)) {
        if (laneY + y < shot.height) {  // the bottom lane's runs off the picture
          const p = shot.pixel(x, laneY + y);
          total += Math.abs(p[0] - r) + Math.abs(p[1] - g) + Math.abs(p[2] - b);
          count++;
        }
      }
      const score = total / (3 * count);
      if (score < bestScore) {
        best = lane;
        bestScore = score;
      }
    }
  }
  if (process.env.NIKU_WEB_DEBUG) console.log(`character lane ${best}: ${bestScore.toFixed(1)}`);
  return bestScore < 25 ? best : null;
}

// "record", "no-record" or null.
export function resultKind(shot) {
  for (const [kind, name] of [["record", "HiScore_back.png"], ["no-record", "NoHiScore_back.png"]]) {
    if (matches(shot, name, 0, 200, 200, 280, 8.0)) {
      return kind;
    }
  }
  return null;
}

// The best weight as the result screen draws it (red figures at 210, 30):
// the shape of the red pixels that the screen's picture does not have.
export function bestWeightShape(shot, kind) {
  const back = picture(kind === "record" ? "HiScore_back.png" : "NoHiScore_back.png");
  const red = (p) => p[0] > 200 && p[1] < 60 && p[2] < 60;
  const drawn = shot.mask(210, 30, 240, 80, red);
  const under = back.mask(210, 30, 240, 80, red);
  let out = "";
  for (let i = 0; i < drawn.length; i++) {
    out += drawn[i] === "1" && under[i] === "0" ? "1" : "0";
  }
  return out;
}
