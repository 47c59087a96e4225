// The title in the browser: drawn as the desktop program draws it, by the
// software path and through WebGL, the path chosen by the WebGL device, and
// the title music once the first key lets the sound start.
import { check, sleep, Visit, visiting, waitUntil, WINDOW_TWICE } from "./harness.mjs";
import { firstKey, scenario } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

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

scenario("the_first_key_starts_the_sound_and_the_title_music_plays", ({ browser, server }) =>
  visiting(browser, server, async (visit) => {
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
  }));
