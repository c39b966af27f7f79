// What phones really do to a page, each trial a fault seen on real phones, and the page coming
// through it: headless Chromium as a phone (412x915 at 2.625, touch, Turkish), the page served
// from this machine through a front that counts, delays, fails or cuts each file.
//
//   node web/test/phone-faults-test.js SITE_FOLDER OUTPUT_FOLDER
//
// - The page runs no inline code: a strict Content-Security-Policy, no violation.
// - A slow first visit: the loading screen from the first byte (the logo, a bar, the bytes of each
//   package), every file fetched once (late.data once, the icons only once the page is idle), a run
//   tapped before late.data shows its progress on the curtain, never black.
// - late.data failing: the curtain says so with a retry button; the network's return (`online`)
//   or the button brings the run within 2 s. A connection lost before the script: a plain line and
//   a retry, and the game once the network is back.
// - The WebGL context lost 20 times in a row with the sound on, in the menu and in a run: no page
//   error, one live GL context, WebAssembly memory flat (5 %), the pause screen drawn after each.
// - The back-forward cache, in the menu and in a run: the game draws and answers after the round
//   trip, and one page holds the saves' lock.
// - A visible page frozen by the browser (no `freeze` event) pauses its run.
// - Each kept file damaged in the service worker's cache: mended from the network at the cost of
//   one download of that file, or said plainly when the network cannot give it.
// - A service worker that could not keep the build is tried again by the page.
// - Storage refusing (writes throwing, a 1-byte quota): what is not saved is said in the game's
//   language, kept in the page's fallback until IndexedDB takes it, never handed to another tab
//   as saved; persistent storage asked for once the player has coins.
// Screenshots go to OUTPUT_FOLDER; the last line printed is "N passed, N failed".
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");
const helpers = require("./helpers.js");
const { withTimeout, sleep, executablePath, phone, dump, visible, coins, until, started, centreOf } = helpers;

const site = path.resolve(process.argv[2] || "build-web/site");
const out = path.resolve(process.argv[3] || "build-web/phone-faults-test");
fs.mkdirSync(out, { recursive: true });
// Only these trials (comma-separated names) when set: for working on one.
const only = (process.env.ROKET_TRIALS || "").split(",").filter(Boolean);

// A slow phone connection for the first visit (bits a second, and the time there and back).
const slowNetwork = { latency: 150, downloadThroughput: 4000000 / 8, uploadThroughput: 1000000 / 8 };
// What a first visit may cost on the wire, everything the page and its worker fetch included.
const wireLimit = 1.5e6;
const losses = 20;

const results = { checks: [], figures: {} };
const check = helpers.checker(results);

// --- The front: counts each file's requests and bytes, and delays, fails or cuts them ----------

