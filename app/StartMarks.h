#pragma once
// Moments of a page's start (the game's side of them), kept for the browser's start figures: each
// mark is the page's clock (performance.now(), from the navigation) at that point, in
// Module.roket.startMarks beside the page's own marks (web/pre.js). Nothing at all natively.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace roket {

inline void startMark([[maybe_unused]] const char* name) {
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            var r = Module["roket"] = Module["roket"] || {};
            r["startMarks"] = r["startMarks"] || [];
            if (r["startMarks"].length < 64) r["startMarks"].push([ UTF8ToString($0), performance.now() ]);
        },
        name);
#endif
}

}  // namespace roket
