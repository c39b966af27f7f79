// Runs inside the game's script, before main(). Three things a page must do for the game:
//
// 1. Saved values. Every commit of the game's store (platform/store/BrowserStore.cpp) is written
//    to IndexedDB as its own small record, the changed values only, in one transaction sent to
//    the browser before the commit returns: a coin is kept a few milliseconds after its pickup,
//    whatever happens to the page next (a reload, the browser killed in the background). A
//    transaction the browser refuses (storage full) leaves its values here, in memory and in the
//    page's own fallback (localStorage, read back at the next start): the page says in one line,
//    in the game's language, what is not saved yet, and every later commit, a timer and leaving
//    the page write them again until IndexedDB takes them. The records are read back before
//    main() runs. Once the player has something to lose (coins, a character), the browser is
//    asked once to keep the site's storage for good (navigator.storage.persist()). An earlier build
//    kept the SQLite file whole in IndexedDB (IDBFS, under /libsdl): until the first record is
//    written, that file is read back too, and the game moves its values to records once.
// 2. Sound. Browsers keep audio silent until the player touches the page: the first touch, click
//    or key resumes SDL's audio context.
// 3. One tab at a time. Two tabs with a copy each would lose the coins of the one that saves
//    first: the first tab holds the saved values (a Web Lock); a second one says the game is open
//    elsewhere and offers to play there instead. Taking over asks the first tab to stop, write
//    what it has and let go; only then are the values read, so the new tab starts with the newest
//    ones. The tab that let go stays still and writes nothing more.
// 4. The page itself: no scrolling, zooming or context menu from touches on the game.
// 5. WebGL's extensions after the first frame. Emscripten turns on every extension the browser
//    offers as the window's context is made, a sync call each: about a tenth of a second on a slow
//    phone, before anything is drawn. The renderer needs none of them (SDL draws with WebGL 1's
//    core), so the first context is made without, and they are turned on after the first frame,
//    one a frame; a context made later (one given back after a loss) has them all at once again.
// 6. The late files. index.data holds what the menu draws; late.data (the sounds, a run's art)
//    is fetched once the first frame is on screen and written into /assets, then the game is told
//    (roket_late_files_in). Until then a sound asked for is skipped, the music starts when it
//    comes and a run waits behind its curtain. A failed fetch is tried again, more slowly each time.
"use strict";

var roketSaveFolder = "/libsdl";

Module["roket"] = Module["roket"] || {};
// The start's moments, for the figures (the game adds its own: app/StartMarks.h).
Module["roket"]["startMarks"] = Module["roket"]["startMarks"] || [];
function roketStartMark(name) {
  var marks = Module["roket"]["startMarks"];
  if (marks.length < 64) marks.push([name, performance.now()]);
}
roketStartMark("script runs");
if (typeof roketLoading === "object") {
  var roketScriptSize = roketLoading.sizes["index.js"] || 1;
  roketLoading.progress("index.js", roketScriptSize, roketScriptSize);
}
(function () {
  var before = Module["monitorRunDependencies"];
  var most = 0;
  Module["monitorRunDependencies"] = function (left) {
    if (left === 0) roketStartMark("files and saves in");
    else if (left > most) most = left;
    if (before) before(left);
  };
})();
var roketSaves = {
  ready: false,     // read back from IndexedDB (or found unusable)
  usable: true,     // false when the browser refused IndexedDB: the game plays without saving
  letGo: false,     // another tab holds the values now: this one writes nothing more
};
Module["roket"]["saves"] = roketSaves;

var roketValues = {
  usable: false,       // the records' database is open
  seeded: false,       // a record was ever written (else an earlier build's file may hold the values)
  loaded: [],          // read at the start: {key, k (0 an integer, 1 a float's bits), v}
  db: null,
  seq: 0,              // commits so far
  pending: new Map(),  // key -> {k, v, seq}: not yet in IndexedDB
  clearSeq: 0,         // the commit that emptied the store, while that is not yet in IndexedDB
  current: null,       // the commit being handed over
  inFlight: 0,         // transactions under way
  failing: null,       // why the last write failed, while writes fail
  retryTimer: null,
  retryMs: 1000,
  written: 0,
  failures: 0,
  fallback: false,     // localStorage holds what IndexedDB refused (read back at the next start)
  fallbackFailed: null, // why localStorage refused it too
  restored: 0,         // values the last start took from the fallback
  persist: { wanted: false, asked: 0, granted: null },
  durableMs: [],       // commit to complete, of the commits that must be kept (coins, purchases)
  lastDurableMs: null,
  commitMs: [],        // commit to complete, of every commit
  waiting: [],
};
Module["roket"]["values"] = roketValues;

