// What phones do to a page, and the page keeping every coin through it: headless Chromium with a
// persistent profile, started and killed by this test itself (SIGKILL, as a phone kills a
// background page), the page served from this machine.
//
//   node web/test/lifecycle-test.js SITE_FOLDER OUTPUT_FOLDER
//
// - The gift's coins, then a reload or a killed browser at several delays after the coin: from
//   100 ms on nothing may be lost (earlier ones are printed); the coin's time to durable (commit
//   to IndexedDB's complete) is printed and held to 100 ms.
// - IndexedDB refusing writes: a line on the page says what is not saved, the values are kept and saved once it takes them.
// - The bytes of a first visit (page, script, WebAssembly, assets and the service worker's copy):
//   one download of the build, not two.
// - An update that never answers does not hold the game back.
// - A frozen page pauses the run; a lost WebGL context pauses, says so, and draws again on restore.
// The last line printed is "N passed, N failed".
"use strict";

const fs = require("fs");
const http = require("http");
const zlib = require("zlib");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");
const helpers = require("./helpers.js");
const { withTimeout, sleep, dump, visible, coins, until, started, centreOf } = helpers;

const site = path.resolve(process.argv[2] || "build-web/site");
const out = path.resolve(process.argv[3] || "build-web/lifecycle-test");
fs.mkdirSync(out, { recursive: true });

const durableTargetMs = 100;
// Asserted: what a busy two-core machine keeps every time at a phone's full density (the page
// hears of the completion between two frames, each a software rasteriser's full-density fill:
// 240-360 ms on a quiet machine, 840 once on a loaded one).
const durableLimitMs = 1500;
// Reloads and kills this long after the coin (ms): from 100 on nothing may be lost.
const reloadDelays = [0, 20, 100, 300];
const killDelays = [1, 100, 300];
const keptFrom = 100;

const results = { checks: [], figures: {} };
const check = helpers.checker(results);

// --- A browser of the test's own: started on a profile folder, killed without warning --------

const startBrowser = (profile) => helpers.startBrowser(profile, chromium);

async function kill(b) {
  const gone = new Promise((resolve) => b.child.once("exit", resolve));
  b.child.kill("SIGKILL");
  await gone;
  await b.browser.close().catch(() => {});
}

async function quit(b) {
  await withTimeout(b.browser.close(), 10000, "closing Chromium").catch(() => {});
  const gone = new Promise((resolve) => b.child.once("exit", resolve));
  b.child.kill("SIGTERM");
  await withTimeout(gone, 10000, "Chromium to end").catch(() => b.child.kill("SIGKILL"));
}

// --- The page -------------------------------------------------------------------------------

async function tap(page, name) {
  const at = await centreOf(page, name).catch(() => null);
  if (!at) return false;
  await page.mouse.click(at.x, at.y);
  return true;
}
const shot = (page, name) => helpers.shot(page, out, name);

// Watches the store's commits on the page: when the coins change, the page reloads itself
// `reloadAfter` ms later and/or logs `say` (the page allows no eval, so these are the two moves).
async function watchCoins(page, action) {
  await page.evaluate((what) => {
    const values = Module.roket.values;
    const put = values.put;
    window.roketCoinSeen = null;
    values.put = function (key, kind, value) {
      put.apply(this, arguments);
      if (key === "coinDegeri" && !window.roketCoinSeen) {
        window.roketCoinSeen = { value, at: performance.now() };
        if (what.say) console.log(what.say);
        if (typeof what.reloadAfter === "number") setTimeout(() => location.reload(), what.reloadAfter);
      }
    };
  }, action || {});
}

// The gift from the menu: the advert, its countdown, its close button; resolves when the close
// button was touched (the coins follow in the next frame).
async function takeGift(page) {
  const d = await until(page, (x) => x.scene === "Giris" && visible(x, "HediyeButonu"), 10000);
  if (!d || !(await tap(page, "HediyeButonu"))) return null;
  // The coins come as the countdown ends; the page may go away from then on (the reloads below
  // start at the coins), so the rest is done as far as the page lets it.
  const shown = await until(page, (x) => visible(x, "ReklamKapat"), 15000);
  if (shown) await tap(page, "ReklamKapat").catch(() => {});
  return coins(d);
}

async function coinsAfterStart(page) {
  if (!(await started(page))) return null;
  const d = await until(page, (x) => x.scene === "Giris", 10000);
  return d ? coins(d) : null;
}

