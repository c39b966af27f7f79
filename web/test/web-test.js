// The browser build on a phone, as a player meets it: headless Chromium with a phone's screen and
// touch, the page served from this machine.
//
//   node web/test/web-test.js SITE_FOLDER OUTPUT_FOLDER
//
// A player opens the page and sees the menu quickly; a gamepad moves the focus ring; sound waits
// for the first touch; the gift
// advert pays coins; a tap on the play button starts a run whose score rises at a steady 60 frames
// a second, until the run is over; a reload keeps the coins; losing the connection brings up the
// offline band and finding it again takes it away. As an app: Chromium finds the page installable, the
// second start comes from the service worker well before the first, a new build replaces the old
// one whole, the page opens with no network on the game's own overlay, a hidden page pauses the
// run, stops drawing and sounding and costs next to no CPU, the controls stay inside the safe
// area, and a second tab takes the saves over without losing a coin. Screenshots of each step go
// to OUTPUT_FOLDER, the figures to OUTPUT_FOLDER/results.json; the last line printed is
// "N passed, N failed".
//
// What a player does is checked strictly. Timings are measured and printed against their targets
// (first frame 1.5 s after navigation, 60 frames a second), but asserted only with bounds that a
// quiet two-core machine without a GPU keeps every time: there Chromium's software renderer, not
// the game, sets the frame rate. The download size is asserted as it is.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");
const helpers = require("./helpers.js");
const { withTimeout, sleep, executablePath, phone, dump, object, visible, until, centreOf } = helpers;

const site = path.resolve(process.argv[2] || "build-web/site");
const out = path.resolve(process.argv[3] || "build-web/web-test");
fs.mkdirSync(out, { recursive: true });

const targets = {
  firstFrameMs: 1500,
  framesPerSecond: 60,
  // The second start (files from the service worker) against the first, in one run.
  secondStartRatio: 0.5,
  hiddenCpuShare: 0.01,
};
const limits = {
  downloadBytes: 5 * 1024 * 1024,
  wasmBytes: 2.0e6,
  // Two cores: about 1 s; a machine busy with other work may take a few times longer.
  firstFrameMs: 5000,
  // Software WebGL: 60 frames a second with plenty of cores, 35 to 45 with two, 13 with two
  // cores shared with a busy process, whatever the game does (its own work stays near 1 ms). The
  // floor catches a page that stalls or a game that draws far too much.
  framesPerSecond: 10,
  // The game's own work for one frame on average (1 to 3 ms; 8.7 ms once with a sanitizer build
  // running beside it): a 60 Hz frame is 16.7 ms.
  gameMsPerFrame: 12,
  frameRateScale: Number(process.env.ROKET_WEB_FPS_SCALE || 1),
  hiddenCpuShare: 0.02,
  // The second start against the first (medians): 0.48 measured on a quiet machine.
  secondStartRatio: 0.6,
};
// A good 4G connection (the starts are timed over it): 100 ms there and back, 20 Mbit/s down.
const phoneNetwork = { latency: 100, downloadThroughput: 2500000, uploadThroughput: 750000 };
// The menu's colour, which the app's bars and splash take.
const menuColour = "#1a1f40";
// A phone with a notch and a home indicator, in CSS pixels.
const notch = { top: 47, bottom: 34, left: 0, right: 0 };
const results = { checks: [], figures: {} };

// A reload while one build replaces another. Once in several runs headless Chromium has left such a
// reload uncommitted for 30 s; it is then asked once more, and each time it happened is counted in
// the figures (reloadRetries) and printed, so a stall that grows common shows.
async function reloadDuringUpdate(page) {
  try {
    await page.reload({ waitUntil: "commit", timeout: 30000 });
  } catch (err) {
    results.figures.reloadRetries = (results.figures.reloadRetries || 0) + 1;
    console.log(`     a reload during an update did not commit in 30 s (${err.message.split("\n")[0]}); asked again`);
    await page.goto(page.url(), { waitUntil: "commit", timeout: 30000 });
  }
}
const check = helpers.checker(results);

// --- The page's own view of the game --------------------------------------------------------

function storedInt(d, key) {
  return (d.store && d.store.int && d.store.int[key]) || 0;
}

function score(d) {
  const value = d.classWide && d.classWide["YuksekSkor.skor"];
  return typeof value === "number" ? value : 0;
}

async function touch(page, name) {
  const at = await centreOf(page, name);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

const shot = (page, name) => helpers.shot(page, out, name);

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
  let brotli = 0;
  const each = {};
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(site, f));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    // The copy the build compressed, as the server sends it to a browser that takes Brotli.
    const br = fs.existsSync(path.join(site, f + ".br")) ? fs.statSync(path.join(site, f + ".br")).size : packed;
    raw += bytes.length;
    gzip += packed;
    brotli += br;
    each[f] = { bytes: bytes.length, gzip: packed, brotli: br };
  }
  return { raw, gzip, brotli, each };
}

// --- The page as an app ---------------------------------------------------------------------

// The site is served from a copy, so that the test can put a new build in its place.
function copySite(to) {
  fs.rmSync(to, { recursive: true, force: true });
  fs.cpSync(site, to, { recursive: true, preserveTimestamps: true });
}

