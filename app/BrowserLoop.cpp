#ifdef __EMSCRIPTEN__
#include "BrowserLoop.h"

#include <emscripten.h>

#include <string>

#include "app/Application.h"
#include "app/PauseRun.h"
#include "app/StartMarks.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

struct BrowserRun {
    Application* app = nullptr;
    std::function<bool()> frame;
    long long frames = 0;
    // Time spent in the game's frames (the page's script and the browser's drawing not counted).
    double busyMs = 0.0;
    double worstMs = 0.0;
    std::string dumpText;
    std::string rectText;
};

BrowserRun& browserRun() {
    static BrowserRun* run = new BrowserRun;  // lives as long as the page
    return *run;
}

void oneFrame(void*) {
    BrowserRun& run = browserRun();
    const double started = emscripten_get_now();
    if (run.frames == 0) startMark("first frame begins");
    const bool goOn = run.frame();
    const double spent = emscripten_get_now() - started;
    run.busyMs += spent;
    if (spent > run.worstMs) run.worstMs = spent;
    if (!goOn) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module["roket"]) Module["roket"]["over"] = true;
        });
        return;
    }
    if (++run.frames == 1) {
        // The page shows its own "loading" text until the game has drawn.
        EM_ASM({
            Module["roket"] = Module["roket"] || {};
            Module["roket"]["firstFrameAt"] = performance.now();
            if (Module["onGameFrame"]) Module["onGameFrame"]();
        });
    }
}

}  // namespace

void runInBrowser(Application& app, std::function<bool()> frame) {
    BrowserRun& run = browserRun();
    run.app = &app;
    run.frame = std::move(frame);
    // 0 frames per second: the browser's animation frames set the pace, as the display's refresh does.
    emscripten_set_main_loop_arg(oneFrame, nullptr, 0, false);
}

}  // namespace roket

// The state dump, as on the desktop's --dump, for the page's script and the browser tests.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roket_dump() {
    roket::BrowserRun& run = roket::browserRun();
    if (!run.app) return "{}";
    run.dumpText = run.app->dump().dump(-1, ' ', false, roket::Json::error_handler_t::replace);
    return run.dumpText.c_str();
}

// "scene timeScale frame": the little a test polls every animation frame, far cheaper than the dump.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roket_status() {
    roket::BrowserRun& run = roket::browserRun();
    if (!run.app || !run.app->engine().hasScene()) return "";
    roket::Engine& engine = run.app->engine();
    run.rectText = engine.scene().name() + " " + std::to_string(engine.timeScale()) + " " +
                   std::to_string(run.app->frameIndex());
    return run.rectText.c_str();
}

// "frames busyMs worstMs" since the last call: how long the game's own frames take.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roket_frame_stats() {
    roket::BrowserRun& run = roket::browserRun();
    run.rectText =
        std::to_string(run.frames) + " " + std::to_string(run.busyMs) + " " + std::to_string(run.worstMs);
    run.busyMs = 0.0;
    run.worstMs = 0.0;
    return run.rectText.c_str();
}

// The page went to the background (web/phone.js stops the frames and the sound): a run on the way
// pauses, as when a window loses the focus, so the player comes back to the pause screen.
extern "C" EMSCRIPTEN_KEEPALIVE void roket_pause_run() {
    roket::BrowserRun& run = roket::browserRun();
    if (run.app) roket::pauseRunIfPlaying(run.app->engine());
}

// The page's fragment holds a shared run (web/boot.js, at the first frame and when it changes):
// the menu offers it, or says why it cannot be opened.
extern "C" EMSCRIPTEN_KEEPALIVE void roket_open_link(const char* link) {
    roket::BrowserRun& run = roket::browserRun();
    if (run.app && link) run.app->openLink(link);
}

// The page's late files are in /assets now (web/pre.js): what waited for them goes on.
extern "C" EMSCRIPTEN_KEEPALIVE void roket_late_files_in() { roket::Assets::setArriving(false); }

// 1 while a scene load waits behind its curtain for the late files: the page shows their progress.
extern "C" EMSCRIPTEN_KEEPALIVE int roket_waiting_for_files() {
    roket::BrowserRun& run = roket::browserRun();
    if (!run.app) return 0;
    return run.app->engine().sceneLoadPending() && roket::Assets::arriving() ? 1 : 0;
}

// The page's safe-area insets (a notch, rounded corners, the home indicator), in drawable pixels.
extern "C" EMSCRIPTEN_KEEPALIVE void roket_set_safe_insets(float left, float right, float top, float bottom) {
    roket::BrowserRun& run = roket::browserRun();
    if (run.app) run.app->engine().setSafeInsets({left, right, top, bottom});
}

// Where an interface element of the current scene is, as "x y width height" in drawable pixels
// from the lower-left corner; empty when there is none of that name. Lets the browser tests touch
// the buttons a player would.
extern "C" EMSCRIPTEN_KEEPALIVE const char* roket_element_rect(const char* name) {
    roket::BrowserRun& run = roket::browserRun();
    run.rectText.clear();
    if (!run.app || !name || !run.app->engine().hasScene()) return run.rectText.c_str();
    roket::Engine& engine = run.app->engine();
    const roket::SceneObject* object = engine.scene().find(name);
    const roket::UiElement* element = object ? object->get<roket::UiElement>() : nullptr;
    if (!element) return run.rectText.c_str();
    const roket::Rect r = element->screenRect(engine.screenSize());
    run.rectText = std::to_string(r.x) + " " + std::to_string(r.y) + " " + std::to_string(r.width) + " " +
                   std::to_string(r.height);
    return run.rectText.c_str();
}
#endif
