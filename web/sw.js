// The game's service worker: keeps one build of the game's files and serves them without the
// network, so the game starts at once and opens with no connection at all. web/make-app.js fills
// in the build's name and its files (each with its SHA-256).
//
// A build is stored whole or not at all, in a cache named after it: every file is checked
// against its digest, so a server that has meanwhile moved to another build cannot slip a file of
// that build in (the install fails and the browser tries again at a later start). Once a build is
// stored it takes over at once and the caches of earlier builds go; the page running at that
// moment has all its files already and goes on with them.
"use strict";

const build = "@ROKET_BUILD@";
const files = "@ROKET_FILES@";
const cacheName = "roket-" + build;
const page = new URL("./", self.location).href;
const pagePath = new URL(page).pathname;

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

function typeOf(url) {
  const name = new URL(url).pathname;
  const dot = name.lastIndexOf(".");
  return dot < 0 || name.endsWith("/") ? types[".html"] : types[name.slice(dot)] || "application/octet-stream";
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

// A file's body, checked against its digest. First what the browser already holds (the page has
// just fetched every file of its build: a first visit costs one download, whatever validators the
// server sends or not); a copy of another build fails the digest and the server is asked again
// ("no-cache": it may answer that the copy at hand is still good).
async function fetchChecked(file, url) {
  for (const mode of ["force-cache", "no-cache"]) {
    let response;
    try {
      response = await fetch(url, { cache: mode });
    } catch (err) {
      if (mode === "no-cache") throw err;
      continue;
    }
    if (!response.ok) {
      if (mode === "no-cache") throw new Error(`${file.url}: ${response.status}`);
      continue;
    }
    const body = await response.arrayBuffer();
    if (hex(await crypto.subtle.digest("SHA-256", body)) === file.sha256) return body;
  }
  throw new Error(`${file.url} is of another build`);
}

async function store() {
  const cache = await caches.open(cacheName);
  for (const file of files) {
    const url = new URL(file.url, self.location).href;
    const body = await fetchChecked(file, url);
    // Stored as plain bodies with their type: what the server compressed is already unpacked.
    await cache.put(url, new Response(body, { headers: { "Content-Type": typeOf(url), "X-Roket-Build": build } }));
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    store().then(
      () => self.skipWaiting(),
      async (err) => {
        console.warn(`roket: build ${build} not kept (${err.message}); the browser tries again later`);
        await caches.delete(cacheName);
        throw err;
      },
    ),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith("roket-") && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // Every address of the page (with a query, or index.html) is the one page.
    const navigation = request.mode === "navigate" &&
      (url.pathname === pagePath || url.pathname === pagePath + "index.html");
    const found = navigation ? await cache.match(page) : await cache.match(request.url);
    return found || fetch(request);
  })());
});
