// A game played in the browser with the keys: READY, GO and the lanes, a
// game left alone to its result and its record kept over a reload, and
// sixty frames a second of play.
import { check, sleep, Visit, visiting, waitUntil } from "./harness.mjs";
import { CALENDAR, firstKey, scenario, startGame, waitForResult } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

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

scenario("sixty_frames_a_second_over_ten_seconds_of_play", ({ browser, server }) =>
  visiting(browser, server, async (visit) => {
    await firstKey(visit);
    await startGame(visit);
    const from = await visit.now();
    await sleep(10500);
    const frames = await visit.framesSince(from);
    const inWindow = frames.times.filter((t) => t < from + 10000).length;
    check(inWindow >= 590 && inWindow <= 610, `${inWindow} frames in 10 s of play`);
  }));
