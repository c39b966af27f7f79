// What drawing costs in the browser at a phone's full pixel density: the frame rate of a run
// (the built-in player climbing) with the world drawn at the full density, and with the scale
// the pixel budget chose, beside the frame rate of an empty page that only clears a WebGL canvas
// of the same size. Each page is measured alone: a headless Chromium of its own with that one page
// in it, so nothing draws behind it (a second page, even in another context, keeps its compositor
// busy and slows the one in front). The pages take turns, several rounds, and are printed as
// medians with their spread (lowest to highest), since the machine is shared: the ratio to the
// clear is the figure (targets 0.6 at the full density, 0.9 at the budget's scale). The empty
// clear's own frame rate is printed too: well under the display's 60, the machine (or the
// software rasteriser) is the floor, and every ratio reads against that floor. A page drawing one
// textured quad over the canvas (a world copied up, nothing else) is the floor of any frame that
// copies its world up. Then the menu left alone: the game's own time per second.
//
// ROKET_DRAW_BENCH_BEFORE=SITE_FOLDER runs an earlier build's page too, at the full density in the
// same rotation, and prints its ratio beside this one's: before and after on the same machine.
//
//   node web/test/draw-bench.js SITE_FOLDER
"use strict";

const path = require("path");
const { chromium } = require("playwright-core");
const { executablePath, browserArgs, phone } = require("./helpers.js");
const { serve } = require("../serve.js");

const site = path.resolve(process.argv[2] || "build-web/site");
const rounds = Number(process.env.ROKET_DRAW_BENCH_ROUNDS || 5);
const seconds = Number(process.env.ROKET_DRAW_BENCH_SECONDS || 3);
// After a page's first frame: the run under way, the art made, the budget settled.
const settleMs = Number(process.env.ROKET_DRAW_BENCH_SETTLE_MS || 3000);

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

