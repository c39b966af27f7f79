// The game in a real window, driven frame by frame with SDL events: being sent away pauses the
// run and silences it, fingers and the mouse press the interface, and odd windows and stray
// touches are taken in stride. Needs a display (CTest runs these under Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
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
#include "platform/draw/RenderScale.h"
#include "platform/draw/Window.h"
#include "platform/interface/Ui.h"
#include "tests/window/Ssim.h"

using namespace roket;

namespace {

// Drives a whole application in a real window by handing SDL events to the session and then
// stepping it a sixtieth of a second at a time. The fixture builds the application, the window and
// the session in that order, since each needs the ones before it, and its helpers turn interface
// positions into the coordinates SDL would send. An event is given to the session first and its
// effect is read after the next frame. The later tests draw one frozen moment in two ways and
// compare the pixels, or check which drawing states were warmed.
struct InAWindow : ::testing::Test {
    std::unique_ptr<Application> app;
    std::unique_ptr<Window> window;
    std::unique_ptr<WindowSession> session;

    void SetUp() override {
        // After a skip here GoogleTest leaves out the test's body but still calls TearDown, which
        // then resets empty pointers without harm.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs this under Xvfb)";
        // Class-wide values survive from one test to the next, so they are cleared before the new
        // application is made.
        resetClassWideValues();
        Options o;
        o.window = true;
        o.store = "memory";
        o.scene = "Oyun";
        o.reachability = "lan";
        app = std::make_unique<Application>(o);
        ASSERT_TRUE(app->start());
        window = std::make_unique<Window>(app->log());
        ASSERT_TRUE(window->open("Roket", 450, 800)) << window->error();
        session = std::make_unique<WindowSession>(*app, *window);
        session->begin();
        // A few frames pass before the test's body, so it meets a run already under way.
        frames(5);
    }
    void TearDown() override {
        // Taken down in the reverse order of building: the session holds on to the window and the
        // application, and the window was given the application's log.
        session.reset();
        window.reset();
        app.reset();
    }
    void frames(int n) {
        // ASSERT_TRUE leaves only this helper, not the test that called it; the failure is still
        // recorded.
        for (int i = 0; i < n; ++i) ASSERT_TRUE(session->frame(1.0 / 60.0));
    }
    Engine& engine() { return app->engine(); }
    // Both signs are needed, because some tests below stop time themselves without opening the
    // pause screen.
    bool paused() {
        return engine().scene().find("CanvasDurdurma")->activeSelf() && engine().timeScale() == 0.0f;
    }
    // Goes straight to the session and not through SDL's queue, so events take effect in the order
    // written here.
    void send(const SDL_Event& e) { session->handle(e); }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.windowID = window->id();
        send(e);
    }
    // Screen pixels (lower-left origin) of an interface element's centre.
    Vec2 centreOf(const char* name) {
        return engine().scene().find(name)->get<UiElement>()->screenRect(engine().screenSize()).centre();
    }
    // Positions are fractions of the window with y running down, as SDL reports fingers. They are
    // passed on unchecked, so a test can send values outside 0..1.
    void finger(Uint32 type, SDL_FingerID id, float nx, float ny) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = nx;
        e.tfinger.y = ny;
        e.tfinger.windowID = window->id();
        send(e);
    }
    // Turns lower-left pixels into SDL's fractions: in a window of 450 x 800 the point (225, 600)
    // becomes (0.5, 0.25). The frame between down and up lets the game see the finger held before
    // it is lifted.
    void tapWithFinger(Vec2 screen) {
        const Vec2 size = engine().screenSize();
        finger(SDL_FINGERDOWN, 7, screen.x / size.x, 1.0f - screen.y / size.y);
        frames(1);
        finger(SDL_FINGERUP, 7, screen.x / size.x, 1.0f - screen.y / size.y);
        frames(1);
    }
    void mouseButton(Uint32 type, Vec2 screen) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        // A real mouse. SDL marks the clicks it makes out of touches with SDL_TOUCH_MOUSEID here.
        e.button.which = 0;
        e.button.windowID = window->id();
        // Window points with SDL's upper-left origin; no high density under Xvfb.
        e.button.x = static_cast<int>(screen.x);
        // The same flip in whole points: at a height of 800, a y of 600 becomes 200.
        e.button.y = static_cast<int>(engine().screenSize().y - screen.y);
        send(e);
    }
    void key(SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        // Only the key code is filled in; the scan code and the modifiers stay zero.
        e.key.keysym.sym = k;
        e.key.windowID = window->id();
        send(e);
    }
};

}  // namespace

