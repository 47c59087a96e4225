// The browser's figures: the site ./web.sh wrote, served from 127.0.0.1 and
// played in Debian's headless Chromium as the browser tests play it. Prints
// "figure web.<key> <value>" lines (bench/target_rows.py): the bytes a first
// visit downloads (gzip); navigation to the first title frame, fresh and
// cached; over PLAY_SECONDS of play, the frames a second, the spread of the
// refreshes that show them, and each frame's time in the page.
//
// Usage: node bench/web_bench.mjs
import fs from "node:fs";
import path from "node:path";
import zlib from "node:zlib";

import { launchBrowser, Server, SITE, sleep, Visit, waitUntil } from "../tests/web/harness.mjs";

const VISITS = 5, PLAY_SECONDS = 18;

const figure = (key, value) => console.log(`figure web.${key} ${value}`);

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b), middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// Every file of the site, gzip-compressed as a web server sends it.
function downloadSize() {
  const files = fs.readdirSync(SITE).map((name) => path.join(SITE, name)).filter((f) => fs.statSync(f).isFile());
  const bytes = files.reduce((sum, file) => sum + zlib.gzipSync(fs.readFileSync(file), { level: 9 }).length, 0);
  figure("download_gzip_mb", (bytes / 1e6).toFixed(3));
}

// Milliseconds from navigation to the first picture that is not black (the
// title's first frame: the game presents nothing before it).
const firstPicture = (visit) =>
  waitUntil(() => visit.value("window.nikuProbe.firstPicture"), 30000, "the first title frame", 20);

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

// The calendar held at one moment: the game seeds its patterns from it, so
// every game plays alike and, left alone, ends about six seconds after GO.
// Each game is measured from AFTER_ENTER_MS after Enter (READY and GO take
// about 3.2 s) for PLAY_SECONDS / GAMES; then the result screen, and はい.
const CALENDAR = Date.UTC(2026, 0, 2, 3, 4, 5);
const GAMES = 4, AFTER_ENTER_MS = 3800, GAME_OVER_MS = 12000;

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
      const n = frames.times.filter((t) => t < from + stretch).length; // the frames in the stretch
      const { times, shown, busy } = frames;
      stretches.push({ times: times.slice(0, n), shown: shown.slice(0, n), busy: busy.slice(1, n) });
      await sleep(Math.max(0, entered + GAME_OVER_MS - (await visit.now())));
    }
    // The refreshes that show the frames (each present mapped to the next
    // animation frame): what the player sees.
    const intervals = stretches.flatMap(({ shown }) => shown.slice(1).map((t, i) => t - shown[i]));
    const mean = intervals.reduce((a, b) => a + b, 0) / intervals.length;
    const spread = Math.sqrt(intervals.reduce((a, b) => a + (b - mean) ** 2, 0) / intervals.length);
    figure("play_fps", (stretches.flatMap((s) => s.times).length / PLAY_SECONDS).toFixed(2));
    figure("play_spread_ms", spread.toFixed(3));
    figure("play_frame_ms_median", median(stretches.flatMap((s) => s.busy)).toFixed(3));
  } finally {
    await visit.close();
  }
}

if (!fs.existsSync(path.join(SITE, "index.html"))) {
  console.error(`no site in ${SITE}: run ./web.sh first`);
  process.exit(1);
}
downloadSize();
const server = await new Server().start();
const browser = await launchBrowser();
try {
  await startUp(browser, server);
  await play(browser, server);
} finally {
  await browser.close();
  server.close();
}
