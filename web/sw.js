// The game's service worker: keeps one build of the game's files and serves them without the
// network, so the game starts at once and opens with no connection at all. web/make-app.js fills
// in the build's name and its files (each with its SHA-256).
//
// A build is kept in a cache named after it, every file checked against its digest as it is
// stored, so a server that has meanwhile moved to another build cannot slip a file of that build
// in. The install takes what the page has just fetched from the browser's cache (a first visit
// costs one download): the page itself, its script and style, the WebAssembly and index.data. The
// files the page fetches later (late.data, after its first frame) and the icons are never fetched
// beside the start: the page's own fetch of late.data is stored as it passes through here, and
// what is still missing is fetched when the page says it is idle ("fill"). Once a build is stored it
// takes over at once and the caches of earlier builds go; the page running at that moment has all
// its files already and goes on with them.
//
// A stored file is checked against its digest again the first time this worker serves it (a disk
// can flip a byte, a browser can keep half a write): a damaged copy is fetched again from the
// network, once, and stored; when the network cannot give it, the page is told so plainly (a 503
// with X-Roket-Damaged), never given the damaged bytes.
"use strict";

const build = "@ROKET_BUILD@";
const files = "@ROKET_FILES@";
const cacheName = "roket-" + build;
const page = new URL("./", self.location).href;
const pagePath = new URL(page).pathname;

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// Each file by its address; the late ones are stored when the page has fetched them, not before.
const byUrl = new Map();
for (const file of files) {
  file.href = new URL(file.url, self.location).href;
  file.late = /late\.data|icons\//.test(file.url);
  byUrl.set(file.href, file);
}
// The files checked since this worker started, and the fetches under way (one per file).
const verified = new Set();
const fetching = new Map();
const figures = { repaired: 0, refetched: 0, damagedUnmendable: 0, stored: 0 };

function typeOf(url) {
  const name = new URL(url).pathname;
  const dot = name.lastIndexOf(".");
  return dot < 0 || name.endsWith("/") ? types[".html"] : types[name.slice(dot)] || "application/octet-stream";
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (b) => b.toString(16).padStart(2, "0")).join("");
}

async function matches(file, body) {
  return hex(await crypto.subtle.digest("SHA-256", body)) === file.sha256;
}

function responseOf(file, body) {
  return new Response(body, { headers: { "Content-Type": typeOf(file.href), "X-Roket-Build": build } });
}

// A file's body, checked against its digest, fetched in the given cache modes in turn ("force-cache"
// takes what the browser already holds, whatever validators the server sends or not; "no-cache"
// asks the server, which may answer that the copy at hand is still good). Null when none of them
// gave this build's file.
async function fetchChecked(file, modes) {
  let lastError = null;
  for (const mode of modes) {
    let response;
    try {
      response = await fetch(file.href, mode === "only-if-cached" ? { cache: mode, mode: "same-origin" } : { cache: mode });
    } catch (err) {
      lastError = err;
      continue;
    }
    if (!response.ok) {
      lastError = new Error(`${file.url}: ${response.status}`);
      continue;
    }
    const body = await response.arrayBuffer();
    if (await matches(file, body)) return body;
    lastError = new Error(`${file.url} is of another build`);
  }
  if (lastError) throw lastError;
  return null;
}

async function storeBody(cache, file, body) {
  await cache.put(file.href, responseOf(file, body));
  verified.add(file.href);
  figures.stored++;
}

// One fetch of a file at a time, whoever asks (the page, the fill, a repair).
function fetchOnce(file, modes) {
  if (!fetching.has(file.href)) {
    fetching.set(file.href, (async () => {
      try {
        const body = await fetchChecked(file, modes);
        const cache = await caches.open(cacheName);
        await storeBody(cache, file, body);
        return body;
      } finally {
        fetching.delete(file.href);
      }
    })());
  }
  return fetching.get(file.href);
}

async function store() {
  const cache = await caches.open(cacheName);
  for (const file of files) {
    if (file.late) {
      // Only what the browser holds already: the page's own fetch brings the rest.
      const body = await fetchChecked(file, ["only-if-cached"]).catch(() => null);
      if (body) await storeBody(cache, file, body);
      continue;
    }
    await storeBody(cache, file, await fetchChecked(file, ["force-cache", "no-cache"]));
  }
}

