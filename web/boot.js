// The page's own script, before the game's (web/shell.html loads it first; the page runs no inline
// code, so a strict Content-Security-Policy holds). It sets up emscripten's Module, registers the
// service worker and keeps the loading screen: what is arriving, package by package, and a plain
// line with a retry button when a download fails.
"use strict";

function roketMeta(name) {
  var element = document.querySelector('meta[name="' + name + '"]');
  return element ? element.getAttribute("content") || "" : "";
}

// This build's name (web/make-app.js): its files are asked for under it, so the page never runs
// with files of another build, whatever a cache holds.
var roketBuild = roketMeta("roket-build");
// The SHA-256 of this build's late.data, fetched after the first frame: a copy of another build
// (the service worker took a new build over meanwhile) is never unpacked.
var roketLateDigest = roketMeta("roket-late-sha256");

// --- The loading screen -----------------------------------------------------------------------

var roketEnglish = /^en\b/i.test(navigator.language || "");
var roketLoadingTexts = roketEnglish ? {
  loading: "Loading…",
  late: "The run's pictures and sounds are on their way…",
  failed: "The download failed. Check the connection and try again.",
  damaged: "A file of the game is damaged and could not be fetched again. Connect to the internet and try again.",
  slow: "Still waiting for the network…",
  retry: "Try again",
} : {
  loading: "Yükleniyor…",
  late: "Koşunun resimleri ve sesleri geliyor…",
  failed: "İndirme başarısız oldu. Bağlantını kontrol edip tekrar dene.",
  damaged: "Oyunun bir dosyası bozuk ve yeniden indirilemedi. İnternete bağlanıp tekrar dene.",
  slow: "Hâlâ ağ bekleniyor…",
  retry: "Tekrar dene",
};

var roketLoading = {
  // name -> {loaded, total}, in the bytes of the file as the game uses it.
  packages: {},
  sizes: {},
  shown: true,       // the page's first bytes show it
  overGame: false,   // over a run's curtain rather than before the first frame
  failed: null,      // the line said, while a download has failed
  retry: null,
  lastProgressAt: performance.now(),
  shows: 0,
};
roketMeta("roket-sizes").split(/\s+/).forEach(function (pair) {
  var at = pair.lastIndexOf(":");
  if (at > 0) roketLoading.sizes[pair.slice(0, at)] = Number(pair.slice(at + 1)) || 0;
});

function roketLoadingElement(id) {
  return document.getElementById(id);
}

function roketMegabytes(bytes) {
  return (bytes / 1048576).toFixed(bytes < 1048576 ? 2 : 1);
}

// Draws what is known now: the bar over the packages of this stage and a line for each.
roketLoading.draw = function (names) {
  var box = roketLoadingElement("loading");
  if (!box) return;
  names = names || roketLoading.stage || Object.keys(roketLoading.packages);
  roketLoading.stage = names;
  var loaded = 0, total = 0, lines = [];
  names.forEach(function (name) {
    var p = roketLoading.packages[name] || { loaded: 0, total: roketLoading.sizes[name] || 0 };
    var size = p.total || roketLoading.sizes[name] || 0;
    loaded += Math.min(p.loaded, size);
    total += size;
    lines.push(name + "  " + roketMegabytes(Math.min(p.loaded, size)) + " / " + roketMegabytes(size) + " MB");
  });
  var fill = roketLoadingElement("loading-fill");
  if (fill) fill.style.width = (total > 0 ? Math.round(100 * loaded / total) : 0) + "%";
  var detail = roketLoadingElement("loading-detail");
  if (detail) detail.textContent = lines.join("\n");
  var line = roketLoadingElement("loading-line");
  if (line && !roketLoading.failed) {
    var stalled = performance.now() - roketLoading.lastProgressAt > 8000 && loaded < total;
    line.textContent = stalled ? roketLoadingTexts.slow : roketLoading.overGame ? roketLoadingTexts.late : roketLoadingTexts.loading;
  }
};

roketLoading.progress = function (name, loaded, total) {
  var p = roketLoading.packages[name] || (roketLoading.packages[name] = { loaded: 0, total: 0 });
  if (loaded > p.loaded) roketLoading.lastProgressAt = performance.now();
  p.loaded = loaded;
  p.total = total || p.total || roketLoading.sizes[name] || 0;
  if (roketLoading.shown) roketLoading.draw();
};

roketLoading.show = function (overGame, names) {
  var box = roketLoadingElement("loading");
  if (!box) return;
  if (!roketLoading.shown) roketLoading.shows++;
  roketLoading.shown = true;
  roketLoading.overGame = !!overGame;
  box.hidden = false;
  box.classList.toggle("over-game", !!overGame);
  roketLoading.draw(names);
};

