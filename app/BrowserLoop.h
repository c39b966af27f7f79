#pragma once
// The game in a browser tab (WebAssembly builds).
//
// A page must never block: the browser calls the game once per animation frame. runInBrowser hands
// it the frame function and returns at once; main() then returns as well and the page goes on
// calling `frame` until it returns false. So everything `frame` uses must outlive main(): keep the
// application, the window and the loop's state on the heap, owned by the function's captures.
//
//     auto run = std::make_shared<WindowRun>(app, *window);
//     runInBrowser(app, [run, window] { return run->frame(); });
//     return 0;
//
// (Emscripten's "simulated infinite loop" would unwind main's stack instead, and with WebAssembly
// exceptions that runs the destructors of everything on it while the game goes on.)
//
// Saved data needs nothing from the game: the page puts the per-user folder in IndexedDB and
// writes it back after every change to it (web/pre.js). Reachability is ReachabilityProbe, which
// reads the browser's online state here.
#ifdef __EMSCRIPTEN__
#include <functional>

namespace roket {

class Application;

void runInBrowser(Application& app, std::function<bool()> frame);

}  // namespace roket
#endif
