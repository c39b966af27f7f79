// The browser build on a phone, as a player meets it: headless Chromium with a phone's screen and
// touch, the page served from this machine.
//
//   node web/test/web-test.js SITE_FOLDER OUTPUT_FOLDER
//
// A player opens the page and sees the menu quickly; sound waits for the first touch; the gift
// advert pays coins; a tap on the play button starts a run whose score rises at a steady 60 frames
// a second, until the run is over; a reload keeps the coins; losing the connection brings up the
// overlay and finding it again takes it away. Screenshots of each step go to OUTPUT_FOLDER, the
// figures to OUTPUT_FOLDER/results.json; the last line printed is "N passed, N failed".
//
// What a player does is checked strictly. Timings are measured and printed against their targets
// (first frame 1.5 s after navigation, 60 frames a second), but asserted only with bounds that a
// quiet two-core machine without a GPU keeps every time: there Chromium's software renderer, not
// the game, sets the frame rate. The download size is asserted as it is.
"use strict";

const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const out = path.resolve(process.argv[3] || "build-web/web-test");
fs.mkdirSync(out, { recursive: true });

const targets = {
  firstFrameMs: 1500,
  framesPerSecond: 60,
};
const limits = {
  downloadBytes: 5 * 1024 * 1024,
  // Two cores: about 1 s; a machine busy with other work may take a few times longer.
  firstFrameMs: 5000,
  // Software WebGL: 60 frames a second with plenty of cores, 35 to 45 with two, 13 with two
  // cores shared with a busy process, whatever the game does (its own work stays near 1 ms). The
  // floor catches a page that stalls or a game that draws far too much.
  framesPerSecond: 10,
  // The game's own work for one frame on average (about 1 ms on two cores): a 60 Hz frame is 16.7 ms.
  gameMsPerFrame: 8,
  frameRateScale: Number(process.env.ROKET_WEB_FPS_SCALE || 1),
};
// A phone held upright (412 x 915 points at 2.625 pixels a point).
const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
  locale: "tr-TR",
};

const results = { checks: [], figures: {} };
let passed = 0;
let failed = 0;

function check(name, ok, detail) {
  results.checks.push({ name, ok: !!ok, detail: detail === undefined ? null : detail });
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail === undefined ? "" : ` (${typeof detail === "string" ? detail : JSON.stringify(detail)})`}`);
  return !!ok;
}

// A page whose script never returns to the browser (a frame loop that blocks) stalls every call
// into it; such calls give up after `ms`.
function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no answer from the page in ${ms / 1000} s`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

// --- The page's own view of the game --------------------------------------------------------

async function dump(page) {
  return withTimeout(page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._roket_dump()))), 10000, "the dump");
}

function object(d, name) {
  return (d.objects || []).find((o) => o.name === name && o.activeInScene) || (d.objects || []).find((o) => o.name === name);
}

function visible(d, name) {
  const o = object(d, name);
  return !!(o && o.activeInScene);
}

function storedInt(d, key) {
  return (d.store && d.store.int && d.store.int[key]) || 0;
}