// The least a world copied up costs: the same canvas with one textured quad over all of it each
// frame (a texture of 0.35 of the canvas's size, scaled up with linear filtering, no blending).
const oneQuad = emptyClear.replace(/function frame\(\)[^\n]*\n/, `
function shader(type, text) { const s = gl.createShader(type); gl.shaderSource(s, text); gl.compileShader(s); return s; }
const program = gl.createProgram();
gl.attachShader(program, shader(gl.VERTEX_SHADER, "attribute vec2 a; varying vec2 v; void main() { v = a * 0.5 + 0.5; gl_Position = vec4(a, 0, 1); }"));
gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "precision mediump float; varying vec2 v; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, v); }"));
gl.linkProgram(program);
gl.useProgram(program);
gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
gl.enableVertexAttribArray(0);
gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
const w = Math.round(c.width * 0.35), h = Math.round(c.height * 0.35);
const texels = new Uint8Array(w * h * 4).map((_, i) => (i * 37) & 255);
gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, w, h, 0, gl.RGBA, gl.UNSIGNED_BYTE, texels);
for (const [k, v] of [[gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR], [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]])
  gl.texParameteri(gl.TEXTURE_2D, k, v);
function frame() { gl.clearColor(0.1, 0.15, 0.3, 1); gl.clear(gl.COLOR_BUFFER_BIT); gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4); requestAnimationFrame(frame); }
`);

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
  // The page's own arguments (in its boot script) replaced, so the built-in player plays the game scene.
  await page.route(`${url}boot.js*`, async (route) => {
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

// A browser of its own, one page in it, opened by `open(page)`; the frame rate once it has
// settled; the browser closed again. `then(page)` may read figures off the page before it goes.
async function alone(open, then) {
  const browser = await chromium.launch({ executablePath, args: browserArgs() });
  try {
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await open(page);
    await page.waitForTimeout(settleMs);
    const fps = await framesPerSecond(page, seconds * 1000);
    if (then) await then(page);
    return fps;
  } finally {
    await browser.close();
  }
}

async function main() {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  let earlierServer = null;
  try {
    const figures = async (page) => JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._roket_draw_figures())));
    let atFull = null;
    let chosen = null;
    const programs = [
      { name: "full", fps: [], open: (page) => openGame(page, url, ["--scene", "Oyun", "--bot", "--store", "memory", "--render-scale", "1"]),
        then: async (page) => { atFull = await figures(page); } },
      { name: "budget", fps: [], open: (page) => openGame(page, url, ["--scene", "Oyun", "--bot", "--store", "memory"]),
        then: async (page) => { chosen = await figures(page); } },
      { name: "clear", fps: [], open: (page) => page.setContent(emptyClear) },
      { name: "quad", fps: [], open: (page) => page.setContent(oneQuad) },
    ];
    if (process.env.ROKET_DRAW_BENCH_BEFORE) {
      earlierServer = await serve(path.resolve(process.env.ROKET_DRAW_BENCH_BEFORE), 0);
      const earlierUrl = `http://127.0.0.1:${earlierServer.address().port}/`;
      programs.push({ name: "earlier", fps: [],
        open: (page) => openGame(page, earlierUrl, ["--scene", "Oyun", "--bot", "--store", "memory", "--render-scale", "1"]) });
    }
    const earlierRatios = [];
    const fullRatios = [];
    const budgetRatios = [];
    const quadRatios = [];
    for (let i = 0; i < rounds; i++) {
      // The order turns each round.
      const order = programs.map((_, k) => programs[(k + i) % programs.length]);
      for (const p of order) p.fps.push(await alone(p.open, p.then));
      const [f, b, c, q, e] = programs.map((p) => p.fps[i]);
      fullRatios.push(f / c);
      budgetRatios.push(b / c);
      quadRatios.push(q / c);
      if (e !== undefined) earlierRatios.push(e / c);
      console.log(`draw-bench: round ${i + 1}: full ${f.toFixed(1)} fps, budget ${b.toFixed(1)} fps, ` +
        `empty clear ${c.toFixed(1)} fps, one quad ${q.toFixed(1)} fps; ratios ${(f / c).toFixed(2)}, ${(b / c).toFixed(2)}, ${(q / c).toFixed(2)}`);
    }
    const spread = (v, d) => `${median(v).toFixed(d)} (${Math.min(...v).toFixed(d)} to ${Math.max(...v).toFixed(d)})`;
    const clearFps = median(programs[2].fps);
    console.log(`draw-bench: an empty WebGL clear of the phone's canvas, alone: ${spread(programs[2].fps, 1)} fps` +
      (clearFps < 50 ? " (under the display's 60: the machine is the floor, and the ratios read against it)" : ""));
    console.log(`draw-bench: a run at ${phone.deviceScaleFactor} pixels a point, world at the full density: ` +
      `${spread(programs[0].fps, 1)} fps, against the clear ${spread(fullRatios, 2)} (target 0.6; median of ${rounds} rounds)`);
    console.log(`draw-bench: the budget's scale ${chosen.worldScale} (${(chosen.worldScale * phone.deviceScaleFactor).toFixed(2)} pixels a point, ` +
      `${chosen.worldScaleChanges} changes): ${spread(programs[1].fps, 1)} fps, against the clear ${spread(budgetRatios, 2)} (target 0.9)`);
    console.log(`draw-bench: one textured quad over the canvas (a world at 0.35 copied up, nothing else): ` +
      `${spread(programs[3].fps, 1)} fps, against the clear ${spread(quadRatios, 2)}: the most a game copying its world up can reach here`);
    if (earlierRatios.length)
      console.log(`draw-bench: the earlier build at the full density: ${spread(programs[4].fps, 1)} fps, ` +
        `ratio ${spread(earlierRatios, 2)}; this build ${spread(fullRatios, 2)}`);
    for (const [name, f] of [["full density", atFull], ["budget", chosen]]) {
      const p = f.presentIntervals;
      console.log(`draw-bench: present intervals, ${name} (last round): p50 ${p.p50Ms} ms, p99 ${p.p99Ms} ms, max ${p.maxMs} ms, ` +
        `${p.overTwoIntervals} of ${p.count} over two display intervals`);
    }

    // The menu left alone: the game's own time per frame (with nothing new on the menu the game
    // draws nothing, so the browser has nothing to composite either).
    let line = "";
    await alone((page) => openGame(page, url, ["--store", "memory"]), async (page) => {
      await page.evaluate(() => Module._roket_frame_stats());
      const menuFps = await framesPerSecond(page, seconds * 1000);
      const [, busyMs] = (await page.evaluate(() => Module.UTF8ToString(Module._roket_frame_stats()))).split(" ").map(Number);
      const frames = menuFps * seconds;
      line = `draw-bench: the idle menu: ${menuFps.toFixed(1)} animation frames a second, the game's own ` +
        `${(busyMs / Math.max(1, frames)).toFixed(2)} ms a frame, ${(busyMs / 1000 / seconds).toFixed(3)} s a second`;
    });
    console.log(line);
  } finally {
    if (earlierServer) earlierServer.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`draw-bench: ${e.stack || e}`);
  process.exit(1);
});