function roketLog(text) {
  (Module["printErr"] || console.warn)("web: " + text);
}

// The one line on the page while the browser refuses to save.
function roketStoreLine(text) {
  var line = document.getElementById("roket-store-line");
  if (!text) {
    if (line) line.remove();
    return;
  }
  if (!line) {
    line = document.createElement("div");
    line.id = "roket-store-line";
    line.style.cssText = "position:fixed;left:0;right:0;top:env(safe-area-inset-top,0);z-index:11;" +
      "padding:4px 8px;background:rgba(120,20,20,0.88);color:#fff;font:13px/1.3 sans-serif;pointer-events:none";
    document.body.appendChild(line);
  }
  line.textContent = text;
}

// What is not saved, in the game's language: the coins by their number, the rest by what it is.
function roketUnsavedText() {
  var english = /^en\b/i.test(navigator.language || "");
  var v = roketValues;
  var coins = v.pending.get("coinDegeri");
  var what = [];
  if (coins && coins.k === 0) what.push((english ? "coins: " : "altın: ") + coins.v);
  var bought = 0;
  v.pending.forEach(function (entry, key) { if (/SatinAlindi$/.test(key) && entry.v) bought++; });
  if (bought) what.push(english ? bought + (bought === 1 ? " character" : " characters") : bought + " karakter");
  var others = v.pending.size - (coins ? 1 : 0) - bought;
  if (others > 0 || v.clearSeq > 0) what.push(english ? "settings and scores" : "ayarlar ve skorlar");
  var list = what.join(", ");
  if (v.fallback) {
    return english ? "Not saved yet (" + list + "): the browser refuses to store it. It is kept in this page and saved once the browser allows."
                   : "Henüz kaydedilmedi (" + list + "): tarayıcı depolamaya izin vermiyor. Bu sayfada tutuluyor, izin verince kaydedilecek.";
  }
  return english ? "Not saved (" + list + "): the browser refuses to store it; it would be lost if the page closed. Trying again."
                 : "Kaydedilmedi (" + list + "): tarayıcı depolamaya izin vermiyor; sayfa kapanırsa kaybolur. Tekrar deneniyor.";
}

// --- The page's own fallback: localStorage, while IndexedDB refuses ---------------------------

var roketFallbackKey = "roket-unsaved";

function roketFallbackWrite() {
  var v = roketValues;
  var values = {};
  v.pending.forEach(function (entry, key) { values[key] = [entry.k, entry.v]; });
  try {
    localStorage.setItem(roketFallbackKey, JSON.stringify({ clear: v.clearSeq > 0, values: values }));
    v.fallback = true;
    v.fallbackFailed = null;
  } catch (e) {
    v.fallback = false;
    v.fallbackFailed = roketErrorText(e);
  }
}

function roketFallbackDrop() {
  var v = roketValues;
  if (!v.fallback && v.restored === 0) return;
  try {
    localStorage.removeItem(roketFallbackKey);
  } catch (e) { /* nothing kept there then */ }
  v.fallback = false;
  v.restored = 0;
}

// At the start: what an earlier page could not save goes over what IndexedDB holds, and waits to
// be written there.
function roketFallbackRead() {
  var v = roketValues;
  var kept = null;
  try {
    kept = JSON.parse(localStorage.getItem(roketFallbackKey) || "null");
  } catch (e) {
    kept = null;
  }
  if (!kept || typeof kept.values !== "object" || kept.values === null) return;
  // As the first commit of this page (the game's own come after it).
  v.seq = 1;
  if (kept.clear) {
    v.loaded = [];
    v.clearSeq = 1;  // the store was emptied: that waits to be written too
  }
  var byKey = new Map(v.loaded.map(function (entry) { return [entry.key, entry]; }));
  Object.keys(kept.values).forEach(function (key) {
    var pair = kept.values[key];
    if (!Array.isArray(pair) || (pair[0] !== 0 && pair[0] !== 1) || typeof pair[1] !== "number") return;
    var entry = { key: key, k: pair[0], v: pair[1] | 0 };
    byKey.set(key, entry);
    v.pending.set(key, { k: entry.k, v: entry.v, seq: 1 });
    v.restored++;
  });
  v.loaded = Array.from(byKey.values());
  v.fallback = true;
  roketLog("store: " + v.restored + " values an earlier page could not save are back; saving them now");
}