function score(d) {
  const value = d.classWide && d.classWide["YuksekSkor.skor"];
  return typeof value === "number" ? value : 0;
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

async function touch(page, name) {
  const at = await centreOf(page, name);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

async function shot(page, name) {
  const file = path.join(out, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

// Animation frames the browser gives the game while a run is on (at most `ms`), and the time the
// game's own frames took.
async function pace(page, ms) {
  return withTimeout(page.evaluate(
    (limit) =>
      new Promise((resolve) => {
        const playing = () => / 1\.0+ /.test(Module.UTF8ToString(Module._roket_status()).replace(/^\S+/, "") + " ");
        Module._roket_frame_stats();
        const started = performance.now();
        let last = started;
        let frames = 0;
        let worst = 0;
        function tick(now) {
          const on = playing();
          if (on) {
            frames++;
            worst = Math.max(worst, now - last);
          }
          last = now;
          if (on && now - started < limit) {
            requestAnimationFrame(tick);
            return;
          }
          const [, busy, worstGame] = Module.UTF8ToString(Module._roket_frame_stats()).split(" ").map(Number);
          const seconds = (now - started) / 1000;
          resolve({ frames, seconds, framesPerSecond: frames / seconds, worstMs: worst,
                    gameMsPerFrame: busy / Math.max(frames, 1), worstGameMs: worstGame });
        }
        requestAnimationFrame(tick);
      }),
    ms,
  ), ms + 10000, "timing the run");
}

async function open(page, url) {
  const started = Date.now();
  await page.goto(url, { waitUntil: "commit" });
  const ok = await withTimeout(
    page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null, { timeout: 30000 }),
    35000, "the first frame").then(() => true, () => false);
  if (!ok) return { ok: false, wallMs: Date.now() - started };
  // performance.now() counts from the navigation's start.
  const firstFrameMs = await withTimeout(page.evaluate(() => Module.roket.firstFrameAt), 5000, "the first frame");
  return { ok: true, firstFrameMs, wallMs: Date.now() - started };
}

// --- The test -------------------------------------------------------------------------------

function downloadSize() {
  const files = fs.readdirSync(site).filter((f) => /\.(html|js|wasm|data)$/.test(f));
  let raw = 0;
  let gzip = 0;
  const each = {};
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(site, f));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzip += packed;
    each[f] = { bytes: bytes.length, gzip: packed };
  }
  return { raw, gzip, each };
}

// The figures a report asks for, against their targets.
function printFigures() {
  const f = results.figures;
  const ms = (x) => (typeof x === "number" ? `${Math.round(x)} ms` : "not measured");
  const rate = (p) => (p ? `${p.framesPerSecond.toFixed(1)} fps, longest frame ${p.worstMs.toFixed(1)} ms` : "not measured");
  const game = (p) => (p ? `${p.gameMsPerFrame.toFixed(2)} ms on average, ${p.worstGameMs.toFixed(1)} ms at most` : "not measured");
  console.log("figures:");
  if (f.download) {
    console.log(`  download: ${(f.download.gzip / 1048576).toFixed(2)} MB compressed, ${(f.download.raw / 1048576).toFixed(2)} MB ` +
      `raw (target under ${limits.downloadBytes / 1048576} MB compressed)`);
  }
  console.log(`  first frame after navigation: ${ms(f.firstFrameMs)} (target ${targets.firstFrameMs / 1000} s)`);
  console.log(`  frame rate of a run at ${limits.frameRateScale} pixel a point: ${rate(f.pace)} (target ${targets.framesPerSecond} fps)`);
  console.log(`  frame rate of a run at the phone's ${phone.deviceScaleFactor} pixels a point: ${rate(f.paceFullDensity)}`);
  console.log(`  the game's own time per frame: ${game(f.pace)} (at full density: ${game(f.paceFullDensity)})`);
}

async function main() {
  const size = downloadSize();
  results.figures.download = size;
  check("the download is under 5 MB compressed", size.gzip < limits.downloadBytes,
    `${(size.gzip / 1048576).toFixed(2)} MB gzip, ${(size.raw / 1048576).toFixed(2)} MB raw`);

  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = [
    "--autoplay-policy=user-gesture-required",  // as on a phone: sound only after a touch
    "--enable-unsafe-swiftshader",              // WebGL without a GPU
    "--disable-background-timer-throttling",
    "--disable-renderer-backgrounding",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  const browser = await chromium.launch({ executablePath: process.env.ROKET_CHROMIUM || "/usr/bin/chromium", args });
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const consoleLines = [];
  page.on("console", (m) => consoleLines.push(`${m.type()}: ${m.text()}`));
  page.on("pageerror", (e) => consoleLines.push(`pageerror: ${e.message}`));

  try {
    // The menu.
    const first = await open(page, url);
    results.figures.firstFrameMs = first.firstFrameMs;
    if (!check("the game draws its first frame", first.ok, first)) throw new Error("no first frame");
    check(`the first frame appears soon after navigation (target ${targets.firstFrameMs / 1000} s)`,
      first.firstFrameMs < limits.firstFrameMs,
      `${Math.round(first.firstFrameMs)} ms; at most ${limits.firstFrameMs / 1000} s on a busy machine`);
    let d = await until(page, (x) => x.scene === "Giris", 5000);
    check("the page opens on the menu", d, d && d.scene);
    const layout = await page.evaluate(() => {
      const canvas = Module.canvas.getBoundingClientRect();
      const viewport = document.querySelector('meta[name="viewport"]').content;
      return {
        canvas: { width: canvas.width, height: canvas.height, top: canvas.top, left: canvas.left },
        window: { width: innerWidth, height: innerHeight },
        scrolls: document.scrollingElement.scrollHeight > innerHeight || document.scrollingElement.scrollWidth > innerWidth,
        zoomable: !/user-scalable=no/.test(viewport) || !/maximum-scale=1\b/.test(viewport),
        touchAction: getComputedStyle(Module.canvas).touchAction,
        pixels: { width: Module.canvas.width, height: Module.canvas.height },
      };
    });
    results.figures.layout = layout;
    check("the game fills the phone's screen, upright",
      Math.abs(layout.canvas.width - layout.window.width) < 1 && Math.abs(layout.canvas.height - layout.window.height) < 1 &&
        layout.canvas.height > layout.canvas.width, layout.canvas);
    check("the page neither scrolls nor zooms", !layout.scrolls && !layout.zoomable && layout.touchAction === "none", layout);
    check("the game draws at the screen's pixel density",
      Math.abs(layout.pixels.width - Math.round(layout.window.width * phone.deviceScaleFactor)) <= 1, layout.pixels);
    await page.waitForTimeout(500);
    await shot(page, "01-menu");

    // Headless Chromium may let a page sound at once; a phone does not. Stand for the phone: the
    // game's sound is held until the first touch, which must start it.
    const audioBefore = await page.evaluate(async () => {
      const context = Module.SDL2 && Module.SDL2.audioContext;
      if (!context) return "none";
      if (context.state === "running") await context.suspend();
      return context.state;
    });

    // The gift: an advert that pays coins.
    const coinsAtStart = storedInt(d, "coinDegeri");
    check("the gift button is there to touch", await touch(page, "HediyeButonu"));
    const audioAfter = await page
      .waitForFunction(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === "running", null, { timeout: 5000 })
      .then(() => "running", async () => page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none")));
    check("the sound, held until the first touch, starts with it", audioBefore === "suspended" && audioAfter === "running",
      { before: audioBefore, after: audioAfter });
    d = await until(page, (x) => visible(x, "ReklamEkrani"), 10000);
    check("the gift shows the house advert", d);
    if (d) await shot(page, "02-advert");
    d = await until(page, (x) => visible(x, "ReklamKapat"), 15000);
    check("the advert offers its close button after the countdown", d);
    if (d) {
      await touch(page, "ReklamKapat");
      d = await until(page, (x) => !visible(x, "ReklamEkrani") && storedInt(x, "coinDegeri") > coinsAtStart, 10000);
      check("closing the advert pays the gift's coins", d, d ? storedInt(d, "coinDegeri") : null);
    }

    // A run.
    check("the play button is there to touch", await touch(page, "OynaButonu"));
    d = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 10000);
    if (!check("a touch on the play button starts a run", d, d && d.scene)) throw new Error("no run");
    const scoreAtStart = score(d);
    // For the figures: the pace at the phone's full density.
    results.figures.paceFullDensity = await pace(page, 2000);
    await shot(page, "03-run");
    // The direction buttons answer touches.
    for (const button of ["SagButonu", "SolButonu", "SagButonu"]) {
      await touch(page, button);
      await page.waitForTimeout(250);
    }
    d = await until(page, (x) => score(x) > scoreAtStart + 0.1 || visible(x, "CanvasKaybettin"), 20000);
    check("the score rises during the run", d && score(d) > scoreAtStart, d ? score(d) : null);
    d = await until(page, (x) => visible(x, "CanvasKaybettin") && x.timeScale === 0, 90000, 250);
    if (!check("the run ends with the game-over screen", d)) throw new Error("no game over");
    await page.waitForTimeout(300);
    await shot(page, "04-game-over");
    const coinsBeforeReload = storedInt(d, "coinDegeri");
    const bestBeforeReload = (d.store.float && d.store.float.yuksekSkor) || 0;
    results.figures.beforeReload = { coins: coinsBeforeReload, best: bestBeforeReload, store: d.store };

    // A reload keeps what was earned: the page is simply loaded again, as a player would.
    await page.reload({ waitUntil: "commit" });
    const again = await withTimeout(
      page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null, { timeout: 30000 }),
      35000, "the first frame after the reload").then(() => true, () => false);
    check("the game starts again after a reload", again);
    d = again ? await until(page, (x) => x.scene === "Giris", 5000) : null;
    const coinsAfterReload = d ? storedInt(d, "coinDegeri") : null;
    results.figures.afterReload = d ? { store: d.store } : null;
    check("the coins survive a reload", d && coinsAfterReload === coinsBeforeReload && coinsAfterReload > 0,
      { before: coinsBeforeReload, after: coinsAfterReload });
    check("the best score survives a reload", d && d.store.float && d.store.float.yuksekSkor > 0,
      d && d.store.float ? d.store.float.yuksekSkor : null);
    await page.waitForTimeout(300);
    await shot(page, "05-after-reload");

    // No connection: the overlay; the connection back: the overlay goes.
    await context.setOffline(true);
    d = await until(page, (x) => x.reachability === "none" && visible(x, "onFade"), 5000);
    check("losing the connection brings up the overlay", d, d && d.reachability);
    await page.waitForTimeout(800);  // the overlay fades in
    await shot(page, "06-offline");
    await context.setOffline(false);
    d = await until(page, (x) => x.reachability !== "none" && !visible(x, "onFade"), 8000);
    check("the overlay goes when the connection is back", d, d && d.reachability);

    // The frame rate of a run. Headless Chromium has no GPU: its software rasteriser cannot fill a
    // phone's 2.6 million pixels 60 times a second even for an empty frame, so the rate is taken on
    // the same phone at one pixel per point; the game's own time per frame is taken at full density.
    await page.goto("about:blank");  // nothing else drawing meanwhile
    const fpsContext = await browser.newContext({ ...phone, deviceScaleFactor: limits.frameRateScale });
    const fpsPage = await fpsContext.newPage();
    const opened = await open(fpsPage, url);
    let measured = null;
    if (opened.ok && (await until(fpsPage, (x) => x.scene === "Giris", 5000)) && (await touch(fpsPage, "OynaButonu")) &&
        (await until(fpsPage, (x) => x.scene === "Oyun" && x.timeScale === 1, 10000, 20))) {
      measured = await pace(fpsPage, 3000);
    }
    results.figures.pace = measured;
    check("a run lasts long enough to time it", measured && measured.seconds >= 1, measured);
    check(`the run keeps a steady frame rate (target ${targets.framesPerSecond} fps)`,
      measured && measured.framesPerSecond >= limits.framesPerSecond,
      measured && `${measured.framesPerSecond.toFixed(1)} fps over ${measured.seconds.toFixed(1)} s, longest frame ` +
        `${measured.worstMs.toFixed(1)} ms; at least ${limits.framesPerSecond} fps without a GPU`);
    check("the game's own work per frame fits well inside a 60 Hz frame",
      measured && measured.gameMsPerFrame < limits.gameMsPerFrame,
      measured && `${measured.gameMsPerFrame.toFixed(2)} ms a frame on average, ${measured.worstGameMs.toFixed(1)} ms at most; ` +
        `at most ${limits.gameMsPerFrame} ms on average`);
    await fpsContext.close();
  } catch (e) {
    check("the test ran to its end", false, e.message);
    await withTimeout(shot(page, "99-where-it-stopped"), 10000, "the last screenshot").catch(() => {});
  }

  fs.writeFileSync(path.join(out, "console.log"), consoleLines.join("\n") + "\n");
  results.passed = passed;
  results.failed = failed;
  fs.writeFileSync(path.join(out, "results.json"), JSON.stringify(results, null, 2) + "\n");
  await withTimeout(browser.close(), 15000, "closing the browser").catch(() => {});
  server.close();
  printFigures();
  console.log(`screenshots and figures in ${out}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}

// However the page behaves, the test ends.
const watchdog = setTimeout(() => {
  console.log("FAIL the test finished within 5 minutes");
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, 300000);
watchdog.unref();

main().catch((e) => {
  console.error(`web-test: ${e.stack || e}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exitCode = 1;
});