roketLoading.hide = function () {
  var box = roketLoadingElement("loading");
  roketLoading.shown = false;
  if (box) box.hidden = true;
};

// A download failed: the line says so plainly and the button tries again (as does the network's
// return: the browser's `online` event).
roketLoading.fail = function (kind, retry) {
  roketLoading.failed = kind;
  roketLoading.retry = retry;
  var box = roketLoadingElement("loading");
  if (!box) return;
  if (!roketLoading.shown) roketLoading.show(roketLoading.overGame);
  box.classList.add("failed");
  var line = roketLoadingElement("loading-line");
  if (line) line.textContent = roketLoadingTexts[kind] || roketLoadingTexts.failed;
  var button = roketLoadingElement("loading-retry");
  if (button) {
    button.textContent = roketLoadingTexts.retry;
    button.hidden = false;
  }
};

roketLoading.recovered = function () {
  roketLoading.failed = null;
  roketLoading.retry = null;
  var box = roketLoadingElement("loading");
  if (box) box.classList.remove("failed");
  var button = roketLoadingElement("loading-retry");
  if (button) button.hidden = true;
  roketLoading.lastProgressAt = performance.now();
  if (roketLoading.shown) roketLoading.draw();
};

roketLoading.tryAgain = function () {
  var retry = roketLoading.retry;
  if (!retry) return;
  roketLoading.recovered();
  retry();
};

// Before the game's first frame a failed file means starting the page again: what did arrive is
// in the browser's cache by then, and the page is whole only once every file of its build is in.
function roketRestartPage() {
  location.reload();
}

// The failures of the start: a script that did not load, the data package's request (its errors
// are thrown from its own handlers), a WebAssembly that could not be fetched or compiled.
window.addEventListener("error", function (event) {
  if (roketLoading.overGame || (window.Module && Module.roket && Module.roket.firstFrameAt)) return;
  var target = event.target;
  var scriptFailed = target && target !== window && target.tagName === "SCRIPT";
  var dataFailed = /NetworkError for|index\.data/.test(String(event.message || ""));
  if (scriptFailed || dataFailed) roketLoading.fail("failed", roketRestartPage);
}, true);

window.addEventListener("online", function () {
  if (roketLoading.failed) roketLoading.tryAgain();
  if (!roketWorker.registered) roketRegisterWorker();
});

// While the start waits for the network, the line says so after a while (the bar stands still).
var roketLoadingTimer = setInterval(function () {
  if (!roketLoading.shown) return;
  if (window.Module && Module.roket && Module.roket.firstFrameAt && !roketLoading.overGame) {
    clearInterval(roketLoadingTimer);
    return;
  }
  var data = window.Module && Module.dataFileDownloads;
  if (data) {
    Object.keys(data).forEach(function (url) {
      var d = data[url];
      // The data package's request counts the bytes on the wire; shown in the package's own size.
      var size = roketLoading.sizes["index.data"] || d.total;
      if (d.total > 0) roketLoading.progress("index.data", Math.round(size * d.loaded / d.total), size);
    });
  }
  roketLoading.draw();
}, 250);

document.addEventListener("DOMContentLoaded", function () {
  var button = roketLoadingElement("loading-retry");
  if (button) button.addEventListener("click", roketLoading.tryAgain);
  roketLoading.draw(["index.js", "index.wasm", "index.data"]);
});

// --- The service worker -----------------------------------------------------------------------

// The service worker (web/sw.js): registered as soon as the page's own files are in (before main()
// runs), so a first visit closed early still leaves the game for an offline start; it copies
// what this page fetched, so a first visit costs one download. A start from the kept files asks at
// once whether the server has a new build (a browser looks by itself only now and then); a new one
// is fetched beside this start, and the next runs it. Nothing waits for that answer: one that does
// not come within a while is left, and the next start asks again. A registration or an install
// that fails (the network went meanwhile) is tried again later: at the network's return, or after
// a while.
var roketWorker = { registered: false, updateAsked: 0, updateAnswered: 0, updateGaveUp: 0, updateMs: 10000,
  tries: 0, failures: 0, retryMs: 30000, retryTimer: null };