function roketErrorText(err) {
  if (!err) return "unknown error";
  var name = err.name && err.name !== "Error" ? err.name + ": " : "";
  return name + (err.message || String(err));
}

// Every change so far is in IndexedDB.
function roketValuesSettled() {
  var v = roketValues;
  return v.inFlight === 0 && v.pending.size === 0 && v.clearSeq === 0;
}

// Every change so far is in IndexedDB, or, while it refuses, in the page's fallback, where the
// next page of this site reads it back: what a tab hands over to another.
function roketValuesKept() {
  var v = roketValues;
  return roketValuesSettled() || (v.inFlight === 0 && !!v.failing && v.fallback);
}

function roketValuesSettle() {
  var left = [];
  roketValues.waiting.forEach(function (w) {
    if (w.kept ? roketValuesKept() : roketValuesSettled()) w.resolve();
    else left.push(w);
  });
  roketValues.waiting = left;
}

// Once the player has something to lose, the browser is asked (once) to keep the site's storage
// under storage pressure instead of evicting it with every coin. Asked only once the coins are in
// IndexedDB and the page is idle: the browser's answer holds IndexedDB's next write back (a coin's
// commit took 160 ms instead of 25 beside it).
function roketAskToPersist(key, value) {
  var v = roketValues;
  if (v.persist.asked > 0 || v.persist.wanted || !value) return;
  if (key !== "coinDegeri" && !/SatinAlindi$/.test(key)) return;
  v.persist.wanted = true;
}

function roketPersistWhenIdle() {
  var v = roketValues;
  if (!v.persist.wanted || v.persist.asked > 0) return;
  var storage = navigator.storage;
  if (!storage || typeof storage.persist !== "function") return;
  v.persist.asked++;
  var idle = window.requestIdleCallback || function (f) { return setTimeout(f, 500); };
  idle(function () { roketPersistNow(storage); }, { timeout: 3000 });
}

function roketPersistNow(storage) {
  var v = roketValues;
  Promise.resolve(typeof storage.persisted === "function" ? storage.persisted() : false).then(function (already) {
    return already || storage.persist();
  }).then(function (granted) {
    v.persist.granted = !!granted;
    if (!granted) roketLog("store: the browser may clear the saved game under storage pressure (persistent storage not granted)");
  }, function (err) {
    v.persist.granted = false;
    roketLog("store: persistent storage could not be asked for (" + roketErrorText(err) + ")");
  });
}

function roketValuesFailed(err) {
  var v = roketValues;
  v.failures++;
  // A later transaction already holds everything this one had: nothing waits to be saved.
  if (v.pending.size === 0 && v.clearSeq === 0) return;
  var why = roketErrorText(err);
  if (!v.failing) roketLog("store: could not save to IndexedDB (" + why + "); keeping the changes and trying again");
  v.failing = why;
  roketFallbackWrite();
  roketStoreLine(roketUnsavedText());
  if (v.retryTimer === null) {
    v.retryTimer = setTimeout(function () {
      v.retryTimer = null;
      roketValuesWriteNow();
    }, v.retryMs);
    v.retryMs = Math.min(v.retryMs * 2, 30000);
  }
}

function roketValuesRecovered() {
  var v = roketValues;
  v.failing = null;
  v.retryMs = 1000;
  if (v.retryTimer !== null) {
    clearTimeout(v.retryTimer);
    v.retryTimer = null;
  }
  roketLog("store: saving to IndexedDB works again; every value is kept");
  roketStoreLine(null);
}

// Everything is in IndexedDB now: the fallback's copy goes, the line with it.
function roketValuesAllWritten() {
  if (roketValues.failing) roketValuesRecovered();
  roketFallbackDrop();
}

