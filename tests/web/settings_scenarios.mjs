// The settings screen in the browser: opened by the page's ⚙ button, the
// game standing still under it, a volume changed with the arrows and heard.
import { check, sleep, visiting, waitUntil } from "./harness.mjs";
import { firstKey, scenario } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

const PANEL = [24, 20, 32];  // the screen's panel, beside and below its texts

function showsSettings(shot) {
  return [[66, 40], [574, 40], [66, 438], [574, 438]].every(([x, y]) => {
    const at = (y * shot.width + x) * 3;
    return PANEL.every((c, i) => Math.abs(shot.pixels[at + i] - c) <= 3);
  });
}

// The sound's RMS over the next `ms` milliseconds of the page's output.
async function rmsOver(visit, ms) {
  const sums = () => visit.value(`[window.nikuProbe.audio.squares, window.nikuProbe.audio.samples]`);
  const [squares, samples] = await sums();
  await sleep(ms);
  const [squaresAfter, samplesAfter] = await sums();
  return Math.sqrt((squaresAfter - squares) / Math.max(1, samplesAfter - samples));
}

async function key(visit, name) {
  await visit.page.keyboard.down(name);
  await sleep(60);
  await visit.page.keyboard.up(name);
  await sleep(60);
}

scenario("the_settings_button_opens_the_screen_and_the_music_goes_down", ({ browser, server }) =>
  visiting(browser, server, async (visit) => {
    await firstKey(visit);
    await visit.waitForScreen(screens.isTitle, 10000, "the title");
    await waitUntil(async () => (await visit.probe()).audio.loud >= 40, 10000, "the title music");
    const full = await rmsOver(visit, 2000);
    check(full > 0.01, `the title music is not heard (RMS ${full})`);
    await visit.page.click("#settings-button");
    const first = await visit.waitForScreen(showsSettings, 5000, "the settings screen");
    const loud = (await visit.probe()).audio.loud;
    await sleep(1500);
    const still = await visit.shot();
    check(showsSettings(still), "the settings screen went away by itself");
    check((await visit.probe()).audio.loud - loud <= 2, "the music played on under the settings screen");
    check(first.pixels.every((v, i) => v === still.pixels[i]), "the picture moved while the screen was open");
    // The music's volume from 10 to 3, then F1 closes the screen.
    for (let i = 0; i < 7; ++i) {
      await key(visit, "ArrowLeft");
    }
    await key(visit, "F1");
    await visit.waitForScreen((s) => !showsSettings(s) && screens.isTitle(s), 5000, "the title again");
    await sleep(300);
    const low = await rmsOver(visit, 2000);
    const db = 20 * Math.log10(Math.max(low, 1e-9) / full);
    // Another stretch of the music than the first: its level differs a little.
    check(Math.abs(db - 20 * Math.log10(0.3)) <= 3, `the music at 3 is ${db.toFixed(1)} dB against 10`);
  }));
