// Where the first start's time goes on a mid-range phone: the page opened N times in fresh
// contexts with the CPU slowed 4 times, each start's first frame timed, the last one profiled
// (Chrome DevTools protocol), the profile's time summed by function, the page's start marks shown.
// With a second site (another build, say main's) the two are opened in turn, N times each, so that
// a busy machine slows both alike; the medians and their spread are printed for each.
//
//   node web/test/start-profile.js SITE_FOLDER[,OTHER_SITE] [STARTS] [OUT.json]     (ROKET_PROFILE=0: no profile)
//   ROKET_BROWSER_ARGS="--js-flags=...": Chromium started with these switches too (say, to see what
//   a browser's choice costs, such as compiling the WebAssembly's functions only when first called).
//
// The site "floor" is a page of the game's size that does nothing but create a WebGL context on
// its canvas and clear it, at once and in its first animation frame, as the game does: the least a
// first frame costs on this machine.
"use strict";

const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { executablePath, browserArgs, phone } = require("./helpers.js");
const { serve } = require("../serve.js");

const os = require("os");
const floorPage = `<!doctype html><html><head><meta name="viewport" content="width=device-width, initial-scale=1">
<style>html,body{margin:0;height:100%;background:#000}canvas{width:100vw;height:100vh;display:block}</style></head>
<body><canvas id="c"></canvas><script>
  var Module = { roket: { startMarks: [["script runs", performance.now()]] } };
  var c = document.getElementById("c");
  c.width = Math.round(innerWidth * devicePixelRatio);
  c.height = Math.round(innerHeight * devicePixelRatio);
  var gl = c.getContext("webgl", { alpha: false, antialias: false });
  Module.roket.startMarks.push(["context made", performance.now()]);
  // As the game does: the canvas cleared at once, then its first frame in the first animation frame.
  gl.clearColor(0.1, 0.12, 0.25, 1);
  gl.clear(gl.COLOR_BUFFER_BIT);
  requestAnimationFrame(function () {
    gl.clear(gl.COLOR_BUFFER_BIT);
    Module.roket.late = { in: true };
    Module.roket.firstFrameAt = performance.now();
  });
</script></body></html>`;
const sites = (process.argv[2] || "build-web/site").split(",").map((s) => {
  if (s !== "floor") return path.resolve(s);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "roket-floor-"));
  fs.writeFileSync(path.join(folder, "index.html"), floorPage);
  return folder;
});
const starts = Number(process.argv[3] || 5);
const outFile = process.argv[4] || null;

function median(xs) {
  const s = xs.slice().sort((a, b) => a - b);
  return s.length ? (s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2) : null;
}

async function main() {
  const servers = await Promise.all(sites.map((s) => serve(s, 0)));
  const urls = servers.map((server) => `http://127.0.0.1:${server.address().port}/`);
  const extra = (process.env.ROKET_BROWSER_ARGS || "").split(" ").filter(Boolean);
  const browser = await chromium.launch({ executablePath, args: browserArgs(extra) });
  const frames = sites.map(() => []);
  const markTimes = new Map();
  let marks = null;
  let byFunction = null;
  let totals = null;
  for (let k = 0; k < starts * sites.length; k++) {
    const which = k % sites.length;
    const url = urls[which];
    const i = Math.floor(k / sites.length);
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
    const profiled = i === starts - 1 && which === 0 && process.env.ROKET_PROFILE !== "0";
    if (profiled) {
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
      await cdp.send("Profiler.start");
    }
    await page.goto(url, { waitUntil: "commit" });
    await page.waitForFunction(() => window.Module && Module.roket && Module.roket.firstFrameAt, null, { timeout: 60000 });
    await page.waitForFunction(() => !Module.roket.late || Module.roket.late.in, null, { timeout: 30000 }).catch(() => {});
    const at = await page.evaluate(() => ({ firstFrameAt: Module.roket.firstFrameAt, marks: Module.roket.startMarks || null, late: Module.roket.late || null,
      resources: performance.getEntriesByType("resource").map((r) => ({ name: r.name.replace(/^.*\//, ""), start: Math.round(r.startTime), end: Math.round(r.responseEnd) })) }));
    frames[which].push(at.firstFrameAt);
    for (const [name, t] of (at.marks || []).concat([["first frame drawn", at.firstFrameAt]])) {
      const key = `${which} ${name}`;
      if (!markTimes.has(key)) markTimes.set(key, { which, name, times: [] });
      if (markTimes.get(key).times.length <= i) markTimes.get(key).times.push(t);  // the first of a name
    }
    if (profiled) {
      marks = at;
      const { profile } = await cdp.send("Profiler.stop");
      const self = new Map();
      const total = new Map();
      const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
      const parent = new Map();
      for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
      const dt = profile.timeDeltas;
      const start = profile.startTime;
      let t = start;
      for (let k = 0; k < profile.samples.length; k++) {
        t += dt[k];
        if ((t - start) / 1000 > at.firstFrameAt + 50) break;
        const n = nodes.get(profile.samples[k]);
        const name = n.callFrame.functionName || `(${n.callFrame.url.replace(/^.*\//, "") || "anon"})`;
        const ms = (dt[k + 1] || dt[k]) / 1000;
        self.set(name, (self.get(name) || 0) + ms);
        const onStack = new Set();
        for (let id = n.id; id !== undefined; id = parent.get(id)) onStack.add(nodes.get(id).callFrame.functionName || "(anon)");
        for (const f of onStack) total.set(f, (total.get(f) || 0) + ms);
      }
      totals = [...total.entries()].sort((a, b) => b[1] - a[1]).slice(0, 80).map(([f, ms]) => [f, Math.round(ms)]);
      byFunction = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 40).map(([n, ms]) => [n, Math.round(ms)]);
    }
    await context.close();
  }
  await browser.close();
  servers.forEach((server) => server.close());
  sites.forEach((site, which) => {
    const sorted = frames[which].slice().sort((a, b) => a - b);
    console.log(`${site}: first frame under a 4x CPU throttle, ${starts} starts: median ${Math.round(median(sorted))} ms ` +
      `(min ${Math.round(sorted[0])}, max ${Math.round(sorted[sorted.length - 1])}): ${frames[which].map(Math.round).join(", ")}`);
  });
  // Each moment's median over the starts, per site.
  sites.forEach((site, which) => {
    const line = [...markTimes.values()].filter((m) => m.which === which)
      .map((m) => [m.name, median(m.times)]).sort((a, b) => a[1] - b[1])
      .map(([name, t]) => `${name} ${Math.round(t)}`).join(", ");
    console.log(`${path.basename(site)}: the start's moments (medians, ms): ${line}`);
  });
  for (const [n, ms] of byFunction || []) console.log(`${String(ms).padStart(6)} ms  ${n}`);
  if (outFile) fs.writeFileSync(outFile, JSON.stringify({ frames, marks, byFunction, totals }, null, 2));
}

main().catch((e) => { console.error(e); process.exit(1); });
