// The browser tests of the game as an app: installable from the page, the
// whole site kept by its service worker (a reload without a network plays,
// a rebuilt site arrives whole), and the zip ./web.sh writes for a
// game-hosting site.
import { spawnSync } from "node:child_process";
import crypto from "node:crypto";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { check, ROOT, Server, SITE, Visit, waitUntil } from "./harness.mjs";
import { firstKey, scenario, startGame } from "./scenarios.mjs";
import * as screens from "./screens.mjs";

// Once the game runs and the service worker that keeps the site serves
// the page: every file of the build is in its cache by then.
async function keptOffline(visit) {
  await waitUntil(() => visit.value(`NikuPage.state() === "running"`), 30000, "the game to start");
  await waitUntil(() => visit.value("navigator.serviceWorker.controller !== null"), 20000,
                  "the service worker to take the page");
}

// A copy of the site as if built a minute ago: the server's times have
// whole seconds, and a rebuild in the same second as the first build would
// look unchanged to the browser.
function copyOfSite() {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "niku-web-site-"));
  fs.cpSync(SITE, dir, { recursive: true });
  const before = Date.now() / 1000 - 60;
  for (const name of fs.readdirSync(dir)) {
    fs.utimesSync(path.join(dir, name), before, before);
  }
  return dir;
}

const sha256 = (file) => crypto.createHash("sha256").update(fs.readFileSync(file)).digest("hex");

// The width and height a PNG file declares.
function pngSize(file) {
  const head = fs.readFileSync(file).subarray(0, 24);
  return [head.readUInt32BE(16), head.readUInt32BE(20)];
}

