// Turns the linked page into an app a phone can install: the icons (drawn from the game's own
// rocket and character), the web app manifest, and the service worker that keeps the game's files.
// Runs after every link of the page (web/CMakeLists.txt).
//
//   node web/make-app.js SITE_FOLDER ASSETS_FOLDER [KEEP_FOLDER] [LATE_LIST]
//
// LATE_LIST names the assets (one a line, relative to ASSETS_FOLDER) the page fetches after its
// first frame: they are packed into SITE_FOLDER/late.data (without it, the late.data already
// there is kept). The package: a 32-bit little-endian length, that many bytes of JSON
// ({"files": [{"path", "size"}]}), then the files' bytes one after the other.
//
// Every build gets a name made from the content of its files. The page asks for its script, its
// WebAssembly and its packed assets under that name (index.wasm?v=NAME), and the service worker
// keeps each build in a cache of its own, checking every file against its digest as it stores it:
// a page never runs with files of two builds, and a new build replaces the old one whole.
"use strict";

const crypto = require("crypto");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const zlib = require("zlib");

const site = path.resolve(process.argv[2] || "build-web/site");
const assets = path.resolve(process.argv[3] || path.join(__dirname, "..", "assets"));
const keepFolder = path.resolve(process.argv[4] || path.join(site, "..", "app-files"));
const lateList = process.argv[5] ? path.resolve(process.argv[5]) : null;

// The menu's colours: its camera's background (content/GirisScene.cpp).
const menuColour = "#1a1f40";

function digest(bytes) {
  return crypto.createHash("sha256").update(bytes).digest("hex");
}

// An SVG drawing to nest in another: its ids made unique with `prefix`.
function nested(file, prefix, x, y, width, height) {
  let text = fs.readFileSync(file, "utf8").replace(/<\?xml[^>]*>/, "");
  text = text.replace(/\bid="([^"]+)"/g, `id="${prefix}$1"`).replace(/url\(#([^)]+)\)/g, `url(#${prefix}$1)`);
  text = text.replace(/(xlink:)?href="#([^"]+)"/g, (m, x1, id) => `${x1 || ""}href="#${prefix}${id}"`);
  return text.replace(/<svg\b([^>]*?)\swidth="[^"]*"\s+height="[^"]*"/, `<svg$1 x="${x}" y="${y}" width="${width}" height="${height}"`);
}

// The home-screen icon: the first rocket with the first character beside it, on the menu's night
// sky. Everything stands inside the middle 80 %, so the one drawing serves as a maskable icon too
// (phones cut icons to circles, squircles or rounded squares).
function iconSvg() {
  const stars = [[96, 120, 5], [400, 92, 4], [150, 400, 3], [420, 330, 5], [330, 60, 3], [70, 260, 3]]
    .map(([x, y, r]) => `<circle cx="${x}" cy="${y}" r="${r}" fill="#ffffff" fill-opacity="0.8"/>`)
    .join("");
  return `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="512" height="512" viewBox="0 0 512 512">
<defs><radialGradient id="icon-glow" cx="50%" cy="45%" r="60%"><stop offset="0" stop-color="#3a4a8c"/><stop offset="1" stop-color="${menuColour}"/></radialGradient></defs>
<rect width="512" height="512" fill="url(#icon-glow)"/>${stars}
${nested(path.join(assets, "rockets", "R1.svg"), "rocket-", 150, 96, 107, 320)}
${nested(path.join(assets, "characters", "K1.svg"), "climber-", 250, 236, 150, 150)}
</svg>
`;
}

function renderIcons() {
  const folder = path.join(site, "icons");
  fs.mkdirSync(folder, { recursive: true });
  const svg = path.join(folder, "icon.svg");
  fs.writeFileSync(svg, iconSvg());
  const sizes = { "icon-192.png": 192, "icon-512.png": 512, "apple-touch-icon.png": 180 };
  for (const [name, size] of Object.entries(sizes)) {
    try {
      execFileSync("rsvg-convert", ["-w", String(size), "-h", String(size), "-o", path.join(folder, name), svg]);
    } catch (e) {
      console.error(`make-app: rsvg-convert could not draw ${name} (${e.message}); ROKET_WEB=1 scripts/install-deps installs librsvg2-bin`);
      process.exit(1);
    }
  }
}

function manifest() {
  return {
    name: "Roket",
    short_name: "Roket",
    description: "Roketten rokete tırman.",
    lang: "tr",
    id: "./",
    start_url: "./",
    scope: "./",
    display: "fullscreen",
    display_override: ["fullscreen", "standalone"],
    orientation: "portrait",
    background_color: menuColour,
    theme_color: menuColour,
    icons: [
      { src: "icons/icon-192.png", sizes: "192x192", type: "image/png", purpose: "any" },
      { src: "icons/icon-512.png", sizes: "512x512", type: "image/png", purpose: "any" },
      { src: "icons/icon-512.png", sizes: "512x512", type: "image/png", purpose: "maskable" },
    ],
  };
}

// The late package (above), from the list of its files.
function packLate() {
  const names = fs.readFileSync(lateList, "utf8").split("\n").map((l) => l.trim()).filter(Boolean);
  const bodies = names.map((name) => {
    if (!/^[A-Za-z0-9_./-]+$/.test(name) || name.split("/").includes("..")) {
      console.error(`make-app: ${name} in ${lateList} is not an asset's name`);
      process.exit(1);
    }
    return fs.readFileSync(path.join(assets, name));
  });
  const header = Buffer.from(JSON.stringify({ files: names.map((name, i) => ({ path: name, size: bodies[i].length })) }));
  const length = Buffer.alloc(4);
  length.writeUInt32LE(header.length, 0);
  fs.writeFileSync(path.join(site, "late.data"), Buffer.concat([length, header, ...bodies]));
}