// One transaction with everything not yet in IndexedDB: the values of this commit, and those of
// earlier ones that were refused or are still under way. So the newest transaction that
// completes holds every value up to it, whatever became of the others.
function roketValuesWrite(durable, at) {
  var v = roketValues;
  if (!v.db || roketSaves.letGo) return;
  var seq = v.seq;
  var clear = v.clearSeq > 0;
  var entries = [];
  v.pending.forEach(function (entry, key) { entries.push([key, entry]); });
  var tx = null;
  var done = false;
  v.inFlight++;
  function finish(err) {
    if (done) return;
    done = true;
    v.inFlight--;
    if (err) {
      roketValuesFailed(err);
    } else {
      v.written++;
      v.seeded = true;
      if (v.clearSeq > 0 && v.clearSeq <= seq) v.clearSeq = 0;
      v.pending.forEach(function (entry, key) { if (entry.seq <= seq) v.pending.delete(key); });
      v.commitMs.push(performance.now() - at);
      if (v.commitMs.length > 1000) v.commitMs.shift();
      if (durable) {
        v.lastDurableMs = performance.now() - at;
        v.durableMs.push(v.lastDurableMs);
        if (v.durableMs.length > 1000) v.durableMs.shift();
      }
      if (v.pending.size === 0 && v.clearSeq === 0) roketValuesAllWritten();
      roketPersistWhenIdle();
    }
    roketValuesSettle();
  }
  try {
    // "strict": complete only once the browser has the data on disk.
    tx = v.db.transaction(["values", "meta"], "readwrite", { durability: durable ? "strict" : "relaxed" });
    tx.oncomplete = function () { finish(null); };
    tx.onabort = function () { finish(tx.error || new Error("the transaction was aborted")); };
    var values = tx.objectStore("values");
    if (clear) values.clear();
    entries.forEach(function (pair) { values.put({ k: pair[1].k, v: pair[1].v }, pair[0]); });
    tx.objectStore("meta").put(1, "seeded");
    // Sent now, not when this frame's script returns.
    if (typeof tx.commit === "function") tx.commit();
  } catch (e) {
    if (tx) {
      try { tx.abort(); } catch (ignored) { /* already over */ }
    }
    finish(e);
  }
}

// What is waiting goes now (a retry, leaving the page).
function roketValuesWriteNow() {
  var v = roketValues;
  if (v.pending.size > 0 || v.clearSeq > 0) roketValuesWrite(true, performance.now());
}

roketValues.begin = function (clearFirst, durable) {
  var v = roketValues;
  v.seq++;
  if (clearFirst) {
    v.pending.clear();
    v.clearSeq = v.seq;
  }
  v.current = { durable: durable, at: performance.now() };
};
roketValues.put = function (key, kind, value) {
  roketValues.pending.set(key, { k: kind, v: value, seq: roketValues.seq });
  if (kind === 0) roketAskToPersist(key, value);
};
roketValues.end = function () {
  var current = roketValues.current;
  roketValues.current = null;
  // A retry waiting for its timer goes with this commit: the store keeps every pending value.
  roketValuesWrite(!!(current && current.durable) || !!roketValues.failing, current ? current.at : performance.now());
};

// Resolves once every change so far is in IndexedDB: never while the browser refuses to save.
Module["roket"]["savesSettled"] = function () {
  if (roketValuesSettled()) return Promise.resolve();
  return new Promise(function (resolve) { roketValues.waiting.push({ kept: false, resolve: resolve }); });
};
// Resolves once every change so far is in IndexedDB or in the page's fallback (for a take-over).
Module["roket"]["savesKept"] = function () {
  if (roketValuesKept()) return Promise.resolve();
  return new Promise(function (resolve) { roketValues.waiting.push({ kept: true, resolve: resolve }); });
};

function roketOpenValues(done) {
  var v = roketValues;
  var request;
  try {
    request = indexedDB.open("roket-values", 1);
  } catch (e) {
    done(e);
    return;
  }
  request.onupgradeneeded = function () {
    var db = request.result;
    if (!db.objectStoreNames.contains("values")) db.createObjectStore("values");
    if (!db.objectStoreNames.contains("meta")) db.createObjectStore("meta");
  };
  request.onerror = function () { done(request.error); };
  request.onsuccess = function () {
    var db = request.result;
    db.onversionchange = function () { db.close(); };
    try {
      var tx = db.transaction(["values", "meta"], "readonly");
      var loaded = [];
      tx.objectStore("values").openCursor().onsuccess = function (event) {
        var cursor = event.target.result;
        if (!cursor) return;
        var record = cursor.value;
        if (typeof cursor.key === "string" && record && (record.k === 0 || record.k === 1) && typeof record.v === "number")
          loaded.push({ key: cursor.key, k: record.k, v: record.v | 0 });
        cursor.continue();
      };
      var seeded = tx.objectStore("meta").get("seeded");
      tx.oncomplete = function () {
        v.db = db;
        v.loaded = loaded;
        v.seeded = seeded.result === 1;
        v.usable = true;
        roketFallbackRead();
        done(null);
        // What the fallback held goes to IndexedDB now.
        if (v.fallback) roketValuesWriteNow();
      };
      tx.onabort = function () { done(tx.error || new Error("reading was aborted")); };
    } catch (e) {
      done(e);
    }
  };
}