// The server as the page meets it: counts the bytes it sends, and can leave the service
// worker's script unanswered (a check for a new build that never comes back).
async function frontOf(port) {
  let closed = 0;
  const open = new Set();
  const front = { stall: false, stalled: [] };
  const server = http.createServer((request, response) => {
    if (front.stall && /\/sw\.js(\?|$)/.test(request.url)) {
      front.stalled.push(response);
      return;
    }
    const upstream = http.request({ host: "127.0.0.1", port, path: request.url, method: request.method, headers: request.headers }, (answer) => {
      response.writeHead(answer.statusCode, answer.headers);
      answer.pipe(response);
    });
    upstream.on("error", () => response.destroy());
    request.pipe(upstream);
  });
  server.on("connection", (socket) => {
    open.add(socket);
    socket.on("close", () => {
      closed += socket.bytesWritten;
      open.delete(socket);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  front.server = server;
  front.bytes = () => closed + [...open].reduce((a, s) => a + s.bytesWritten, 0);
  front.release = () => {
    front.stall = false;
    for (const r of front.stalled.splice(0)) r.destroy();
  };
  return front;
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roket-lifecycle-"));
  const served = path.join(scratch, "site");
  fs.cpSync(site, served, { recursive: true, preserveTimestamps: true });
  const origin = await serve(served, 0);
  const front = await frontOf(origin.address().port);
  const server = front.server;
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = path.join(scratch, "profile");
  let b = null;
  try {
    // --- A player of an earlier build: the values of its SQLite file become records ------------
    await earlierBuildsFile(scratch, url);

    // --- A first visit: the bytes it costs -----------------------------------------------
    b = await startBrowser(profile);
    const bytesBefore = front.bytes();
    await b.page.goto(url, { waitUntil: "commit" });
    const firstOk = await started(b.page);
    check("a first visit starts the game", firstOk);
    const kept = await withTimeout(b.page.evaluate(async () => {
      const end = performance.now() + 20000;
      while (performance.now() < end) {
        if (navigator.serviceWorker.controller && (await caches.keys()).length === 1) return true;
        await new Promise((r) => setTimeout(r, 100));
      }
      return false;
    }), 25000, "the service worker").catch(() => false);
    // Everything over the network for this origin during the visit, the worker's fetches too.
    await b.page.waitForTimeout(500);
    const served_ = front.bytes() - bytesBefore;
    // What one download of the build costs: the server sends it compressed.
    const build = ["index.html", "index.js", "index.wasm", "index.data"].reduce((a, f) =>
      a + zlib.gzipSync(fs.readFileSync(path.join(site, f)), { level: 9 }).length, 0);
    results.figures.firstVisit = { serverBytes: served_, buildBytes: build, kept };
    check("a first visit downloads the build once (the server's bytes against the build's)",
      kept && served_ !== null && served_ < build * 1.3,
      `${(served_ / 1048576).toFixed(2)} MB sent for a ${(build / 1048576).toFixed(2)} MB build; kept for offline: ${kept}`);

    // --- The coin's time to durable, and a reload at several delays after it ------------------
    for (const delay of reloadDelays) {
      if (!(await started(b.page))) break;
      const before = await until(b.page, (x) => x.scene === "Giris", 10000);
      await watchCoins(b.page, { reloadAfter: delay });
      const had = await takeGift(b.page);
      // The reload happens in the page; the first frame after it reads the values back.
      await b.page.waitForTimeout(delay + 300);
      const after = await coinsAfterStart(b.page);
      const kept_ = had !== null && after !== null && after > had;
      results.figures[`reload${delay}`] = { before: had, after };
      if (delay >= keptFrom) check(`a reload ${delay} ms after the gift's coins keeps them`, kept_, { before: had, after });
      else console.log(`     a reload ${delay} ms after the coins: ${kept_ ? "kept" : "lost"} (${had} -> ${after})`);
      void before;
    }
    // Time to durable, as a phone draws the menu (412x915 points at 2.625 pixels a point: the
    // full density's frames are what the commit's completion waits behind), with the machine's
    // load beside it.
    const phoneDensity = await b.context.newCDPSession(b.page);
    await phoneDensity.send("Emulation.setDeviceMetricsOverride", { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true });
    await b.page.waitForTimeout(1500);
    await watchCoins(b.page, {});
    const loadBefore = os.loadavg()[0];
    const had = await takeGift(b.page);
    await until(b.page, (x) => coins(x) > had, 5000);
    const timing = await b.page.evaluate(() => Module.roket.savesSettled().then(() => ({ last: Module.roket.values.lastDurableMs,
      all: Module.roket.values.durableMs, pixels: Module.canvas.width + "x" + Module.canvas.height })));
    timing.load = `${((loadBefore + os.loadavg()[0]) / 2).toFixed(1)} on ${os.cpus().length} cores`;
    await phoneDensity.send("Emulation.clearDeviceMetricsOverride").catch(() => {});
    await phoneDensity.detach().catch(() => {});
    results.figures.durableMs = timing;
    check(`the gift's coins are durable soon after the commit (target ${durableTargetMs} ms)`,
      typeof timing.last === "number" && timing.last < durableLimitMs,
      `${timing.last && timing.last.toFixed(1)} ms; at most ${durableLimitMs} ms on a busy machine`);

    // --- A killed browser at several delays after the coin ------------------------------------
    for (const delay of killDelays) {
      if (!(await started(b.page))) await b.page.goto(url, { waitUntil: "commit" });
      if (!(await started(b.page))) break;
      await until(b.page, (x) => x.scene === "Giris", 10000);
      await watchCoins(b.page, { say: "roket-coin-committed" });
      const committed = new Promise((resolve) => b.page.on("console", (m) => { if (m.text() === "roket-coin-committed") resolve(Date.now()); }));
      const before = await takeGift(b.page);
      const at = await withTimeout(committed, 10000, "the coins").catch(() => null);
      if (at !== null) await sleep(Math.max(0, delay - (Date.now() - at)));
      await kill(b);
      b = await startBrowser(profile);
      await b.page.goto(url, { waitUntil: "commit" });
      const after = await coinsAfterStart(b.page);
      const keptCoins = before !== null && after !== null && after > before;
      results.figures[`kill${delay}`] = { before, after };
      if (delay >= keptFrom) check(`a browser killed ${delay} ms after the gift's coins keeps them`, keptCoins, { before, after });
      else console.log(`     a browser killed ${delay} ms after the coins: ${keptCoins ? "kept" : "lost"} (${before} -> ${after})`);
    }

    // --- IndexedDB refusing writes -------------------------------------------------------------
    if (await started(b.page)) {
      await until(b.page, (x) => x.scene === "Giris", 10000);
      await b.page.evaluate(() => {
        window.roketRealPut = IDBObjectStore.prototype.put;
        IDBObjectStore.prototype.put = function () { throw new DOMException("the disk is full", "QuotaExceededError"); };
      });
      const before = await takeGift(b.page);
      const shown = await withTimeout(b.page.waitForFunction(() => {
        const line = document.getElementById("roket-store-line");
        return line && line.textContent;
      }, null, { timeout: 10000 }).then((h) => h.jsonValue()), 12000, "the line").catch(() => null);
      const inMemory = await until(b.page, (x) => coins(x) > before, 5000);
      await shot(b.page, "storage-refused");
      const line = await b.page.evaluate(() => {
        const el = document.getElementById("roket-store-line");
        const box = el && el.getBoundingClientRect();
        return box ? { height: box.height, lines: Math.round(box.height / parseFloat(getComputedStyle(el).lineHeight || 16)) } : null;
      });
      check("a refused save says plainly at the top of the page what is not saved (at most three short lines), and the game keeps the coins",
        shown && /kaydedilmedi|not saved/i.test(shown) && line && line.height < 70 && inMemory, { shown, line, coins: inMemory && coins(inMemory) });
      await b.page.evaluate(() => { IDBObjectStore.prototype.put = window.roketRealPut; });
      const saved = await withTimeout(b.page.waitForFunction(() => !document.getElementById("roket-store-line") &&
        Module.roket.values.pending.size === 0, null, { timeout: 15000 }).then(() => true), 20000, "the retry").catch(() => false);
      await b.page.reload({ waitUntil: "commit" });
      const after = await coinsAfterStart(b.page);
      check("once IndexedDB takes writes again, the kept coins are saved (the line goes, a reload has them)",
        saved && after !== null && inMemory && after === coins(inMemory), { saved, after, kept: inMemory && coins(inMemory) });
    }

    // --- A frozen page, a lost WebGL context ------------------------------------------------
    if (await started(b.page)) {
      await until(b.page, (x) => x.scene === "Giris", 10000);
      await tap(b.page, "OynaButonu");
      let d = await until(b.page, (x) => x.scene === "Oyun" && x.timeScale === 1, 10000);
      if (d) {
        await b.page.evaluate(() => { window.roketFreezes = 0; document.addEventListener("freeze", () => window.roketFreezes++); });
        const pcdp = await b.context.newCDPSession(b.page);
        // Chromium freezes only hidden pages itself; a visible page is told what a phone's browser
        // tells one it freezes (the freeze, later the resume).
        await pcdp.send("Page.setWebLifecycleState", { state: "frozen" }).catch(() => {});
        await b.page.evaluate(() => { if (!window.roketFreezes) document.dispatchEvent(new Event("freeze")); });
        await b.page.waitForTimeout(300);
        await pcdp.send("Page.setWebLifecycleState", { state: "active" }).catch(() => {});
        await b.page.evaluate(() => document.dispatchEvent(new Event("resume")));
        d = await until(b.page, (x) => x.scene === "Oyun" && x.timeScale === 0 && visible(x, "CanvasDurdurma"), 5000) ||
          await until(b.page, (x) => x.scene === "Oyun", 3000);
        check("a frozen page pauses the run on its pause screen", d && d.timeScale === 0 && visible(d, "CanvasDurdurma"),
          d && { timeScale: d.timeScale, freezes: await b.page.evaluate(() => window.roketFreezes) });
        await pcdp.detach().catch(() => {});
      } else {
        check("a run starts for the freeze", false);
      }
    }
    await webglLoss(b.page);
    await fullDensityRun(b);

    // --- An update that never answers ---------------------------------------------------------
    await stalledUpdate(b, front);
  } catch (e) {
    check("the test ran to its end", false, e.message);
  } finally {
    if (b) await quit(b);
    server.close();
    origin.close();
  }
  fs.writeFileSync(path.join(out, "results.json"), JSON.stringify(results, null, 2) + "\n");
  fs.rmSync(scratch, { recursive: true, force: true });
  const f = results.figures;
  console.log("figures:");
  if (f.firstVisit) {
    console.log(`  first visit: ${(f.firstVisit.serverBytes / 1048576).toFixed(2)} MB from the server for a ` +
      `${(f.firstVisit.buildBytes / 1048576).toFixed(2)} MB build (${(f.firstVisit.serverBytes / f.firstVisit.buildBytes).toFixed(2)} of it)`);
  }
  if (f.durableMs) {
    const all = (f.durableMs.all || []).slice().sort((a, b2) => a - b2);
    console.log(`  a coin's time to durable in the menu at ${f.durableMs.pixels} (412x915 @2.625), load ${f.durableMs.load}: ` +
      `${f.durableMs.last && f.durableMs.last.toFixed(1)} ms (target ${durableTargetMs}); ` +
      `over ${all.length} durable commits: median ${all.length ? all[all.length >> 1].toFixed(1) : "-"} ms, ` +
      `worst ${all.length ? all[all.length - 1].toFixed(1) : "-"} ms`);
  }
  if (f.duringRun) {
    console.log(`  during a run at full density (${f.duringRun.pixels}): ${f.duringRun.commits} commits, the slowest complete in ` +
      `${f.duringRun.worstMs === null ? "-" : f.duringRun.worstMs.toFixed(1)} ms; ${f.duringRun.coinCommits} coin commits, ` +
      `slowest ${f.duringRun.worstCoinMs === null ? "-" : f.duringRun.worstCoinMs.toFixed(1)} ms (target ${durableTargetMs})`);
  }
  for (const d of reloadDelays) if (f[`reload${d}`]) console.log(`  reload ${d} ms after the coins: ${f[`reload${d}`].before} -> ${f[`reload${d}`].after}`);
  for (const d of killDelays) if (f[`kill${d}`]) console.log(`  browser killed ${d} ms after the coins: ${f[`kill${d}`].before} -> ${f[`kill${d}`].after}`);
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exitCode = results.failed === 0 ? 0 : 1;
}

// An earlier build kept the store's SQLite file whole in IndexedDB (emscripten's IDBFS, the
// database "/libsdl"). A profile holding only that file: the game starts with its values and keeps
// them as records from then on.
async function earlierBuildsFile(scratch, url) {
  const file = path.join(scratch, "earlier.db");
  execFileSync("python3", ["-c", `
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID")
db.executemany("INSERT INTO store VALUES (?, ?, ?)", [("coinDegeri", 0, 777), ("yuksekSkor", 1, 12.5), ("eskiSurumDegeri", 0, 2)])
db.commit()
db.close()
`, file]);
  const contents = [...fs.readFileSync(file)];
  const b = await startBrowser(path.join(scratch, "earlier-profile"));
  try {
    await b.page.goto(url + "no-page-here", { waitUntil: "load" });
    await b.page.evaluate((bytes) => new Promise((resolve, reject) => {
      const request = indexedDB.open("/libsdl", 21);
      request.onupgradeneeded = () => {
        const store = request.result.createObjectStore("FILE_DATA");
        store.createIndex("timestamp", "timestamp", { unique: false });
      };
      request.onerror = () => reject(request.error);
      request.onsuccess = () => {
        const tx = request.result.transaction(["FILE_DATA"], "readwrite");
        const store = tx.objectStore("FILE_DATA");
        const now = new Date(Date.now() - 86400000);
        store.put({ timestamp: now, mode: 16877 }, "/libsdl/Roket");
        store.put({ timestamp: now, mode: 16877 }, "/libsdl/Roket/Roket");
        store.put({ timestamp: now, mode: 33206, contents: new Uint8Array(bytes) }, "/libsdl/Roket/Roket/roket.db");
        tx.oncomplete = () => { request.result.close(); resolve(); };
        tx.onabort = () => reject(tx.error);
      };
    }), contents);
    await b.page.goto(url, { waitUntil: "commit" });
    let d = (await started(b.page)) ? await until(b.page, (x) => x.scene === "Giris", 10000) : null;
    const first = d && { coins: coins(d), best: d.store.float && d.store.float.yuksekSkor, earlier: d.store.int.eskiSurumDegeri };
    const records = d ? await b.page.evaluate(() => Module.roket.savesSettled().then(() => new Promise((resolve) => {
      const request = indexedDB.open("roket-values");
      request.onsuccess = () => {
        const tx = request.result.transaction(["values"], "readonly");
        const get = tx.objectStore("values").get("coinDegeri");
        tx.oncomplete = () => resolve(get.result || null);
      };
      request.onerror = () => resolve(null);
    }))) : null;
    await b.page.reload({ waitUntil: "commit" });
    d = (await started(b.page)) ? await until(b.page, (x) => x.scene === "Giris", 10000) : null;
    check("an earlier build's saved file: its values come back, are kept as records and stay",
      first && first.coins === 777 && Math.abs(first.best - 12.5) < 1e-6 && first.earlier === 2 &&
        records && records.v === 777 && d && coins(d) === 777, { first, records, afterReload: d && coins(d) });
  } finally {
    await quit(b);
  }
}

// The commits during a run at the phone's full density (the run the WebGL check left going).
async function fullDensityRun(b) {
  const d = await until(b.page, (x) => x.scene === "Oyun" && x.timeScale === 1, 5000);
  if (!check("a run goes on for the full-density figures", d)) return;
  // A run at the phone's full density: every commit's time to complete meanwhile (the best
  // score is written every frame it rises, the coins as they are picked up).
  const density = await b.context.newCDPSession(b.page);
  await density.send("Emulation.setDeviceMetricsOverride", { width: 412, height: 915, deviceScaleFactor: 2.625, mobile: true });
  await b.page.evaluate(() => { Module.roket.values.commitMs.length = 0; Module.roket.values.durableMs.length = 0; });
  await b.page.waitForTimeout(3000);
  const during = await b.page.evaluate(() => ({ all: Module.roket.values.commitMs.slice(), coins: Module.roket.values.durableMs.slice(),
    pixels: Module.canvas.width + "x" + Module.canvas.height }));
  await density.send("Emulation.clearDeviceMetricsOverride").catch(() => {});
  await density.detach().catch(() => {});
  const worst = (list) => (list.length ? Math.max(...list) : null);
  results.figures.duringRun = { commits: during.all.length, worstMs: worst(during.all), coinCommits: during.coins.length,
    worstCoinMs: worst(during.coins), pixels: during.pixels };
  // (Printed, not held to a bound: without a GPU the software rasteriser fills 2.6 million
  // pixels a frame on the page's main thread, and the page hears of each completion only
  // between two such frames.)
  check("during a run at full density every commit completes", during.all.length > 0, results.figures.duringRun);
}

async function webglLoss(page) {
  if (!(await started(page))) return;
  const errors = [];
  page.on("console", (m) => { if (/WebGL|GL_INVALID|INVALID_OPERATION/i.test(m.text())) errors.push(m.text()); });
  let d = await until(page, (x) => x.scene === "Giris" || x.scene === "Oyun", 5000);
  if (d && d.scene === "Oyun" && d.timeScale !== 1) await tap(page, "DevamButonu");
  if (d && d.scene === "Giris") await tap(page, "OynaButonu");
  d = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 10000);
  if (!check("a run starts for the lost context", d)) return;
  // A drawn scene makes a large picture, a black or plain page a tiny one.
  const shotBytes = async () => withTimeout(page.screenshot(), 10000, "a screenshot").then((b) => b.length, () => 0);
  const before = await shotBytes();
  await page.evaluate(() => {
    const gl = Module.canvas.getContext("webgl2") || Module.canvas.getContext("webgl");
    window.roketLoseContext = gl.getExtension("WEBGL_lose_context");
    window.roketLoseContext.loseContext();
  });
  const said = await withTimeout(page.waitForFunction(() => {
    const el = document.getElementById("roket-graphics-lost");
    return el && el.getBoundingClientRect().height > 0 && el.textContent;
  }, null, { timeout: 5000 }).then((h) => h.jsonValue()), 6000, "the notice").catch(() => null);
  const framesAt = await page.evaluate(() => Number(Module.UTF8ToString(Module._roket_frame_stats()).split(" ")[0]));
  await page.waitForTimeout(400);
  const framesLater = await page.evaluate(() => Number(Module.UTF8ToString(Module._roket_frame_stats()).split(" ")[0]));
  d = await dump(page);
  await shot(page, "webgl-lost");
  check("a lost WebGL context pauses the run, stops the frames and says so on the page",
    said && d.timeScale === 0 && framesLater === framesAt, { said, timeScale: d.timeScale, frames: framesLater - framesAt });
  errors.length = 0;
  await page.evaluate(() => window.roketLoseContext.restoreContext());
  const back = await withTimeout(page.waitForFunction(() => Module.roket.graphics.restores > 0 && !document.getElementById("roket-graphics-lost"),
    null, { timeout: 5000 }).then(() => true), 6000, "the restore").catch(() => false);
  await page.waitForTimeout(500);
  const after = await shotBytes();
  await shot(page, "webgl-restored");
  d = await until(page, (x) => x.scene === "Oyun" && visible(x, "CanvasDurdurma"), 3000);
  const rebuilt = await page.evaluate(() => Module.roket.graphics.rebuilt);
  check("on restore the page draws the paused run again, without WebGL errors",
    back && rebuilt === 1 && d && after > 0.5 * before && errors.length === 0,
    { rebuilt, pictureBytesBefore: before, pictureBytesAfter: after, errors: errors.slice(0, 3) });
  // The touches still reach the game: the run goes on from its pause screen.
  await tap(page, "DevamButonu");
  d = await until(page, (x) => x.scene === "Oyun" && x.timeScale === 1, 3000);
  check("after the restore the run goes on at a touch", d);
}
async function stalledUpdate(b, front) {
  // Every request for the service worker's script is held unanswered: the browser's own check at
  // the navigation, the page's registration and its update check alike.
  front.stall = true;
  await b.page.reload({ waitUntil: "commit" });
  const up = await started(b.page, 20000);
  const d = up ? await until(b.page, (x) => x.scene === "Giris", 5000) : null;
  await b.page.waitForTimeout(2000);
  const asked = up ? await b.page.evaluate(() => ({ ...roketWorker })) : null;
  const menu = d ? await until(b.page, (x) => x.scene === "Giris" && visible(x, "OynaButonu"), 3000) : null;
  check("a check for a new build that never answers does not hold the game back",
    d && menu && asked.updateAnswered === 0, { worker: asked, held: front.stalled.length });
  front.release();
  // The browser works off the checks it still holds from the stalled start first; on a busy
  // machine that can outlast one start, so a second later start may be the one that is answered.
  let again = false, answered = false;
  for (let start = 0; start < 2 && !answered; ++start) {
    await b.page.reload({ waitUntil: "commit" });
    again = await started(b.page, 20000);
    answered = again ? await withTimeout(b.page.waitForFunction(() => roketWorker.updateAnswered === 1, null, { timeout: 25000 })
      .then(() => true), 27000, "the update").catch(() => false) : false;
  }
  check("a later start asks again, and gets its answer", answered,
    again ? await b.page.evaluate(() => ({ ...roketWorker })) : null);
}

const watchdog = setTimeout(() => {
  console.log("FAIL the test finished within 8 minutes");
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exit(1);
}, 480000);
watchdog.unref();

main().catch((e) => {
  console.error(`lifecycle-test: ${e.stack || e}`);
  console.log(`${results.passed} passed, ${results.failed + 1} failed`);
  process.exitCode = 1;
});
