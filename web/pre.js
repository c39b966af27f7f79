// Runs inside the game's script, before main(). Three things a page must do for the game:
//
// 1. Saved data. SDL keeps the per-user folder under /libsdl; here it lives in the browser's
//    IndexedDB (IDBFS). It is read back before main() runs, and written back after every change,
//    as the store asks: a commit that syncs its file (coins, purchases) goes to IndexedDB as soon as
//    the frame's script returns; other writes (the best score, every frame of a good run) within a
//    second. Either way the folder's files go over together, in one IndexedDB transaction, never
//    half-way through a commit.
// 2. Sound. Browsers keep audio silent until the player touches the page: the first touch, click
//    or key resumes SDL's audio context.
// 3. One tab at a time. Two tabs with a copy each would lose the coins of the one that saves
//    first: the first tab holds the saved folder (a Web Lock); a second one says the game is open
//    elsewhere and offers to play there instead. Taking over asks the first tab to stop, write
//    what it has and let go; only then is the folder read, so the new tab starts with the newest
//    values. The tab that let go stays still and writes nothing more.
// 4. The page itself: no scrolling, zooming or context menu from touches on the game.
"use strict";

var roketSaveFolder = "/libsdl";

Module["roket"] = Module["roket"] || {};
var roketSaves = {
  ready: false,     // read back from IndexedDB (or found unusable)
  usable: true,     // false when the browser refused IndexedDB: the game plays without saving
  busy: false,      // a sync is under way
  again: false,     // something changed while it ran
  scheduled: false, // a sync right after this frame
  later: null,      // the timer of a sync within a second
  clock: 0,         // file times: strictly increasing, see touched()
  syncs: 0,
  failures: 0,
  waiting: [],
};
Module["roket"]["saves"] = roketSaves;

function roketLog(text) {
  (Module["printErr"] || console.warn)("web: " + text);
}

function roketUnderSaveFolder(path) {
  return typeof path === "string" &&
    (path === roketSaveFolder || path.indexOf(roketSaveFolder + "/") === 0);
}

// IDBFS copies a file when its time differs from the stored one, and files can change more than
// once in a millisecond: give every change its own time, so no change can look like the last sync.
function roketTouched(node) {
  roketSaves.clock = Math.max(roketSaves.clock + 1, Date.now());
  if (node) node.timestamp = roketSaves.clock;
  roketScheduleSync(false);
}

var roketLaterMs = 1000;

// `now`: right after the running frame has returned to the browser (the commit is complete by
// then); otherwise within a second, so a run that beats its best score every frame does not copy
// the files every frame.
function roketScheduleSync(now) {
  if (!roketSaves.ready || !roketSaves.usable || roketSaves.letGo) return;
  if (!now) {
    if (!roketSaves.scheduled && roketSaves.later === null) {
      roketSaves.later = setTimeout(function () {
        roketSaves.later = null;
        roketSync();
      }, roketLaterMs);
    }
    return;
  }
  if (roketSaves.scheduled) return;
  roketSaves.scheduled = true;
  Promise.resolve().then(function () {
    roketSaves.scheduled = false;
    if (roketSaves.later !== null) {
      clearTimeout(roketSaves.later);
      roketSaves.later = null;
    }
    roketSync();
  });
}

function roketSync() {
  if (roketSaves.busy) {
    roketSaves.again = true;
    return;
  }
  roketSaves.busy = true;
  roketSaves.again = false;
  FS.syncfs(false, function (err) {
    roketSaves.busy = false;
    roketSaves.syncs++;
    if (err) {
      roketSaves.failures++;
      if (roketSaves.failures === 1) roketLog("saving to IndexedDB failed (" + err + "); trying again after the next change");
    }
    if (roketSaves.again) {
      roketSync();
      return;
    }
    var waiting = roketSaves.waiting;
    roketSaves.waiting = [];
    waiting.forEach(function (resolve) { resolve(); });
  });
}

// For tests and for leaving the page: resolves once every change so far is in IndexedDB.
Module["roket"]["savesSettled"] = function () {
  if (!roketSaves.busy && !roketSaves.scheduled && roketSaves.later === null && !roketSaves.again) return Promise.resolve();
  return new Promise(function (resolve) { roketSaves.waiting.push(resolve); });
};

function roketWatchWrites() {
  function wrap(name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      var found = pathOf.apply(null, arguments);
      if (found && roketUnderSaveFolder(found.path)) roketTouched(found.node);
      return result;
    };
  }
  function byPath(path) {
    if (typeof path !== "string") return path && path.mount ? { path: FS.getPath(path), node: path } : null;
    try {
      var found = FS.lookupPath(path);
      return { path: found.path, node: found.node };
    } catch (e) {
      return { path: path, node: null };  // gone (unlink, rename's old name): the folder changed all the same
    }
  }
  function parentOf(path) {
    return typeof path === "string" ? byPath(path.replace(/\/[^\/]*$/, "") || "/") : null;
  }
  wrap("write", function (stream) { return stream && stream.node ? { path: stream.path, node: stream.node } : null; });
  wrap("truncate", byPath);
  wrap("ftruncate", function (fd) {
    var stream = FS.getStream(fd);
    return stream ? { path: stream.path, node: stream.node } : null;
  });
  wrap("mknod", byPath);
  wrap("mkdir", byPath);
  wrap("unlink", parentOf);
  wrap("rmdir", parentOf);
  wrap("rename", function (oldPath, newPath) { return byPath(newPath); });

  // fsync() of a file in the folder: the store wants this commit kept whatever happens next.
  var fileStream = MEMFS.ops_table && MEMFS.ops_table.file && MEMFS.ops_table.file.stream;
  if (fileStream) {
    var fsync = fileStream.fsync;
    fileStream.fsync = function (stream) {
      if (stream && roketUnderSaveFolder(stream.path)) roketScheduleSync(true);
      return fsync ? fsync.apply(this, arguments) : 0;
    };
  }
}

Module["preRun"] = Module["preRun"] || [];
if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
Module["preRun"].push(function () {
  FS.mkdir(roketSaveFolder);
  FS.mount(IDBFS, {}, roketSaveFolder);
  roketWatchWrites();
  addRunDependency("roket-saves");
  roketHoldSaves(function () {
    FS.syncfs(true, function (err) {
      if (err) {
        roketSaves.usable = false;
        roketLog("this browser keeps no saved data here (" + err + "); playing without saving");
      }
      roketSaves.ready = true;
      removeRunDependency("roket-saves");
    });
  });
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
  var settled = roketSaves.ready && roketSaves.usable ? Module["roket"]["savesSettled"]() : Promise.resolve();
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

// Leaving the page (or the phone locking it): what is waiting goes now.
document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") roketScheduleSync(true);
});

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