// The saved values are asked for as soon as this script runs, while the WebAssembly still
// compiles: on a slow phone the lock and IndexedDB's opening take as long as a tenth of a second.
var roketOpening = { done: false, err: null, then: null, earlierFile: null };

Module["preRun"] = Module["preRun"] || [];
if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
Module["preRun"].push(function () {
  FS.mkdir(roketSaveFolder);
  FS.mount(IDBFS, {}, roketSaveFolder);
  addRunDependency("roket-saves");
  function ready() {
    roketStartMark("saves read");
    roketSaves.ready = true;
    removeRunDependency("roket-saves");
  }
  function opened(err) {
    if (err) {
      roketSaves.usable = false;
      roketLog("this browser keeps no saved data here (" + roketErrorText(err) + "); playing without saving");
      roketStoreLine(/^en\b/i.test(navigator.language || "") ? "This browser keeps no saved game here: nothing you earn is saved."
                                                              : "Bu tarayıcı burada kayıt tutmuyor: kazandıkların kaydedilmiyor.");
      ready();
      return;
    }
    if (roketValues.seeded || roketOpening.earlierFile === false) {
      ready();
      return;
    }
    // An earlier build's file, read only (nothing is ever copied back into IDBFS).
    FS.syncfs(true, function (e) {
      if (e) roketLog("the saved file of an earlier build cannot be read (" + roketErrorText(e) + ")");
      ready();
    });
  }
  if (roketOpening.done) opened(roketOpening.err);
  else roketOpening.then = opened;
});

// --- One tab at a time ----------------------------------------------------------------------

var roketLockName = "roket-saves";
var roketTabs = { holding: false, elsewhere: false, channel: null, takeOverMs: 4000 };
Module["roket"]["tabs"] = roketTabs;

function roketTabText() {
  var english = /^en\b/i.test(navigator.language || "");
  return english ? { open: "Roket is open in another tab.", here: "Play here" }
                 : { open: "Roket başka bir sekmede açık.", here: "Burada oyna" };
}

// The notice over the page, with its one button.
function roketShowElsewhere(onPlayHere) {
  roketTabs.elsewhere = true;
  var old = document.getElementById("roket-elsewhere");
  if (old) old.remove();
  var status = document.getElementById("status");
  if (status) status.remove();
  var text = roketTabText();
  var box = document.createElement("div");
  box.id = "roket-elsewhere";
  box.style.cssText = "position:fixed;inset:0;display:flex;flex-direction:column;align-items:center;" +
    "justify-content:center;gap:24px;background:rgba(26,31,64,0.94);color:#fff;font:bold 20px sans-serif;" +
    "text-align:center;padding:24px;z-index:10;touch-action:manipulation";
  var line = document.createElement("div");
  line.textContent = text.open;
  var button = document.createElement("button");
  button.id = "roket-play-here";
  button.textContent = text.here;
  button.style.cssText = "font:bold 20px sans-serif;padding:14px 28px;border:0;border-radius:14px;" +
    "background:#fa8c1f;color:#1f2140";
  button.addEventListener("click", function () {
    button.disabled = true;
    onPlayHere();
  });
  box.appendChild(line);
  box.appendChild(button);
  document.body.appendChild(box);
}

// This tab holds the folder from now until another one takes over.
function roketHold(start) {
  roketTabs.holding = true;
  var letGo;
  var released = new Promise(function (resolve) { letGo = resolve; });
  if (roketTabs.channel) {
    roketTabs.channel.onmessage = function (event) {
      if (event.data === "take-over" && roketTabs.holding) roketLetGo(letGo);
    };
  }
  start();
  return released;
}