async function frontOf(port) {
  const front = { requests: [], delay: {}, fail: {}, cut: {}, down: false };
  const server = http.createServer((request, response) => {
    const name = new URL(request.url, "http://x").pathname.replace(/^\//, "") || "index.html";
    const entry = { name, at: Date.now(), bytes: 0, done: null, dest: request.headers["sec-fetch-dest"] || "" };
    front.requests.push(entry);
    if (front.down || front.cut[name]) {
      request.socket.destroy();
      return;
    }
    if (front.fail[name]) {
      response.writeHead(503, { "Content-Type": "text/plain" });
      response.end("busy\n");
      return;
    }
    const go = () => {
      const upstream = http.request({ host: "127.0.0.1", port, path: request.url, method: request.method, headers: request.headers }, (answer) => {
        response.writeHead(answer.statusCode, answer.headers);
        entry.encoding = answer.headers["content-encoding"] || "";
        answer.on("data", (chunk) => { entry.bytes += chunk.length; });
        answer.on("end", () => { entry.done = Date.now(); });
        answer.pipe(response);
      });
      upstream.on("error", () => response.destroy());
      request.pipe(upstream);
    };
    if (front.delay[name]) setTimeout(go, front.delay[name]);
    else go();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  front.server = server;
  front.url = `http://127.0.0.1:${server.address().port}/`;
  front.count = (name, since = 0) => front.requests.filter((r) => r.name === name && r.at >= since).length;
  front.bytesSince = (since) => front.requests.filter((r) => r.at >= since).reduce((a, r) => a + r.bytes, 0);
  front.reset = () => { front.delay = {}; front.fail = {}; front.cut = {}; front.down = false; };
  return front;
}

// --- The page -------------------------------------------------------------------------------

async function lateIn(page, ms = 20000) {
  return withTimeout(page.waitForFunction(() => Module.roket.late && Module.roket.late.in, null, { timeout: ms }),
    ms + 5000, "the late files").then(() => true, () => false);
}
async function touch(page, name) {
  const at = await centreOf(page, name).catch(() => null);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}
const shot = (page, name) => helpers.shot(page, out, name);
async function framesSoFar(page) {
  return withTimeout(page.evaluate(() => Number(Module.UTF8ToString(Module._roket_frame_stats()).split(" ")[0])), 5000, "frames");
}
// The game's frames go on: more of them after a short wait.
async function drawing(page, ms = 600) {
  const a = await framesSoFar(page).catch(() => null);
  await page.waitForTimeout(ms);
  const b = await framesSoFar(page).catch(() => null);
  return a !== null && b !== null && b > a;
}
async function menu(page) {
  return until(page, (x) => x.scene === "Giris" && visible(x, "OynaButonu"), 15000);
}
// Back to the menu, by a new start when a run is on.
async function toMenu(page) {
  const d = await until(page, (x) => x.scene === "Giris" || x.scene === "Oyun", 10000);
  if (d && d.scene === "Giris" && visible(d, "OynaButonu")) return d;
  await page.reload({ waitUntil: "commit" });
  await started(page);
  return menu(page);
}
// A run under way: the paused one goes on, else a new one from the menu (a run that ended, too).
async function runOn(page) {
  let d = await until(page, (x) => x.scene === "Giris" || x.scene === "Oyun", 10000);
  if (d && d.scene === "Oyun" && d.timeScale === 1) return d;
  if (d && d.scene === "Oyun" && visible(d, "DevamButonu")) {
    await touch(page, "DevamButonu");
  } else {
    await toMenu(page);
    await touch(page, "OynaButonu");
  }
  d = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 15000);
  return d;
}
// The gift in the menu: the advert, its countdown, its close button; the coins it paid.
async function takeGift(page) {
  const d = await until(page, (x) => x.scene === "Giris" && visible(x, "HediyeButonu"), 15000);
  if (!d || !(await touch(page, "HediyeButonu"))) return null;
  const shown = await until(page, (x) => visible(x, "ReklamKapat"), 15000);
  if (shown) await touch(page, "ReklamKapat");
  const after = await until(page, (x) => coins(x) > coins(d), 5000);
  return after ? { before: coins(d), after: coins(after) } : null;
}
// The loading screen as the player sees it.
async function loadingState(page) {
  return withTimeout(page.evaluate(() => {
    const box = document.getElementById("loading");
    const on = !!box && !box.hidden && box.getBoundingClientRect().height > 0;
    const text = (id) => (document.getElementById(id) || {}).textContent || "";
    const fill = document.getElementById("loading-fill");
    const retry = document.getElementById("loading-retry");
    return {
      on: on && getComputedStyle(box).position === "fixed", line: text("loading-line"), detail: text("loading-detail"),
      fill: fill ? fill.style.width : "", retry: !!retry && !retry.hidden,
      logo: !!document.querySelector("#loading-logo svg"),
      firstFrame: !!(window.Module && Module.roket && Module.roket.firstFrameAt),
      // Before its first paint the browser still shows what it showed before the page.
      painted: performance.getEntriesByType("paint").length > 0,
    };
  }), 5000, "the loading screen").catch(() => null);
}

// A PNG's share of near-black pixels (the screenshots are 8-bit RGB or RGBA, not interlaced).
function blackShare(file) {
  const png = fs.readFileSync(file);
  let at = 8;
  let width = 0, height = 0, channels = 4;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString("ascii", at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") data.push(body);
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const prev = Buffer.alloc(stride);
  const row = Buffer.alloc(stride);
  let black = 0;
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= channels ? row[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      row[i] = v & 255;
    }
    for (let x = 0; x < width; x += 4) {
      const i = x * channels;
      if (row[i] < 16 && row[i + 1] < 16 && row[i + 2] < 16) black++;
    }
    row.copy(prev);
  }
  return black / (height * Math.ceil(width / 4));
}

// --- The browser ------------------------------------------------------------------------------

const args = helpers.browserArgs([
  "--autoplay-policy=no-user-gesture-required",  // the sound plays from the start: the losses happen with it on
]);

async function newPhone(scratch, name) {
  const context = await chromium.launchPersistentContext(path.join(scratch, name), {
    executablePath, args, ...phone,
    // The back-forward cache stays on, as on every phone.
    ignoreDefaultArgs: ["--disable-back-forward-cache"],
  });
  await context.addInitScript(() => {
    window.roketTest = { errors: [], csp: [], persistAsked: 0 };
    window.addEventListener("error", (e) => window.roketTest.errors.push(String(e.message || e.type)));
    window.addEventListener("unhandledrejection", (e) => window.roketTest.errors.push("rejection: " + String(e.reason)));
    document.addEventListener("securitypolicyviolation", (e) => window.roketTest.csp.push(`${e.violatedDirective} ${e.blockedURI} ${e.sourceFile}:${e.lineNumber}`));
    if (navigator.storage && navigator.storage.persist) {
      const persist = navigator.storage.persist.bind(navigator.storage);
      navigator.storage.persist = () => { window.roketTest.persistAsked++; return persist(); };
    }
  });
  const page = context.pages()[0] || (await context.newPage());
  if (process.env.ROKET_DEBUG) {
    page.on("console", (m) => console.log(`   [page] ${m.text()}`));
    context.on("serviceworker", (w) => w.on("console", (m) => console.log(`   [worker] ${m.text()}`)));
    for (const w of context.serviceWorkers()) w.on("console", (m) => console.log(`   [worker] ${m.text()}`));
  }
  return { context, page };
}

function watchErrors(page) {
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e.message || e)));
  page.on("console", (m) => {
    const text = m.text();
    if (/RuntimeError|memory access out of bounds|divide by zero|null function|signature mismatch|samples vs expected|Aborted|cannot draw in the window again/i.test(text))
      errors.push(text);
  });
  return errors;
}