function main() {
  // The page as linked is kept beside the build, so the app can be made again without a new link
  // (after a change to this script or to the service worker).
  const page = path.join(site, "index.html");
  const keep = path.join(keepFolder, "index.linked.html");
  let linked = fs.readFileSync(page, "utf8");
  if (linked.includes("@ROKET_BUILD@")) {
    fs.mkdirSync(keepFolder, { recursive: true });
    fs.writeFileSync(keep, linked);
  } else if (fs.existsSync(keep)) {
    linked = fs.readFileSync(keep, "utf8");
  } else {
    console.error(`make-app: ${page} has no @ROKET_BUILD@ mark and no linked copy is kept; link the page again`);
    process.exit(1);
  }
  if (lateList) packLate();
  else if (!fs.existsSync(path.join(site, "late.data"))) {
    console.error(`make-app: no late-files list given and no ${path.join(site, "late.data")} to keep`);
    process.exit(1);
  }
  renderIcons();
  fs.writeFileSync(path.join(site, "manifest.webmanifest"), JSON.stringify(manifest(), null, 2) + "\n");
  // The page's own script and style (it runs no inline code).
  for (const f of ["boot.js", "page.css"]) fs.copyFileSync(path.join(__dirname, f), path.join(site, f));

  const kept = ["boot.js", "page.css", "index.js", "index.wasm", "index.data", "late.data", "manifest.webmanifest",
    "icons/icon-192.png", "icons/icon-512.png", "icons/apple-touch-icon.png"];
  const whole = crypto.createHash("sha256").update(linked);
  for (const f of kept) whole.update(f).update(fs.readFileSync(path.join(site, f)));
  whole.update(fs.readFileSync(path.join(__dirname, "sw.js")));
  whole.update(fs.readFileSync(path.join(assets, "logo.svg")));
  const build = whole.digest("hex").slice(0, 16);

  // The page asks for this build's files by name, the preloads included.
  let html = linked.split("@ROKET_BUILD@").join(build);
  html = html.split("@ROKET_LATE_SHA256@").join(digest(fs.readFileSync(path.join(site, "late.data"))));
  // The sizes the loading screen counts against, and the game's logo drawn from the first byte.
  const sizes = ["index.js", "index.wasm", "index.data", "late.data"].map((f) => `${f}:${fs.statSync(path.join(site, f)).size}`);
  html = html.split("@ROKET_SIZES@").join(sizes.join(" "));
  const logo = fs.readFileSync(path.join(assets, "logo.svg"), "utf8").replace(/<\?xml[^>]*>/, "").replace(/<!--[\s\S]*?-->/g, "").trim();
  html = html.split("@ROKET_LOGO@").join(logo);
  for (const f of ["index.js", "index.wasm", "index.data", "boot.js", "page.css"])
    html = html.split(`"${f}"`).join(`"${f}?v=${build}"`);
  fs.writeFileSync(page, html);

  const files = [{ url: "./", sha256: digest(Buffer.from(html)) }];
  for (const f of kept) {
    const versioned = /^(index\.|late\.data$|boot\.js$|page\.css$)/.test(f) ? `${f}?v=${build}` : f;
    files.push({ url: versioned, sha256: digest(fs.readFileSync(path.join(site, f))) });
  }
  const worker = fs.readFileSync(path.join(__dirname, "sw.js"), "utf8")
    .replace("@ROKET_BUILD@", build)
    .replace('"@ROKET_FILES@"', JSON.stringify(files, null, 2));
  fs.writeFileSync(path.join(site, "sw.js"), worker);
  const packed = precompress();
  console.log(`make-app: build ${build}: manifest, icons and service worker in ${site}; ` +
    `${(packed.raw / 1048576).toFixed(2)} MB of text and code, ${(packed.br / 1048576).toFixed(2)} MB as Brotli, ` +
    `${(packed.gz / 1048576).toFixed(2)} MB as gzip`);
}

// Every file that compresses gets a Brotli (.br) and a gzip (.gz) copy beside it, made once here
// at the strongest settings, so that a server sends them as they stand (web/serve.js; a real host
// the same way, see web/README.md) instead of compressing each answer itself at a lesser level.
// A copy left from an earlier build of a file that no longer compresses, or is gone, goes.
function precompress() {
  const totals = { raw: 0, br: 0, gz: 0 };
  const all = [];
  const walk = (dir) => {
    for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(file);
      else all.push(file);
    }
  };
  walk(site);
  for (const file of all) {
    if (/\.(br|gz)$/.test(file)) {
      const original = file.replace(/\.(br|gz)$/, "");
      if (!fs.existsSync(original) || !compresses(original)) fs.rmSync(file);
      continue;
    }
    if (!compresses(file)) continue;
    const bytes = fs.readFileSync(file);
    const br = zlib.brotliCompressSync(bytes, {
      params: {
        [zlib.constants.BROTLI_PARAM_QUALITY]: zlib.constants.BROTLI_MAX_QUALITY,
        [zlib.constants.BROTLI_PARAM_LGWIN]: zlib.constants.BROTLI_MAX_WINDOW_BITS,
        [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      },
    });
    const gz = zlib.gzipSync(bytes, { level: 9 });
    fs.writeFileSync(file + ".br", br);
    fs.writeFileSync(file + ".gz", gz);
    totals.raw += bytes.length;
    totals.br += br.length;
    totals.gz += gz.length;
  }
  return totals;
}

// Text, code and the packed assets; not the PNG icons, which are compressed already.
function compresses(file) {
  return /\.(html|js|css|wasm|data|webmanifest|svg|json)$/.test(file);
}

main();
