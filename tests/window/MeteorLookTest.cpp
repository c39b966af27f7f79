// The meteor as drawn: on every background, by day, at dusk and by night, and wherever it falls
// through the view, it stands out against the sky behind it (a contrast of at least 3:1 in the
// sense of the web's contrast ratio, between the meteor's core or its rim and the background at
// the same pixels), measured on frames the renderer really draws. And the rock is drawn the size of
// its trigger at every size it grows to, so what looks like a hit is one.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/CourseValues.h"
#include "content/LookValues.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/SpriteRenderer.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

constexpr int kW = 450, kH = 800;

// Relative luminance of an sRGB colour (0..255 each), as the web's contrast ratio defines it.
double luminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Frame {
    std::vector<Uint8> rgba;
    const Uint8* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * kW + x) * 4]; }
};

// The mean luminance of the pixels within [r0, r1) of a centre, in both frames.
struct Ring {
    double drawn, behind;
};
Ring ringLuminance(const Frame& with, const Frame& without, float cx, float cy, float r0, float r1) {
    double rs = 0, gs = 0, bs = 0, rb = 0, gb = 0, bb = 0;
    long n = 0;
    for (int y = static_cast<int>(cy - r1); y <= static_cast<int>(cy + r1); ++y)
        for (int x = static_cast<int>(cx - r1); x <= static_cast<int>(cx + r1); ++x) {
            if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            if (d < r0 || d >= r1) continue;
            const Uint8* p = with.at(x, y);
            const Uint8* q = without.at(x, y);
            rs += p[0], gs += p[1], bs += p[2];
            rb += q[0], gb += q[1], bb += q[2];
            ++n;
        }
    if (n == 0) return {0, 0};
    return {luminance(rs / n, gs / n, bs / n), luminance(rb / n, gb / n, bb / n)};
}

}  // namespace

TEST(MeteorLook, TheMeteorStandsOutAgainstEverySkyByDayAndByNightWhereverItFalls) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(software, nullptr);
    const Vec2 screen{static_cast<float>(kW), static_cast<float>(kH)};
    double least = 1e9;
    std::string leastWhere;
    const char* names[4] = {"colArkaplan", "geceArkaplan", "dagArkaplan", "yesilArkaplan"};
    for (int background = 1; background <= 4; ++background) {
        for (const float atmosphere : {1.0f, 0.5f, 0.0f}) {
            GameRun run;
            run.frames(3);
            run.command("time-scale 0");  // a still world: only what the test places moves
            run.frames(1);
            for (int i = 0; i < 4; ++i) run.object(names[i])->setActive(i + 1 == background);
            OyunYoneticisi::arkaPlanRandom = background;
            run.object("atmosferIsigi")->get<Light>()->intensity = atmosphere;
            run.engine().setScreenSize(screen);
            Renderer renderer(software, run.app().log());
            auto draw = [&] {
                run.frames(1);
                renderer.invalidate();
                renderer.render(run.engine(), 1.0f);
                Frame f;
                f.rgba.resize(static_cast<std::size_t>(kW) * kH * 4);
                SDL_LockSurface(target);
                for (int y = 0; y < kH; ++y)
                    std::copy_n(static_cast<const Uint8*>(target->pixels) + y * target->pitch, kW * 4,
                                &f.rgba[static_cast<std::size_t>(y) * kW * 4]);
                SDL_UnlockSurface(target);
                return f;
            };
            const Frame bare = draw();
            const Vec3 cam = run.object("Kamera")->position();
            const float ppu = kH / (2.0f * 1.45f);
            // Columns of meteors through the view's height, where meteors fall (x 0 to 0.4).
            for (const float x : {0.0f, 0.2f, 0.4f}) {
                std::vector<SceneObject*> placed;
                std::vector<Vec2> cores;
                // Below the score and the guide's hint, which cover what passes under them.
                for (int row = 0; row < 5; ++row) {
                    const float y = cam.y - 1.1f + 0.45f * row;
                    placed.push_back(&run.scene().instantiate(*run.scene().findTemplate("meteor"), {x, y}));
                    cores.push_back({x, y + oyun::kMeteorRockOffset});
                }
                const Frame lit = draw();
                // ROKET_METEOR_SHOTS=DIR keeps the frames, to look at.
                if (const char* dir = std::getenv("ROKET_METEOR_SHOTS")) {
                    char name[64];
                    std::snprintf(name, sizeof name, "/meteor-bg%d-atm%.1f-x%.1f.png", background, atmosphere,
                                  x);
                    IMG_SavePNG(target, (std::string(dir) + name).c_str());
                }
                for (const Vec2 c : cores) {
                    const float sx = kW * 0.5f + (c.x - cam.x) * ppu;
                    const float sy = kH * 0.5f - (c.y - cam.y) * ppu;
                    // The rock's bright core and its dark rim, each inside its own edges.
                    const float width = oyun::kMeteorImageWidth * look::kMeteorPictureScale * ppu;
                    const float coreEdge = look::kMeteorCoreRadius * width;
                    const float rimEdge = look::kMeteorRimRadius * width;
                    const Ring core = ringLuminance(lit, bare, sx, sy, 0.0f, coreEdge * 0.6f);
                    const Ring rim = ringLuminance(lit, bare, sx, sy, coreEdge + 2.0f, rimEdge - 1.5f);
                    const double best =
                        std::max(contrast(core.drawn, core.behind), contrast(rim.drawn, rim.behind));
                    char where[160];
                    std::snprintf(where, sizeof where,
                                  "background %d, atmosphere %.1f, at (%.2f, %+.2f from the view's centre): "
                                  "core %.2f:1, rim %.2f:1",
                                  background, atmosphere, c.x, c.y - cam.y, contrast(core.drawn, core.behind),
                                  contrast(rim.drawn, rim.behind));
                    EXPECT_GE(best, 3.0) << where;
                    if (best < least) {
                        least = best;
                        leastWhere = where;
                    }
                }
                for (SceneObject* m : placed) run.scene().destroy(m);
            }
        }
    }
    std::printf("meteor contrast: least %.2f:1 (%s)\n", least, leastWhere.c_str());
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}