// --- The trials -------------------------------------------------------------------------------

// The page runs no inline code, and a strict policy flags nothing while the game plays.
async function noInlineCode(page) {
  const html = fs.readFileSync(path.join(site, "index.html"), "utf8");
  const inline = {
    scripts: (html.match(/<script(?![^>]*\bsrc=)[^>]*>/g) || []).length,
    styles: (html.match(/<style\b/g) || []).length + (html.match(/\sstyle="/g) || []).length,
    handlers: (html.match(/\son[a-z]+="/g) || []).length,
    policy: /http-equiv="Content-Security-Policy"[^>]*script-src 'self' 'wasm-unsafe-eval'/.test(html),
  };
  await menu(page);
  await takeGift(page).catch(() => null);
  const violations = await page.evaluate(() => window.roketTest.csp.slice());
  check("the page runs no inline code under a strict Content-Security-Policy, and the game plays under it",
    inline.scripts === 0 && inline.styles === 0 && inline.handlers === 0 && inline.policy && violations.length === 0,
    { ...inline, violations: violations.slice(0, 3) });
}

// A slow first visit: the loading screen throughout, each file once, the run's curtain never black.
async function slowFirstVisit(scratch, front) {
  const { context, page } = await newPhone(scratch, "slow-visit");
  try {
    const session = await context.newCDPSession(page);
    await session.send("Network.enable");
    await session.send("Network.emulateNetworkConditions", { offline: false, ...slowNetwork });
    // late.data's answer comes late, as from a slow server: the page asks for it once.
    front.delay["late.data"] = 4000;
    const since = Date.now();
    await page.goto(front.url, { waitUntil: "commit" });
    const frames = [];
    for (let i = 0; i < 60; i++) {
      const state = await loadingState(page);
      if (state && state.firstFrame) break;
      const file = await shot(page, `loading-slow-${String(i).padStart(2, "0")}`);
      frames.push({ file, state, black: fs.existsSync(file) ? blackShare(file) : 1 });
      await page.waitForTimeout(400);
    }
    const up = await started(page, 60000);
    const unpainted = frames.filter((f) => f.state && !f.state.painted).length;
    const bad = frames.filter((f) => !f.state || !f.state.painted ? false : !(f.state.firstFrame || (f.state.on && f.state.logo && (/\d+%/.test(f.state.fill) || f.state.line))) || f.black > 0.6);
    const withBytes = frames.filter((f) => f.state && /index\.wasm\s+[\d.]+ \/ [\d.]+ MB/.test(f.state.detail));
    results.figures.slowVisit = { shots: frames.length, beforeFirstPaint: unpainted, withBytes: withBytes.length, worstBlack: Math.max(0, ...frames.map((f) => f.black)) };
    check("a slow first visit shows the loading screen from its first frame: the logo, a bar and the bytes of each package, never black",
      up && frames.length > 0 && bad.length === 0 && withBytes.length > 0,
      { ...results.figures.slowVisit, bad: bad.slice(0, 2).map((f) => ({ file: path.basename(f.file), state: f.state, black: f.black })) });
    // Play before late.data is in: the curtain shows its progress.
    await menu(page);
    const tapped = Date.now();
    await touch(page, "OynaButonu");
    const curtain = await withTimeout(page.waitForFunction(() => Module.roket.late.curtain, null, { timeout: 8000 }), 9000, "the curtain")
      .then(() => true, () => false);
    const curtainState = await loadingState(page);
    const curtainShot = await shot(page, "curtain-waiting-for-late-data");
    const run = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 30000);
    const runMs = Date.now() - tapped;
    check("a run tapped before late.data is in shows the same progress on its curtain, then starts",
      curtain && curtainState && curtainState.on && /late\.data/.test(curtainState.detail) && blackShare(curtainShot) < 0.6 && run,
      { curtainState, black: blackShare(curtainShot).toFixed(2), runMs });
    await session.send("Network.emulateNetworkConditions", { offline: false, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    // The worker fills in what it lacks once the page is idle.
    const kept = await withTimeout(page.evaluate(async () => {
      for (let i = 0; i < 100; i++) {
        const names = await caches.keys();
        if (names.length === 1) {
          const cache = await caches.open(names[0]);
          const keys = await cache.keys();
          if (keys.some((r) => /icon-512/.test(r.url)) && keys.some((r) => /late\.data/.test(r.url))) return keys.length;
        }
        await new Promise((r) => setTimeout(r, 100));
      }
      return 0;
    }), 15000, "the worker's copy").catch(() => 0);
    // (The browser fetches the tab's icon by itself, past the page and its worker: not counted.)
    const counts = {};
    const browsersOwn = front.requests.filter((x) => x.at >= since && x.dest === "image").map((x) => x.name);
    for (const r of front.requests.filter((x) => x.at >= since && x.dest !== "image")) counts[r.name] = (counts[r.name] || 0) + 1;
    const lateDone = Math.max(0, ...front.requests.filter((r) => r.name === "late.data" && r.at >= since).map((r) => r.done || 0));
    const iconsEarly = front.requests.filter((r) => r.at >= since && /^icons\/icon-512/.test(r.name) && r.at < lateDone).length;
    const twice = Object.entries(counts).filter(([name, n]) => n > 1 && name !== "sw.js");
    const sent = front.bytesSince(since);
    const build = ["index.html", "boot.js", "page.css", "index.js", "index.wasm", "index.data", "late.data", "manifest.webmanifest",
      "icons/icon-192.png", "icons/icon-512.png", "icons/apple-touch-icon.png", "sw.js"]
      .reduce((a, f) => a + zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length, 0);
    results.figures.firstVisitBytes = { sent, build, counts };
    check("a slow first visit fetches each file once (late.data once, the icons once the page is idle) and the worker keeps them all",
      kept > 0 && twice.length === 0 && counts["late.data"] === 1 && iconsEarly === 0 && sent < build * 1.1,
      { twice, lateData: counts["late.data"], iconsBeforeLateData: iconsEarly, kept, browsersOwn,
        sent: `${(sent / 1048576).toFixed(2)} MB for ${(build / 1048576).toFixed(2)} MB of files` });
    // On the wire: the copies the build compressed (Brotli), each file once.
    const notBrotli = front.requests.filter((r) => r.at >= since && /\.(html|js|css|wasm|data|webmanifest)$|^index\.html$/.test(r.name) &&
      r.bytes > 0 && r.encoding !== "br").map((r) => `${r.name} ${r.encoding || "as it stands"}`);
    results.figures.firstVisitBytes.wire = sent;
    check(`a first visit is at most ${wireLimit / 1e6} MB on the wire, its code and data sent as the build compressed them`,
      notBrotli.length === 0 && sent <= wireLimit, { sent: `${(sent / 1e6).toFixed(3)} MB`, notBrotli });
  } finally {
    front.reset();
    await context.close().catch(() => {});
  }
}

// late.data failing, then the network lost before the script: a line, a retry, and the game back.
async function failingDownloads(scratch, front) {
  const { context, page } = await newPhone(scratch, "failing");
  try {
    front.fail["late.data"] = true;
    await page.goto(front.url, { waitUntil: "commit" });
    await started(page);
    await menu(page);
    await touch(page, "OynaButonu");
    const said = await withTimeout(page.waitForFunction(() => {
      const retry = document.getElementById("loading-retry");
      return Module.roket.late.curtain && retry && !retry.hidden;
    }, null, { timeout: 10000 }), 11000, "the failure").then(() => true, () => false);
    const state = await loadingState(page);
    const file = await shot(page, "curtain-late-data-failing");
    check("a run waiting for a late.data that fails says so plainly on its curtain, with a retry button",
      said && state.on && state.retry && /başarısız/.test(state.line) && blackShare(file) < 0.6, { state, black: blackShare(file).toFixed(2) });
    // The network goes and comes back: the browser's `online` brings late.data at once.
    await context.setOffline(true);
    front.fail["late.data"] = false;
    await page.waitForTimeout(300);
    const back = Date.now();
    await context.setOffline(false);
    const run = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 10000, 50);
    const recoveryMs = Date.now() - back;
    results.figures.lateRecoveryMs = recoveryMs;
    check("the network's return brings the waiting run within 2 s", run && recoveryMs < 2000, { recoveryMs });
  } finally {
    front.reset();
    await context.close().catch(() => {});
  }

  // The connection lost before the game's script arrives.
  const second = await newPhone(scratch, "disconnect");
  try {
    front.cut["index.js"] = true;
    await second.page.goto(front.url, { waitUntil: "commit" });
    const said = await withTimeout(second.page.waitForFunction(() => {
      const retry = document.getElementById("loading-retry");
      return retry && !retry.hidden;
    }, null, { timeout: 15000 }), 16000, "the failure").then(() => true, () => false);
    const state = await loadingState(second.page);
    const file = await shot(second.page, "loading-early-disconnect");
    check("a connection lost before the script arrives says so plainly, with a retry button, never black",
      said && state && state.on && state.logo && /başarısız/.test(state.line) && blackShare(file) < 0.6,
      { state, black: fs.existsSync(file) ? blackShare(file).toFixed(2) : null });
    front.cut["index.js"] = false;
    await second.context.setOffline(true);
    await second.page.waitForTimeout(200);
    const back = Date.now();
    await second.context.setOffline(false);
    const up = await started(second.page, 20000);
    const retriedMs = (front.requests.find((r) => r.name === "index.js" && r.at >= back) || { at: Infinity }).at - back;
    results.figures.earlyDisconnect = { retriedMs, firstFrameMs: Date.now() - back };
    check("the network's return starts the game again (the retry within 2 s)", up && retriedMs < 2000, results.figures.earlyDisconnect);
  } finally {
    front.reset();
    await second.context.close().catch(() => {});
  }
}

// The WebGL context lost and given back, again and again, with the sound playing.
async function contextLosses(page, where) {
  const errors = watchErrors(page);
  const d = where === "run" ? await runOn(page) : await toMenu(page);
  if (!check(`the ${where} is up for the lost contexts`, d)) return;
  const sound = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"));
  const state = () => page.evaluate(() => ({
    memory: wasmMemory.buffer.byteLength,
    contexts: GL.contexts.filter((c) => c && c.GLctx && !c.GLctx.isContextLost()).length,
    registered: GL.contexts.filter(Boolean).length,
    rebuilt: Module.roket.graphics.rebuilt,
  }));
  let first = null;
  const each = [];
  for (let i = 0; i < losses; i++) {
    const before = await state();
    await page.evaluate(() => {
      const gl = Module.canvas.getContext("webgl2") || Module.canvas.getContext("webgl");
      window.roketLoseContext = gl.getExtension("WEBGL_lose_context");
      window.roketLoseContext.loseContext();
    });
    await withTimeout(page.waitForFunction(() => Module.roket.graphics.lost, null, { timeout: 5000 }), 6000, "the loss").catch(() => {});
    await page.waitForTimeout(100);
    await page.evaluate(() => window.roketLoseContext.restoreContext());
    const back = await withTimeout(page.waitForFunction((n) => Module.roket.graphics.rebuilt > n && !Module.roket.graphics.lost,
      before.rebuilt, { timeout: 5000 }), 6000, "the restore").then(() => true, () => false);
    const drawn = back && (await drawing(page, 300));
    const after = await state();
    const screen = await dump(page).catch(() => null);
    const paused = where === "run" ? !!screen && screen.scene === "Oyun" && screen.timeScale === 0 && visible(screen, "CanvasDurdurma")
      : !!screen && screen.scene === "Giris";
    // The measure starts after the third loss: the heap's high-water mark rises over the first
    // rebuilds (two renderers' rasters meet in it, a step of a fifth each time it grows) and must
    // not rise after that.
    if (i === 2) first = after;
    each.push({ back, drawn, paused, memory: after.memory, contexts: after.contexts, registered: after.registered });
    if (!back || errors.length > 0) break;
  }
  const file = await shot(page, `webgl-${where}-after-${losses}-losses`);
  const last = each[each.length - 1] || {};
  const growth = first ? last.memory / first.memory - 1 : null;
  results.figures[`losses-${where}`] = { sound, count: each.length, memoryFirst: first && first.memory, memoryLast: last.memory, growth,
    registered: last.registered, megabytes: each.map((e) => Math.round(e.memory / 104857.6) / 10).join(" ") };
  check(`${losses} lost WebGL contexts in a row in the ${where} with the sound on: no page error, one live GL context, memory flat, the ${where === "run" ? "pause screen" : "menu"} drawn after each`,
    each.length === losses && errors.length === 0 && each.every((e) => e.back && e.drawn && e.paused && e.contexts === 1 && e.registered === 1) &&
      growth !== null && growth <= 0.05 && blackShare(file) < 0.6,
    { sound, losses: each.length, errors: errors.slice(0, 3), growth: growth === null ? null : `${(100 * growth).toFixed(1)} %`,
      notDrawn: each.filter((e) => !e.drawn || !e.paused).length, contexts: last.contexts, registered: last.registered });
}

// Away to another page and back through the back-forward cache.
async function backForward(page, front, where) {
  const d = where === "run" ? await runOn(page) : await toMenu(page);
  if (!check(`the ${where} is up for the back-forward cache`, d)) return;
  const restoredBefore = await page.evaluate(() => Module.roket.quiet.restoredFromCache);
  await page.goto(front.url + "away.html", { waitUntil: "load" });
  await page.waitForTimeout(300);
  await page.goBack({ waitUntil: "commit" });
  await page.waitForTimeout(500);
  const restored = await page.evaluate(() => !!window.Module && Module.roket.quiet.restoredFromCache).catch(() => 0);
  const fromCache = restored > restoredBefore;
  const draws = await drawing(page);
  let answers = null;
  if (where === "run") {
    const paused = await until(page, (x) => x.scene === "Oyun" && visible(x, "DevamButonu"), 5000);
    if (paused) await touch(page, "DevamButonu");
    answers = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 5000);
  } else {
    await touch(page, "OynaButonu");
    answers = await until(page, (x) => x.scene === "Oyun", 15000);
  }
  const locks = await page.evaluate(async () => {
    const state = await navigator.locks.query();
    return state.held.filter((l) => l.name === "roket-saves").length;
  });
  await shot(page, `back-forward-${where}`);
  check(`back and forward in the ${where}: the page comes back from the cache, draws and answers, and one page holds the saves`,
    fromCache && draws && answers && locks === 1, { fromCache, draws, answers: !!answers, locksHeld: locks });
}

// Frozen by the browser while visible, told nothing: the run pauses.
async function frozenVisible(page, context) {
  // A new run: one left going unplayed ends by itself before long.
  await toMenu(page);
  const d = await runOn(page);
  if (!check("a run is on for the freeze", d)) return;
  const freezesBefore = await page.evaluate(() => Module.roket.quiet.freezes);
  const gapsBefore = await page.evaluate(() => (Module.roket.frameGap || {}).gaps || 0);
  const session = await context.newCDPSession(page);
  // The browser is told to freeze the visible page. This Chromium then neither stops its script
  // nor tells it (no `freeze`); a phone's browser does stop it, so the page's main thread is held
  // still meanwhile as well (the debugger's pause: no frame, no timer, no event reaches it).
  await session.send("Debugger.enable");
  await session.send("Page.setWebLifecycleState", { state: "frozen" });
  // (Held in a task of its own, between two frames, as a freeze holds a page.)
  await session.send("Runtime.evaluate", { expression: "setTimeout(function () { debugger; }, 0)" });
  await sleep(2600);
  await session.send("Debugger.resume").catch(() => {});
  await session.send("Page.setWebLifecycleState", { state: "active" });
  await session.send("Debugger.disable").catch(() => {});
  const paused = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 0 && visible(x, "CanvasDurdurma"), 5000);
  const now = paused || (await dump(page).catch(() => null));
  const heard = await page.evaluate(() => ({ freezes: Module.roket.quiet.freezes || 0, gaps: (Module.roket.frameGap || {}).gaps }));
  await session.detach().catch(() => {});
  check("a visible page frozen by the browser pauses its run when it thaws", paused,
    { freezeEvents: heard.freezes - freezesBefore, frameGaps: heard.gaps - gapsBefore, atFreeze: d.timeScale,
      screen: now && { scene: now.scene, timeScale: now.timeScale, pause: visible(now, "CanvasDurdurma"), over: visible(now, "CanvasKaybettin") } });
}

// Each kept file damaged in turn in the service worker's cache.
async function damagedCache(page, front) {
  const kept = await withTimeout(page.evaluate(async () => {
    for (let i = 0; i < 150; i++) {
      const names = await caches.keys();
      if (names.length === 1 && navigator.serviceWorker.controller) {
        const keys = await (await caches.open(names[0])).keys();
        if (keys.some((r) => /late\.data/.test(r.url)) && keys.some((r) => /icon-512/.test(r.url))) return true;
      }
      await new Promise((r) => setTimeout(r, 100));
    }
    return false;
  }), 20000, "the kept build").catch(() => false);
  if (!check("the build is kept whole for the damage trials", kept)) return;
  const damage = (name) => page.evaluate(async (file) => {
    const cache = await caches.open((await caches.keys())[0]);
    const key = (await cache.keys()).find((r) => (file === "index.html" ? new URL(r.url).pathname.endsWith("/") : new URL(r.url).pathname.endsWith("/" + file)));
    if (!key) return false;
    const stored = await cache.match(key);
    const bytes = new Uint8Array(await stored.arrayBuffer());
    for (let i = 0; i < 16; i++) bytes[(bytes.length >> 1) + i * 7] ^= 0x5a;
    await cache.put(key, new Response(bytes, { headers: stored.headers }));
    return true;
  }, name);
  const keptDigest = (name) => page.evaluate(async (file) => {
    const cache = await caches.open((await caches.keys())[0]);
    const key = (await cache.keys()).find((r) => (file === "index.html" ? new URL(r.url).pathname.endsWith("/") : new URL(r.url).pathname.endsWith("/" + file)));
    if (!key) return null;
    const body = await (await cache.match(key)).arrayBuffer();
    return Array.from(new Uint8Array(await crypto.subtle.digest("SHA-256", body)), (b) => b.toString(16).padStart(2, "0")).join("");
  }, name).catch(() => null);
  const expected = (name) => crypto.createHash("sha256").update(fs.readFileSync(path.join(site, name))).digest("hex");
  await toMenu(page);
  // The damage happens while the worker sleeps (between two visits), as on a phone's disk.
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("ServiceWorker.enable");
  const workerSleeps = async () => {
    await cdp.send("ServiceWorker.stopAllWorkers");
    await sleep(200);
  };
  const outcomes = {};
  for (const name of ["index.wasm", "late.data", "index.data", "index.js", "boot.js", "page.css", "index.html"]) {
    const done = await damage(name);
    await workerSleeps();
    const since = Date.now();
    await page.reload({ waitUntil: "commit" });
    const up = (await started(page, 30000)) && (await lateIn(page, 20000));
    const d = up ? await menu(page) : null;
    await page.waitForTimeout(300);
    const digest = await keptDigest(name);
    const file = name === "index.html" ? "index.html" : name;
    outcomes[name] = { damaged: done, up: !!d, downloads: front.count(file, since), mended: digest === expected(name) };
    if (process.env.ROKET_DEBUG) outcomes[name].requests = front.requests.filter((r) => r.at >= since && r.name === file).map((r) => r.dest);
  }
  const bad = Object.entries(outcomes).filter(([, o]) => !o.damaged || !o.up || o.downloads > 1 || !o.mended);
  check("each kept file damaged in turn: the start mends it from the network at the cost of one download of it",
    bad.length === 0, outcomes);
  // With no network to mend it from: said plainly, not a start that hangs.
  await damage("index.wasm");
  await workerSleeps();
  front.down = true;
  await page.reload({ waitUntil: "commit" }).catch(() => {});
  const said = await withTimeout(page.waitForFunction(() => {
    const retry = document.getElementById("loading-retry");
    return retry && !retry.hidden;
  }, null, { timeout: 15000 }), 16000, "the notice").then(() => true, () => false);
  const state = await loadingState(page);
  await shot(page, "damaged-wasm-offline");
  check("a damaged WebAssembly with no network to mend it from is said plainly, with a retry", said && state && /bozuk/.test(state.line), state);
  front.down = false;
  await page.reload({ waitUntil: "commit" });
  check("the network back, the next start mends it", (await started(page, 30000)) && !!(await menu(page)));
}

// IndexedDB refusing writes, then a 1-byte quota, then a take-over while writes fail.
async function storageRefused(page, context, front) {
  await toMenu(page);
  // Writes that throw.
  await page.evaluate(() => {
    window.roketRealPut = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () { throw new DOMException("the disk is full", "QuotaExceededError"); };
  });
  const gift = await takeGift(page);
  const line = await withTimeout(page.waitForFunction(() => {
    const el = document.getElementById("roket-store-line");
    return el && el.textContent;
  }, null, { timeout: 5000 }).then((h) => h.jsonValue()), 6000, "the line").catch(() => null);
  const fallback = await page.evaluate(() => JSON.parse(localStorage.getItem("roket-unsaved") || "null"));
  const settled = await page.evaluate(() => Promise.race([Module.roket.savesSettled().then(() => true),
    new Promise((r) => setTimeout(() => r(false), 1500))]));
  await shot(page, "storage-refused");
  check("writes that throw: the line says in the game's language what is not saved, the page's fallback keeps it, savesSettled() waits",
    gift && line && /Henüz kaydedilmedi/.test(line) && line.includes(`altın: ${gift.after}`) && fallback &&
      fallback.values.coinDegeri && fallback.values.coinDegeri[1] === gift.after && settled === false,
    { line, fallback: fallback && fallback.values.coinDegeri, settled });
  // The page goes (the writes still throwing); the next start has the coins and saves them.
  await page.reload({ waitUntil: "commit" });
  await started(page);
  let d = await menu(page);
  const saved = await withTimeout(page.evaluate(() => Module.roket.savesSettled().then(() => !localStorage.getItem("roket-unsaved"))), 10000, "saving")
    .catch(() => false);
  check("after a reload the unsaved coins are back, go to IndexedDB, and the fallback is emptied", d && gift && coins(d) === gift.after && saved,
    { coins: d && coins(d), expected: gift && gift.after, saved });

  // A 1-byte quota.
  const cdp = await context.newCDPSession(page);
  const origin = new URL(front.url).origin;
  await cdp.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1 });
  const gift2 = await takeGift(page);
  await page.waitForTimeout(500);
  await page.reload({ waitUntil: "commit" });
  await started(page);
  d = await menu(page);
  const kept = d && gift2 && coins(d) === gift2.after;
  await cdp.send("Storage.overrideQuotaForOrigin", { origin });
  await page.waitForTimeout(300);
  await page.reload({ waitUntil: "commit" });
  await started(page);
  const d2 = await menu(page);
  await cdp.detach().catch(() => {});
  check("a 1-byte quota: the gift's coins survive a reload, and are saved once the quota is back",
    kept && d2 && coins(d2) === gift2.after, { gift: gift2, afterReload: d && coins(d), afterQuota: d2 && coins(d2) });

  // A take-over while writes fail: the second tab starts with the coins the first could not save.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () { throw new DOMException("the disk is full", "QuotaExceededError"); };
  });
  const gift3 = await takeGift(page);
  const second = await context.newPage();
  await second.goto(front.url, { waitUntil: "commit" });
  const notice = await second.waitForSelector("#roket-play-here", { timeout: 10000 }).then(() => true, () => false);
  if (notice) await second.click("#roket-play-here");
  await started(second);
  const d3 = await menu(second);
  check("a take-over while writes fail hands the unsaved coins over, never as saved", notice && gift3 && d3 && coins(d3) === gift3.after,
    { gift: gift3, secondTab: d3 && coins(d3) });
  await second.close();
}