TEST_F(InAWindow, LosingTheFocusPausesTheRunAndSilencesItAndComingBackLeavesItPaused) {
    ASSERT_FALSE(paused());
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(1);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(session->away());
    EXPECT_TRUE(session->audio().suspended());
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(2);
    EXPECT_FALSE(session->away());
    EXPECT_FALSE(session->audio().suspended());
    // Coming back restores the sound but must not restart the run.
    EXPECT_TRUE(paused());  // the player resumes from the pause screen
}

TEST_F(InAWindow, GoingToTheBackgroundPausesTheRun) {
    // This event concerns the whole application and carries no window id, so windowEvent does not
    // fit.
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    send(e);
    frames(1);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(session->audio().suspended());
}

TEST_F(InAWindow, AMinimisedWindowDrawsNothingWhileTheGameGoesOn) {
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Both counters are read before the frames, so the checks below see exactly what three frames
    // add: nothing presented, three steps of the game.
    const long long presented = session->presented();
    const long long frame = app->frameIndex();
    frames(3);
    EXPECT_FALSE(session->drawable());
    EXPECT_EQ(session->presented(), presented);
    EXPECT_EQ(app->frameIndex(), frame + 3);
    EXPECT_TRUE(paused());
    windowEvent(SDL_WINDOWEVENT_RESTORED);
    frames(1);
    EXPECT_TRUE(session->drawable());
    // One frame after the window returns adds exactly one picture, so the skipped ones are not
    // made up for.
    EXPECT_EQ(session->presented(), presented + 1);
}

TEST_F(InAWindow, EscapePausesAPlayingRunAndThePhonesBackKeyResumesItFromThePauseScreen) {
    // Down and up both arrive before the frame, so the press has to count although the key is no
    // longer held when the frame runs.
    key(SDLK_ESCAPE, true);
    key(SDLK_ESCAPE, false);
    frames(1);
    EXPECT_TRUE(paused());
    key(SDLK_AC_BACK, true);
    key(SDLK_AC_BACK, false);
    frames(2);
    EXPECT_FALSE(paused());
}

TEST_F(InAWindow, AFingerOnThePauseButtonPausesTheRun) {
    tapWithFinger(centreOf("DurdurButonu"));
    EXPECT_TRUE(paused());
    // The first tap has already run its frames, so the pause screen is open when this button's
    // place is looked up.
    tapWithFinger(centreOf("DevamButonu"));
    EXPECT_FALSE(paused());
}

TEST_F(InAWindow, AMouseClickActsAsATouchOnTheInterface) {
    mouseButton(SDL_MOUSEBUTTONDOWN, centreOf("DurdurButonu"));
    frames(1);
    mouseButton(SDL_MOUSEBUTTONUP, centreOf("DurdurButonu"));
    frames(1);
    EXPECT_TRUE(paused());
    EXPECT_TRUE(engine().input().mousePresent());
}

TEST_F(InAWindow, FingersOutsideTheWindowAreHeldAtItsEdgeAndBrokenOnesAreIgnored) {
    // The finger is held at x = 1 and y = 0, the upper right corner. With the game's lower-left
    // origin that is the full width and the full height, as checked below.
    finger(SDL_FINGERDOWN, 3, 1.7f, -0.5f);
    // A position that is not a number has no nearest edge, so this finger must not become a touch
    // at all.
    finger(SDL_FINGERDOWN, 4, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    finger(SDL_FINGERUP, 99, 0.5f, 0.5f);  // never went down here
    frames(1);
    const auto& touches = engine().input().touches();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].position, (Vec2{engine().screenSize().x, engine().screenSize().y}));
    // Now held at x = 0 and y = 1, the lower left corner, which is the game's (0, 0).
    finger(SDL_FINGERMOTION, 3, -3.0f, 4.0f);
    frames(1);
    ASSERT_EQ(engine().input().touches().size(), 1u);
    EXPECT_EQ(engine().input().touches()[0].position, (Vec2{0.0f, 0.0f}));
    finger(SDL_FINGERUP, 3, -3.0f, 4.0f);
    frames(2);
    EXPECT_TRUE(engine().input().touches().empty());
}

