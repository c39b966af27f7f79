// The course viewer of the menu scene: opened from the settings screen, it shows a freshly drawn
// course under its own camera, which the touch camera controller pans and zooms inside bounds;
// its back button puts the menu back as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/Kamera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

using namespace roket;
using roket::testing::GameRun;

namespace {

// A negative sx means that the rocket is mirrored, as those in the right column are.
struct Rocket {
    std::string templateName;
    float x, y, sx;
};

// Keeps the scene's object order, which the grid test relies on when it takes even indices as left
// and odd ones as right. Objects waiting for destruction are skipped, so a course that is being
// removed already counts as gone. rfind with position 0 matches the name's beginning only, so
// whatever follows ParkurRoketi is accepted.
std::vector<Rocket> viewerRockets(Scene& scene) {
    std::vector<Rocket> out;
    for (SceneObject* o : scene.objects())
        if (!o->destroyPending() && o->templateName().rfind("ParkurRoketi", 0) == 0)
            out.push_back({o->templateName(), o->position().x, o->position().y, o->localScale().x});
    return out;
}

struct CourseViewer : ::testing::Test {
    GameRun run{{.scene = "Giris"}};
    SceneObject* viewerCamera() { return run.object("ParkurKamera"); }
    void press(const std::string& button) {
        run.command("press " + button);
        run.frames(2);  // the tap begins, then ends on the button
    }
    // The order matters: the viewer's button lies inside the settings panel, so the settings must
    // be open before it can be pressed.
    void open() {
        run.frames(2);
        press("AyarlarButonu");
        press("ParkurButonu");
    }
    // One finger from `from` to `to` over a few frames.
    void drag(Vec2 from, Vec2 to, int id = 7) {
        // Each touch phase gets a frame of its own, and the way is fed in quarters: from y 600 to
        // 200 the finger is seen at 500, 400, 300 and 200. The controller thus receives a run of
        // small moves, as from a real finger, and the lift comes without further movement.
        Input& input = run.engine().input();
        input.feedTouch(id, from, TouchPhase::Began);
        run.frames(1);
        for (int i = 1; i <= 4; ++i) {
            input.feedTouch(id, from + (to - from) * (static_cast<float>(i) / 4.0f), TouchPhase::Moved);
            run.frames(1);
        }
        input.feedTouch(id, to, TouchPhase::Ended);
        run.frames(1);
    }
};

// Not a single frame is run here, so this checks the scene as it was built: canvas and camera
// switched off, and no course rocket standing.
TEST_F(CourseViewer, TheSettingsScreenLeadsToIt) {
    SceneObject* button = run.object("ParkurButonu");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(button->parent(), nullptr);
    // Inside the settings panel, not beside it.
    EXPECT_EQ(button->parent()->name(), "AyarlarPaneli");
    EXPECT_FALSE(run.object("ParkurCanvas")->activeSelf());
    EXPECT_FALSE(viewerCamera()->activeSelf());
    EXPECT_TRUE(viewerRockets(run.scene()).empty());
}

TEST_F(CourseViewer, OpeningShowsADrawnCourseOnTheGridUnderItsOwnCamera) {
    open();
    EXPECT_TRUE(run.object("ParkurCanvas")->activeSelf());
    EXPECT_FALSE(run.object("anaMenu")->activeSelf());
    EXPECT_FALSE(run.object("AyarlarMenu")->activeSelf());
    ASSERT_NE(run.engine().mainCamera(), nullptr);
    EXPECT_EQ(&run.engine().mainCamera()->object(), viewerCamera());
    const std::vector<Rocket> r = viewerRockets(run.scene());
    ASSERT_EQ(r.size(), 24u);
    for (std::size_t i = 0; i < r.size(); ++i) {
        // Two rockets share each k, the right one half a row higher. For i = 5, k is 2 and the
        // side is right, so y = 15.396 + 2.5 * 2.7 = 22.146.
        const float k = static_cast<float>(i / 2);
        const bool right = i % 2 == 1;
        EXPECT_FLOAT_EQ(r[i].x, right ? 0.7369f : -0.325f) << i;
        EXPECT_NEAR(r[i].y, 15.396f + (k + (right ? 0.5f : 0.0f)) * 2.7f, 1e-4f) << i;
        EXPECT_FLOAT_EQ(r[i].sx, right ? -0.3798615f : 0.3798615f) << i;
    }
}

TEST_F(CourseViewer, AFingerPansTheCourseAndTheBoundsKeepItInView) {
    open();
    const Vec3 start = viewerCamera()->position();
    // Dragging down brings the higher course into view.
    drag({225.0f, 600.0f}, {225.0f, 200.0f});
    const Vec3 after = viewerCamera()->position();
    EXPECT_GT(after.y, start.y + 1.0f);
    EXPECT_NEAR(after.x, start.x, 1e-4f);
    // Far to the side and far below, the view stops at the bounds around the course.
    for (int i = 0; i < 4; ++i) drag({50.0f, 100.0f}, {440.0f, 790.0f});
    Camera* camera = viewerCamera()->get<Camera>();
    // The bounds hold the edges of the view, not the camera's centre, so the visible rectangle is
    // what has to be compared with them.
    const Rect view = camera->viewRect(run.engine().screenSize());
    auto& gestures = *viewerCamera()->get<Kamera>();
    EXPECT_GE(view.x, gestures.boundMinX - 1e-3f);
    EXPECT_GE(view.y, gestures.boundMinY - 1e-3f);
    // The checks above would also pass for a view that stopped early; these two demand that it
    // really reached the lower left corner.
    EXPECT_NEAR(view.x, gestures.boundMinX, 1e-3f);
    EXPECT_NEAR(view.y, gestures.boundMinY, 1e-3f);
}

TEST_F(CourseViewer, TwoFingersZoomWithinTheBounds) {
    open();
    Camera* camera = viewerCamera()->get<Camera>();
    const float before = camera->orthographicSize;
    Input& input = run.engine().input();
    // The fingers spread from 50 to 250 pixels apart. A smaller orthographicSize shows less of the
    // world, which is why zooming in must lower it.
    input.feedTouch(1, {200.0f, 400.0f}, TouchPhase::Began);
    input.feedTouch(2, {250.0f, 400.0f}, TouchPhase::Began);
    run.frames(1);
    input.feedTouch(1, {100.0f, 400.0f}, TouchPhase::Moved);
    input.feedTouch(2, {350.0f, 400.0f}, TouchPhase::Moved);
    run.frames(1);
    EXPECT_LT(camera->orthographicSize, before);
    // Both fingers lift; two new ones close from far apart to almost touching: far out, but held
    // to the width of the bounds.
    input.feedTouch(1, {100.0f, 400.0f}, TouchPhase::Ended);
    input.feedTouch(2, {350.0f, 400.0f}, TouchPhase::Ended);
    run.frames(1);
    // Fresh ids make this a new gesture, whose distance is measured from its own start: the gap
    // shrinks from 300 pixels to 10, a factor of 30.
    input.feedTouch(3, {50.0f, 400.0f}, TouchPhase::Began);
    input.feedTouch(4, {350.0f, 400.0f}, TouchPhase::Began);
    run.frames(1);
    input.feedTouch(3, {195.0f, 400.0f}, TouchPhase::Moved);
    input.feedTouch(4, {205.0f, 400.0f}, TouchPhase::Moved);
    run.frames(1);
    EXPECT_GT(camera->orthographicSize, before);
    const Vec2 screen = run.engine().screenSize();
    const Rect view = camera->viewRect(screen);
    auto& gestures = *viewerCamera()->get<Kamera>();
    // The width comes first: a view wider than the bounds could not keep both of its edges inside
    // them.
    EXPECT_LE(view.width, gestures.boundMaxX - gestures.boundMinX);
    EXPECT_GE(view.x, gestures.boundMinX - 1e-3f);
    EXPECT_LE(view.x + view.width, gestures.boundMaxX + 1e-3f);
}

TEST_F(CourseViewer, BackPutsTheMenuAsItWasAndEveryOpeningDrawsAnew) {
    open();
    const std::vector<Rocket> first = viewerRockets(run.scene());
    // Moves the camera away from its starting height, so that the last check can tell a view that
    // was reset from one that never moved.
    drag({225.0f, 600.0f}, {225.0f, 200.0f});
    press("ParkurGeriButonu");
    EXPECT_FALSE(run.object("ParkurCanvas")->activeSelf());
    EXPECT_FALSE(viewerCamera()->activeSelf());
    EXPECT_TRUE(run.object("anaMenu")->activeSelf());
    EXPECT_TRUE(run.object("AyarlarMenu")->activeSelf());
    EXPECT_NE(&run.engine().mainCamera()->object(), viewerCamera());
    EXPECT_TRUE(viewerRockets(run.scene()).empty());

    press("ParkurButonu");
    const std::vector<Rocket> second = viewerRockets(run.scene());
    ASSERT_EQ(second.size(), first.size());
    // The places on the grid are the same at each opening, so only the template names can tell two
    // courses apart; one differing rocket is enough.
    bool different = false;
    for (std::size_t i = 0; i < first.size(); ++i)
        different = different || first[i].templateName != second[i].templateName;
    EXPECT_TRUE(different);
    // The view opens at the start of the course again.
    EXPECT_FLOAT_EQ(viewerCamera()->position().y, 16.6f);
}

}  // namespace