// A new build in the served copy: the same game with a line more in its script, made into an
// app as the build does it. Returns the new build's name. `spoiled`: a file then changes behind
// the service worker's list, as when a server is caught between two builds.
function newBuildIn(folder, spoiled = false) {
  fs.copyFileSync(path.join(site, "index.data"), path.join(folder, "index.data"));
  const keep = path.join(path.dirname(site), "game", "web", "app-files");
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roket-build-"));
  fs.copyFileSync(path.join(keep, "index.linked.html"), path.join(scratch, "index.linked.html"));
  fs.copyFileSync(path.join(scratch, "index.linked.html"), path.join(folder, "index.html"));
  fs.appendFileSync(path.join(folder, "index.js"), "\n// the next build\n");
  const printed = execFileSync(process.execPath, [path.join(__dirname, "..", "make-app.js"), folder,
    path.join(__dirname, "..", "..", "assets"), scratch]).toString();
  fs.rmSync(scratch, { recursive: true, force: true });
  if (spoiled) fs.appendFileSync(path.join(folder, "index.data"), "?");
  return /build ([0-9a-f]+)/.exec(printed)[1];
}

// Which build each of the game's files came from on the page's last start, and whether the
// service worker served it. Each start begins with the page itself: what an earlier start fetched
// is forgotten then (`starts` counts them).
function watchFiles(page) {
  const seen = {};
  Object.defineProperty(seen, "starts", { value: 0, writable: true, enumerable: false });
  page.on("response", (response) => {
    const name = new URL(response.url()).pathname.replace(/^.*\//, "") || "index.html";
    if (!/^(index\.(html|js|wasm|data)|late\.data)$/.test(name)) return;
    if (name === "index.html") {
      for (const key of Object.keys(seen)) delete seen[key];
      seen.starts++;
    }
    seen[name] = { build: response.headers()["x-roket-build"] || null, fromServiceWorker: response.fromServiceWorker() };
  });
  return seen;
}

// The game's files: the page, its script, its WebAssembly, the menu's package and the late one.
const gameFiles = 5;

// Waits for the late package (the sounds, a run's art), fetched after the first frame.
async function lateFilesIn(page, ms = 20000) {
  return withTimeout(page.waitForFunction(() => Module.roket.late && Module.roket.late.in, null, { timeout: ms }),
    ms + 5000, "the late files").then(() => true, () => false);
}

async function serviceWorkerReady(page, ms) {
  return withTimeout(page.evaluate(async (limit) => {
    const end = performance.now() + limit;
    while (performance.now() < end) {
      if (navigator.serviceWorker.controller) {
        const names = await caches.keys();
        return { controlled: true, caches: names };
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return { controlled: false, caches: await caches.keys() };
  }, ms), ms + 5000, "the service worker");
}

// Asks for the server's service worker once more and follows the new one to its end: "redundant"
// when it could not keep its build, "activated" when it took over.
async function updateOutcome(page, ms) {
  return withTimeout(page.evaluate(async (limit) => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update();
    const worker = registration.installing;
    if (!worker) return "no new service worker";
    const end = performance.now() + limit;
    while (performance.now() < end && !["redundant", "activated"].includes(worker.state))
      await new Promise((r) => setTimeout(r, 50));
    return worker.state;
  }, ms), ms + 5000, "the new service worker");
}

// Waits until the service worker of `build` runs the page and is the only build kept.
async function buildKept(page, build, ms) {
  return withTimeout(page.evaluate(async ([name, limit]) => {
    const end = performance.now() + limit;
    let names = [];
    while (performance.now() < end) {
      names = await caches.keys();
      const active = navigator.serviceWorker.controller;
      if (active && names.length === 1 && names[0] === "roket-" + name) return { ok: true, caches: names };
      await new Promise((r) => setTimeout(r, 100));
    }
    return { ok: false, caches: names };
  }, [build, ms]), ms + 5000, "the new build");
}

async function manifestOf(page) {
  return withTimeout(page.evaluate(async () => {
    const link = document.querySelector('link[rel="manifest"]');
    const theme = document.querySelector('meta[name="theme-color"]');
    if (!link) return { manifest: {}, icons: [], themeColour: theme && theme.content };
    const manifest = await (await fetch(link.href)).json();
    const icons = [];
    for (const icon of manifest.icons || []) {
      const image = new Image();
      image.src = new URL(icon.src, link.href).href;
      await image.decode().catch(() => {});
      icons.push({ sizes: icon.sizes, purpose: icon.purpose || "any", type: icon.type, width: image.naturalWidth, height: image.naturalHeight });
    }
    return { manifest, icons, themeColour: theme && theme.content };
  }), 10000, "the manifest");
}

// A hidden page, as when the player switches to another app. Headless Chromium never hides a
// page (no window is ever covered), so the page is told what a phone's browser would tell it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
}

async function framesDrawn(page) {
  return withTimeout(page.evaluate(() => Number(Module.UTF8ToString(Module._roket_frame_stats()).split(" ")[0])), 5000, "the frames");
}

// The page's main-thread time over `ms` of wall time, as a share of one core.
async function cpuShare(cdp, page, ms) {
  const taskTime = async () => {
    const { metrics } = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value;
  };
  const before = await taskTime();
  const started = Date.now();
  await page.waitForTimeout(ms);
  const after = await taskTime();
  return (after - before) / ((Date.now() - started) / 1000);
}

async function audioState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
}