// Stops this tab for good and writes what it has; `done` lets the other tab read the folder.
function roketLetGo(done) {
  roketTabs.holding = false;
  if (Module["roket"]["quiet"]) Module["roket"]["quiet"].standingDown = true;
  if (Module["calledRun"] && Module["_roket_pause_run"]) Module["_roket_pause_run"]();
  if (Browser.mainLoop.func) Browser.mainLoop.pause();
  var sdl = Module["SDL2"];
  if (sdl && sdl.audioContext && sdl.audioContext.state === "running") sdl.audioContext.suspend();
  // What IndexedDB refused is handed over through the fallback, which the next tab reads back.
  var settled = roketSaves.ready && roketSaves.usable ? Module["roket"]["savesKept"]() : Promise.resolve();
  settled.then(function () {
    roketSaves.letGo = true;
    roketShowElsewhere(function () { location.reload(); });
    if (done) done();
  });
}

function roketHoldSaves(start) {
  if (!navigator.locks || typeof navigator.locks.request !== "function") {
    start();  // no Web Locks: every tab keeps its own copy, as browsers without them always did
    return;
  }
  if (typeof BroadcastChannel === "function") roketTabs.channel = new BroadcastChannel(roketLockName);
  // A tab being reloaded lets go of the lock as it unloads, a moment after this page asks.
  var patience = new AbortController();
  var timer = setTimeout(function () { patience.abort(); }, 1000);
  navigator.locks.request(roketLockName, { signal: patience.signal }, function () {
    clearTimeout(timer);
    return roketHold(start);
  }).catch(function (err) {
    if (roketTabs.holding) {  // the lock was taken from this tab: it stops without writing
      roketSaves.letGo = true;
      roketLetGo(null);
      return;
    }
    if (!err || err.name !== "AbortError") {
      roketLog("one tab at a time is not possible here (" + err + "); this tab keeps its own copy");
      start();
      return;
    }
    roketShowElsewhere(function () { roketTakeOver(start); });
  });
}

// Asks the tab that plays to let go, and waits for the lock; a tab that does not answer (frozen
// in the background) has its lock taken after a while: it wrote everything when it was hidden.
function roketTakeOver(start) {
  var granted = false;
  function begin() {
    granted = true;
    var notice = document.getElementById("roket-elsewhere");
    if (notice) notice.remove();
    roketTabs.elsewhere = false;
    return roketHold(start);
  }
  navigator.locks.request(roketLockName, function () { return begin(); });
  if (roketTabs.channel) roketTabs.channel.postMessage("take-over");
  setTimeout(function () {
    if (!granted) navigator.locks.request(roketLockName, { steal: true }, function () { return begin(); });
  }, roketTabs.takeOverMs);
}

roketHoldSaves(function () {
  roketStartMark("saves held");
  roketOpenValues(function (err) {
    roketStartMark("values read");
    function done() {
      roketOpening.done = true;
      roketOpening.err = err;
      if (roketOpening.then) roketOpening.then(err);
    }
    // No record yet: is there an earlier build's file at all? (Opening IDBFS to find out costs
    // another tenth of a second on a first start.)
    if (err || roketValues.seeded || !indexedDB.databases) return done();
    indexedDB.databases().then(function (list) {
      roketOpening.earlierFile = list.some(function (d) { return d.name === roketSaveFolder; });
    }, function () {}).then(done);
  });
});

// Leaving the page (or the phone locking or freezing it): what is waiting goes now.
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") roketValuesWriteNow();
});
window.addEventListener("pagehide", roketValuesWriteNow);
document.addEventListener("freeze", roketValuesWriteNow);

// Sound starts with the first touch: the events browsers count as the player's permission.
(function () {
  var events = ["touchend", "pointerup", "mousedown", "keydown", "click"];
  function resume() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (!context) return;  // no audio opened yet: try again at the next touch
    if (context.state === "suspended" && context.resume) context.resume();
    if (context.state !== "suspended") {
      events.forEach(function (name) { document.removeEventListener(name, resume, true); });
    }
  }
  events.forEach(function (name) { document.addEventListener(name, resume, true); });
})();


// --- The late files -------------------------------------------------------------------------

var roketLate = { "in": false, fetchedAt: null, startedAt: null, inAt: null, files: 0, bytes: 0, tries: 0, failures: 0,
  failing: null, fetching: false, retryTimer: null, loaded: 0, curtain: false, curtains: 0, attempt: null };
Module["roket"]["late"] = roketLate;