// A first visit whose service worker cannot keep the build (a file failed while it was stored): the
// page tries again later, here at the network's return, and the game is kept for offline.
async function workerRetried(scratch, front) {
  const { context, page } = await newPhone(scratch, "worker-retry");
  try {
    front.fail["manifest.webmanifest"] = true;
    await page.goto(front.url, { waitUntil: "commit" });
    await started(page);
    const failedOnce = await withTimeout(page.waitForFunction(() => roketWorker.failures > 0, null, { timeout: 15000 }), 16000, "the failed install")
      .then(() => true, () => false);
    front.fail["manifest.webmanifest"] = false;
    await context.setOffline(true);
    await page.waitForTimeout(200);
    await context.setOffline(false);
    const kept = await withTimeout(page.evaluate(async () => {
      for (let i = 0; i < 150; i++) {
        if (navigator.serviceWorker.controller && (await caches.keys()).length === 1) return true;
        await new Promise((r) => setTimeout(r, 100));
      }
      return false;
    }), 20000, "the worker").catch(() => false);
    const worker = await page.evaluate(() => ({ tries: roketWorker.tries, failures: roketWorker.failures }));
    check("a service worker that could not keep the build is tried again by the page, and then keeps it", failedOnce && kept,
      { failedOnce, kept, ...worker });
  } finally {
    front.reset();
    await context.close().catch(() => {});
  }
}

