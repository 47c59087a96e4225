// Plays the browser build in Debian's Chromium, headless, the way a person
// would: the site that ./web.sh wrote, served from 127.0.0.1 by a small
// server of our own (which counts what it sends), each scenario in a fresh
// browser profile (its own storage), real key and touch input through the
// browser (puppeteer-core), screenshots of the canvas compared with the
// pictures each screen draws (screens.mjs).
//
// The tests take every part from here: the places and the checks
// (basics.mjs), the server (server.mjs), the browser and a visit of the page
// in it (browser.mjs).
export * from "./basics.mjs";
export * from "./server.mjs";
export * from "./browser.mjs";