// late.data: a 32-bit little-endian length, that much JSON ({files: [{path, size}]}), the bytes.
function roketUnpackLate(buffer) {
  var length = new DataView(buffer).getUint32(0, true);
  var header = JSON.parse(new TextDecoder().decode(new Uint8Array(buffer, 4, length)));
  var at = 4 + length;
  header.files.forEach(function (file) {
    if (!/^[A-Za-z0-9_./-]+$/.test(file.path) || file.path.split("/").indexOf("..") >= 0) throw new Error("a bad name: " + file.path);
    if (at + file.size > buffer.byteLength) throw new Error("the package is cut short");
    var name = "/assets/" + file.path;
    FS.mkdirTree(name.slice(0, name.lastIndexOf("/")));
    FS.writeFile(name, new Uint8Array(buffer, at, file.size));
    at += file.size;
  });
  roketLate.files = header.files.length;
  roketLate.bytes = buffer.byteLength;
}

// Sets (or clears) a flag kept across reloads of this tab; answers whether it was set before.
function roketSessionFlag(name, set) {
  try {
    var was = sessionStorage.getItem(name) === "1";
    if (set) sessionStorage.setItem(name, "1");
    else sessionStorage.removeItem(name);
    return was;
  } catch (e) {
    return true;  // no session storage: never reload for it
  }
}

// Whether late.data is the one this page was built with (its SHA-256, written into the page).
function roketLateOfThisBuild(buffer) {
  var expected = typeof roketLateDigest === "string" ? roketLateDigest : "";
  if (!/^[0-9a-f]{64}$/.test(expected) || !(window.crypto && crypto.subtle)) return Promise.resolve(true);
  return crypto.subtle.digest("SHA-256", buffer).then(function (d) {
    var hex = Array.from(new Uint8Array(d), function (b) { return b.toString(16).padStart(2, "0"); }).join("");
    return hex === expected;
  });
}

// The body of a response, its bytes counted for the loading screen as they come.
function roketReadCounted(response, name, size, onBytes) {
  if (!response.body || typeof response.body.getReader !== "function") return response.arrayBuffer();
  var reader = response.body.getReader();
  var parts = [];
  var loaded = 0;
  function next() {
    return reader.read().then(function (chunk) {
      if (chunk.done) {
        var whole = new Uint8Array(loaded);
        var at = 0;
        parts.forEach(function (part) {
          whole.set(part, at);
          at += part.byteLength;
        });
        return whole.buffer;
      }
      parts.push(chunk.value);
      loaded += chunk.value.byteLength;
      onBytes(loaded, size);
      return next();
    });
  }
  return next();
}

function roketLateProgress(loaded, size) {
  roketLate.loaded = loaded;
  if (typeof roketLoading === "object") roketLoading.progress("late.data", loaded, size);
}

// A run waits behind its curtain for these files: the loading screen stands over it (the bar, the
// bytes, and the failure with its button), never a black curtain.
function roketLateCurtain() {
  if (typeof roketLoading !== "object") return;
  var waiting = !roketLate["in"] && !!Module["_roket_waiting_for_files"] && Module["_roket_waiting_for_files"]() === 1;
  if (waiting === roketLate.curtain) return;
  roketLate.curtain = waiting;
  if (waiting) {
    roketLate.curtains++;
    roketLoading.show(true, ["late.data"]);
    if (roketLate.failing) roketLoading.fail("failed", roketLateNow);
  } else if (roketLoading.overGame) {
    roketLoading.recovered();
    roketLoading.hide();
  }
}

// Tried again now (the retry button, the network's return), unless a try is under way.
function roketLateNow() {
  if (roketLate["in"] || roketLate.fetching || roketLate.startedAt === null) return;
  if (roketLate.retryTimer !== null) {
    clearTimeout(roketLate.retryTimer);
    roketLate.retryTimer = null;
  }
  roketLate.attempt();
}

window.addEventListener("online", function () {
  if (roketLate.failing) roketLateNow();
});

