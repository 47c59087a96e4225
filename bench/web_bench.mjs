// The browser build's figures: the site ./web.sh wrote, served from
// 127.0.0.1 and played in Debian's Chromium, headless, as the browser tests
// play it (tests/web/harness.mjs). Prints lines "figure web.<key> <value>"
// for bench/run.py:
// - the bytes a first visit downloads, each file gzip-compressed as a web
//   server would send it (and as they lie on the disk);
// - the time from navigation to the first title frame the page shows, on a
//   fresh profile (nothing cached) and on a reload of the same profile
//   (everything cached), the median of VISITS each;
// - over PLAY_SECONDS of play (four games, left alone, each measured from
//   after GO until before it can end: the result screen's load between
//   games does not count, as on the desktop): the frames a second; the spread (standard
//   deviation) of the intervals between the refreshes that show the frames,
//   which is what the player sees, and that of the moments the page's script
//   put them into the canvas, which a browser's scheduling makes uneven by a
//   few milliseconds without changing the refresh that shows them; the
//   intervals over 25 ms; and the time the page's script ran for each frame
//   (the whole frame of the game up to the copy into the canvas), median
//   and 99th percentile;
// - the same spread and skipped refreshes of a bare page's animation frames
//   (the floor).
//
// Usage: node bench/web_bench.mjs
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, Server, SITE, sleep, Visit, waitUntil } from "../tests/web/harness.mjs";

const VISITS = 5;
const PLAY_SECONDS = 18;

function figure(key, value) {
  console.log(`figure web.${key} ${value}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length, Math.max(1, Math.ceil(fraction * sorted.length))) - 1];
}

function downloadSizes() {
  let raw = 0, gzip = 0;
  for (const name of fs.readdirSync(SITE)) {
    const file = path.join(SITE, name);
    if (!fs.statSync(file).isFile()) {
      continue;
    }
    const body = fs.readFileSync(file);
    raw += body.length;
    gzip += zlib.gzipSync(body, { level: 9 }).length;
  }
  figure("download_mb", (raw / 1e6).toFixed(3));
  figure("download_gzip_mb", (gzip / 1e6).toFixed(3));
}

// Milliseconds from navigation to the first picture that is not black (the
// title's first frame: the game presents nothing before it).
async function firstPicture(visit) {
  return waitUntil(() => visit.value("window.nikuProbe.firstPicture"), 30000, "the first title frame", 20);
}

async function startUp(browser, server) {
  const fresh = [], cached = [];
  for (let i = 0; i < VISITS; i++) {
    const visit = await new Visit(browser, server).open();
    try {
      fresh.push(await firstPicture(visit));
      await sleep(500);
      await visit.reload();
      cached.push(await firstPicture(visit));
    } finally {
      await visit.close();
    }
  }
  figure("first_title_fresh_ms", median(fresh).toFixed(0));
  figure("first_title_cached_ms", median(cached).toFixed(0));
}

// The game's calendar held at one moment: the game seeds its patterns from
// it, so every game here plays the same and, left alone, ends at the same
// time after GO (about six seconds).
const CALENDAR = Date.UTC(2026, 0, 2, 3, 4, 5);
// Each game's stretch of play that is measured: from this long after Enter
// (READY and GO take about 3.2 s) for PLAY_SECONDS / GAMES, before the
// game can end; then the result screen, and はい for the next game.
const GAMES = 4;
const AFTER_ENTER_MS = 3800;
const GAME_OVER_MS = 12000;

async function play(browser, server) {
  const visit = await new Visit(browser, server, { calendar: CALENDAR }).open();
  try {
    await waitUntil(() => visit.value(`NikuPage.state() === "running"`), 30000, "the game to start");
    await visit.press("Space"); // the page's first key, for the sound
    await waitUntil(() => visit.value("window.nikuProbe.firstPicture !== null"), 30000, "the title");
    await sleep(1000);
    const stretch = (PLAY_SECONDS / GAMES) * 1000;
    const stretches = [];
    for (let game = 0; game < GAMES; game++) {
      const entered = await visit.now();
      await visit.press("Enter"); // スタート, then はい on the result screen
      await sleep(AFTER_ENTER_MS);
      const from = await visit.now();
      await sleep(stretch + 100);
      const frames = await visit.framesSince(from);
      const inStretch = frames.times.filter((t) => t < from + stretch).length;
      stretches.push({ times: frames.times.slice(0, inStretch), shown: frames.shown.slice(0, inStretch),
                       busy: frames.busy.slice(1, inStretch) });
      await sleep(Math.max(0, entered + GAME_OVER_MS - (await visit.now())));
    }
    const spreadOf = (lists) => {
      const intervals = lists.flatMap((moments) => moments.slice(1).map((t, i) => t - moments[i]));
      const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
      return { mean, spread: Math.sqrt(intervals.reduce((a, b) => a + (b - mean) ** 2, 0) / intervals.length),
               over25: intervals.filter((v) => v > 25).length };
    };
    const shownSpread = spreadOf(stretches.map((s) => s.shown));
    const called = spreadOf(stretches.map((s) => s.times));
    const times = stretches.flatMap((s) => s.times);
    const busy = stretches.flatMap((s) => s.busy);
    figure("play_fps", (times.length / PLAY_SECONDS).toFixed(2));
    figure("play_interval_ms", shownSpread.mean.toFixed(3));
    figure("play_spread_ms", shownSpread.spread.toFixed(3));
    figure("play_over_25ms", shownSpread.over25);
    figure("play_present_call_spread_ms", called.spread.toFixed(3));
    figure("play_frame_ms_median", median(busy).toFixed(3));
    figure("play_frame_ms_p99", percentile(busy, 0.99).toFixed(3));
    figure("present_path", (await visit.probe()).contextKind === "2d" ? "software" : "accelerated");
  } finally {
    await visit.close();
  }
}

// The floor: a bare page in the same browser that only asks for animation
// frames over the same stretch: the spread and the skipped refreshes of the
// browser's own frames, which the game's cannot do better than.
async function floor(browser) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({ width: 640, height: 520 });
    await page.setContent("<canvas width=640 height=480></canvas>");
    const times = await page.evaluate((seconds) => new Promise((resolve) => {
      const seen = [];
      const tick = (now) => {
        seen.push(now);
        if (now - seen[0] < seconds * 1000) {
          requestAnimationFrame(tick);
        } else {
          resolve(seen);
        }
      };
      requestAnimationFrame(tick);
    }), PLAY_SECONDS);
    const intervals = times.slice(1).map((t, i) => t - times[i]);
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    figure("floor_spread_ms", Math.sqrt(intervals.reduce((a, b) => a + (b - mean) ** 2, 0) / intervals.length).toFixed(3));
    figure("floor_over_25ms", intervals.filter((v) => v > 25).length);
  } finally {
    await context.close();
  }
}

if (!fs.existsSync(path.join(SITE, "index.html"))) {
  console.error(`no site in ${SITE}: run ./web.sh first`);
  process.exit(1);
}
downloadSizes();
const server = await new Server().start();
const browser = await launchBrowser();
try {
  await startUp(browser, server);
  await play(browser, server);
  await floor(browser);
} finally {
  await browser.close();
  server.close();
}
