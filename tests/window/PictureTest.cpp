// The game scene's picture held against frames kept in tests/window/pictures: a run by day, at
// dusk and by night, drawn in a real window (Mesa's GL rasteriser under Xvfb) at the full scale.
// Whatever the drawing does to save fill (what it leaves out, how it cuts art, where it sums the
// halos) must leave the picture as it was: SSIM at least 0.99 and, where opaque art is (the mask
// kept beside each frame), no channel off by more than 8 of 255.
//
// ROKET_PICTURE_CAPTURE=1 writes the frames and masks anew (only after a change meant to change
// the picture); the mask is where the topmost sprite drawn that frame is opaque.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/WindowSession.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Light.h"
#include "platform/draw/Window.h"
#include "tests/support/Picture.h"
#include "tests/window/Ssim.h"

using namespace roket;

namespace {

struct Moment {
    const char* name;
    std::uint64_t seed;  // 2: the desert's day; 1: the night sky
    float atmosphere;    // the atmosphere light
    float lamps;         // each rocket light
};

constexpr Moment kMoments[] = {
    {"day", 2, 1.0f, 0.0f},
    {"dusk", 2, 0.5f, 0.6f},
    {"night", 1, 0.0f, 1.3f},
};

constexpr int kWidth = 450, kHeight = 800;

struct Frame {
    std::vector<std::uint8_t> pixels;     // RGBA
    std::vector<std::uint8_t> opaqueArt;  // 255 where opaque art was drawn
};

// A bot run of `m.seed` for two seconds, held still and lit as the moment is, drawn once more.
Frame draw(const Moment& m) {
    resetClassWideValues();
    Options o;
    o.window = true;
    o.store = "memory";
    o.scene = "Oyun";
    o.reachability = "lan";
    o.bot = true;
    o.seed = m.seed;
    Application app(o);
    Frame f;
    if (!app.start()) {
        ADD_FAILURE() << "the game did not start";
        return f;
    }
    Window window(app.log());
    if (!window.open("Roket", kWidth, kHeight)) {
        ADD_FAILURE() << window.error();
        return f;
    }
    // What the last moment's window left queued (its closing, its focus) is not this one's.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    WindowSession session(app, window);
    session.begin();
    for (int i = 0; i < 120; ++i)
        if (!session.frame(1.0 / 60.0)) ADD_FAILURE() << "frame " << i;
    Engine& engine = app.engine();
    engine.setTimeScale(0.0f);
    for (SceneObject* object : engine.scene().objects())
        if (Light* l = object->get<Light>())
            l->intensity = l->kind == Light::Kind::Atmosphere ? m.atmosphere : m.lamps;
    for (int i = 0; i < 3; ++i) session.frame(1.0 / 60.0);
    Renderer& renderer = session.renderer();
    renderer.setWorldScale(1.0f);
    renderer.render(engine, 1.0f);
    const Vec2 size = window.pixelSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (w != kWidth || h != kHeight) {
        ADD_FAILURE() << "the window is " << w << "x" << h;
        return f;
    }
    f.pixels.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, f.pixels.data(), w * 4) != 0)
        ADD_FAILURE() << SDL_GetError();
    // Where the topmost sprite is opaque: its unblended cells (a pixel in from their edges) mark
    // the pixels, the see-through cells of sprites drawn over them (a pixel out) unmark them.
    f.opaqueArt.assign(static_cast<std::size_t>(w) * h, 0);
    const DrawList& list = renderer.lastScreenList();
    auto mark = [&](float x0, float x1, float y0, float y1, std::uint8_t value) {
        const float grow = value ? -1.0f : 1.0f;
        const int left = std::max(0, static_cast<int>(std::floor(x0 - grow)));
        const int right = std::min(w, static_cast<int>(std::ceil(x1 + grow)));
        const int top = std::max(0, static_cast<int>(std::floor(y0 - grow)));
        const int bottom = std::min(h, static_cast<int>(std::ceil(y1 + grow)));
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) f.opaqueArt[static_cast<std::size_t>(y) * w + x] = value;
    };
    for (const DrawCommand& c : list.commands) {
        if (c.from != DrawSource::Sprite || c.kind != DrawCommand::Kind::Geometry || !c.cells) continue;
        for (int k = 0; k + 6 <= c.indexCount; k += 6) {
            float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
            for (int q = 0; q < 6; ++q) {
                const SDL_FPoint p =
                    list.vertices[c.firstVertex + list.indices[c.firstIndex + k + q]].position;
                x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y),
                y1 = std::max(y1, p.y);
            }
            mark(x0, x1, y0, y1, c.blend == SDL_BLENDMODE_NONE ? 255 : 0);
        }
    }
    return f;
}