TEST_F(InAWindow, ArrowKeysReachTheGame) {
    key(SDLK_RIGHT, true);
    session->frame(1.0 / 60.0);
    // True only for the frame in which the key goes down, so it has to be false again after the
    // next frame.
    EXPECT_TRUE(engine().input().keyWentDown(Key::Right));
    key(SDLK_RIGHT, false);
    key(SDLK_a, true);  // not a key of the game
    frames(1);
    EXPECT_FALSE(engine().input().keyWentDown(Key::Right));
}

TEST_F(InAWindow, AWindowResizedToASliverAndBackKeepsTheGameGoing) {
    // SDL does not make a window smaller than its minimum size, so the minimum is lowered first to
    // let the sliver through.
    SDL_SetWindowMinimumSize(window->window(), 1, 1);
    SDL_SetWindowSize(window->window(), 3, 2);
    // The session is told by hand, so it knows of the new size before the next frame.
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    frames(5);
    SDL_SetWindowSize(window->window(), 900, 500);
    windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED);
    frames(5);
    EXPECT_EQ(engine().screenSize(), window->pixelSize());
    EXPECT_TRUE(session->drawable());
    EXPECT_FALSE(paused());
}

TEST_F(InAWindow, ALostSoundDeviceLeavesTheGameSilentAndRunning) {
    session->startAudio();
    session->audio().deviceLost();
    // A second loss finds the device already gone and must change nothing.
    session->audio().deviceLost();
    frames(5);
    EXPECT_FALSE(session->audio().isOpen());
    EXPECT_FALSE(paused());
}

TEST_F(InAWindow, TheLampsHalosSummedIntoALayerAtAQuarterOfTheScreenLookAsDrawnOneByOne) {
    // Night, lamps at full strength, nothing moving.
    for (SceneObject* o : engine().scene().objects())
        if (Light* l = o->get<Light>()) l->intensity = l->kind == Light::Kind::Atmosphere ? 0.0f : 1.3f;
    // With time stopped, both pictures show the same moment, and any difference comes from the way
    // of drawing.
    engine().setTimeScale(0.0f);
    frames(2);
    // Draws the frozen moment one way and returns its pixels. The cost describes the last render
    // only, so it is copied out before the next call replaces it.
    auto drawn = [&](bool layer, double& overdraw) {
        session->renderer().useGlowLayer(layer);
        session->renderer().render(engine(), 1.0f);
        overdraw = session->renderer().lastCost().overdraw;
        const Vec2 size = window->pixelSize();
        // Four bytes a pixel and no padding between rows, which matches the pitch given to SDL:
        // 450 x 800 takes 1,440,000 bytes.
        std::vector<Uint8> pixels(static_cast<std::size_t>(size.x * size.y * 4));
        EXPECT_EQ(SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                       static_cast<int>(size.x) * 4),
                  0);
        return pixels;
    };
    double summed = 0.0, oneByOne = 0.0;
    const std::vector<Uint8> withLayer = drawn(true, summed);
    const std::vector<Uint8> without = drawn(false, oneByOne);
    ASSERT_EQ(withLayer.size(), without.size());
    // The largest difference in a colour channel; every fourth byte is alpha and is left out. The
    // bytes are widened to int before the subtraction, so 10 - 14 gives -4 and counts as 4.
    int worst = 0;
    for (std::size_t i = 0; i < withLayer.size(); ++i)
        if (i % 4 != 3) worst = std::max(worst, std::abs(withLayer[i] - without[i]));
    // The layer has a texel for four pixels each way, filtered up: soft light loses nothing to it
    // but the last level or two of rounding.
    const Vec2 size = window->pixelSize();
    const double similar =
        roket::testing::ssim(withLayer, without, static_cast<int>(size.x), static_cast<int>(size.y));
    std::printf("halos: the layer against one by one: SSIM %.4f, worst channel off %d\n", similar, worst);
    // The two limits complement each other: this one catches a single wrong pixel, the similarity
    // catches a change spread thinly over the picture.
    EXPECT_LE(worst, 4);
    EXPECT_GE(similar, 0.995);
    // Two equal pictures would prove nothing if both had been drawn one by one, so the layer must
    // also save at least 0.2 screens of overdraw.
    EXPECT_LT(summed, oneByOne - 0.2) << "the layer was not used";
}

