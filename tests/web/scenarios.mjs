// The browser tests: the site ./web.sh wrote, played in Debian's Chromium.
// Each scenario gets a fresh profile (its own storage) unless it says
// otherwise, and fails on any console error, page error or failed request.
import path from "node:path";

import { check, HOST_GAME, sleep, Visit, waitUntil, WINDOW_TWICE } from "./harness.mjs";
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

async function waitForResult(visit, timeoutMs = 90000) {
  return visit.waitForScreen((shot) => screens.resultKind(shot) !== null, timeoutMs, "the result screen");
}

// The game's calendar held at one second, so that every pattern the game
// draws is the same (the game seeds its patterns from the calendar) and two
// games left alone play alike.
const CALENDAR = Date.UTC(2026, 0, 2, 3, 4, 5);

// ---- scenarios ----------------------------------------------------------------

scenario("the_title_appears_as_on_the_desktop", async ({ browser, server, desktopTitle }) => {
  const visit = await new Visit(browser, server, { viewport: WINDOW_TWICE }).open();
  try {
    // Before the first key: the title under the page's "press a key".
    await waitUntil(() => visit.value("window.nikuProbe.firstPicture !== null"), 30000, "the first picture");
    check(/キーを押す/.test(await visit.value(`document.getElementById("notice").textContent`)),
          "the page does not ask for a key before the sound");
    await firstKey(visit);
    const box = await visit.canvasBox();
    check(box.width === 1280 && box.height === 960 && box.pixels[0] === 1280 && box.pixels[1] === 960,
          `a 1280 x 1000 window gives the canvas ${JSON.stringify(box)}, not 1280 x 960`);
    await visit.waitForScreen(screens.allLettersShown, 20000, "every logo letter");
    // Settled: two pictures in a row alike.
    let last = null;
    const full = await waitUntil(async () => {
      const now = await visit.canvasShot();
      const same = last !== null && Buffer.compare(Buffer.from(now.pixels), Buffer.from(last.pixels)) === 0;
      last = now;
      return same ? now : null;
    }, 20000, "a still title", 300);
    // Twice the size, sharp: every 2 x 2 block one colour.
    const uneven = full.unevenBlocks(2);
    check(uneven === 0, `${uneven} of the 2 x 2 blocks of the enlarged picture are not one colour`);
    const web = full.resampled(640, 480);
    const desktop = await desktopTitle;
    const whole = web.difference(desktop, 0, 0, 640, 480);
    const menu = web.difference(desktop, 230, 240, 250, 200);
    if (whole >= 1.0 || menu >= 1.0) {
      web.savePpm("/tmp/niku-web-title.ppm");
    }
    check(whole < 1.0, `the page's title differs from the desktop's by ${whole.toFixed(2)} on average (kept in /tmp/niku-web-title.ppm)`);
    check(menu < 1.0, `the menu's texts differ from the desktop's by ${menu.toFixed(2)}`);
    // No graphics device here: the software path, into the canvas's plain pixels.
    check((await visit.probe()).contextKind === "2d", "the page draws through WebGL without a graphics device");
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("the_accelerated_path_draws_the_title_through_webgl", async ({ browser, server }) => {
  // The path a machine with a graphics device takes, asked for by name
  // (here WebGL runs in a software rasteriser, which the game does not
  // choose by itself).
  const visit = await new Visit(browser, server, { query: "?renderer=accelerated" }).open();
  try {
    await firstKey(visit);
    await visit.waitForScreen(screens.isTitle, 10000, "the title");
    check((await visit.probe()).contextKind === "webgl", "the accelerated path draws without WebGL");
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("the_path_is_chosen_by_the_webgl_device_and_swiftshader_is_a_software_one", async ({ browser, server }) => {
  // Headless Chromium's WebGL is SwiftShader: by default the software path,
  // said with the device's name (?verbose); ?renderer=accelerated still
  // draws through WebGL. The start-up lines come out as console warnings.
  const cases = [
    ["?verbose", /^console warn: niku-matsuri: software path: WebGL is .*SwiftShader/i, "2d"],
    ["?verbose&renderer=accelerated",
     /^console warn: niku-matsuri: accelerated path: NIKU_MATSURI_RENDERER=accelerated \(WebGL is .*SwiftShader/i, "webgl"],
  ];
  for (const [query, line, contextKind] of cases) {
    const visit = await new Visit(browser, server, { query }).open();
    try {
      await firstKey(visit);
      await visit.waitForScreen(screens.isTitle, 10000, `the title (${query})`);
      const said = visit.problems.filter((problem) => / path: /.test(problem));
      check(said.length === 1 && line.test(said[0]), `${query}: the start-up said ${JSON.stringify(said)}`);
      check((await visit.probe()).contextKind === contextKind, `${query}: the page draws through ${(await visit.probe()).contextKind}`);
      visit.problems = visit.problems.filter((problem) => !/niku-matsuri: (.* path|pacing): /.test(problem));
      visit.checkNoProblems();
    } finally {
      await visit.close();
    }
  }
});

scenario("the_first_key_starts_the_sound_and_the_title_music_plays", async ({ browser, server }) => {
  const visit = await new Visit(browser, server).open();
  try {
    await waitUntil(() => visit.value("window.nikuProbe.firstPicture !== null"), 30000, "the first picture");
    await waitUntil(async () => (await visit.probe()).audio.state !== null, 10000, "the game's audio output");
    await sleep(1000);
    let probe = await visit.probe();
    check(probe.audio.state === "suspended", `the sound runs (${probe.audio.state}) before any key`);
    check(probe.audio.loud === 0, "sound came out before any key");
    // Enter as the first key: the page's, so the title stays (the game
    // would start on it).
    await visit.press("Enter");
    probe = await waitUntil(async () => {
      const p = await visit.probe();
      return p.audio.state === "running" && p.audio.loud >= 40 ? p : null;
    }, 10000, "the music after the first key");
    const shot = await visit.shot();
    check(screens.isTitle(shot) && !screens.isReady(shot), "the first key reached the game");
    await sleep(2000);
    probe = await visit.probe();
    const dbfs = 20 * Math.log10(probe.audio.rms);
    check(probe.audio.loud >= probe.audio.buffers - 45, `silent buffers in the music: ${probe.audio.loud} of ${probe.audio.buffers} loud`);
    check(dbfs > -30 && dbfs < -6, `the music plays at ${dbfs.toFixed(1)} dB RMS`);
    check(probe.audio.peak < 1.0, `the output reaches full scale (${probe.audio.peak})`);
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("enter_gives_ready_and_go_and_up_and_down_move", async ({ browser, server }) => {
  // The first seconds of a game of known patterns, before any item comes
  // near the character (whose lane the tests tell from its box).
  const visit = await new Visit(browser, server, { calendar: CALENDAR }).open();
  try {
    await firstKey(visit);
    await startGame(visit);
    const lane = async () => screens.characterLane(await visit.shot());
    check((await lane()) === "middle", "the game starts in the middle lane");
    for (const [key, want] of [["ArrowUp", "top"], ["ArrowUp", "top"], ["ArrowDown", "middle"],
                               ["ArrowDown", "bottom"], ["ArrowUp", "middle"]]) {
      await visit.press(key, 100, 100);
      const seen = await lane();
      check(seen === want, `${key}: the character is in the ${seen} lane, not the ${want}`);
    }
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("a_game_left_alone_ends_and_its_record_survives_a_reload", async ({ browser, server }) => {
  const visit = await new Visit(browser, server, { calendar: CALENDAR }).open();
  try {
    await firstKey(visit);
    check((await visit.keptFile("hiscore.txt")) === null, "a fresh profile holds a hiscore.txt");
    await startGame(visit);
    const first = await waitForResult(visit);
    check(screens.resultKind(first) === "record", "the first game, left alone, sets no record");
    const stored = await visit.keptFile("hiscore.txt");
    check(/^[1-9][0-9]*$/.test(stored || ""), `hiscore.txt holds ${JSON.stringify(stored)}`);
    await waitUntil(() => visit.value("Module.nikuFilesKept >= 1 && !Module.nikuFilesUnkept()"), 5000,
                    "the store written to IndexedDB");
    const shape = screens.bestWeightShape(first, "record");
    check(shape.includes("1"), "no best weight on the result screen");

    await visit.reload();
    await firstKey(visit);
    const kept = await visit.keptFile("hiscore.txt");
    check(kept === stored, `hiscore.txt holds ${JSON.stringify(kept)} after the reload, ${JSON.stringify(stored)} before`);
    await startGame(visit);
    const second = await waitForResult(visit);
    check(screens.resultKind(second) === "no-record", "the same game again beat the kept record");
    const again = screens.bestWeightShape(second, "no-record");
    let differ = 0, drawn = 0;
    for (let i = 0; i < shape.length; i++) {
      differ += shape[i] !== again[i] ? 1 : 0;
      drawn += shape[i] === "1" ? 1 : 0;
    }
    if (process.env.NIKU_WEB_DEBUG) { first.savePpm("/tmp/result1.ppm"); second.savePpm("/tmp/result2.ppm"); }
    check(differ <= drawn / 10, `the best weight after the reload is drawn otherwise (${differ} of ${drawn} pixels differ)`);
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("sixty_frames_a_second_over_ten_seconds_of_play", async ({ browser, server }) => {
  const visit = await new Visit(browser, server).open();
  try {
    await firstKey(visit);
    await startGame(visit);
    const from = await visit.now();
    await sleep(10500);
    const frames = await visit.framesSince(from);
    const inWindow = frames.times.filter((t) => t < from + 10000).length;
    check(inWindow >= 590 && inWindow <= 610, `${inWindow} frames in 10 s of play`);
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("escape_then_a_key_ends_and_the_page_offers_another_game", async ({ browser, server }) => {
  const visit = await new Visit(browser, server).open();
  try {
    await firstKey(visit);
    await visit.waitForScreen(screens.isTitle, 10000, "the title");
    const pageTitle = "肉祭り — Niku Matsuri";
    check((await visit.value("document.title")) === pageTitle, `the tab's title is ${await visit.value("document.title")}`);
    await visit.press("Escape");
    await sleep(300);
    check((await visit.value("NikuPage.state()")) === "running", "the game ended at Escape, before a key");
    // Over the still picture, what the desktop's window title says: the
    // next key ends the game; the tab keeps its title.
    const waiting = await waitUntil(() => visit.value(`(() => { const n = document.getElementById("notice");
      return !n.hidden && n.textContent; })()`), 3000, "the page to say that a key ends the game");
    check(/終了します/.test(waiting) && /next key or tap ends the game/.test(waiting), `after Escape the page says: ${waiting}`);
    check((await visit.value("document.title")) === pageTitle, `after Escape the tab's title is ${await visit.value("document.title")}`);
    await visit.press("Space");
    await waitUntil(() => visit.value(`NikuPage.state() === "ended"`), 5000, "the game's end");
    const text = await visit.value(`document.getElementById("notice").textContent`);
    check(/終了しました/.test(text) && /Play again/.test(text), `the page says: ${text}`);
    await visit.page.click("#notice button");
    await firstKey(visit);
    await visit.waitForScreen(screens.isTitle, 10000, "the title of the new game");
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("a_second_tab_is_refused_and_a_hidden_tab_pauses", async ({ browser, server }) => {
  const first = await new Visit(browser, server).open();
  try {
    await firstKey(first);
    await first.waitForScreen(screens.isTitle, 10000, "the title in the first tab");
    // A second tab of the same browser, in front: it may not play (the
    // first holds the lock), and the first, hidden behind it, pauses.
    const second = await new Visit(browser, server, { context: first.context }).open();
    await waitUntil(() => second.value(`NikuPage.state() === "ended"`), 30000, "the second tab to give up");
    const text = await second.value(`document.getElementById("notice").textContent`);
    check(/別のタブ/.test(text) && /another tab/.test(text), `the second tab says: ${text}`);
    check(await first.value("document.hidden"), "the first tab is not hidden behind the second");
    const framesHidden = (await first.probe()).frames;
    await sleep(1000);
    check((await first.probe()).frames === framesHidden, "the hidden tab's game went on");
    check((await first.value("NikuPage.state()")) === "running", "the hidden tab's game ended");
    await first.page.bringToFront();
    await sleep(1000);
    check((await first.probe()).frames > framesHidden + 30, "the game did not go on in front again");
    // Closed, the first tab lets the second play.
    await first.page.close();
    await second.reload();
    await firstKey(second);
    await second.waitForScreen(screens.isTitle, 10000, "the title once the first tab closed");
    await second.close();
  } finally {
    await first.close();
  }
});

scenario("touch_plays_a_game_on_a_phone_held_either_way", async ({ browser, server }) => {
  const phone = { width: 393, height: 851, deviceScaleFactor: 2.75, isMobile: true, hasTouch: true };
  const visit = await new Visit(browser, server, { viewport: phone }).open();
  try {
    const fits = async () => visit.value(`(() => { const r = document.getElementById("canvas").getBoundingClientRect(),
        b = document.getElementById("bar").getBoundingClientRect();
      return r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight && b.bottom <= innerHeight
        && Math.abs(r.width / r.height - 4 / 3) < 0.01
        && (r.width >= innerWidth * 0.95 || r.height >= (innerHeight - b.height) * 0.95); })()`);
    const unmoved = async () => visit.value("scrollX === 0 && scrollY === 0 && visualViewport.scale === 1");
    const tapAt = async (fx, fy) => {
      await visit.live();
      const box = await visit.canvasBox();
      await visit.page.touchscreen.tap(box.x + box.width * fx, box.y + box.height * fy);
      await sleep(250);
    };
    const swipe = async (fraction) => {
      await visit.live();
      const box = await visit.canvasBox();
      const x = box.x + box.width / 2, y = box.y + box.height / 2;
      await visit.page.touchscreen.touchStart(x, y);
      await visit.page.touchscreen.touchMove(x, y + box.height * fraction);
      await visit.page.touchscreen.touchEnd();
      await sleep(250);
    };
    const cursor = async () => screens.cursorEntry(await visit.shot());

    await waitUntil(() => visit.value(`NikuPage.state() === "running"`), 30000, "the game to start");
    check(await fits(), "the picture does not fit the phone held upright");
    await tapAt(0.5, 0.5); // the page's first touch
    check(await visit.value("NikuPage.firstPressed()"), "the first touch was not taken");
    await visit.waitForScreen(screens.isTitle, 10000, "the title");
    check((await cursor()) === "start", "the cursor is not on スタート");
    // Each gesture is one key on the title's menu: a tap low is Down, a tap
    // high Up, a swipe down or up from the middle Down or Up.
    for (const [gesture, want] of [[() => tapAt(0.5, 0.9), "items"], [() => swipe(1 / 8), "story"],
                                   [() => swipe(-1 / 8), "items"], [() => tapAt(0.5, 0.1), "start"]]) {
      await gesture();
      const seen = await cursor();
      check(seen === want, `a gesture put the cursor on ${seen}, not ${want}`);
    }
    // Short touches in quick succession (60 ms apart, a few frames) are a
    // press each.
    for (const [fy, want] of [[0.9, "story"], [0.1, "start"]]) {
      await visit.live();
      const box = await visit.canvasBox();
      for (let i = 0; i < 2; ++i) {
        await visit.page.touchscreen.tap(box.x + box.width / 2, box.y + box.height * fy);
        await sleep(60);
      }
      await sleep(250);
      const seen = await cursor();
      check(seen === want, `two quick touches put the cursor on ${seen}, not ${want}`);
    }
    check(await unmoved(), "the page scrolled or zoomed under the touches");
    await tapAt(0.5, 0.5); // Enter on スタート
    await visit.waitForScreen(screens.isReady, 5000, "READY after a tap");
    await visit.waitForScreen(screens.isPlaying, 6000, "the game after GO");
    await tapAt(0.5, 0.1);
    check(screens.characterLane(await visit.shot()) === "top", "a tap in the upper part does not move the character up");
    // Turned sideways, the picture fits again.
    await visit.page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: true });
    await sleep(500);
    check(await fits(), "the picture does not fit the phone held sideways");
    await waitForResult(visit);
    await tapAt(0.5, 0.5); // はい
    await visit.waitForScreen(screens.isReady, 5000, "READY of another game after a tap on はい");
    check(await unmoved(), "the page scrolled or zoomed");
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});
