// Runs inside the game's script, before main(), after pre.js. What a phone expects of an app:
//
// 1. Quiet in the background. A hidden page (another app in front, the screen locked, another
//    tab) pauses a run as a lost focus does natively, stops the frame loop, so nothing is drawn
//    and nothing is computed, and suspends the sound. Coming back starts the frames and the sound
//    again; the run waits on its pause screen.
//    A page frozen without being hidden pauses its run as well (a `freeze`, or the frames'
//    long stop when the browser says nothing). The back-forward cache keeps the page whole: it
//    goes quiet on `pagehide` and comes back on `pageshow`, the run on its pause screen.
// 2. Drawing that can be lost. A phone drops a page's WebGL context under memory pressure or
//    after a long stay in the background: the run pauses, the frames stop and the page says so;
//    when the context comes back every texture and the renderer are made again
//    (roket_rebuild_drawing) and the frames go on, the run waiting on its pause screen.
// 3. Safe areas. With viewport-fit=cover the canvas reaches under a notch and the home indicator;
//    the page's safe-area insets go to the game, which keeps its controls and score inside them.
"use strict";

var roketQuiet = { hidden: false, loopPaused: false, soundWasOn: false, standingDown: false, freezes: 0, shows: 0,
  restoredFromCache: 0 };
Module["roket"]["quiet"] = roketQuiet;

function roketAudioContext() {
  var sdl = Module["SDL2"];
  return sdl && sdl.audioContext ? sdl.audioContext : null;
}

function roketGoQuiet() {
  if (roketQuiet.hidden) return;
  roketQuiet.hidden = true;
  if (Module["calledRun"] && Module["_roket_pause_run"]) Module["_roket_pause_run"]();
  if (Browser.mainLoop.func && !roketQuiet.loopPaused) {
    Browser.mainLoop.pause();
    roketQuiet.loopPaused = true;
  }
  var context = roketAudioContext();
  roketQuiet.soundWasOn = !!(context && context.state === "running");
  if (roketQuiet.soundWasOn) context.suspend();
}

function roketWakeUp() {
  if (!roketQuiet.hidden) return;
  roketQuiet.hidden = false;
  if (roketQuiet.standingDown) return;  // another tab plays now: this one stays still
  if (roketGraphics.lost) return;       // the frames wait for the drawing to come back
  if (roketQuiet.loopPaused) {
    roketQuiet.loopPaused = false;
    roketFrameGap.lastEnd = null;  // the frames stood still on purpose
    Browser.mainLoop.resume();
  }
  var context = roketAudioContext();
  if (context && roketQuiet.soundWasOn) context.resume();
}

document.addEventListener("visibilitychange", function () {
  if (document.visibilityState === "hidden") roketGoQuiet();
  else roketWakeUp();
});
// A page put into the back-forward cache is hidden first, then told `pagehide`; when it comes
// back (`pageshow`, persisted) it goes on where it was, the run on its pause screen. One frozen by
// the browser may not be hidden at all.
window.addEventListener("pagehide", roketGoQuiet);
window.addEventListener("pageshow", function (event) {
  roketQuiet.shows++;
  if (event.persisted) roketQuiet.restoredFromCache++;
  if (document.visibilityState !== "hidden") roketWakeUp();
});
document.addEventListener("freeze", function () {
  roketQuiet.freezes++;
  roketGoQuiet();
});
document.addEventListener("resume", function () {
  if (document.visibilityState !== "hidden") roketWakeUp();
});

// A page frozen while it stays visible may hear no `freeze` at all (a browser that stops its
// script without telling it): a frame that starts long after the last one ended is taken as the
// thaw, and the run pauses before the game sees that time. (A long frame does not count: the gap
// is from one frame's end to the next one's start.)
var roketFrameGap = { lastEnd: null, ms: 2000, gaps: 0 };
Module["roket"]["frameGap"] = roketFrameGap;
(function () {
  var before = Module["preMainLoop"];
  Module["preMainLoop"] = function () {
    var now = performance.now();
    if (roketFrameGap.lastEnd !== null && now - roketFrameGap.lastEnd > roketFrameGap.ms) {
      roketFrameGap.gaps++;
      if (Module["calledRun"] && Module["_roket_pause_run"]) Module["_roket_pause_run"]();
    }
    roketFrameGap.lastEnd = null;
    return before ? before() : undefined;
  };
  var after = Module["postMainLoop"];
  Module["postMainLoop"] = function () {
    if (after) after();
    roketFrameGap.lastEnd = performance.now();
  };
})();

// --- A lost WebGL context ----------------------------------------------------------------------

var roketGraphics = { lost: false, losses: 0, restores: 0, rebuilt: 0, loopPaused: false };
Module["roket"]["graphics"] = roketGraphics;