// Where the named controls are (drawable pixels, lower-left origin) and the screen's size.
async function rectsOf(page, names) {
  return withTimeout(page.evaluate((list) => {
    const out = { screen: { width: Module.canvas.width, height: Module.canvas.height }, rects: {} };
    for (const name of list) {
      const text = Module.UTF8ToString(Module.ccall("roket_element_rect", "number", ["string"], [name]));
      if (text) {
        const [x, y, width, height] = text.split(" ").map(Number);
        out.rects[name] = { x, y, width, height };
      }
    }
    return out;
  }, names), 10000, "the controls' places");
}

// The controls and the score that a notch or a home indicator could hide.
function outsideSafeArea(layout, insets, names) {
  const bad = [];
  for (const name of names) {
    const r = layout.rects[name];
    if (!r) {
      bad.push(`${name} missing`);
      continue;
    }
    if (r.x < insets.left - 0.5 || r.x + r.width > layout.screen.width - insets.right + 0.5 ||
        r.y < insets.bottom - 0.5 || r.y + r.height > layout.screen.height - insets.top + 0.5)
      bad.push(name);
  }
  return bad;
}

async function firstFrameIn(page, ms) {
  return withTimeout(
    page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null, { timeout: ms }),
    ms + 5000, "the first frame").then(() => true, () => false);
}

// The figures a report asks for, against their targets.
function printFigures() {
  const f = results.figures;
  const ms = (x) => (typeof x === "number" ? `${Math.round(x)} ms` : "not measured");
  const rate = (p) => (p ? `${p.framesPerSecond.toFixed(1)} fps, longest frame ${p.worstMs.toFixed(1)} ms` : "not measured");
  const game = (p) => (p ? `${p.gameMsPerFrame.toFixed(2)} ms on average, ${p.worstGameMs.toFixed(1)} ms at most` : "not measured");
  console.log("figures:");
  if (f.download) {
    console.log(`  download: ${(f.download.brotli / 1048576).toFixed(2)} MB as Brotli, ${(f.download.gzip / 1048576).toFixed(2)} MB as gzip, ${(f.download.raw / 1048576).toFixed(2)} MB ` +
      `raw (target under ${limits.downloadBytes / 1048576} MB compressed)`);
  }
  console.log(`  first frame after navigation: ${ms(f.firstFrameMs)} (target ${targets.firstFrameMs / 1000} s)`);
  console.log(`  first frame after navigation with the CPU slowed 4 times: ${ms(f.firstFrameThrottledMs)} (target 1.0 s; ` +
    `median of ${(f.firstFramesThrottledMs || []).map(Math.round).join(", ")} ms)`);
  if (f.startMarksThrottled)
    console.log(`  where that start's time went: ${f.startMarksThrottled.map(([n, t]) => `${n} ${Math.round(t)}`).join(", ")} (ms)`);
  console.log(`  frame rate of a run at ${limits.frameRateScale} pixel a point: ${rate(f.pace)} (target ${targets.framesPerSecond} fps)`);
  console.log(`  frame rate of a run at the phone's ${phone.deviceScaleFactor} pixels a point: ${rate(f.paceFullDensity)}`);
  console.log(`  the game's own time per frame: ${game(f.pace)} (at full density: ${game(f.paceFullDensity)})`);
  if (f.drawing && f.drawing.presentIntervals) {
    const p = f.drawing.presentIntervals;
    const r = f.drawing.runStartPresentIntervals;
    console.log(`  the world drawn at ${f.drawing.worldScale} of the screen (${f.drawing.worldScaleChanges} changes); present intervals ` +
      `p50 ${p.p50Ms} ms, p99 ${p.p99Ms} ms, max ${p.maxMs} ms, ${p.overTwoIntervals} of ${p.count} over two display intervals; ` +
      `a run's first frames: max ${r.maxMs} ms, ${r.overTwoIntervals} of ${r.count} over two`);
  }
  console.log(`  over a 4G network: first start's first frame ${ms(f.firstStartMs)}, second start's ${ms(f.secondStartMs)}: ` +
    `${typeof f.secondStartRatio === "number" ? f.secondStartRatio.toFixed(2) : "no"} of the first's (target at most ${targets.secondStartRatio})`);
  if (f.localStarts) {
    console.log(`  on this machine's own network: first ${ms(f.localStarts.firstMs)}, second ${ms(f.localStarts.secondMs)}: ` +
      `${typeof f.localStarts.secondMs === "number" ? (f.localStarts.secondMs / f.localStarts.firstMs).toFixed(2) : "no"} of the first's`);
  }
  const share = (x) => (typeof x === "number" ? `${(x * 100).toFixed(2)}% of a core` : "not measured");
  console.log(`  CPU of the page while hidden: ${share(f.hiddenCpuShare)} (target under ${targets.hiddenCpuShare * 100}%; ` +
    `playing: ${share(f.visibleCpuShare)})`);
}