// Persistent storage, on a fresh profile: not asked before there is anything to lose, once after.
async function persistence(scratch, front) {
  const { context, page } = await newPhone(scratch, "persist");
  try {
    await page.goto(front.url, { waitUntil: "commit" });
    await started(page);
    await menu(page);
    const before = await page.evaluate(() => window.roketTest.persistAsked);
    await takeGift(page);
    await takeGift(page);
    await page.waitForTimeout(300);
    const after = await page.evaluate(() => ({ asked: window.roketTest.persistAsked, granted: (Module.roket.values.persist || {}).granted }));
    check("persistent storage is asked for once the player has coins, and only once", before === 0 && after.asked === 1, { before, after });
  } finally {
    await context.close().catch(() => {});
  }
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roket-phone-faults-"));
  const served = path.join(scratch, "site");
  fs.cpSync(site, served, { recursive: true, preserveTimestamps: true });
  fs.writeFileSync(path.join(served, "away.html"), "<!doctype html><title>elsewhere</title><p>Another page.</p>\n");
  const origin = await serve(served, 0);
  const front = await frontOf(origin.address().port);
  const want = (name) => only.length === 0 || only.includes(name);
  let phoneOne = null;
  try {
    if (want("slow")) await slowFirstVisit(scratch, front);
    if (want("failing")) await failingDownloads(scratch, front);
    if (want("persist")) await persistence(scratch, front);
    if (want("worker")) await workerRetried(scratch, front);
    phoneOne = await newPhone(scratch, "phone");
    const { context, page } = phoneOne;
    const pageErrors = watchErrors(page);
    await page.goto(front.url, { waitUntil: "commit" });
    if (!check("the game starts", await started(page))) throw new Error("no game");
    await lateIn(page);
    if (want("csp")) await noInlineCode(page);
    if (want("webgl")) {
      await contextLosses(page, "menu");
      await contextLosses(page, "run");
    }
    if (want("bfcache")) {
      await backForward(page, front, "menu");
      await backForward(page, front, "run");
    }
    if (want("freeze")) await frozenVisible(page, context);
    if (want("cache")) await damagedCache(page, front);
    if (want("storage")) await storageRefused(page, context, front);
    void pageErrors;
  } catch (e) {
    check("the test ran to its end", false, e.message);
  } finally {
    if (phoneOne) await phoneOne.context.close().catch(() => {});
    front.server.close();
    origin.close();
  }
  fs.writeFileSync(path.join(out, "results.json"), JSON.stringify(results, null, 2) + "\n");
  fs.rmSync(scratch, { recursive: true, force: true });
  console.log("figures:");
  for (const [name, value] of Object.entries(results.figures)) console.log(`  ${name}: ${JSON.stringify(value)}`);
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exitCode = results.failed === 0 ? 0 : 1;
}

const watchdog = setTimeout(() => {
  console.log("FAIL the test finished within 9 minutes");
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exit(1);
}, 540000);
watchdog.unref();

main().catch((e) => {
  console.error(`phone-faults-test: ${e.stack || e}`);
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exitCode = 1;
});