TEST_F(InAWindow, WhatOpaqueArtHidesIsLeftOutAndThePictureStaysAsDrawnInFull) {
    engine().setTimeScale(0.0f);
    frames(2);
    const Vec2 size = window->pixelSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Draws the same moment either in full or with the hidden parts left out, and hands back the
    // overdraw of that render alone.
    auto drawn = [&](bool everything, double& overdraw) {
        session->renderer().drawEverything(everything);
        session->renderer().render(engine(), 1.0f);
        overdraw = session->renderer().lastCost().overdraw;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        EXPECT_EQ(
            SDL_RenderReadPixels(window->renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4),
            0);
        return pixels;
    };
    // The order matters: day uses the lights as the run set them, and night overwrites them
    // without putting them back.
    for (const char* moment : {"day", "night"}) {
        if (std::string(moment) == "night")
            for (SceneObject* o : engine().scene().objects())
                if (Light* l = o->get<Light>())
                    l->intensity = l->kind == Light::Kind::Atmosphere ? 0.0f : 1.3f;
        double all = 0.0, cut = 0.0;
        const std::vector<std::uint8_t> everything = drawn(true, all);
        const std::vector<std::uint8_t> shortcuts = drawn(false, cut);
        const double similar = roket::testing::ssim(everything, shortcuts, w, h);
        // SSIM forgives a sliver of wrong pixels; these are counted too.
        long long off = 0;
        // Counts colour channels, not pixels, so one wrong pixel can add up to three.
        for (std::size_t i = 0; i < everything.size(); ++i)
            if (i % 4 != 3 && std::abs(everything[i] - shortcuts[i]) > 8) ++off;
        std::printf(
            "%s: SSIM %.4f, %lld channels off by more than 8 of 255; overdraw %.2f screens drawn in full, "
            "%.2f with what is hidden left out\n",
            moment, similar, off, all, cut);
        EXPECT_GE(similar, 0.99) << moment;
        // In a window of 450 x 800 fewer than 360 channels may be off, out of 1,080,000.
        EXPECT_LT(off, static_cast<long long>(w) * h / 1000) << moment;
        // Keeps the comparison honest: if nothing had been left out, the pictures would match for
        // the wrong reason.
        EXPECT_LT(cut, all - 0.2) << moment << ": nothing hidden was left out";
    }
}

// A GL driver makes its code for a drawing state (shader, texture format, filtering, blending,
// destination) the first time a draw uses it: on a machine with no shader cache that stalled a
// run's first frames by a tenth of a second. The idle menu draws every state out of sight first.
TEST_F(InAWindow, EveryDrawingStateARunUsesIsDrawnOutOfSightWhileNothingMoves) {
    Renderer& renderer = session->renderer();
    // Switched on before the first render below, so the states those pictures use are noted.
    renderer.noteDrawStates(true);
    // Sets the sky's light and all the lamps directly, so each time of day is reached without
    // playing up to it.
    auto lit = [&](float atmosphere, float lamps) {
        for (SceneObject* o : engine().scene().objects())
            if (Light* l = o->get<Light>())
                l->intensity = l->kind == Light::Kind::Atmosphere ? atmosphere : lamps;
    };
    // By day, at dusk and by night, at the full scale and at the phone's budget scale.
    for (float scale : {1.0f, RenderScale::ceilingFor(2.625f)}) {
        // Two scales and three times of day make six pictures. The second scale is about 1.5 /
        // 2.625 = 0.571.
        renderer.setWorldScale(scale);
        for (const auto& [atmosphere, lamps] : {std::pair{1.0f, 0.0f}, {0.5f, 0.6f}, {0.0f, 1.3f}}) {
            lit(atmosphere, lamps);
            renderer.render(engine(), 1.0f);
        }
    }
    // With no states noted, the loop at the end would have nothing to check and would pass.
    ASSERT_FALSE(renderer.statesDrawn().empty());
    // Then nothing moves: frames that draw nothing, which the warm-up fills.
    engine().setTimeScale(0.0f);
    int idle = 0;
    // Stops at the first frame after which everything is warm, so idle is the number of frames it
    // took. The limit of 1200 is twenty seconds of frames.
    for (; idle < 1200 && !renderer.drawingStatesWarm(); ++idle) frames(1);
    ASSERT_TRUE(renderer.drawingStatesWarm()) << "the warm-up did not finish in " << idle << " frames";
    std::printf("drawing states: %zu drawn, %zu warmed in %d idle frames\n", renderer.statesDrawn().size(),
                renderer.statesWarmed().size(), idle);
    // Checked in one direction only: the warm-up may draw more states than these pictures used,
    // but not fewer.
    for (const Renderer::DrawState& s : renderer.statesDrawn())
        EXPECT_TRUE(renderer.statesWarmed().count(s))
            << "not warmed: " << (s.textured ? SDL_GetPixelFormatName(s.format) : "no texture") << " scale "
            << s.scale << " pot " << s.powerOfTwoWide << s.powerOfTwoHigh << " blend " << s.blend << " into "
            << (s.intoTarget ? "a target" : "the window");
}