async function main() {
  const size = downloadSize();
  results.figures.download = size;
  check("the download is under 5 MB compressed", size.gzip < limits.downloadBytes,
    `${(size.gzip / 1048576).toFixed(2)} MB gzip, ${(size.raw / 1048576).toFixed(2)} MB raw`);
  // The WebAssembly as built for size (the game at -Oz, the libraries with only what it uses).
  check(`the WebAssembly is at most ${limits.wasmBytes / 1e6} MB`, size.each["index.wasm"].bytes <= limits.wasmBytes,
    `${(size.each["index.wasm"].bytes / 1e6).toFixed(3)} MB`);

  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roket-web-test-"));
  const served = path.join(scratch, "site");
  copySite(served);
  const server = await serve(served, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = helpers.browserArgs([
    "--autoplay-policy=user-gesture-required",  // as on a phone: sound only after a touch
  ]);
  // A profile of its own (in a fresh folder): Chromium installs no app from a private window.
  const context = await chromium.launchPersistentContext(path.join(scratch, "profile"), { executablePath, args, ...phone });
  let browser = null;
  // A phone's share sheet and vibrator, as the page would find them: they only note what they
  // were asked for.
  await context.addInitScript(() => {
    window.roketTest = { shared: [], vibrations: [] };
    navigator.share = (data) => { window.roketTest.shared.push(data); return Promise.resolve(); };
    navigator.canShare = () => true;
    navigator.vibrate = (ms) => { window.roketTest.vibrations.push(ms); return true; };
  });
  let page = context.pages()[0] || (await context.newPage());
  const consoleLines = [];
  const listen = (p, who) => {
    p.on("console", (m) => consoleLines.push(`${who} ${m.type()}: ${m.text()}`));
    p.on("pageerror", (e) => consoleLines.push(`${who} pageerror: ${e.message}`));
  };
  listen(page, "A");
  const firstBuild = /const build = "([0-9a-f]+)"/.exec(fs.readFileSync(path.join(served, "sw.js"), "utf8"))[1];

  try {
    // The menu, on the first start: nothing kept yet.
    const firstFiles = watchFiles(page);
    const first = await open(page, url);
    results.figures.firstFrameMs = first.firstFrameMs;
    if (!check("the game draws its first frame", first.ok, first)) throw new Error("no first frame");
    check(`the first frame appears soon after navigation (target ${targets.firstFrameMs / 1000} s)`,
      first.firstFrameMs < limits.firstFrameMs,
      `${Math.round(first.firstFrameMs)} ms; at most ${limits.firstFrameMs / 1000} s on a busy machine`);
    const firstLate = (await lateFilesIn(page)) ? await page.evaluate(() => Module.roket.late) : null;
    results.figures.lateFiles = firstLate && { ...firstLate, firstFrameMs: first.firstFrameMs };
    check("the first start comes from the network", Object.keys(firstFiles).length === gameFiles &&
      Object.values(firstFiles).every((f) => !f.fromServiceWorker), firstFiles);
    check("the menu's first frame does not wait for the sounds and the run's art: they are asked for after it",
      firstLate && firstLate.startedAt >= first.firstFrameMs && firstLate.files > 0,
      firstLate && `asked for at ${Math.round(firstLate.startedAt)} ms, in at ${Math.round(firstLate.inAt)} ms ` +
        `(${firstLate.files} files, ${Math.round(firstLate.bytes / 1024)} KiB); first frame at ${Math.round(first.firstFrameMs)} ms`);
    // WebGL's extensions: none as the window's context is made (a sync call each, before the first
    // frame), every one the browser offers soon after it, as emscripten would have turned them on.
    const extensions = await withTimeout(page.waitForFunction(() => {
      const e = Module.roket.extensions;
      if (!e || e.doneAt === null || typeof GL !== "object" || !GL.currentContext) return null;
      const gl = GL.currentContext.GLctx;
      const offered = (gl.getSupportedExtensions() || []).filter((n) => !/lose_context|debug/.test(n));
      return { deferred: e.deferred, doneAt: e.doneAt, offered: offered.length, on: e.turnedOn,
        initDone: !!GL.currentContext.initExtensionsDone };
    }, null, { timeout: 10000 }).then((h) => h.jsonValue()), 11000, "the extensions").catch(() => null);
    check("WebGL's extensions come on after the first frame, all of them", extensions && extensions.deferred &&
      extensions.doneAt > first.firstFrameMs && extensions.initDone && extensions.on === extensions.offered, extensions);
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
        cover: /viewport-fit=cover/.test(viewport),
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

    // A gamepad, as the Gamepad API hands it to the page (a standard pad plugged in): its D-pad
    // and its stick move the focus ring on the menu, through SDL's game controllers.
    await page.evaluate(() => {
      const pad = { id: "Roket test pad", index: 0, connected: true, mapping: "standard", timestamp: performance.now(),
        axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      window.roketTestPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
      const connected = new Event("gamepadconnected");
      connected.gamepad = pad;
      window.dispatchEvent(connected);
    });
    await page.waitForTimeout(500);  // SDL opens the pad it was told of at its next look
    const padInput = async (change) => {
      await page.evaluate((c) => {
        const pad = window.roketTestPad;
        if (c.button !== undefined) pad.buttons[c.button] = { pressed: c.down, touched: c.down, value: c.down ? 1 : 0 };
        if (c.axis !== undefined) pad.axes[c.axis] = c.value;
        pad.timestamp = performance.now();
      }, change);
      await page.waitForTimeout(150);
    };
    const focusOn = async (name) => until(page, (x) => x.focus && x.focus.ring && x.focus.control === name, 3000);
    await padInput({ button: 13, down: true });  // the D-pad's down: the first press shows the ring
    await padInput({ button: 13, down: false });
    const ringUp = await focusOn("OynaButonu");
    await padInput({ axis: 1, value: 1 });  // the stick down: the ring moves to the daily course
    await padInput({ axis: 1, value: 0 });
    const moved = await focusOn("GunlukParkurButonu");
    if (moved) await shot(page, "01-gamepad-focus");
    await padInput({ button: 12, down: true });  // the D-pad's up: back to Play
    await padInput({ button: 12, down: false });
    const back = await focusOn("OynaButonu");
    check("a gamepad moves the focus ring on the menu (D-pad and stick)", ringUp && moved && back,
      { ringUp: !!ringUp, moved: !!moved, back: !!back });

    // Installable: a manifest with the game's icons and a service worker that runs the page.
    const worker = await serviceWorkerReady(page, 20000);
    check("a service worker keeps this build and runs the page", worker.controlled &&
      worker.caches.length === 1 && worker.caches[0] === `roket-${firstBuild}`, worker);
    const cdp = await context.newCDPSession(page);
    const installable = await cdp.send("Page.getInstallabilityErrors").catch((e) => ({ error: e.message }));
    results.figures.installability = installable;
    check("Chromium finds the page installable (no installability errors)",
      Array.isArray(installable.installabilityErrors) && installable.installabilityErrors.length === 0, installable);
    const app = await manifestOf(page);
    const m = app.manifest;
    const icon = (size, purpose) => app.icons.some((i) => i.sizes === `${size}x${size}` && i.purpose.split(" ").includes(purpose) &&
      i.type === "image/png" && i.width === size && i.height === size);
    check("the manifest names the game, stands upright, full screen, in the menu's colours",
      m.name === "Roket" && m.orientation === "portrait" && ["fullscreen", "standalone"].includes(m.display) &&
        m.theme_color === menuColour && m.background_color === menuColour && app.themeColour === menuColour,
      { name: m.name, display: m.display, orientation: m.orientation, theme: m.theme_color, background: m.background_color });
    check("the icons come at the sizes phones ask for (192 and 512, and a maskable one)",
      icon(192, "any") && icon(512, "any") && icon(512, "maskable"), app.icons);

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
      .then(() => "running", async () => audioState(page));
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
    // Sent to the background mid-run: paused, silent, not drawing, next to no CPU.
    await cdp.send("Performance.enable");
    results.figures.visibleCpuShare = await cpuShare(cdp, page, 1000);
    const soundBeforeHiding = await audioState(page);
    const playing = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 1000);
    await setHidden(page, true);
    const framesHidden = await framesDrawn(page);
    results.figures.hiddenCpuShare = await cpuShare(cdp, page, 2000);
    const framesLater = await framesDrawn(page);
    const soundHidden = await audioState(page);
    await setHidden(page, false);
    d = await until(page, (x) => x.scene === "Oyun", 3000);
    check("a hidden page pauses the run on its pause screen", playing && d && d.timeScale === 0 && visible(d, "CanvasDurdurma"),
      d && { timeScale: d.timeScale, pauseScreen: visible(d, "CanvasDurdurma") });
    check("a hidden page is silent", soundBeforeHiding === "running" && soundHidden === "suspended",
      { before: soundBeforeHiding, hidden: soundHidden });
    check("a hidden page draws nothing", framesLater === framesHidden, { atHiding: framesHidden, twoSecondsLater: framesLater });
    check(`a hidden page costs under ${targets.hiddenCpuShare * 100}% of a core`,
      results.figures.hiddenCpuShare < limits.hiddenCpuShare,
      `${(results.figures.hiddenCpuShare * 100).toFixed(2)}% hidden, ${(results.figures.visibleCpuShare * 100).toFixed(1)}% playing; ` +
        `at most ${limits.hiddenCpuShare * 100}% on a busy machine`);
    await page.waitForTimeout(300);
    const framesBack = await framesDrawn(page);
    check("coming back, the page draws and sounds again", framesBack > framesLater && (await audioState(page)) === "running",
      { frames: framesBack - framesLater, sound: await audioState(page) });
    await touch(page, "DevamButonu");
    d = await until(page, (x) => x.timeScale === 1, 3000);
    check("the run goes on from the pause screen", d);

    // For the figures: the pace at the phone's full density.
    results.figures.paceFullDensity = await pace(page, 2000);
    // The pixel budget's scale and the present intervals so far (the run's first frames apart).
    results.figures.drawing = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._roket_draw_figures()))).catch(() => null);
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
    await page.waitForTimeout(900);  // the screen comes in 0.6 s after the run ends
    await shot(page, "04-game-over");
    const buzzed = await page.evaluate(() => window.roketTest.vibrations.slice());
    check("the end of the run vibrates the phone", buzzed.length > 0 && buzzed.every((ms) => ms > 0 && ms <= 300), buzzed);
    check("the game-over screen offers to share the run", visible(d, "PaylasButonu") && (await touch(page, "PaylasButonu")));
    await page.waitForTimeout(500);
    const shared = await page.evaluate(() => window.roketTest.shared.slice());
    check("sharing hands the phone the run's height and the page's address, the run in its fragment",
      shared.length === 1 && /\d+\.\d\d m/.test(shared[0].text || "") &&
        shared[0].url.startsWith(page.url().split("#")[0] + "#replay="), shared);
    const coinsBeforeReload = storedInt(d, "coinDegeri");
    const bestBeforeReload = (d.store.float && d.store.float.yuksekSkor) || 0;
    results.figures.beforeReload = { coins: coinsBeforeReload, best: bestBeforeReload, store: d.store };

    // A second tab: it says the game is open elsewhere; taking over stops the first tab and starts
    // with the coins the first one had.
    const second = await context.newPage();
    listen(second, "B");
    await second.goto(url, { waitUntil: "commit" });
    const notice = await second.waitForSelector("#roket-elsewhere", { timeout: 10000 }).then(() => true, () => false);
    const startedBehind = await firstFrameIn(second, 1500);
    await shot(second, "05-open-elsewhere");
    check("a second tab says the game is open elsewhere, and waits", notice && !startedBehind);
    // (A page opened beside it may hide the first one, which then rests as any hidden page does.)
    const firstMeanwhile = await page.evaluate(() => ({ holding: Module.roket.tabs.holding, letGo: !!Module.roket.saves.letGo,
      notice: !!document.getElementById("roket-elsewhere"), visibility: document.visibilityState }));
    check("meanwhile the first tab keeps the game", firstMeanwhile.holding && !firstMeanwhile.letGo && !firstMeanwhile.notice,
      firstMeanwhile);
    const asked = notice && (await second.click("#roket-play-here", { timeout: 5000 }).then(() => true, () => false));
    const tookOver = asked && (await firstFrameIn(second, 20000));
    d = tookOver ? await until(second, (x) => x.scene === "Giris", 5000) : null;
    check("taking over starts the game in the second tab with the first tab's coins",
      d && storedInt(d, "coinDegeri") === coinsBeforeReload && coinsBeforeReload > 0,
      { first: coinsBeforeReload, second: d ? storedInt(d, "coinDegeri") : null });
    const firstLetGo = await page.evaluate(() => !!document.getElementById("roket-elsewhere") && Module.roket.saves.letGo === true);
    const stillFrames = await framesDrawn(page);
    await page.waitForTimeout(300);
    check("the first tab then says the game is open elsewhere and stands still", firstLetGo && (await framesDrawn(page)) === stillFrames);
    await shot(page, "06-let-go");
    await page.close();
    page = second;

    // The second start, as a player opens the game again: from the service worker, well under
    // the first.
    await page.close();
    page = await context.newPage();
    listen(page, "C");
    const secondFiles = watchFiles(page);
    await page.goto(url, { waitUntil: "commit" });
    const again = (await firstFrameIn(page, 30000)) && (await lateFilesIn(page));
    check("the game starts again when opened again", again);
    // (On this machine's own network, for the figures: the download costs next to nothing here.)
    results.figures.localStarts = { firstMs: first.firstFrameMs, secondMs: again ? await page.evaluate(() => Module.roket.firstFrameAt) : null };
    check("the second start comes whole from the service worker, of one build", Object.keys(secondFiles).length === gameFiles &&
      Object.values(secondFiles).every((f) => f.fromServiceWorker && f.build === firstBuild), secondFiles);
    d = again ? await until(page, (x) => x.scene === "Giris", 5000) : null;
    const coinsAfterReload = d ? storedInt(d, "coinDegeri") : null;
    results.figures.afterReload = d ? { store: d.store } : null;
    check("the coins survive closing the game", d && coinsAfterReload === coinsBeforeReload && coinsAfterReload > 0,
      { before: coinsBeforeReload, after: coinsAfterReload });
    check("the best score survives closing the game", d && d.store.float && d.store.float.yuksekSkor > 0,
      d && d.store.float ? d.store.float.yuksekSkor : null);
    await page.waitForTimeout(300);
    await shot(page, "07-opened-again");

    // A new build on the server: the start that finds it runs one build whole, the old or the new;
    // once the new one is kept, every start runs it whole.
    // First a build that does not match its list: it is never kept, the old one goes on.
    const spoiledBuild = newBuildIn(served, true);
    await reloadDuringUpdate(page);
    const spoiledTried = (await firstFrameIn(page, 30000)) ? await updateOutcome(page, 15000) : "no start";
    const afterSpoiled = await page.evaluate(async () => ({ caches: await caches.keys(), page: roketBuild }));
    check("a build whose files do not match its list is not kept, and the old one plays on",
      spoiledTried === "redundant" && afterSpoiled.page === firstBuild && afterSpoiled.caches.length === 1 &&
        afterSpoiled.caches[0] === `roket-${firstBuild}`, { tried: spoiledTried, spoiled: spoiledBuild, ...afterSpoiled });
    const nextBuild = newBuildIn(served);
    const duringUpdate = watchFiles(page);
    await reloadDuringUpdate(page);
    let updatingOk = (await firstFrameIn(page, 30000)) && (await lateFilesIn(page));
    // (Chromium may look for the new service worker before it answers the page or after. A new
    // worker that takes the page over while it starts hands it the new build's late.data, and the
    // page starts again, whole on the new build: that start is the one to look at.)
    for (let settle = 0; updatingOk && settle < 3; ++settle) {
      const starts = duringUpdate.starts;
      await page.waitForTimeout(1000);
      if (duringUpdate.starts === starts) break;
      updatingOk = (await firstFrameIn(page, 30000)) && (await lateFilesIn(page));
    }
    const buildDuring = updatingOk ? await page.evaluate(() => roketBuild) : null;
    const seenDuring = JSON.parse(JSON.stringify(duringUpdate));
    // late.data may come past both workers' copies (the new worker took the page over before the
    // page asked for it, and fetched the old address from the network): the page takes it only
    // when it is its own build's (its digest is in the page), else starts again, counted above.
    const oldWhole = updatingOk && Object.keys(seenDuring).length === gameFiles && [firstBuild, nextBuild].includes(buildDuring) &&
      Object.entries(seenDuring).every(([name, f]) => f.build === buildDuring || (name === "late.data" && f.build === null));
    const kept = await buildKept(page, nextBuild, 20000);
    const afterUpdate = watchFiles(page);
    await reloadDuringUpdate(page);
    const updatedOk = (await firstFrameIn(page, 30000)) && (await lateFilesIn(page));
    const newWhole = updatedOk && Object.keys(afterUpdate).length === gameFiles &&
      Object.values(afterUpdate).every((f) => f.fromServiceWorker && f.build === nextBuild) &&
      (await page.evaluate(() => roketBuild)) === nextBuild;
    check("a new build replaces the old one whole, never mixing their files", oldWhole && kept.ok && newWhole,
      { builds: { first: firstBuild, next: nextBuild, during: buildDuring }, startsDuring: duringUpdate.starts,
        started: { during: updatingOk, after: updatedOk }, during: seenDuring, kept, after: afterUpdate });

    // No network at all: the page still opens, on the game's own overlay; the connection back
    // takes the overlay away.
    await context.setOffline(true);
    const offlineOpen = await page.reload({ waitUntil: "commit" }).then(() => true, (e) => e.message);
    let shown = await firstFrameIn(page, 30000);
    check("with no network the page opens all the same", offlineOpen === true && shown, offlineOpen);
    d = shown ? await until(page, (x) => x.reachability === "none" && visible(x, "onFade"), 8000) : null;
    check("with no network the game shows its own offline overlay", d, d && d.reachability);
    await page.waitForTimeout(800);  // the overlay fades in
    await shot(page, "10-offline");
    await context.setOffline(false);
    d = await until(page, (x) => x.reachability !== "none" && !visible(x, "onFade"), 8000);
    check("the overlay goes when the connection is back", d, d && d.reachability);
    // With a notch and a home indicator: the controls and the score stay out from under them.
    // (A second DevTools session of the page's own; it goes again at the end: while it is
    // attached Chromium's offline emulation misses the page's reloads.)
    const insetsCdp = await context.newCDPSession(page);
    const insetsSet = await insetsCdp.send("Emulation.setSafeAreaInsetsOverride", { insets: notch }).then(() => true, (e) => e.message);
    check("Chromium emulates a phone's safe-area insets", insetsSet === true, insetsSet);
    await page.reload({ waitUntil: "commit" });
    shown = await firstFrameIn(page, 30000);
    d = shown ? await until(page, (x) => x.scene === "Giris", 5000) : null;
    const insets = await page.evaluate(() => Module.roket.safeInsets || null);
    const density = phone.deviceScaleFactor;
    check("the page hands its safe-area insets to the game", insets && Math.abs(insets.top - notch.top * density) < 1 &&
      Math.abs(insets.bottom - notch.bottom * density) < 1, insets);
    const menuControls = ["CoinPaneli", "HediyeButonu", "OynaButonu", "MagazaButonu", "AyarlarButonu"];
    const menuLayout = await rectsOf(page, menuControls);
    const menuBad = insets ? outsideSafeArea(menuLayout, insets, menuControls) : ["no insets"];
    await shot(page, "08-menu-with-a-notch");
    check("the menu's controls stand inside the safe area", menuBad.length === 0, { outside: menuBad, layout: menuLayout });
    const gameControls = ["DurdurButonu", "skorText", "MenuLogo", "SolButonu", "SagButonu"];
    let gameBad = ["no run"];
    let gameLayout = null;
    if (await touch(page, "OynaButonu") && await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 10000)) {
      gameLayout = await rectsOf(page, gameControls);
      gameBad = outsideSafeArea(gameLayout, insets, gameControls);
      await shot(page, "09-run-with-a-notch");
    }
    check("the run's controls and score stand inside the safe area", gameBad.length === 0, { outside: gameBad, layout: gameLayout });
    await insetsCdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, bottom: 0, left: 0, right: 0 } }).catch(() => {});
    await insetsCdp.detach().catch(() => {});

    await page.goto("about:blank");  // nothing else drawing meanwhile

    // The first and the second start over a phone's network (a good 4G one): the first downloads
    // the game, the second takes it from the service worker, in a new tab as an app opened again.
    browser = await chromium.launch({ executablePath, args });
    const overPhoneNetwork = async (p) => {
      const session = await p.context().newCDPSession(p);
      await session.send("Network.enable");
      await session.send("Network.emulateNetworkConditions", { offline: false, ...phoneNetwork });
    };
    // A mid-range phone's CPU: the first start with the CPU slowed four times, on this machine's network.
    // Three starts, each in a context of its own (nothing kept): the median and the spread.
    const throttledMs = [];
    for (let round = 0; round < 3; round++) {
      const throttledContext = await browser.newContext(phone);
      const throttledPage = await throttledContext.newPage();
      const throttle = await throttledContext.newCDPSession(throttledPage);
      await throttle.send("Emulation.setCPUThrottlingRate", { rate: 4 });
      const throttledStart = await open(throttledPage, url);
      if (throttledStart.ok) throttledMs.push(throttledStart.firstFrameMs);
      if (round === 0 && throttledStart.ok) results.figures.startMarksThrottled = await throttledPage.evaluate(() => Module.roket.startMarks);
      await throttledContext.close();
    }
    throttledMs.sort((a, b) => a - b);
    results.figures.firstFrameThrottledMs = throttledMs.length ? throttledMs[Math.floor(throttledMs.length / 2)] : null;
    results.figures.firstFramesThrottledMs = throttledMs;
    // A run asked for before the late files are in waits for them behind its curtain, and starts
    // once they come (late.data held back here until the menu has asked for the run).
    {
      const heldContext = await browser.newContext(phone);
      const heldPage = await heldContext.newPage();
      let release;
      const released = new Promise((resolve) => { release = resolve; });
      await heldPage.route(/late\.data/, async (route) => { await released; await route.continue(); });
      const heldOpen = await open(heldPage, url);
      let waited = null;
      let started = null;
      if (heldOpen.ok && (await until(heldPage, (x) => x.scene === "Giris", 5000)) && (await touch(heldPage, "OynaButonu"))) {
        await heldPage.waitForTimeout(1500);
        waited = await heldPage.evaluate(() => ({ scene: Module.UTF8ToString(Module._roket_status()).split(" ")[0], late: Module.roket.late.in }));
        release();
        started = await until(heldPage, (x) => x.scene === "Oyun", 15000);
      }
      release();
      check("a run asked for before the sounds and its art are in waits for them, then starts",
        waited && waited.scene === "Giris" && !waited.late && started, { waited, started: started && started.scene });
      await heldContext.close();
    }
    // A page handed another build's late.data (a new build took over while it started) never
    // unpacks it: it starts again, and then plays on its own build's files.
    {
      const mixContext = await browser.newContext(phone);
      const mixPage = await mixContext.newPage();
      let loads = 0;
      mixPage.on("load", () => loads++);
      const other = Buffer.from(fs.readFileSync(path.join(site, "late.data")));
      other[other.length - 1] ^= 0xff;  // the same names and sizes, other bytes
      let handedOver = false;
      await mixPage.route(/late\.data/, async (route) => {
        if (handedOver) return route.continue();
        handedOver = true;
        await route.fulfill({ status: 200, contentType: "application/octet-stream", body: other });
      });
      const mixOpen = await open(mixPage, url);
      const settled = mixOpen.ok && (await withTimeout(mixPage.waitForFunction(
        () => window.Module && Module.roket && Module.roket.late && Module.roket.late.in, null, { timeout: 20000 }),
      25000, "the late files").then(() => true, () => false));
      const after = settled ? await mixPage.evaluate(() => ({ files: Module.roket.late.files, tries: Module.roket.late.tries })) : null;
      check("a page handed another build's late.data starts again rather than mixing builds, then plays whole",
        handedOver && settled && loads >= 2 && after.files > 0, { handedOver, loads, after });
      await mixContext.close();
    }
    // The first and the second start, three times each (the medians: this machine is shared).
    const coldMs = [];
    const warmMs = [];
    for (let round = 0; round < 3; round++) {
      const roundContext = await browser.newContext(phone);
      let startPage = await roundContext.newPage();
      await overPhoneNetwork(startPage);
      const coldStart = await open(startPage, url);
      const keptForLater = coldStart.ok && (await serviceWorkerReady(startPage, 20000)).controlled;
      await startPage.close();
      startPage = await roundContext.newPage();
      await overPhoneNetwork(startPage);
      const warmStart = keptForLater ? await open(startPage, url) : { ok: false };
      await roundContext.close();
      if (coldStart.ok && warmStart.ok) {
        coldMs.push(coldStart.firstFrameMs);
        warmMs.push(warmStart.firstFrameMs);
      }
    }
    const median = (xs) => {
      const v = xs.slice().sort((a, b) => a - b);
      return v.length ? (v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2) : null;
    };
    results.figures.firstStartMs = median(coldMs);
    results.figures.secondStartMs = median(warmMs);
    results.figures.firstStartsMs = coldMs;
    results.figures.secondStartsMs = warmMs;
    results.figures.secondStartRatio = coldMs.length ? results.figures.secondStartMs / results.figures.firstStartMs : null;
    check(`the second start's first frame comes well before the first's (target ${targets.secondStartRatio} of it, ` +
      `medians of three; at most ${limits.secondStartRatio} on a busy machine)`,
      results.figures.secondStartRatio !== null && results.figures.secondStartRatio <= limits.secondStartRatio,
      results.figures.secondStartRatio !== null
        ? `${Math.round(results.figures.secondStartMs)} ms against ${Math.round(results.figures.firstStartMs)} ms: ` +
          `${results.figures.secondStartRatio.toFixed(2)} (first ${coldMs.map(Math.round).join(", ")}; second ${warmMs.map(Math.round).join(", ")})`
        : { first: coldMs, second: warmMs });

    // The frame rate of a run. Headless Chromium has no GPU: its software rasteriser cannot fill a
    // phone's 2.6 million pixels 60 times a second even for an empty frame, so the rate is taken on
    // the same phone at one pixel per point; the game's own time per frame is taken at full density.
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
  fs.writeFileSync(path.join(out, "results.json"), JSON.stringify(results, null, 2) + "\n");
  await withTimeout(context.close(), 15000, "closing the browser").catch(() => {});
  if (browser) await withTimeout(browser.close(), 15000, "closing the browser").catch(() => {});
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
  printFigures();
  console.log(`screenshots and figures in ${out}`);
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exitCode = results.failed === 0 ? 0 : 1;
}

// However the page behaves, the test ends.
const watchdog = setTimeout(() => {
  console.log("FAIL the test finished within 5 minutes");
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exit(1);
}, 300000);
watchdog.unref();

main().catch((e) => {
  console.error(`web-test: ${e.stack || e}`);
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exitCode = 1;
});
