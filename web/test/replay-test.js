// Runs recorded natively play the same in the browser: the native game's built-in player climbs
// each seed of both courses until stray arrow presses from a seeded list throw it off a ladder
// (about 100 s in), recording the run; the native game checks the record (--verify), and the
// WebAssembly build, in headless Chromium, plays the same record headless through its share link
// (--replay LINK --verify on the page's command line) and must reach the same score and every
// checkpoint. A difference names the first checkpoint (5 s of play) where the two builds parted.
//
//   ROKET_NATIVE_GAME=build/roket node web/test/replay-test.js SITE_FOLDER [SEEDS]
//   (ROKET_REPLAY_BREAK=1 changes one checkpoint of the first record the page is given: it must fail.)
//
// The last line printed is "N passed, N failed".
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFileSync } = require("child_process");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");
const { checker, executablePath, browserArgs, phone } = require("./helpers.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const seeds = Number(process.argv[3] || 3);
const game = process.env.ROKET_NATIVE_GAME;
const results = {};
const check = checker(results);

// A seeded list of stray arrow presses from frame 6000 on (100 s in): the built-in player fights them and
// falls within a few hundred frames, so the run reaches its game over and is recorded.
function strayPresses(seed) {
  let s = seed * 2654435761 % 4294967296;
  const next = () => (s = (s * 1103515245 + 12345) % 2147483648);
  const lines = [];
  for (let f = 6000; f < 9000; f += 5 + (next() % 36)) lines.push(`${f} key ${next() % 2 ? "left" : "right"}`);
  return lines.join("\n") + "\n";
}

function nativeRuns(scratch) {
  const runs = [];
  for (const course of ["current", "earlier"])
    for (let seed = 1; seed <= seeds; seed++) {
      const name = `${course} ${seed}`;
      const scenario = path.join(scratch, `${course}${seed}.txt`);
      const file = path.join(scratch, `${course}${seed}.rkr`);
      fs.writeFileSync(scenario, strayPresses(seed));
      execFileSync(game, ["--headless", "--bot", "--course", course, "--seed", String(seed), "--scenario", scenario,
        "--frames", "9000", "--record", file], { stdio: "ignore" });
      if (!check(`${name}: the native run reaches its game over and is recorded`, fs.existsSync(file))) continue;
      let verdict = "";
      try {
        verdict = execFileSync(game, ["--replay", file, "--verify"]).toString().trim();
      } catch (e) {
        verdict = String(e.stdout || e);
      }
      check(`${name}: the native game replays its own record`, /reaches the recorded score/.test(verdict), verdict);
      const fragment = execFileSync(game, ["--replay", file, "--print-link"]).toString().trim();
      runs.push({ name, file, fragment, verdict: verdict.replace(/^replay \S+: /, "") });
    }
  return runs;
}

// The record with one checkpoint changed, as a link (the link's own checksum made right again).
function broken(run, scratch) {
  const bytes = fs.readFileSync(run.file);
  bytes[bytes.length - 5] ^= 1;  // the last checkpoint's last byte
  // FNV-1a of everything before the record's last four bytes.
  let h = 0x811c9dc5;
  for (let i = 0; i < bytes.length - 4; i++) h = Math.imul(h ^ bytes[i], 0x01000193) >>> 0;
  bytes.writeUInt32LE(h, bytes.length - 4);
  const file = path.join(scratch, "broken.rkr");
  fs.writeFileSync(file, bytes);
  return execFileSync(game, ["--replay", file, "--print-link"]).toString().trim();
}

// The page's verdict on a link: the headless game's one "replay link: ..." line.
async function pageVerdict(context, url, fragment) {
  const page = await context.newPage();
  const lines = [];
  page.on("console", (m) => lines.push(m.text()));
  try {
    await page.addInitScript((args) => { window.roketArguments = args; }, ["--replay", fragment, "--verify"]);
    await page.goto(url, { waitUntil: "commit" });
    const end = Date.now() + 60000;
    while (!lines.some((l) => /^replay link: /.test(l)) && Date.now() < end) await page.waitForTimeout(100);
    const line = lines.find((l) => /^replay link: /.test(l));
    return line ? line.replace(/^replay link: /, "") : `no verdict (${lines.slice(-3).join(" | ")})`;
  } finally {
    await page.close();
  }
}

async function main() {
  if (!game || !fs.existsSync(game)) {
    console.log("  no native game (ROKET_NATIVE_GAME): nothing to compare; 0 passed, 0 failed");
    return;
  }
  const started = Date.now();
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "roket-replay-test-"));
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({ executablePath, args: browserArgs() });
  try {
    const runs = nativeRuns(scratch);
    const context = await browser.newContext({ ...phone });
    for (const [i, run] of runs.entries()) {
      const fragment = i === 0 && process.env.ROKET_REPLAY_BREAK ? broken(run, scratch) : run.fragment;
      const t = Date.now();
      const verdict = await pageVerdict(context, url, fragment);
      check(`${run.name}: the browser build reaches the native record's score and every checkpoint`,
        verdict === run.verdict, { native: run.verdict, browser: verdict, s: (Date.now() - t) / 1000 });
    }
    await context.close();
  } catch (e) {
    check("the replay test ran to its end", false, String(e && e.stack || e));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
  console.log(`  ${seeds} seeds of both courses in ${((Date.now() - started) / 1000).toFixed(1)} s`);
  console.log(`${results.passed} passed, ${results.failed} failed`);
  process.exit(results.failed ? 1 : 0);
}

main();