function roketWorkerRetryLater() {
  roketWorker.failures++;
  if (roketWorker.retryTimer !== null || roketWorker.tries >= 8) return;
  roketWorker.retryTimer = setTimeout(function () {
    roketWorker.retryTimer = null;
    roketRegisterWorker();
  }, roketWorker.retryMs);
}
function roketRegisterWorker() {
  if (!("serviceWorker" in navigator)) return;
  roketWorker.tries++;
  // (A browser runs these one after the other: a check that hangs holds the registration too.)
  var answered = false;
  var timer = setTimeout(function () {
    if (answered) return;
    roketWorker.updateGaveUp++;
    console.warn("web: the check for a new build got no answer; the game goes on and the next start asks again");
  }, roketWorker.updateMs);
  function over() {
    answered = true;
    clearTimeout(timer);
  }
  navigator.serviceWorker.register("sw.js").then(function (registration) {
    var installing = registration.installing;
    if (installing) {
      installing.addEventListener("statechange", function () {
        if (installing.state === "redundant" && !registration.active) {
          roketWorker.registered = false;
          console.warn("web: the game could not be kept for starting offline; trying again later");
          roketWorkerRetryLater();
        }
      });
    }
    roketWorker.registered = true;
    if (!registration.active || !navigator.serviceWorker.controller) return over();
    roketWorker.updateAsked++;
    return Promise.resolve(registration.update()).then(function () {
      roketWorker.updateAnswered++;
      over();
    }, over);
  }).catch(function (err) {
    over();
    if (navigator.onLine) console.warn("web: the game cannot be kept for starting offline (" + err + "); trying again later");
    roketWorkerRetryLater();
  });
}

// --- The game's Module ------------------------------------------------------------------------

var Module = {
  canvas: document.getElementById("canvas"),
  locateFile: function (path, prefix) { return prefix + path + "?v=" + roketBuild; },
  arguments: [],
  // Runs once the page's files are all in: the service worker can copy them from the browser.
  preRun: [roketRegisterWorker],
  print: function (text) { console.log(text); },
  printErr: function (text) { console.warn(text); },
  setStatus: function () {},
  onAbort: function () {
    if (!(Module.roket && Module.roket.firstFrameAt)) roketLoading.fail("failed", roketRestartPage);
  },
  // The WebAssembly, compiled as it streams in, its bytes counted for the loading screen.
  instantiateWasm: function (imports, receive) {
    var url = Module.locateFile("index.wasm", "");
    var size = roketLoading.sizes["index.wasm"] || 0;
    fetch(url, { credentials: "same-origin" }).then(function (response) {
      if (!response.ok) throw new Error((response.headers.get("X-Roket-Damaged") ? "damaged, " : "") + "HTTP " + response.status);
      var loaded = 0;
      var reader = response.body.getReader();
      var counted = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (chunk) {
            if (chunk.done) {
              controller.close();
              return;
            }
            loaded += chunk.value.byteLength;
            roketLoading.progress("index.wasm", loaded, size);
            controller.enqueue(chunk.value);
          });
        },
      });
      return WebAssembly.instantiateStreaming(new Response(counted, { headers: { "Content-Type": "application/wasm" } }), imports);
    }).then(function (result) {
      receive(result.instance, result.module);
    }, function (err) {
      console.warn("web: the game's code did not come (" + err + ")");
      // A copy that does not compile: the service worker checks everything it keeps again.
      if (/CompileError/.test(String(err)) && navigator.serviceWorker && navigator.serviceWorker.controller)
        navigator.serviceWorker.controller.postMessage({ roket: "recheck" });
      // A damaged copy the service worker could not mend says so in its answer.
      roketLoading.fail(/damaged|CompileError/.test(String(err)) ? "damaged" : "failed", roketRestartPage);
    });
    return {};
  },
  // Shown once the game has drawn its first frame.
  onGameFrame: function () {
    roketLoading.hide();
    if (Module.roket.sendSafeInsets) Module.roket.sendSafeInsets();
    roketOpenLink();
  },
};

// A shared run's link ("#replay=..."): the game offers it, or says why it cannot be opened. The
// fragment is taken once and cleared, so a reload starts the game as usual; a link opened in a
// tab that already plays changes only the fragment.
function roketOpenLink() {
  var fragment = location.hash;
  if (!fragment || fragment.length < 2) return;
  history.replaceState(null, "", location.pathname + location.search);
  // Longer than any run's link: the game refuses it as such, without the page copying all of it.
  Module.ccall("roket_open_link", null, ["string"], [fragment.slice(0, 100000)]);
}
window.addEventListener("hashchange", function () {
  if (Module.roket && Module.roket.firstFrameAt) roketOpenLink();
});

// No page gestures at all: pinch, double-tap zoom and pull-to-refresh would all steal the game's
// touches; no context menu from a long press on the game.
["gesturestart", "gesturechange", "dblclick"].forEach(function (name) {
  document.addEventListener(name, function (e) { e.preventDefault(); }, { passive: false });
});
document.addEventListener("touchmove", function (e) { e.preventDefault(); }, { passive: false });
Module.canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