std::string pictures(const std::string& file) { return std::string(ROKET_PICTURES_DIR) + "/" + file; }

bool save(const std::vector<std::uint8_t>& rgba, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), kWidth,
                                                        kHeight, 32, kWidth * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (s) SDL_FreeSurface(s);
    return ok;
}

std::vector<std::uint8_t> rgbaOf(const roket::testing::Picture& p) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(p.width()) * p.height() * 4);
    for (int y = 0; y < p.height(); ++y)
        std::copy_n(p.pixel(0, y), p.width() * 4,
                    out.begin() + static_cast<std::ptrdiff_t>(y) * p.width() * 4);
    return out;
}

}  // namespace

TEST(InAWindowThePicture, ARunByDayAtDuskAndByNightLooksAsItsKeptFrames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs this under Xvfb)";
    const bool capture = std::getenv("ROKET_PICTURE_CAPTURE") != nullptr;
    for (const Moment& m : kMoments) {
        const Frame now = draw(m);
        ASSERT_FALSE(now.pixels.empty()) << m.name;
        const std::string framePath = pictures(std::string(m.name) + ".png");
        const std::string maskPath = pictures(std::string(m.name) + "-opaque.png");
        if (capture) {
            std::vector<std::uint8_t> mask(now.opaqueArt.size() * 4);
            for (std::size_t i = 0; i < now.opaqueArt.size(); ++i)
                for (int c = 0; c < 4; ++c) mask[i * 4 + c] = c == 3 ? 255 : now.opaqueArt[i];
            ASSERT_TRUE(save(now.pixels, framePath)) << framePath;
            ASSERT_TRUE(save(mask, maskPath)) << maskPath;
            continue;
        }
        const roket::testing::Picture kept = roket::testing::loadPicture(framePath);
        const roket::testing::Picture keptMask = roket::testing::loadPicture(maskPath);
        ASSERT_TRUE(kept && keptMask) << "no kept frame " << framePath;
        ASSERT_EQ(kept.width(), kWidth);
        ASSERT_EQ(kept.height(), kHeight);
        const std::vector<std::uint8_t> then = rgbaOf(kept);
        const double similar = roket::testing::ssim(then, now.pixels, kWidth, kHeight);
        int worstOpaque = 0, worstAnywhere = 0;
        long long opaquePixels = 0, offAnywhere = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * kWidth + x) * 4;
                int off = 0;
                for (int c = 0; c < 3; ++c) off = std::max(off, std::abs(then[i + c] - now.pixels[i + c]));
                worstAnywhere = std::max(worstAnywhere, off);
                if (off > 8) ++offAnywhere;
                if (keptMask.pixel(x, y)[0] > 127) {
                    ++opaquePixels;
                    worstOpaque = std::max(worstOpaque, off);
                }
            }
        std::printf(
            "%s: SSIM %.4f against the kept frame; opaque art %lld pixels, worst channel off %d; "
            "anywhere worst %d, %lld pixels off by more than 8\n",
            m.name, similar, opaquePixels, worstOpaque, worstAnywhere, offAnywhere);
        // A change of what is drawn (the art, the interface, the course) changes the picture on
        // purpose: the frames are then written anew from the drawing as it was before the change.
        const char* anew =
            " (what is drawn changed on purpose? ROKET_PICTURE_CAPTURE=1 writes the kept frames anew)";
        EXPECT_GE(similar, 0.99) << m.name << anew;
        EXPECT_LE(worstOpaque, 8) << m.name << anew;
        EXPECT_GT(opaquePixels, kWidth * kHeight / 4) << m.name << ": the mask holds little opaque art";
    }
    if (capture) GTEST_SKIP() << "frames written to " << ROKET_PICTURES_DIR;
}
