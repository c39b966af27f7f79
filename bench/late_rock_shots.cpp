// Screenshots of a late, grown meteor and the cues at it, by day, at dusk and by night. The
// built-in player climbs at the fixed step without drawing until a rock of at least `--scale`
// times its first size is in view while the climber nears or stands at a ladder's end; then the
// window opens, the run is held still and the frame is drawn, lit as the moment is, once as the
// climber comes to that end and again `--after` seconds later.
//
// Usage: late_rock_shots [--scale S] [--from SECONDS] [--after SECONDS] [--out DIR]
// Needs a display (run it under xvfb-run). Writes DIR/{day,dusk,night}-late-rock-*.png.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/WindowSession.h"
#include "climber/CrossingForecast.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/Window.h"

using namespace roket;

namespace {

constexpr double kStep = 0.02;

struct Moment {
    const char* name;
    std::uint64_t seed;  // 2: the desert's day; 1: the night sky
    float atmosphere;
    float lamps;
};
constexpr Moment kMoments[] = {{"day", 2, 1.0f, 0.0f}, {"dusk", 2, 0.5f, 0.6f}, {"night", 1, 0.0f, 1.3f}};

// The largest meteor in view and above the climber's feet, or 0.
float grownRockInView(Scene& scene) {
    SceneObject* climber = scene.find("Karakter");
    SceneObject* camera = scene.find("Kamera");
    if (!climber || !camera) return 0.0f;
    float best = 0.0f;
    for (SceneObject* o : scene.objects()) {
        if (o->destroyPending() || !o->activeInScene() || !o->compareTag("DusecekMetero")) continue;
        const float dy = o->position().y - camera->position().y;
        const float above = o->position().y - climber->position().y;
        if (std::fabs(dy) < 1.2f && above > 0.3f && above < 1.6f) best = std::max(best, o->worldScale().x);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    float scale = 1.6f;
    double from = 240.0, after = 0.4;
    std::string out = ".";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--scale")
            scale = static_cast<float>(std::atof(argv[i + 1]));
        else if (a == "--from")
            from = std::atof(argv[i + 1]);
        else if (a == "--after")
            after = std::atof(argv[i + 1]);
        else if (a == "--out")
            out = argv[i + 1];
    }
    for (const Moment& m : kMoments) {
        resetClassWideValues();
        Options o;
        o.window = true;
        o.store = "memory";
        o.scene = "Oyun";
        o.reachability = "lan";
        o.bot = true;
        o.seed = m.seed;
        Application app(o);
        if (!app.start()) return 1;
        // Climb without drawing to the first end met with a grown rock in view.
        long long f = 0;
        float rock = 0.0f;
        bool wasNear = false;
        for (; f < 60LL * 50 * 20; ++f) {
            if (!app.step(kStep) || app.botFinished) break;
            if (f * kStep < from) continue;
            climber::CrossingForecast forecast;
            if (!forecast.read(app.engine().scene())) continue;
            const bool near = forecast.now().atEnd;
            if (near && !wasNear) {
                rock = grownRockInView(app.engine().scene());
                if (rock >= scale) break;
            }
            wasNear = near;
        }
        if (rock < scale) {
            std::fprintf(stderr, "late_rock_shots: %s: no rock of %.2f in view by %.0f s\n", m.name,
                         static_cast<double>(scale), f * kStep);
            continue;
        }
        Window window(app.log());
        if (!window.open("Roket", 450, 800)) {
            std::fprintf(stderr, "late_rock_shots: %s\n", window.error().c_str());
            return 1;
        }
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        WindowSession session(app, window);
        session.begin();
        Engine& engine = app.engine();
        auto shoot = [&](const std::string& what) {
            const float keep = engine.timeScale();
            engine.setTimeScale(0.0f);
            for (int i = 0; i < 3; ++i) session.frame(1.0 / 60.0);
            // Lit as the moment is, after the frames: the run's own light steps follow the height.
            for (SceneObject* obj : engine.scene().objects())
                if (Light* l = obj->get<Light>())
                    l->intensity = l->kind == Light::Kind::Atmosphere ? m.atmosphere : m.lamps;
            Renderer& renderer = session.renderer();
            renderer.setWorldScale(1.0f);
            renderer.invalidate();
            renderer.render(engine, 1.0f);
            const Vec2 size = window.pixelSize();
            const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
            std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
            SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4);
            char name[160];
            std::snprintf(name, sizeof name, "%s/%s-late-rock-%s-%.2fs-x%.2f.png", out.c_str(), m.name,
                          what.c_str(), engine.clock().time(), static_cast<double>(rock));
            if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                                    SDL_PIXELFORMAT_RGBA32)) {
                IMG_SavePNG(s, name);
                SDL_FreeSurface(s);
            }
            std::printf("%s\n", name);
            engine.setTimeScale(keep);
        };
        shoot("at-end");
        for (long long i = 0; i < std::llround(after / kStep); ++i) app.step(kStep);
        shoot("later");
    }
    return 0;
}
