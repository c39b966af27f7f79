#include "HeadlessDemo.h"

#include "app/Application.h"
#include "app/Options.h"
#include "content/Scenes.h"

namespace roket {

int runHeadlessDemo(const Options& base) {
    Options o = base;
    o.headless = true;
    o.bot = true;
    o.scene = "Oyun";
    o.store = "memory";
    o.dump = false;
    if (!o.frames) o.frames = 3600;
    // A fresh launch: the application that found no window has ended, its class-wide values not.
    resetClassWideValues();
    Application demo(o);
    if (!demo.start()) return 2;
    return demo.runHeadless();  // the built-in player prints the height it reached
}

}  // namespace roket
