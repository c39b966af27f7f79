// What drawing costs in the browser at a phone's full pixel density: the frame rate of a run
// (the built-in player climbing) with the world drawn at the full density, and with the scale
// the pixel budget chose, beside the frame rate of an empty page that only clears a WebGL canvas
// of the same size. The three are measured in turn in one headless Chromium, several rounds, and
// printed as medians with their spread (lowest to highest), since the machine is shared: the
// ratio to the clear is the figure (target 0.9). Then the menu left alone: the game's own time
// per second.
//
// ROKET_DRAW_BENCH_BEFORE=SITE_FOLDER runs an earlier build's page too, at the full density in the
// same rotation, and prints its ratio beside this one's: before and after on the same machine.
//
//   node web/test/draw-bench.js SITE_FOLDER
"use strict";

const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const rounds = Number(process.env.ROKET_DRAW_BENCH_ROUNDS || 5);
const seconds = Number(process.env.ROKET_DRAW_BENCH_SECONDS || 3);
const phone = {
  viewport: { width: 412, height: 915 },
  deviceScaleFactor: 2.625,
  isMobile: true,
  hasTouch: true,
  locale: "tr-TR",
};

// The page's canvas at full density, cleared every animation frame and nothing else.
const emptyClear = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;overflow:hidden;background:#000}canvas{width:100vw;height:100vh;display:block}</style>
</head><body><canvas id="c"></canvas><script>
const c = document.getElementById("c");
c.width = Math.round(innerWidth * devicePixelRatio);
c.height = Math.round(innerHeight * devicePixelRatio);
const gl = c.getContext("webgl", { alpha: false, antialias: false });
function frame() { gl.clearColor(0.1, 0.15, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); }
requestAnimationFrame(frame);
</script></body></html>`;

// Animation frames per second over `ms`.
function framesPerSecond(page, ms) {
  return page.evaluate(
    (limit) =>
      new Promise((resolve) => {
        let frames = 0;
        let started = 0;
        function tick(now) {
          if (!started) started = now;
          else frames++;
          if (now - started < limit) requestAnimationFrame(tick);
          else resolve(frames / ((now - started) / 1000));
        }
        requestAnimationFrame(tick);
      }),
    ms,
  );
}

async function openGame(page, url, args) {
  // The page's own arguments replaced, so the built-in player plays the game scene.
  await page.route(url, async (route) => {
    const response = await route.fetch();
    const body = (await response.text()).replace("arguments: []", `arguments: ${JSON.stringify(args)}`);
    await route.fulfill({ response, body });
  });
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null, { timeout: 30000 });
}

function median(values) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.floor((v.length - 1) / 2)];
}

async function main() {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--enable-unsafe-swiftshader", "--disable-background-timer-throttling", "--disable-renderer-backgrounding"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await chromium.launch({ executablePath: process.env.ROKET_CHROMIUM || "/usr/bin/chromium", args });
  try {
    // A context each: the game keeps to one tab per origin's storage, and a service worker would
    // answer the second page before the route that hands it its arguments.
    const context = await browser.newContext(phone);
    const full = await context.newPage();
    await openGame(full, url, ["--scene", "Oyun", "--bot", "--store", "memory", "--render-scale", "1"]);
    const budgetContext = await browser.newContext(phone);
    const budget = await budgetContext.newPage();
    await openGame(budget, url, ["--scene", "Oyun", "--bot", "--store", "memory"]);
    const empty = await context.newPage();
    await empty.setContent(emptyClear);
    const programs = [
      { name: "run at the full density", page: full, fps: [] },
      { name: "run at the budget's scale", page: budget, fps: [] },
      { name: "empty clear", page: empty, fps: [] },
    ];
    let earlierServer = null;
    let earlierContext = null;
    if (process.env.ROKET_DRAW_BENCH_BEFORE) {
      earlierServer = await serve(path.resolve(process.env.ROKET_DRAW_BENCH_BEFORE), 0);
      earlierContext = await browser.newContext(phone);
      const earlier = await earlierContext.newPage();
      await openGame(earlier, `http://127.0.0.1:${earlierServer.address().port}/`,
        ["--scene", "Oyun", "--bot", "--store", "memory", "--render-scale", "1"]);
      programs.push({ name: "earlier build at the full density", page: earlier, fps: [] });
    }
    const earlierRatios = [];
    const fullRatios = [];
    const budgetRatios = [];
    for (let i = 0; i < rounds; i++) {
      // One page in front at a time (the others' frames stop); the order turns each round.
      const order = programs.map((_, k) => programs[(k + i) % programs.length]);
      for (const p of order) {
        await p.page.bringToFront();
        p.fps.push(await framesPerSecond(p.page, seconds * 1000));
      }
      const [f, b, c, e] = programs.map((p) => p.fps[i]);
      fullRatios.push(f / c);
      budgetRatios.push(b / c);
      if (e !== undefined) earlierRatios.push(e / c);
      console.log(`draw-bench: round ${i + 1}: full ${f.toFixed(1)} fps, budget ${b.toFixed(1)} fps, ` +
        `empty clear ${c.toFixed(1)} fps; ratios ${(f / c).toFixed(2)}, ${(b / c).toFixed(2)}`);
    }
    const figures = async (page) => JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._roket_draw_figures())));
    const chosen = await figures(budget);
    const atFull = await figures(full);
    const spread = (v, d) => `${median(v).toFixed(d)} (${Math.min(...v).toFixed(d)} to ${Math.max(...v).toFixed(d)})`;
    console.log(`draw-bench: a run at ${phone.deviceScaleFactor} pixels a point, world at the full density: ` +
      `${spread(programs[0].fps, 1)} fps; an empty WebGL clear of the same canvas: ${spread(programs[2].fps, 1)} fps`);
    console.log(`draw-bench: full density against the clear: ratio ${spread(fullRatios, 2)} (target 0.9; median of ${rounds} rounds)`);
    console.log(`draw-bench: the budget's scale ${chosen.worldScale} (${(chosen.worldScale * phone.deviceScaleFactor).toFixed(2)} pixels a point, ` +
      `${chosen.worldScaleChanges} changes): ${spread(programs[1].fps, 1)} fps, ratio ${spread(budgetRatios, 2)}`);
    if (earlierRatios.length)
      console.log(`draw-bench: the earlier build at the full density: ${spread(programs[3].fps, 1)} fps, ` +
        `ratio ${spread(earlierRatios, 2)}; this build ${spread(fullRatios, 2)}`);
    for (const [name, f] of [["full density", atFull], ["budget", chosen]]) {
      const p = f.presentIntervals;
      console.log(`draw-bench: present intervals, ${name}: p50 ${p.p50Ms} ms, p99 ${p.p99Ms} ms, max ${p.maxMs} ms, ` +
        `${p.overTwoIntervals} of ${p.count} over two display intervals`);
    }
    if (earlierContext) await earlierContext.close();
    if (earlierServer) earlierServer.close();
    await empty.close();
    await budget.close();
    await budgetContext.close();
    await full.close();

    // The menu left alone: the game's own time per frame (with nothing new on the menu the game
    // draws nothing, so the browser has nothing to composite either).
    const menu = await context.newPage();
    await openGame(menu, url, ["--store", "memory"]);
    await menu.waitForTimeout(1500);
    await menu.evaluate(() => Module._roket_frame_stats());
    const menuFps = await framesPerSecond(menu, seconds * 1000);
    const [, busyMs] = (await menu.evaluate(() => Module.UTF8ToString(Module._roket_frame_stats()))).split(" ").map(Number);
    const frames = menuFps * seconds;
    console.log(`draw-bench: the idle menu: ${menuFps.toFixed(1)} animation frames a second, the game's own ` +
      `${(busyMs / Math.max(1, frames)).toFixed(2)} ms a frame, ${(busyMs / 1000 / seconds).toFixed(3)} s a second`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`draw-bench: ${e.stack || e}`);
  process.exit(1);
});
