// Serves the browser build on this machine only (127.0.0.1), for playing it and for its tests.
//
//   node web/serve.js [FOLDER] [PORT]        (defaults: build-web/site, 8080; port 0 takes any free one)
//
// Files go out compressed when the browser accepts it, as a web server in front of the game would
// send them: the Brotli or gzip copies the build made beside them, or gzip made here for a file
// without one. Only files inside FOLDER are ever served.
"use strict";

const fs = require("fs");
const http = require("http");
const path = require("path");
const zlib = require("zlib");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".json": "application/json",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
  ".svg": "image/svg+xml",
  ".ico": "image/x-icon",
};

// The copies web/make-app.js compressed beside each file (FILE.br, FILE.gz), when they are not
// older than the file; otherwise gzip made here, once per version of the file.
function precompressed(file, stat, suffix) {
  try {
    const copy = fs.statSync(file + suffix);
    return copy.isFile() && copy.mtimeMs >= stat.mtimeMs ? fs.readFileSync(file + suffix) : null;
  } catch (e) {
    return null;
  }
}
const compressed = new Map();
function gzipped(file, stat) {
  const key = file + ":" + stat.mtimeMs + ":" + stat.size;
  if (!compressed.has(key)) compressed.set(key, precompressed(file, stat, ".gz") || zlib.gzipSync(fs.readFileSync(file), { level: 9 }));
  return compressed.get(key);
}
// What goes out for an Accept-Encoding: Brotli where the browser takes it and a copy was made,
// else gzip; null for the file as it stands.
function encodingFor(file, stat, accepts) {
  if (/\bbr\b/.test(accepts)) {
    const body = precompressed(file, stat, ".br");
    if (body) return { encoding: "br", body };
  }
  if (/\bgzip\b/.test(accepts)) return { encoding: "gzip", body: gzipped(file, stat) };
  return null;
}

function serve(root, port, host = "127.0.0.1") {
  const top = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" });
      response.end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    } catch (e) {
      response.writeHead(400);
      response.end();
      return;
    }
    if (name.endsWith("/")) name += "index.html";
    let file;
    try {
      file = fs.realpathSync(path.join(top, path.normalize(name)));
    } catch (e) {
      file = null;
    }
    const stat = file && (file === top || file.startsWith(top + path.sep)) ? fs.statSync(file) : null;
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" });
      response.end("not found\n");
      return;
    }
    const headers = {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Cache-Control": "no-cache",
      "X-Content-Type-Options": "nosniff",
    };
    const packed = encodingFor(file, stat, String(request.headers["accept-encoding"] || ""));
    if (packed) {
      headers["Content-Encoding"] = packed.encoding;
      headers["Content-Length"] = packed.body.length;
      headers["Vary"] = "Accept-Encoding";
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : packed.body);
      return;
    }
    headers["Content-Length"] = stat.size;
    response.writeHead(200, headers);
    if (request.method === "HEAD") response.end();
    else fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const root = process.argv[2] || path.join(__dirname, "..", "build-web", "site");
  const port = Number(process.argv[3] || process.env.PORT || 8080);
  if (!fs.existsSync(path.join(root, "index.html"))) {
    console.error(`web-serve: ${root} has no index.html; run make web first`);
    process.exit(1);
  }
  serve(root, port).then(
    (server) => {
      console.log(`Roket is at http://localhost:${server.address().port}/ (Ctrl+C stops it)`);
    },
    (err) => {
      console.error(`web-serve: cannot listen on port ${port}: ${err.message}`);
      process.exit(1);
    },
  );
}