// The rock's white-hot core as drawn reaches just past the trigger's circle, at the first minute's
// size and at the largest the rock grows to: never inside it (a core drawn clear of the climber is
// a miss; two pixels for where the picture lands on the pixel grid) and at most a few pixels
// outside (a core drawn over the climber is a hit).
TEST(MeteorLook, TheRockIsDrawnTheSizeOfItsTriggerAtEverySize) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(software, nullptr);
    GameRun run;
    run.frames(3);
    run.command("time-scale 0");
    run.frames(1);
    run.engine().setScreenSize({static_cast<float>(kW), static_cast<float>(kH)});
    Renderer renderer(software, run.app().log());
    auto draw = [&] {
        run.frames(1);
        renderer.invalidate();
        renderer.render(run.engine(), 1.0f);
        Frame f;
        f.rgba.resize(static_cast<std::size_t>(kW) * kH * 4);
        SDL_LockSurface(target);
        for (int y = 0; y < kH; ++y)
            std::copy_n(static_cast<const Uint8*>(target->pixels) + y * target->pitch, kW * 4,
                        &f.rgba[static_cast<std::size_t>(y) * kW * 4]);
        SDL_UnlockSurface(target);
        return f;
    };
    const Frame bare = draw();
    const Vec3 cam = run.object("Kamera")->position();
    const float ppu = kH / (2.0f * 1.45f);
    for (const float scale : {1.0f, 1.6f, oyun::kMeteorMostScale}) {
        const Vec2 at{0.2f, cam.y + 0.3f};
        SceneObject& m = run.scene().instantiate(*run.scene().findTemplate("meteor"), at);
        m.setLocalScale({scale, scale, 1.0f});
        for (SceneObject* child : m.children())
            if (child->name() == "MeteorIsigi") child->setActive(false);
        const Frame lit = draw();
        const float sx = kW * 0.5f + (at.x - cam.x) * ppu;
        const float sy = kH * 0.5f - (at.y + oyun::kMeteorRockOffset * scale - cam.y) * ppu;
        // Outward from the rock's centre, to each side and down (the flames stream up), the first
        // pixel past the white-hot core (into the dark rim round it).
        float drawn = 1e9f, widest = 0.0f;
        for (const float angle : {-1.5708f, -0.75f, 0.0f, 0.75f, 1.5708f}) {
            float edge = 0.0f;
            for (float r = 0.0f; r < 80.0f; r += 0.25f) {
                const Uint8* p = lit.at(static_cast<int>(sx + r * std::sin(angle)),
                                        static_cast<int>(sy + r * std::cos(angle)));
                if (p[0] < 200 || p[1] < 110) break;
                edge = r;
            }
            drawn = std::min(drawn, edge);
            widest = std::max(widest, edge);
        }
        const float hit = oyun::kMeteorRadius * scale * ppu;
        std::printf("meteor x%.2f: trigger radius %.1f px, core drawn to %.1f-%.1f px\n", scale, hit, drawn,
                    widest);
        EXPECT_GE(drawn, hit - 2.0f) << "at x" << scale << " the core is drawn inside its trigger";
        EXPECT_LE(widest, hit + 4.0f) << "at x" << scale << " the core is drawn well outside its trigger";
        run.scene().destroy(&m);
    }
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(target);
}
