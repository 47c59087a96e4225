// Runs the browser tests: node tests/web/run.mjs [scenario...] (all by
// default), one after another in one Chromium, and prints a line for each
// and a summary; exit status 1 when any failed, 2 for an unknown name.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

import { HOST_GAME, launchBrowser, ROOT, Server, SITE } from "./harness.mjs";
import { Image } from "./image.mjs";
import { SCENARIOS } from "./scenarios.mjs";
import "./title_scenarios.mjs";
import "./play_scenarios.mjs";
import "./tab_scenarios.mjs";
import "./touch_scenarios.mjs";
import "./app_scenarios.mjs";
import "./page_scenarios.mjs";
import "./settings_scenarios.mjs";

// The desktop program's settled title (desktop_title.py under Xvfb), made
// while the browser tests run.
function desktopTitle() {
  const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "niku-web-")), "title.ppm");
  return new Promise((resolve, reject) => {
    const child = spawn("python3", [path.join(ROOT, "tests/web/desktop_title.py"), out], {
      env: { ...process.env, NIKU_GAME_DIR: HOST_GAME, PYTHONDONTWRITEBYTECODE: "1" },
      stdio: ["ignore", "ignore", "pipe"],
    });
    let stderr = "";
    child.stderr.on("data", (d) => (stderr += d));
    child.on("exit", (code) => (code === 0 ? resolve(Image.fromFile(out)) : reject(new Error(`desktop_title.py: ${stderr}`))));
  });
}

const names = process.argv.slice(2);
for (const name of names) {
  if (!(name in SCENARIOS)) {
    console.log(`scenarios: ${Object.keys(SCENARIOS).join(" ")}`);
    process.exit(2);
  }
}
if (!fs.existsSync(path.join(SITE, "index.html"))) {
  console.error(`no site in ${SITE}: run ./web.sh first`);
  process.exit(1);
}

const chosen = names.length ? names : Object.keys(SCENARIOS);
const title = chosen.includes("the_title_appears_as_on_the_desktop") ? desktopTitle() : null;
title?.catch(() => {});
const server = await new Server().start();
const browser = await launchBrowser();
const failed = [];
for (const name of chosen) {
  const started = Date.now();
  try {
    await SCENARIOS[name]({ browser, server, desktopTitle: title });
    console.log(`passed  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    failed.push(name);
    console.log(`FAILED  ${name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${error.stack || error}`);
  }
}
await browser.close();
server.close();
console.log(`${chosen.length - failed.length} of ${chosen.length} browser tests passed${failed.length ? "; failed: " + failed.join(" ") : ""}`);
process.exit(failed.length ? 1 : 0);
