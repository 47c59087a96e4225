// What every browser test stands on: where the checkout, the site that
// ./web.sh wrote and the host build's game folder are, and the checks and
// waits the scenarios are made of.
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
export const ROOT = path.resolve(here, "../..");

export const SITE = process.env.NIKU_WEB_SITE || path.join(ROOT, "build-web/site");
export const HOST_GAME = process.env.NIKU_GAME_DIR || path.join(ROOT, "build/game");

export class Failure extends Error {}

export function check(condition, message) {
  if (!condition) {
    throw new Failure(message);
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls until the predicate holds. A predicate that throws counts as not yet
// (a page reloading has not defined its scripts' names yet); the last such
// error is said if the time runs out.
export async function waitUntil(predicate, timeoutMs, what, stepMs = 100) {
  const deadline = Date.now() + timeoutMs;
  let lastError = null;
  for (;;) {
    try {
      const value = await predicate();
      if (value) {
        return value;
      }
    } catch (error) {
      lastError = error;
    }
    if (Date.now() > deadline) {
      const why = lastError ? ` (last: ${lastError.message})` : "";
      throw new Failure(`timed out after ${timeoutMs / 1000} s waiting for ${what}${why}`);
    }
    await sleep(stepMs);
  }
}
