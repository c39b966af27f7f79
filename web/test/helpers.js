// What the browser tests and benches share: the checks they print, waiting with a limit, the
// phone they pretend to be, starting Chromium, and the game's own view of itself on the page
// (`roket_dump`, the interface's rectangles).
"use strict";

const path = require("path");
const { spawn } = require("child_process");

// --- Checks ---------------------------------------------------------------------------------

// A `check(name, ok, detail)` that prints its line and keeps it in `results.checks`, counting
// `results.passed` and `results.failed` as it goes.
function checker(results) {
  results.checks = results.checks || [];
  results.passed = 0;
  results.failed = 0;
  return function check(name, ok, detail) {
    results.checks.push({ name, ok: !!ok, detail: detail === undefined ? null : detail });
    if (ok) results.passed++;
    else results.failed++;
    const shown = detail === undefined ? "" : ` (${typeof detail === "string" ? detail : JSON.stringify(detail)})`;
    console.log(`${ok ? "ok  " : "FAIL"} ${name}${shown}`);
    return !!ok;
  };
}

// A page whose script never returns to the browser (a frame loop that blocks) stalls every call
// into it; such calls give up after `ms`.
function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no answer in ${ms / 1000} s`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- The browser ----------------------------------------------------------------------------

const executablePath = process.env.ROKET_CHROMIUM || "/usr/bin/chromium";

// A phone held upright (412 x 915 points at 2.625 pixels a point), in Turkish.
const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
  locale: "tr-TR",
};

// Chromium's switches for every test: WebGL without a GPU, and a page that keeps its timers and
// frames when it is not in front; `extra` goes first. Root needs --no-sandbox, which Chromium
// otherwise refuses to start without.
function browserArgs(extra = []) {
  const args = [...extra, "--enable-unsafe-swiftshader", "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return args;
}

// A Chromium process of the test's own on a profile folder, reached over its debugging port, so
// that the test can kill it without warning as a phone kills a browser: { child, browser,
// context, page }.
async function startBrowser(profile, chromium) {
  const args = browserArgs(["--headless=new", `--user-data-dir=${profile}`, "--remote-debugging-port=0",
    "--no-first-run", "--no-default-browser-check", "--window-size=412,915"]);
  args.push("about:blank");
  const child = spawn(executablePath, args, { stdio: ["ignore", "ignore", "pipe"] });
  const endpoint = await withTimeout(new Promise((resolve, reject) => {
    let text = "";
    child.stderr.on("data", (chunk) => {
      text += chunk.toString();
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(text);
      if (found) resolve(found[1]);
    });
    child.on("exit", () => reject(new Error("Chromium ended at its start")));
  }), 30000, "starting Chromium");
  child.stderr.resume();
  const browser = await chromium.connectOverCDP(endpoint);
  const context = browser.contexts()[0];
  const page = context.pages()[0] || (await context.newPage());
  return { child, browser, context, page };
}

// --- The game on the page -------------------------------------------------------------------

async function dump(page) {
  return withTimeout(page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._roket_dump()))), 10000, "the dump");
}

// An object of the scene by name: the active one first.
function object(d, name) {
  return (d.objects || []).find((o) => o.name === name && o.activeInScene) || (d.objects || []).find((o) => o.name === name);
}

function visible(d, name) {
  const o = object(d, name);
  return !!(o && o.activeInScene);
}

function coins(d) {
  return (d && d.store && d.store.int && d.store.int.coinDegeri) || 0;
}

// Waits until `test(dump)` holds; returns the dump that passed, or null after `ms`.
async function until(page, test, ms, step = 100) {
  const end = Date.now() + ms;
  for (;;) {
    let d = null;
    try {
      d = await dump(page);
    } catch (e) {
      d = null;  // between two pages, or the game not started yet
    }
    if (d && test(d)) return d;
    if (Date.now() > end) return null;
    await page.waitForTimeout(step);
  }
}

// Whether the game drew its first frame within `ms`.
async function started(page, ms = 30000) {
  return withTimeout(page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null, { timeout: ms }),
    ms + 5000, "the first frame").then(() => true, () => false);
}

// The centre of an interface element, in the page's CSS pixels; null when the scene has none.
async function centreOf(page, name) {
  return withTimeout(page.evaluate((element) => {
    const text = Module.UTF8ToString(Module.ccall("roket_element_rect", "number", ["string"], [element]));
    if (!text) return null;
    const [x, y, w, h] = text.split(" ").map(Number);
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    const sx = box.width / canvas.width;
    const sy = box.height / canvas.height;
    // Game pixels start at the lower-left corner; the page's at the upper left.
    return { x: box.left + (x + w / 2) * sx, y: box.top + (canvas.height - (y + h / 2)) * sy };
  }, name), 10000, `where ${name} is`);
}

// A screenshot into `folder`; its file (kept even when the page could not give one in time).
async function shot(page, folder, name) {
  const file = path.join(folder, `${name}.png`);
  await withTimeout(page.screenshot({ path: file }), 15000, "a screenshot").catch(() => {});
  return file;
}

module.exports = {
  checker, withTimeout, sleep, executablePath, phone, browserArgs, startBrowser,
  dump, object, visible, coins, until, started, centreOf, shot,
};
