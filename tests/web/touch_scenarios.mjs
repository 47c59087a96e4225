// A game played by touch on a phone, held upright and sideways: taps and
// swipes on the title's menu, quick touches, a tap to move the character.
import { check, sleep, Visit, waitUntil } from "./harness.mjs";
import { scenario, waitForResult } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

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