TEST_F(CourseViewer, ItsFirstOpeningSaysInOneLineHowToPanAndZoomAndAWipeBringsItBack) {
    open();
    // The pointer is kept through every closing and opening below: the viewer is switched on and
    // off, while its rockets alone are made anew.
    SceneObject* hint = run.object("ParkurIpucu");
    EXPECT_TRUE(hint->activeInScene());
    EXPECT_EQ(hint->get<TextLabel>()->text, "Kaydırarak gez, iki parmakla yakınlaştır");
    // Already stored while the hint is still on the screen, so leaving the viewer is not needed
    // for it to count as seen.
    EXPECT_EQ(run.store().getInt("parkurIpucuGoruldu"), 1);
    press("ParkurGeriButonu");
    press("ParkurButonu");
    // Without this check, a press that failed to open the viewer would let the next line pass as
    // well, since the hint would be hidden then too.
    EXPECT_TRUE(run.object("ParkurCanvas")->activeInScene());
    EXPECT_FALSE(hint->activeInScene()) << "shown again after the first opening";
    press("ParkurGeriButonu");
    run.command("call AnaMenu.verileriSifirla");
    run.frames(2);
    press("ParkurButonu");
    EXPECT_TRUE(hint->activeInScene()) << "a wipe should bring the help back";
}

// Does without the fixture, whose GameRun is made without a language; here the language is given
// when the run is constructed.
TEST(CourseViewerHelp, SpeaksEnglishToo) {
    GameRun run({.scene = "Giris", .language = "en"});
    run.frames(2);
    run.command("press AyarlarButonu");
    run.frames(2);
    run.command("press ParkurButonu");
    run.frames(2);
    EXPECT_EQ(run.object("ParkurIpucu")->get<TextLabel>()->text,
              "Drag to look around, pinch or scroll to zoom");
    EXPECT_TRUE(run.object("ParkurIpucu")->activeInScene());
}