// The pixel budget at a phone's density: the world drawn at 1.5 pixels a point (the budget's
// ceiling for 2.625) and filtered up, the interface at the full density, against the same moment
// drawn in full. ROKET_SSIM_WINDOW=WxH draws at another size (bench/render-scale-ssim runs it at a
// phone's 1081 x 2401 under a large Xvfb screen); the default fits the test's Xvfb screen.
TEST(InAWindowAtThePixelBudget, TheScaledWorldLooksAsDrawnInFull) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (CTest runs this under Xvfb)";
    int width = 450, height = 800;
    // If the text does not start with a number, sscanf writes nothing and the default size stands.
    if (const char* size = std::getenv("ROKET_SSIM_WINDOW")) std::sscanf(size, "%dx%d", &width, &height);
    resetClassWideValues();
    Options o;
    o.window = true;
    o.store = "memory";
    o.scene = "Oyun";
    o.reachability = "lan";
    // Built here and not by the fixture, because the size of the window has to be open to choice.
    Application app(o);
    ASSERT_TRUE(app.start());
    Window window(app.log());
    ASSERT_TRUE(window.open("Roket", width, height)) << window.error();
    WindowSession session(app, window);
    session.begin();
    // A second and a half of play, so the picture is taken from a run in motion and not from its
    // first frame.
    for (int i = 0; i < 90; ++i) ASSERT_TRUE(session.frame(1.0 / 60.0));
    app.engine().setTimeScale(0.0f);
    ASSERT_TRUE(session.frame(1.0 / 60.0));
    // The size the window really has, which may differ from the one asked for; the buffers and the
    // comparison must use this one.
    const Vec2 size = window.pixelSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    // Draws the stopped moment with the world at the given scale. Time does not move between
    // calls, so the pictures differ by the scale alone.
    auto drawn = [&](float scale) {
        session.renderer().setWorldScale(scale);
        session.renderer().render(app.engine(), 1.0f);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
        EXPECT_EQ(
            SDL_RenderReadPixels(window.renderer(), nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4),
            0);
        return pixels;
    };
    const float budget = RenderScale::ceilingFor(2.625f);
    const std::vector<std::uint8_t> full = drawn(1.0f);
    EXPECT_FLOAT_EQ(session.renderer().worldScaleDrawn(), 1.0f);
    const std::vector<std::uint8_t> scaled = drawn(budget);
    // The world is drawn in whole pixels, so the scale reached is slightly off the one asked for:
    // 800 * 0.5714 = 457.1 becomes 457, which is 0.57125. At a height of 800 the tolerance is
    // 0.0025.
    EXPECT_NEAR(session.renderer().worldScaleDrawn(), budget, 2.0f / h) << "the world was not scaled";
    // Only printed, with no check of its own, as a measure of what a coarser scale costs.
    const std::vector<std::uint8_t> half = drawn(0.5f);
    const double similar = roket::testing::ssim(full, scaled, w, h);
    const double atHalf = roket::testing::ssim(full, half, w, h);
    std::printf("render scale: SSIM %.4f at %.3f (1.5 px a point at 2.625), %.4f at 0.5, %dx%d pixels\n",
                similar, budget, atHalf, w, h);
    EXPECT_GE(similar, 0.97);
    EXPECT_LT(similar, 0.9999) << "the scaled frame is the full one: nothing was scaled";
    // Back at the full scale, the frame is the full one again.
    EXPECT_EQ(roket::testing::ssim(full, drawn(1.0f), w, h), 1.0);
}
