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
    resetClassWideValues();
    Application demo(o);
    if (!demo.start()) return 2;
    return demo.runHeadless();  // the built-in player prints the height it reached
}

}  // namespace roket