scenario("the_page_is_an_app_chromium_can_install", async ({ browser, server }) => {
  // The browser's own profile: Chromium installs nothing from a private one.
  const visit = await new Visit(browser, server, { context: browser.defaultBrowserContext() }).open();
  try {
    await keptOffline(visit);
    const { installabilityErrors } = await visit.cdp.send("Page.getInstallabilityErrors");
    check(installabilityErrors.length === 0, `Chromium cannot install the page: ${JSON.stringify(installabilityErrors)}`);
    const { errors, data } = await visit.cdp.send("Page.getAppManifest");
    check(errors.length === 0, `the manifest has errors: ${JSON.stringify(errors)}`);
    const manifest = JSON.parse(data);
    check(/肉祭り/.test(manifest.name) && /Niku Matsuri/.test(manifest.name) && manifest.short_name,
          `the manifest names the game ${manifest.name} / ${manifest.short_name}`);
    check(manifest.display === "fullscreen" && manifest.display_override.includes("standalone"),
          `the manifest's display is ${manifest.display}, then ${manifest.display_override}`);
    // The icons, drawn from the game's icon at the sizes they claim.
    for (const icon of manifest.icons) {
      const [w, h] = pngSize(path.join(SITE, icon.src));
      check(`${w}x${h}` === icon.sizes, `${icon.src} is ${w} x ${h}, not ${icon.sizes}`);
    }
    check(manifest.icons.some((icon) => icon.purpose === "maskable"), "no maskable icon");
    // What an iPhone's home screen takes instead.
    const apple = await visit.value(`(() => {
      const icon = document.querySelector('link[rel="apple-touch-icon"]');
      const capable = document.querySelector('meta[name="apple-mobile-web-app-capable"]');
      const bar = document.querySelector('meta[name="apple-mobile-web-app-status-bar-style"]');
      return icon && capable && bar ? icon.getAttribute("href") : null; })()`);
    check(apple !== null, "the page has not the tags an iPhone needs for a home-screen app");
    check(pngSize(path.join(SITE, apple)).join("x") === "180x180", `${apple} is not 180 x 180`);
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("a_reload_without_a_network_plays_from_the_kept_site", async ({ browser, server }) => {
  const visit = await new Visit(browser, server).open();
  try {
    await keptOffline(visit);
    await visit.cdp.send("Network.enable");
    await visit.cdp.send("Network.emulateNetworkConditions",
                         { offline: true, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    const sent = JSON.stringify(server.sent);
    await visit.reload();
    await firstKey(visit);
    await startGame(visit);
    check(JSON.stringify(server.sent) === sent, "the server sent files while the network was off");
    // The browser's own look for a new service worker fails without a
    // network; nothing else may.
    visit.problems = visit.problems.filter((line) => !/service-worker\.js/.test(line));
    visit.checkNoProblems();
  } finally {
    await visit.close();
  }
});

scenario("a_rebuilt_site_arrives_whole_and_the_best_weight_stays", async ({ browser }) => {
  const site = copyOfSite();
  const server = await new Server(site).start();
  const visit = await new Visit(browser, server).open();
  try {
    await keptOffline(visit);
    const oldBuild = await visit.value("NIKU_BUILD");
    // A best weight kept as the game keeps it (written through to IndexedDB).
    await visit.value(`(() => { Module.FS.writeFile("/save/hiscore.txt", "57");
      Module.nikuKeepFiles("/save/hiscore.txt"); })()`);
    await waitUntil(() => visit.value("Module.nikuFilesKept >= 1 && !Module.nikuFilesUnkept()"), 5000,
                    "the best weight kept");

    // The site built again with one file changed.
    fs.appendFileSync(path.join(site, "page.css"), "\n:root { --niku-rebuilt: yes; }\n");
    const made = spawnSync("python3", [path.join(ROOT, "tools/web/offline.py"), site], { encoding: "utf8" });
    check(made.status === 0, `offline.py: ${made.stderr}`);
    const newBuild = made.stdout.trim();
    check(newBuild !== oldBuild, "the rebuilt site has the old build's name");

    // The next visit starts on the old build, whose page then starts again
    // on the new one once all of it is in.
    await visit.reload();
    await waitUntil(() => visit.value(`typeof NIKU_BUILD === "string" && NIKU_BUILD === ${JSON.stringify(newBuild)}`),
                    30000, "the page of the new build");
    await waitUntil(() => visit.value(`NikuPage.state() === "running"`), 30000, "the new build's game to start");
    const style = await visit.value(`getComputedStyle(document.documentElement).getPropertyValue("--niku-rebuilt").trim()`);
    check(style === "yes", "the page of the new build has the old build's style");
    const caches = await visit.value("caches.keys()");
    check(JSON.stringify(caches) === JSON.stringify([`niku-matsuri-${newBuild}`]), `the caches are ${caches}`);
    // Every file the page gets now is the new build's, as on the server.
    const served = await visit.value(`Promise.all(Object.keys(NIKU_FILES).map(async (name) => {
      const body = await (await fetch(name)).arrayBuffer();
      const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", body));
      return [name, Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("")]; }))`);
    for (const [name, digest] of served) {
      check(digest === sha256(path.join(site, name)), `${name} is not the new build's`);
    }
    check(served.length >= 10, `the build lists ${served.length} files`);
    check((await visit.keptFile("hiscore.txt")) === "57", "the best weight did not survive the new build");
    await firstKey(visit);
    await visit.waitForScreen(screens.isTitle, 10000, "the title of the new build");
    visit.checkNoProblems();
  } finally {
    await visit.close();
    server.close();
    fs.rmSync(site, { recursive: true, force: true });
  }
});

scenario("the_page_from_the_unpacked_zip_plays_the_title", async ({ browser }) => {
  const zip = path.join(path.dirname(SITE), "niku-matsuri-web.zip");
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "niku-web-zip-"));
  const unpacked = spawnSync("python3", ["-m", "zipfile", "-e", zip, dir], { encoding: "utf8" });
  check(unpacked.status === 0, `cannot unpack ${zip}: ${unpacked.stderr}`);
  const names = fs.readdirSync(dir).sort();
  check(names.includes("index.html") && names.every((name) => fs.statSync(path.join(dir, name)).isFile()),
        `the zip holds ${names.join(" ")}`);
  check(JSON.stringify(names) === JSON.stringify(fs.readdirSync(SITE).sort()), "the zip does not hold the site");
  const html = fs.readFileSync(path.join(dir, "index.html"), "utf8");
  check(!/(src|href)="(\/|[a-z]+:)/.test(html), "the page names a file by an absolute path");
  const server = await new Server(dir).start();
  const visit = await new Visit(browser, server).open();
  try {
    await firstKey(visit);
    await visit.waitForScreen(screens.allLettersShown, 20000, "the whole title");
    visit.checkNoProblems();
  } finally {
    await visit.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