function roketGraphicsNotice(show) {
  var old = document.getElementById("roket-graphics-lost");
  if (!show) {
    if (old) old.remove();
    return;
  }
  if (old) return;
  var english = /^en\b/i.test(navigator.language || "");
  var box = document.createElement("div");
  box.id = "roket-graphics-lost";
  box.textContent = english ? "The graphics were lost; the game is paused until they come back."
                            : "Grafik kayboldu; geri gelene kadar oyun duraklatıldı.";
  box.style.cssText = "position:fixed;left:0;right:0;top:45%;padding:16px 24px;text-align:center;" +
    "font:bold 18px sans-serif;color:#fff;background:rgba(26,31,64,0.9);z-index:9;pointer-events:none";
  document.body.appendChild(box);
}

function roketGraphicsLost(event) {
  event.preventDefault();  // asks the browser to give the context back when it can
  roketGraphics.lost = true;
  roketGraphics.losses++;
  if (Module["calledRun"] && Module["_roket_pause_run"]) Module["_roket_pause_run"]();
  if (Browser.mainLoop.func && !roketQuiet.loopPaused && !roketGraphics.loopPaused) {
    Browser.mainLoop.pause();
    roketGraphics.loopPaused = true;
  }
  roketGraphicsNotice(true);
}

function roketGraphicsRestored() {
  roketGraphics.lost = false;
  roketGraphics.restores++;
  // The old context's handle goes with the old renderer; the handlers SDL set on the canvas (the
  // touches, the mouse) stay: it is the same canvas.
  var removeAll = typeof JSEvents === "object" ? JSEvents.removeAllHandlersOnTarget : null;
  if (removeAll) JSEvents.removeAllHandlersOnTarget = function () {};
  // The old renderer's textures, buffers and shaders went with the lost context: deleting them
  // again would only be refused (a WebGL error each); the new ones are deleted as usual.
  var canvas = Module["canvas"];
  var gl = canvas.getContext("webgl2") || canvas.getContext("webgl");
  var kept = {};
  if (gl) {
    ["Texture", "Buffer", "Program", "Shader", "Framebuffer", "Renderbuffer"].forEach(function (kind) {
      var remove = gl["delete" + kind], is = gl["is" + kind];
      kept[kind] = remove;
      gl["delete" + kind] = function (object) {
        if (object && !is.call(gl, object)) return;
        return remove.call(gl, object);
      };
    });
  }
  try {
    if (Module["calledRun"] && Module["_roket_rebuild_drawing"] && Module["_roket_rebuild_drawing"]()) roketGraphics.rebuilt++;
  } finally {
    if (removeAll) JSEvents.removeAllHandlersOnTarget = removeAll;
    Object.keys(kept).forEach(function (kind) { gl["delete" + kind] = kept[kind]; });
  }
  roketGraphicsNotice(false);
  if (roketQuiet.standingDown) return;
  if (roketQuiet.hidden) {
    // Coming back to the page starts the frames.
    if (roketGraphics.loopPaused) {
      roketGraphics.loopPaused = false;
      roketQuiet.loopPaused = true;
    }
    return;
  }
  if (roketGraphics.loopPaused || roketQuiet.loopPaused) {
    roketGraphics.loopPaused = false;
    roketQuiet.loopPaused = false;
    roketFrameGap.lastEnd = null;
    Browser.mainLoop.resume();
  }
}

if (Module["canvas"]) {
  Module["canvas"].addEventListener("webglcontextlost", roketGraphicsLost, false);
  Module["canvas"].addEventListener("webglcontextrestored", roketGraphicsRestored, false);
}

// The safe area, measured by an element padded with the insets (CSS has no other way to read
// them), cut to the canvas (on a wide screen it stands in a column) and sent in its pixels.
var roketSafeProbe = null;
function roketSendSafeInsets() {
  if (!Module["calledRun"] || !Module["_roket_set_safe_insets"] || !Module["canvas"]) return;
  if (!roketSafeProbe) {
    roketSafeProbe = document.createElement("div");
    roketSafeProbe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
      "padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
    document.body.appendChild(roketSafeProbe);
  }
  var style = getComputedStyle(roketSafeProbe);
  var inset = {
    left: parseFloat(style.paddingLeft) || 0, right: parseFloat(style.paddingRight) || 0,
    top: parseFloat(style.paddingTop) || 0, bottom: parseFloat(style.paddingBottom) || 0,
  };
  var canvas = Module["canvas"];
  var box = canvas.getBoundingClientRect();
  if (!(box.width > 0) || !(box.height > 0)) return;
  var sx = canvas.width / box.width, sy = canvas.height / box.height;
  var left = Math.max(0, inset.left - box.left) * sx;
  var right = Math.max(0, box.right - (innerWidth - inset.right)) * sx;
  var top = Math.max(0, inset.top - box.top) * sy;
  var bottom = Math.max(0, box.bottom - (innerHeight - inset.bottom)) * sy;
  Module["_roket_set_safe_insets"](left, right, top, bottom);
  Module["roket"]["safeInsets"] = { left: left, right: right, top: top, bottom: bottom };
}
Module["roket"]["sendSafeInsets"] = roketSendSafeInsets;
// After SDL's own resize handler has sized the canvas anew.
["resize", "orientationchange"].forEach(function (name) {
  window.addEventListener(name, function () { setTimeout(roketSendSafeInsets, 0); });
});
