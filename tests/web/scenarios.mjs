// The browser tests: the site ./web.sh wrote, played in Debian's Chromium.
// Each scenario gets a fresh profile (its own storage) unless it says
// otherwise, and fails on any console error, page error or failed request.
//
// This file holds the tests' table, filled by scenario(name, run) from the
// files of scenarios as run.mjs imports them (title_scenarios.mjs,
// play_scenarios.mjs, ...), and the steps they share.
import path from "node:path";

import { check, HOST_GAME, waitUntil } from "./harness.mjs";
import * as screens from "./screens.mjs";

screens.usePictures(path.join(HOST_GAME, "素材"));

export const SCENARIOS = {};
export function scenario(name, run) {
  SCENARIOS[name] = run;
}

// ---- steps ----------------------------------------------------------------------

// The page's first key, which lets the sound start and is not the game's.
export async function firstKey(visit, key = "Space") {
  await waitUntil(() => visit.value(`NikuPage.state() === "running"`), 30000, "the game to start");
  await visit.press(key);
  check(await visit.value("NikuPage.firstPressed()"), "the first key was not taken");
  check(await visit.value(`document.getElementById("notice").hidden`), "the notice still covers the picture");
}

export async function startGame(visit) {
  await visit.waitForScreen(screens.isTitle, 10000, "the title");
  await visit.press("Enter");
  await visit.waitForScreen(screens.isReady, 5000, "READY");
  await visit.waitForScreen(screens.isPlaying, 6000, "the game after GO");
}

export async function waitForResult(visit, timeoutMs = 90000) {
  return visit.waitForScreen((shot) => screens.resultKind(shot) !== null, timeoutMs, "the result screen");
}

// The game's calendar held at one second, so that every pattern the game
// draws is the same (the game seeds its patterns from the calendar) and two
// games left alone play alike.
export const CALENDAR = Date.UTC(2026, 0, 2, 3, 4, 5);
