// The browser tests of the page's own parts, each played where a player
// meets it: the loading bar on a slow network, a download cut off, the bar
// on phones, a hidden tab's sound, the canvas's pixels on high-density
// screens, the first key of any kind, and a store the browser refuses.
import { check, sleep, Visit, visiting, waitUntil } from "./harness.mjs";
import { firstKey, scenario } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

const noticeText = (visit) => visit.value(`document.getElementById("notice").textContent`);

scenario("the_loading_bar_moves_over_the_whole_download", async ({ browser, server }) => {
  // About 3 MB a second: the first download takes a second or two.
  const visit = await new Visit(browser, server, {
    prepare: async (v) => {
      await v.cdp.send("Network.enable");
      await v.cdp.send("Network.emulateNetworkConditions",
                       { offline: false, latency: 20, downloadThroughput: 3e6, uploadThroughput: -1 });
    },
  });
  const seen = [];
  const watching = (async () => {
    while (!visit.page) {
      await sleep(10);
    }
    for (;;) {
      const now = await visit.value(`(() => { const p = document.getElementById("progress");
        return { value: p ? p.value : null, state: typeof NikuPage === "undefined" ? "" : NikuPage.state() }; })()`)
        .catch(() => ({ value: null, state: "" }));
      if (now.state === "running" || now.state === "ended") {
        return now.state;
      }
      if (now.value !== null) {
        seen.push(now.value);
      }
      await sleep(50);
    }
  })();
  try {
    await visit.open();
    check((await watching) === "running", "the game did not start");
    const distinct = [...new Set(seen)];
    check(distinct.length >= 5, `the loading bar showed only ${distinct.join(", ")}`);
    check(seen.every((v, i) => i === 0 || v >= seen[i - 1]), `the loading bar went back: ${distinct.join(", ")}`);
    check(Math.min(...seen) < 0.25 && distinct.some((v) => v > 0.4 && v < 0.8) && Math.max(...seen) > 0.9,
          `the loading bar did not go the whole way: ${distinct.join(", ")}`);
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("a_reset_wasm_download_says_so_and_tries_again", async ({ browser, server }) => {
  let cutOff = true;
  const visit = await new Visit(browser, server, {
    prepare: async (v) => {
      await v.page.setRequestInterception(true);
      v.page.on("request", (request) => {
        if (cutOff && request.url().endsWith(".wasm")) {
          request.abort("connectionreset");
        } else {
          request.continue();
        }
      });
    },
  }).open();
  try {
    await waitUntil(() => visit.value(`NikuPage.state() === "ended"`), 15000, "the page to give up the load");
    const text = await noticeText(visit);
    check(/始められませんでした/.test(text) && /could not start/.test(text) && /wasm/.test(text),
          `the page says: ${text}`);
    check(await visit.value(`!document.getElementById("notice").hidden && !!document.querySelector("#notice button")`),
          "no button to try again");
    cutOff = false;
    await visit.page.click("#notice button");
    await firstKey(visit);
    await visit.waitForScreen(screens.isTitle, 10000, "the title after trying again");
  } finally {
    await visit.close();
  }
});

scenario("the_bar_fits_phones_held_either_way", async ({ browser, server }) => {
  // Every button (settings, Esc, full screen) wholly on the screen and 44
  // CSS pixels square at least.
  const buttons = (visit) => visit.value(`[...document.querySelectorAll("#bar button")].map((b) => {
      const r = b.getBoundingClientRect();
      return { id: b.id, ok: r.left >= 0 && r.top >= 0 && r.right <= innerWidth && r.bottom <= innerHeight
                             && r.width >= 44 && r.height >= 44, box: [r.left, r.top, r.width, r.height] }; })`);
  for (const phone of [{ width: 390, height: 844, deviceScaleFactor: 3 }, { width: 360, height: 640, deviceScaleFactor: 2 }]) {
    const upright = { ...phone, isMobile: true, hasTouch: true };
    const visit = await new Visit(browser, server, { viewport: upright }).open();
    try {
      await waitUntil(() => visit.value(`NikuPage.state() === "running"`), 30000, "the game to start");
      for (const viewport of [upright, { ...upright, width: phone.height, height: phone.width, isLandscape: true }]) {
        await visit.page.setViewport(viewport);
        await sleep(300);
        const seen = await buttons(visit);
        check(seen.length === 3 && seen.every((b) => b.ok),
              `on a ${viewport.width} x ${viewport.height} phone the buttons lie at ${JSON.stringify(seen)}`);
      }
      visit.checkNoProblems();
    } finally {
      await visit.close();
    }
  }
  // A phone whose page cannot go full screen (an iPhone's): the button
  // tells how to add the game to the home screen.
  const iphone = await new Visit(browser, server, {
    viewport: { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true },
    prepare: (v) => v.page.evaluateOnNewDocument(`delete Element.prototype.requestFullscreen;
      Object.defineProperty(Document.prototype, "fullscreenEnabled", { get: () => false });`),
  }).open();
  try {
    await waitUntil(() => iphone.value(`NikuPage.state() === "running"`), 30000, "the game to start");
    check(/ホーム画面/.test(await iphone.value(`document.getElementById("full-button").textContent`)),
          "the full-screen button stays where there is no full screen");
    await iphone.page.tap("#full-button");
    const text = await waitUntil(async () => { const t = await noticeText(iphone); return /Add to Home Screen/.test(t) && t; },
                                 3000, "how to add the game to the home screen");
    check(/ホーム画面に追加/.test(text), `the page says: ${text}`);
  } finally {
    await iphone.close();
  }
});

scenario("a_hidden_tab_is_silent_and_its_music_goes_on", ({ browser, server }) =>
  visiting(browser, server, async (visit) => {
    await firstKey(visit);
    await waitUntil(async () => (await visit.probe()).audio.loud >= 40, 10000, "the title music");
    const clock = () => visit.value("window.nikuProbe.audio.context.currentTime");
    // Another tab in front: this one is hidden.
    const other = await visit.context.newPage();
    await other.bringToFront();
    await waitUntil(() => visit.value("document.hidden"), 3000, "the game's tab to be hidden");
    await sleep(300);
    const before = await visit.probe();
    const clockBefore = await clock();
    await sleep(1500);
    const after = await visit.probe();
    check(after.audio.loud - before.audio.loud <= 1,
          `the hidden tab played ${after.audio.loud - before.audio.loud} blocks of sound in 1.5 s`);
    check((await clock()) - clockBefore < 0.1, "the hidden tab's sound output ran on");
    // In front again: the music goes on.
    await visit.page.bringToFront();
    await other.close();
    await waitUntil(async () => (await visit.probe()).audio.loud >= after.audio.loud + 30, 5000,
                    "the music in front again");
    check((await visit.probe()).audio.state === "running", "the sound did not start again");
  }));

scenario("the_canvas_has_the_screens_own_pixels_on_both_paths", async ({ browser, server }) => {
  for (const query of ["?renderer=software", "?renderer=accelerated"]) {
    for (const ratio of [1, 2, 3]) {
      const visit = await new Visit(browser, server, {
        query, viewport: { width: 640, height: 520, deviceScaleFactor: ratio } }).open();
      try {
        await waitUntil(() => visit.value("window.nikuProbe.firstPicture !== null"), 30000, "the first picture");
        const box = await visit.canvasBox();
        const [w, h] = box.pixels;
        check(w === Math.round(box.width * ratio) && h === Math.round(box.height * ratio) && w * 3 === h * 4,
              `${query} at a pixel ratio of ${ratio}: the canvas has ${w} x ${h} pixels for ` +
              `${box.width} x ${box.height} CSS pixels`);
        check(w === 640 * ratio, `${query} at a pixel ratio of ${ratio}: the canvas is ${w} pixels wide, not ${640 * ratio}`);
        await firstKey(visit);
        await visit.waitForScreen(screens.isTitle, 10000, `the title (${query}, ratio ${ratio})`);
        visit.checkNoProblems();
      } finally {
        await visit.close();
      }
    }
  }
});

scenario("only_a_key_that_lets_the_sound_start_is_the_first", ({ browser, server }) =>
  visiting(browser, server, async (visit) => {
    await waitUntil(() => visit.value("window.nikuProbe.firstPicture !== null"), 30000, "the title");
    // Keys with which the browser lets no sound start: the page waits on.
    for (const key of ["Shift", "Control", "Escape"]) {
      await visit.press(key);
      check(!(await visit.value("NikuPage.firstPressed()")), `${key} was taken for the first key`);
      check(/キーを押す/.test(await noticeText(visit)), `after ${key} the page no longer asks for a key`);
      check((await visit.value("NikuPage.state()")) === "running", `${key} reached the game`);
    }
    // The first key that can start it does, and is the page's.
    await visit.press("ArrowDown");
    await waitUntil(async () => (await visit.probe()).audio.state === "running", 3000, "the sound after ArrowDown");
    await visit.waitForScreen(screens.isTitle, 10000, "the title");
    check(screens.cursorEntry(await visit.shot()) === "start", "the first key moved the title's cursor");
  }));

scenario("a_store_the_browser_refuses_says_so_and_a_cleared_one_is_made_again", async ({ browser, server }) => {
  const visit = await new Visit(browser, server).open();
  const store = async (value) => {
    const kept = await visit.value("Module.nikuFilesKept");
    await visit.value(`(() => { Module.FS.writeFile("/save/hiscore.txt", "${value}");
      Module.nikuKeepFiles("/save/hiscore.txt"); })()`);
    return waitUntil(async () => !(await visit.value("Module.nikuFilesUnkept()")) &&
                     (await visit.value("Module.nikuFilesKept")) > kept ? "kept" : null, 5000, "the store")
      .catch(() => "not kept");
  };
  try {
    await firstKey(visit);
    // The site's storage cleared while the page is open: the next store
    // makes it again.
    const origin = new URL(server.url).origin;
    await visit.cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
    check((await store(21)) === "kept", "after the storage was cleared, the store was not kept");
    // Refused (full, or turned off): one line on the page says so.
    await visit.value(`IDBDatabase.prototype.transaction = function () {
      throw new DOMException("the storage is full", "QuotaExceededError"); }`);
    check((await store(34)) === "not kept", "a refused store counted as kept");
    const note = await waitUntil(() => visit.value(`(() => { const n = document.getElementById("note");
      return !n.hidden && n.getBoundingClientRect().height > 0 && n.textContent; })()`), 3000, "the line that says so");
    check(/保存できません/.test(note) && /did not keep the record/.test(note), `the page says: ${note}`);
    await visit.reload();
    await firstKey(visit);
    check((await visit.keptFile("hiscore.txt")) === "21", "the store made after the clearing was lost");
    visit.problems = visit.problems.filter((line) => !/storage is full/.test(line));
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});
