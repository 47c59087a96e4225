// The game's life in its tab: Escape and a key end it and the page offers
// another game; a second tab is refused, and a hidden tab pauses.
import { check, sleep, Visit, visiting, waitUntil } from "./harness.mjs";
import { firstKey, scenario } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

scenario("escape_then_a_key_ends_and_the_page_offers_another_game", ({ browser, server }) =>
  visiting(browser, server, async (visit) => {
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
  }));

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
