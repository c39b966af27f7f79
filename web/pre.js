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
// 3. The page itself: no scrolling, zooming or context menu from touches on the game.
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
  if (!roketSaves.ready || !roketSaves.usable) return;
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
  FS.syncfs(true, function (err) {
    if (err) {
      roketSaves.usable = false;
      roketLog("this browser keeps no saved data here (" + err + "); playing without saving");
    }
    roketSaves.ready = true;
    removeRunDependency("roket-saves");
  });
});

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