function roketFetchLate() {
  if (roketLate.startedAt !== null) return;
  roketLate.startedAt = performance.now();
  var url = Module["locateFile"] ? Module["locateFile"]("late.data", "") : "late.data";
  var size = typeof roketLoading === "object" ? roketLoading.sizes["late.data"] || 0 : 0;
  function attempt() {
    roketLate.tries++;
    roketLate.fetching = true;
    fetch(url).then(function (response) {
      if (!response.ok) throw new Error((response.headers.get("X-Roket-Damaged") ? "damaged, " : "") + "HTTP " + response.status);
      return roketReadCounted(response, "late.data", size, roketLateProgress);
    }).then(function (buffer) {
      return roketLateOfThisBuild(buffer).then(function (ours) {
        if (ours) return buffer;
        // A new build took over while this page started: its files are not this page's. The page
        // starts again, whole on the new build (once; after that the fetch is tried again later).
        if (!roketSessionFlag("roket-late-reload", true)) {
          roketLog("late.data is of another build; starting again on it");
          roketLate.reloading = true;
          location.reload();
          return new Promise(function () {});
        }
        throw new Error("late.data is of another build");
      });
    }).then(function (buffer) {
      roketLate.fetching = false;
      roketSessionFlag("roket-late-reload", false);
      roketLate.fetchedAt = performance.now();
      // Written between two frames, never inside one.
      roketUnpackLate(buffer);
      roketLate["in"] = true;
      roketLate.inAt = performance.now();
      if (roketLate.failing) roketLog("the sounds and the run's art are in now");
      roketLate.failing = null;
      if (Module["_roket_late_files_in"]) Module["_roket_late_files_in"]();
      roketLateCurtain();
      // The page is idle from here: the service worker may fetch what it still lacks (the icons).
      roketWorkerFill();
    }).catch(function (err) {
      roketLate.fetching = false;
      if (!roketLate.failing) roketLog("the sounds and the run's art did not come (" + roketErrorText(err) + "); trying again");
      roketLate.failing = roketErrorText(err);
      roketLate.failures++;
      if (roketLate.curtain && typeof roketLoading === "object") roketLoading.fail("failed", roketLateNow);
      // More slowly each time, but never so slowly that a run waits long after the server is back.
      var wait = Math.min(roketLate.curtain ? 5000 : 30000, 1000 * Math.pow(2, roketLate.failures - 1));
      roketLate.retryTimer = setTimeout(function () {
        roketLate.retryTimer = null;
        attempt();
      }, wait);
    });
  }
  roketLate.attempt = attempt;
  attempt();
}

// Asks the service worker, once the page is idle, to fetch what it does not hold yet: it took
// what the page fetched, and fetches the rest (the icons) only now, never beside the start.
function roketWorkerFill() {
  if (!("serviceWorker" in navigator)) return;
  var idle = window.requestIdleCallback || function (f) { return setTimeout(f, 200); };
  idle(function () {
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage({ roket: "fill" });
    }, function () {});
  });
}

// 5. above: the window's context without extensions, until its first frame is on screen.
var roketExtensions = { deferred: false, left: null, turnedOn: 0, doneAt: null };
Module["roket"]["extensions"] = roketExtensions;
Module["preRun"].push(function () {
  if (typeof EGL !== "object" || !EGL.contextAttributes) return;
  EGL.contextAttributes.enableExtensionsByDefault = false;
  roketExtensions.deferred = true;
});

function roketEnableExtensions() {
  if (!roketExtensions.deferred || roketExtensions.left !== null) return;
  // Every context from now on gets them as it is made.
  delete EGL.contextAttributes.enableExtensionsByDefault;
  var contexts = (typeof GL === "object" && GL.contexts ? GL.contexts : []).filter(function (c) {
    return c && c.GLctx && !c.initExtensionsDone;
  });
  var names = [];
  contexts.forEach(function (c) {
    (c.GLctx.getSupportedExtensions() || []).forEach(function (name) {
      if (name.indexOf("lose_context") < 0 && name.indexOf("debug") < 0) names.push([c, name]);
    });
  });
  roketExtensions.left = names.length;
  function next() {
    var item = names.shift();
    if (item) {
      if (item[0].GLctx.getExtension(item[1])) roketExtensions.turnedOn++;
      roketExtensions.left = names.length;
      requestAnimationFrame(next);
      return;
    }
    // What emscripten does as a context is made (its own hooks on the context besides): each
    // extension is on already, so this costs little now.
    contexts.forEach(function (c) {
      if (GL.contexts[c.handle] === c) GL.initExtensions(c);
    });
    roketExtensions.left = 0;
    roketExtensions.doneAt = performance.now();
  }
  requestAnimationFrame(next);
}

(function () {
  var before = Module["onGameFrame"];
  Module["onGameFrame"] = function () {
    if (before) before();
    roketFetchLate();
    roketEnableExtensions();
  };
  // After each frame, until the late files are in: does a run wait for them behind its curtain?
  var after = Module["postMainLoop"];
  Module["postMainLoop"] = function () {
    if (after) after();
    if (!roketLate["in"] || roketLate.curtain) roketLateCurtain();
  };
})();
