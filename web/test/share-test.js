// Sharing a run as a link, in headless Chromium with a phone's screen and touch, in Turkish and in
// English: the game-over screen's share button hands the phone a link to the page that carries the
// run; opening it offers the run, and watching it plays that very run to its height; a damaged
// link (opened fresh, or as a playing tab's fragment changes) says so on the panel. Neither
// changes a saved value, in the game or in IndexedDB (a reload reads the same values back).
//
//   node web/test/share-test.js SITE_FOLDER OUTPUT_FOLDER
//
// A window's frames come at uneven times and its replay plays at its first frame time, so a run
// shared from the page itself is watched to its game over, and whether it went the same way is
// printed. With ROKET_NATIVE_GAME (the native game's path), a run recorded natively at a fixed
// frame time on the phone's screen is shared too, and watching it must reach its very height and
// every checkpoint.
//
// Screenshots go to OUTPUT_FOLDER; the last line printed is "N passed, N failed".
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const out = path.resolve(process.argv[3] || "build-web/share-test");
fs.mkdirSync(out, { recursive: true });

const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  userAgent: "Mozilla/5.0 (Linux; Android 14; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0.0.0 Mobile Safari/537.36",
};

let passed = 0;
let failed = 0;
function check(name, ok, detail) {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? "ok  " : "FAIL"} ${name}${detail === undefined ? "" : ` (${typeof detail === "string" ? detail : JSON.stringify(detail)})`}`);
  return !!ok;
}

function withTimeout(promise, ms, what) {
  let timer;
  return Promise.race([
    promise,
    new Promise((_, reject) => {
      timer = setTimeout(() => reject(new Error(`${what}: no answer from the page in ${ms / 1000} s`)), ms);
    }),
  ]).finally(() => clearTimeout(timer));
}

async function dump(page) {
  return withTimeout(page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._roket_dump()))), 10000, "the dump");
}

async function until(page, test, ms, step = 100) {
  const end = Date.now() + ms;
  for (;;) {
    let d = null;
    try {
      d = await dump(page);
    } catch (e) {
      d = null;
    }
    if (d && test(d)) return d;
    if (Date.now() > end) return null;
    await page.waitForTimeout(step);
  }
}

function visible(d, name) {
  const o = (d.objects || []).find((x) => x.name === name && x.activeInScene);
  return !!o;
}

async function touch(page, name) {
  const at = await withTimeout(page.evaluate((element) => {
    const text = Module.UTF8ToString(Module.ccall("roket_element_rect", "number", ["string"], [element]));
    if (!text) return null;
    const [x, y, w, h] = text.split(" ").map(Number);
    const canvas = Module.canvas;
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (x + w / 2) * (box.width / canvas.width),
      y: box.top + (canvas.height - (y + h / 2)) * (box.height / canvas.height) };
  }, name), 10000, `where ${name} is`);
  if (!at) return false;
  await page.touchscreen.tap(at.x, at.y);
  return true;
}

async function shot(page, name) {
  const file = path.join(out, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

async function open(page, url) {
  await page.goto(url, { waitUntil: "commit" });
  return withTimeout(page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null,
    { timeout: 30000 }), 35000, "the first frame").then(() => true, () => false);
}

// The saved values as the game holds them, without the frame's own bookkeeping.
function savedValues(d) {
  return JSON.stringify(d.store);
}

async function sharedLink(page, url, language) {
  if (!(await open(page, url))) return null;
  await until(page, (x) => x.scene === "Giris", 10000);
  await page.waitForFunction(() => Module.roket.late && Module.roket.late.in, null, { timeout: 30000 }).catch(() => {});
  await touch(page, "OynaButonu");
  // Left alone, the climber runs off its first ladder's end and falls.
  const over = await until(page, (x) => visible(x, "CanvasKaybettin") && x.timeScale === 0, 90000, 250);
  if (!check(`${language}: a run reaches its game over`, over)) return null;
  await page.waitForTimeout(900);  // the screen comes in after a beat
  await shot(page, `share-game-over-${language}`);
  check(`${language}: the game-over screen offers to share the run`, await touch(page, "PaylasButonu"));
  await page.waitForTimeout(500);
  const shared = await page.evaluate(() => window.roketTest.shared.slice());
  const link = shared.length === 1 ? shared[0].url : "";
  check(`${language}: the share hands the phone a link to the page with the run in its fragment`,
    link.startsWith(url + "#replay=") && /\d+\.\d\d m/.test(shared[0].text || ""),
    { text: shared[0] && shared[0].text, letters: link.length });
  return { link, height: over.labels.KaybettinSkor };
}

let native = null;

// The game-over screen's way back to the menu, once the screen answers presses.
async function backToMenu(page) {
  for (let i = 0; i < 10; i++) {
    await page.waitForTimeout(900);
    await touch(page, "KaybettinMenuButonu");
    const d = await until(page, (x) => x.scene === "Giris", 1500);
    if (d) return d;
  }
  return null;
}

// The native game's run: no press, on the phone's screen, to its fall from the first ladder.
function nativeRun(game, scratch) {
  const file = path.join(scratch, "native.rkr");
  const width = Math.round(phone.viewport.width * phone.deviceScaleFactor);
  const height = Math.round(phone.viewport.height * phone.deviceScaleFactor);
  execFileSync(game, ["--headless", "--scene", "Oyun", "--screen", `${width}x${height}`, "--record", file,
    "--frames", "3000"], { stdio: "ignore" });
  const verdict = execFileSync(game, ["--replay", file, "--verify"]).toString();
  const fragment = execFileSync(game, ["--replay", file, "--print-link"]).toString().trim();
  const score = /recorded score (\d+\.\d\d)/.exec(verdict);
  return score && { fragment, height: score[1] };
}

async function oneLanguage(browserArgs, url, locale, language, scratch) {
  const context = await chromium.launchPersistentContext(path.join(scratch, `profile-${language}`), {
    executablePath: process.env.ROKET_CHROMIUM || "/usr/bin/chromium", args: browserArgs, ...phone, locale,
  });
  const lines = [];
  await context.addInitScript(() => {
    window.roketTest = { shared: [] };
    navigator.share = (data) => { window.roketTest.shared.push(data); return Promise.resolve(); };
    navigator.canShare = () => true;
  });
  try {
    let page = context.pages()[0] || (await context.newPage());
    const run = await sharedLink(page, url, language);
    if (!run) return;
    await page.close();

    // The link, opened fresh: the offer with the run's height.
    page = await context.newPage();
    page.on("console", (m) => lines.push(m.text()));
    if (!check(`${language}: the link opens the game`, await open(page, run.link))) return;
    let d = await until(page, (x) => x.scene === "Giris" && visible(x, "PaylasilanKosuEkrani"), 10000);
    check(`${language}: the menu offers the shared run with its height`,
      d && visible(d, "PaylasilanKosuIzleButonu") && (d.labels.PaylasilanKosuSatir || "").includes(run.height),
      d && { heading: d.labels.PaylasilanKosuBaslik, line: d.labels.PaylasilanKosuSatir, height: run.height });
    check(`${language}: the page's address drops the fragment once the game has it`,
      !(await page.evaluate(() => location.hash)));
    const before = savedValues(d);
    await page.waitForTimeout(300);
    await shot(page, `link-offer-${language}`);

    // Watching it: the same run, to the same height.
    await touch(page, "PaylasilanKosuIzleButonu");
    d = await until(page, (x) => x.scene === "Oyun", 10000);
    check(`${language}: watching plays the run in the game scene`, d);
    await page.waitForTimeout(1500);
    await shot(page, `link-watching-${language}`);
    d = await until(page, (x) => visible(x, "CanvasKaybettin") && x.timeScale === 0, 90000, 250);
    check(`${language}: the watched run plays to its game over`, d);
    console.log(`  the page's own run, watched: ${d && d.labels.KaybettinSkor} m of ${run.height}; ` +
      `${lines.some((l) => /went another way/.test(l)) ? "it went another way (the window's uneven frames)" : "the same run"}`);
    d = await backToMenu(page);
    check(`${language}: back on the menu, every saved value is as it was`, d && savedValues(d) === before);

    // A damaged link, as the tab's fragment changes: the panel says so, and nothing is written.
    const damaged = run.link.slice(0, run.link.length - 6);
    await page.evaluate((l) => { location.hash = l.slice(l.indexOf("#")); }, damaged);
    d = await until(page, (x) => visible(x, "PaylasilanKosuEkrani"), 5000);
    check(`${language}: a damaged link is refused with a line on the panel`,
      d && !visible(d, "PaylasilanKosuIzleButonu") && !visible(d, "PaylasilanKosuYarisButonu") &&
        (d.labels.PaylasilanKosuSatir || "").length > 0,
      d && { heading: d.labels.PaylasilanKosuBaslik, line: d.labels.PaylasilanKosuSatir });
    await page.waitForTimeout(300);
    await shot(page, `link-damaged-${language}`);
    await touch(page, "PaylasilanKosuKapatButonu");
    d = await until(page, (x) => !visible(x, "PaylasilanKosuEkrani"), 5000);
    check(`${language}: the panel closes`, d);
    check(`${language}: the refused link wrote nothing`, d && savedValues(d) === before);

    if (native) {
      // A run recorded natively at a fixed frame time: watched in the page, the very same run.
      await page.close();
      page = await context.newPage();
      const heard = [];
      page.on("console", (m) => heard.push(m.text()));
      await open(page, url + native.fragment);
      d = await until(page, (x) => x.scene === "Giris" && visible(x, "PaylasilanKosuIzleButonu"), 10000);
      await touch(page, "PaylasilanKosuIzleButonu");
      d = await until(page, (x) => x.scene === "Oyun", 10000) &&
        (await until(page, (x) => visible(x, "CanvasKaybettin") && x.timeScale === 0, 90000, 250));
      check(`${language}: a natively recorded run, watched in the page, reaches its height and every checkpoint`,
        d && d.labels.KaybettinSkor === native.height && !heard.some((l) => /went another way/.test(l)),
        { watched: d && d.labels.KaybettinSkor, recorded: native.height, lines: heard.filter((l) => /share/.test(l)) });
      d = await backToMenu(page);
      check(`${language}: after the native run, every saved value is as it was`, d && savedValues(d) === before,
        d && savedValues(d) !== before && { before: JSON.parse(before), after: d.store });
    }

    // Opened fresh, a link of something else is refused too; a reload reads the same values back.
    await page.close();
    page = await context.newPage();
    await open(page, `${url}#replay=${"A".repeat(40)}`);
    d = await until(page, (x) => x.scene === "Giris" && visible(x, "PaylasilanKosuEkrani"), 10000);
    check(`${language}: a link opened fresh that holds no run is refused`, d && !visible(d, "PaylasilanKosuIzleButonu"));
    check(`${language}: IndexedDB holds the values as they were before the links`, d && savedValues(d) === before);

    // Racing the shared run: the player's own run, the shared climber drawn beside as the ghost.
    await page.evaluate((l) => { location.hash = l.slice(l.indexOf("#")); }, run.link);
    d = await until(page, (x) => visible(x, "PaylasilanKosuYarisButonu"), 5000);
    check(`${language}: with the ghost on, the offer has a race`, d);
    await touch(page, "PaylasilanKosuYarisButonu");
    d = await until(page, (x) => x.scene === "Oyun" && visible(x, "HayaletResmi"), 10000);
    check(`${language}: the race runs with the shared climber as the ghost`, d);
    await page.waitForTimeout(300);
    await shot(page, `link-race-${language}`);
  } finally {
    await context.close();
  }
}

async function main() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roket-share-test-"));
  const served = path.join(scratch, "site");
  fs.cpSync(site, served, { recursive: true });
  const server = await serve(served, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--enable-unsafe-swiftshader", "--disable-background-timer-throttling", "--disable-renderer-backgrounding"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  try {
    if (process.env.ROKET_NATIVE_GAME && fs.existsSync(process.env.ROKET_NATIVE_GAME))
      native = nativeRun(process.env.ROKET_NATIVE_GAME, scratch);
    else
      console.log("  no native game (ROKET_NATIVE_GAME): the natively recorded run is left out");
    await oneLanguage(args, url, "tr-TR", "tr", scratch);
    await oneLanguage(args, url, "en-US", "en", scratch);
  } catch (e) {
    check("the share test ran to its end", false, String(e && e.stack || e));
  } finally {
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main();