// What the build still lacks, fetched while the page is idle.
async function fill() {
  const cache = await caches.open(cacheName);
  for (const file of files) {
    if (await cache.match(file.href)) continue;
    await fetchOnce(file, ["force-cache", "no-cache"]).catch((err) => {
      console.warn(`roket: ${file.url} not kept yet (${err.message}); tried again at the next start`);
    });
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    store().then(
      () => self.skipWaiting(),
      async (err) => {
        console.warn(`roket: build ${build} not kept (${err.message}); the page tries again later`);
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

self.addEventListener("message", (event) => {
  const data = event.data || {};
  if (data.roket === "fill") event.waitUntil(fill());
  else if (data.roket === "recheck") verified.clear();
  else if (data.roket === "figures" && event.source) event.source.postMessage({ roket: "figures", figures: { ...figures } });
});

// The page, from the navigation's own request (and a preload of it, if the browser made one).
async function pageFromNetwork(file, event) {
  let response = null;
  try {
    response = (await event.preloadResponse) || null;
  } catch (err) {
    response = null;
  }
  if (!response) response = await fetch(event.request);
  if (!response.ok) throw new Error(`${file.url}: ${response.status}`);
  const body = await response.arrayBuffer();
  if (!(await matches(file, body))) throw new Error(`${file.url} is of another build`);
  await storeBody(await caches.open(cacheName), file, body);
  return body;
}

// A file of this build: the stored copy once checked, else from the network (and stored).
async function serveFile(file, waitUntil, navigation) {
  const cache = await caches.open(cacheName);
  const stored = await cache.match(file.href);
  if (stored) {
    if (verified.has(file.href)) return stored;
    const body = await stored.arrayBuffer();
    if (await matches(file, body)) {
      verified.add(file.href);
      return responseOf(file, body);
    }
    console.warn(`roket: the kept ${file.url} is damaged; fetching it again`);
    await cache.delete(file.href);
    try {
      // The page itself: the browser may be fetching it already beside this worker's start (a
      // navigation preload); that answer is the one download.
      const fresh = navigation ? await pageFromNetwork(file, navigation) : await fetchOnce(file, ["no-cache"]);
      figures.repaired++;
      return responseOf(file, fresh);
    } catch (err) {
      figures.damagedUnmendable++;
      return new Response(`${file.url} is damaged and could not be fetched again (${err.message})`, {
        status: 503, headers: { "Content-Type": "text/plain; charset=utf-8", "X-Roket-Damaged": "1" },
      });
    }
  }
  // Not kept yet (the page asks for late.data for the first time): fetched, streamed to the page
  // as it comes (its loading screen counts the bytes) and kept on the way once it proves whole.
  if (fetching.has(file.href)) {
    try {
      return responseOf(file, await fetching.get(file.href));
    } catch (err) {
      return fetch(file.href);
    }
  }
  const response = await fetch(file.href);
  if (!response.ok || !response.body) return response;
  figures.refetched++;
  const [toPage, toCache] = response.body.tee();
  const kept = (async () => {
    try {
      const body = await new Response(toCache).arrayBuffer();
      if (await matches(file, body)) await storeBody(cache, file, body);
      return body;
    } finally {
      fetching.delete(file.href);
    }
  })();
  fetching.set(file.href, kept);
  if (waitUntil) waitUntil(kept.catch(() => {}));
  return new Response(toPage, { headers: { "Content-Type": typeOf(file.href), "X-Roket-Build": build } });
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== "GET" || url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    // Every address of the page (with a query, or index.html) is the one page.
    const navigation = request.mode === "navigate" &&
      (url.pathname === pagePath || url.pathname === pagePath + "index.html");
    const file = byUrl.get(navigation ? page : request.url);
    if (file) return serveFile(file, (p) => event.waitUntil(p), navigation ? event : null);
    const cache = await caches.open(cacheName);
    return (await cache.match(request.url)) || fetch(request);
  })());
});
