// The window's edge: SDL's upper-left pixels and fractions to the game's lower-left pixels, the
// camera's view in pixels, interface rectangles on screens of any shape, and the renderer's pure
// rules (ambient light, raster sizes, asset names).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/draw/ImageCache.h"
#include "platform/draw/Renderer.h"
#include "platform/draw/ScreenSpace.h"
#include "platform/interface/Assets.h"
#include "platform/interface/Ui.h"
#include "tests/support/SceneOf.h"

using namespace roket;
using roket::testing::SceneOf;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

// Only y changes, to the screen's height minus y: 300 from the top of 800 is 500 from the bottom.
// The same sum undoes itself, so both directions are checked on one table. Positions are edges and
// not pixel indices, which is why 0 maps to 800 and not to 799.
TEST(ScreenEdge, AnSdlPixelIsFlippedToALowerLeftOriginAndBack) {
    const Vec2 screen{450.0f, 800.0f};
    struct Case {
        Vec2 sdl, game;
    } cases[] = {{{0, 0}, {0, 800}}, {{0, 800}, {0, 0}}, {{450, 800}, {450, 0}}, {{100, 300}, {100, 500}}};
    for (const Case& c : cases) {
        EXPECT_EQ(fromSdlPixel(c.sdl, screen), c.game);
        EXPECT_EQ(toSdlPixel(c.game, screen), c.sdl);
    }
}

// The game's rectangle starts at its bottom, 700, and reaches up to 750. SDL wants the top edge
// measured from above, so y is 800 - 750 = 50. Flipping y alone, as for a point, would give 100,
// which is the bottom edge.
TEST(ScreenEdge, ARectangleKeepsItsSizeAndItsTopBecomesItsSdlOrigin) {
    const Rect r = toSdlRect({10.0f, 700.0f, 100.0f, 50.0f}, {450.0f, 800.0f});
    EXPECT_EQ(r.x, 10.0f);
    EXPECT_EQ(r.y, 50.0f);
    EXPECT_EQ(r.width, 100.0f);
    EXPECT_EQ(r.height, 50.0f);
}

// nx and ny are fractions of the window counted from its upper-left corner. The expected pixel
// counts from the lower left and is read only for accepted fingers.
struct FingerCase {
    const char* what;
    float nx, ny;
    bool accepted;
    Vec2 game;
};

class FingerToScreen : public ::testing::TestWithParam<FingerCase> {};

TEST_P(FingerToScreen, MapsWindowFractionsToPixelsHoldingStrayFingersAtTheEdge) {
    const FingerCase c = GetParam();
    Vec2 p{-1.0f, -1.0f};
    EXPECT_EQ(fingerToScreen(c.nx, c.ny, {900.0f, 1600.0f}, p), c.accepted) << c.what;
    if (c.accepted) {
        EXPECT_EQ(p, c.game) << c.what;
    }
}

// A finger dragged outside is held at the nearest edge, each axis by itself: -2.0 down the window
// becomes 0, the top, which is 1600 in game pixels. A coordinate that is not finite has no nearest
// edge, so the finger is refused even when its other coordinate is good.
INSTANTIATE_TEST_SUITE_P(
    Cases, FingerToScreen,
    ::testing::Values(FingerCase{"upper-left corner", 0.0f, 0.0f, true, {0.0f, 1600.0f}},
                      FingerCase{"centre", 0.5f, 0.5f, true, {450.0f, 800.0f}},
                      FingerCase{"lower-right corner", 1.0f, 1.0f, true, {900.0f, 0.0f}},
                      FingerCase{"dragged out to the left and above", -0.3f, -2.0f, true, {0.0f, 1600.0f}},
                      FingerCase{"dragged out to the right and below", 1.7f, 1.2f, true, {900.0f, 0.0f}},
                      FingerCase{"not a number", kNaN, 0.5f, false, {}},
                      FingerCase{"infinite", 0.5f, kInf, false, {}}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// One side of zero length is enough for a refusal, whichever side it is.
TEST(ScreenEdge, NoFingerLandsOnAScreenWithoutArea) {
    Vec2 p;
    EXPECT_FALSE(fingerToScreen(0.5f, 0.5f, {0.0f, 800.0f}, p));
    EXPECT_FALSE(fingerToScreen(0.5f, 0.5f, {450.0f, 0.0f}, p));
}

// The point is first a fraction of the window and then a pixel: (225, 200) of 450 x 800 is (0.5,
// 0.25), which on 900 x 1600 is x 450 and y 1600 - 400 = 1200. The second point lies beyond the
// left and bottom edges and is held at (0, 0). A window without size gives no fraction, so the
// last call is refused.
TEST(ScreenEdge, MousePointsBecomePixelsOnADenseScreen) {
    Vec2 p;
    ASSERT_TRUE(pointsToScreen({225.0f, 200.0f}, {450.0f, 800.0f}, {900.0f, 1600.0f}, p));
    EXPECT_EQ(p, (Vec2{450.0f, 1200.0f}));
    ASSERT_TRUE(pointsToScreen({-20.0f, 900.0f}, {450.0f, 800.0f}, {900.0f, 1600.0f}, p));
    EXPECT_EQ(p, (Vec2{0.0f, 0.0f}));
    EXPECT_FALSE(pointsToScreen({1.0f, 1.0f}, {0.0f, 0.0f}, {900.0f, 1600.0f}, p));
}

namespace {
// The camera pointer has to stay declared before the scene. Members are initialised in that order,
// and building the scene fills the pointer in; declared after it, the pointer would be set back to
// null.
struct CameraScene {
    Camera* camera = nullptr;
    SceneOf scene;
    explicit CameraScene(Vec3 at, float size = 1.45f, float roll = 0.0f)
        : scene([this, at, size, roll](Scene& s) {
              SceneObject& o = s.create("Kamera");
              o.setPosition(at);
              o.setRotation(roll);
              camera = &o.add<Camera>();
              camera->orthographicSize = size;
          }) {}
};
}  // namespace

// There are two routes from world to screen, WorldView's and the camera's own, and they must
// agree, or touches would miss what is drawn. The depth given to screenToWorld is 10 because the
// camera stands at z -10 and the points at z 0.
TEST(WorldViewTest, DrawsWorldPointsWhereTheCameraSaysTheyAreOnScreen) {
    CameraScene c({0.2f, 15.9f, -10.0f});
    for (Vec2 screen : {Vec2{450.0f, 800.0f}, Vec2{1080.0f, 2340.0f}, Vec2{1600.0f, 900.0f}}) {
        const WorldView v = WorldView::of(*c.camera, screen);
        for (Vec3 w : {Vec3{0.2f, 15.9f, 0.0f}, Vec3{-0.325f, 14.0f, 0.0f}, Vec3{0.7369f, 17.2f, 0.0f}}) {
            const Vec2 expected = c.camera->worldToScreen(w, screen);
            const Vec2 drawn = v.toScreen({w.x, w.y});
            EXPECT_NEAR(drawn.x, expected.x, 1e-2f);
            EXPECT_NEAR(drawn.y, expected.y, 1e-2f);
            // And screen to world undoes it.
            const Vec3 back = c.camera->screenToWorld(drawn, 10.0f, screen);
            EXPECT_NEAR(back.x, w.x, 1e-4f);
            EXPECT_NEAR(back.y, w.y, 1e-4f);
        }
        // The view is twice the orthographic size high, here 2 x 1.45 = 2.9 units, and the
        // screen's height alone sets the scale. On 450 x 800 that is about 275.9 pixels to a unit.
        EXPECT_FLOAT_EQ(v.pixelsPerUnit, screen.y / 2.9f);
    }
}

// Size 1 shows 2 units over 800 pixels, so a unit is 400 pixels. One unit above the centre is
// therefore the top edge, and half a unit to the right is 200 pixels further, the right edge of a
// screen 400 wide.
TEST(WorldViewTest, TheCentreOfTheViewIsTheScreensCentreAndSdlCountsFromTheTop) {
    CameraScene c({1.0f, 2.0f, -10.0f}, 1.0f);
    const WorldView v = WorldView::of(*c.camera, {400.0f, 800.0f});
    EXPECT_EQ(v.toSdl({1.0f, 2.0f}), (Vec2{200.0f, 400.0f}));
    EXPECT_EQ(v.toSdl({1.0f, 3.0f}), (Vec2{200.0f, 0.0f}));  // the top edge
    EXPECT_EQ(v.toSdl({1.5f, 2.0f}), (Vec2{400.0f, 400.0f}));
}

// One unit is 400 pixels here. Unrolled, the point would lie at the middle of the right edge,
// (800, 400). With the camera rolled by 90 degrees it lands at the middle of the bottom edge,
// (400, 0), counted from the lower left.
TEST(WorldViewTest, ARolledCameraTurnsTheWorldTheOtherWay) {
    CameraScene c({0.0f, 0.0f, -10.0f}, 1.0f, 90.0f);
    const WorldView v = WorldView::of(*c.camera, {800.0f, 800.0f});
    const Vec2 p = v.toScreen({1.0f, 0.0f});  // to the camera's right... turned a quarter clockwise
    EXPECT_NEAR(p.x, 400.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

namespace {
// Offset and size are in pixels of the 450 x 800 reference, and the offset runs from the anchor to
// the element's centre. The expected rectangle is in real pixels from the lower-left corner.
struct UiCase {
    const char* what;
    Vec2 screen;
    Vec2 anchor, offset, size;
    Rect expected;
};
}  // namespace

class InterfaceRects : public ::testing::TestWithParam<UiCase> {};

TEST_P(InterfaceRects, AnchorToTheScreenEdgesAndScaleWithTheSmallerSide) {
    const UiCase c = GetParam();
    UiElement* e = nullptr;
    SceneOf s([&](Scene& scene) {
        SceneObject& canvas = scene.create("Canvas");
        canvas.add<Canvas>();
        e = &scene.create("Element", &canvas).add<UiElement>();
        e->anchor = c.anchor;
        e->offset = c.offset;
        e->size = c.size;
    });
    const Rect r = e->screenRect(c.screen);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3f) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3f) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3f) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3f) << c.what;
}

// The expected numbers follow one sum: the scale is the smaller of the two ratios of screen to
// reference, and the centre is anchor x screen + offset x scale. For 1080 x 2340 the ratios are
// 2.4 and 2.925, so 2.4 is used: 56 becomes 134.4, and the centre lies 40 x 2.4 = 96 pixels inside
// the right and top edges. Taking the larger ratio would push wide controls off a narrow screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, InterfaceRects,
    ::testing::Values(
        UiCase{"the reference screen", {450, 800}, {0.5f, 1.0f}, {0, -75}, {240, 44}, {105, 703, 240, 44}},
        UiCase{"twice as dense", {900, 1600}, {0.5f, 1.0f}, {0, -75}, {240, 44}, {210, 1406, 480, 88}},
        UiCase{"a tall phone keeps the top edge",
               {1080, 2340},
               {1.0f, 1.0f},
               {-40, -40},
               {56, 56},
               {1080 - 96 - 67.2f, 2340 - 96 - 67.2f, 134.4f, 134.4f}},
        // Sideways the reference turns with the screen (800 x 450), so controls keep their size.
        UiCase{"a wide window scales by its height against the turned reference",
               {1600, 900},
               {0.0f, 0.0f},
               {80, 90},
               {120, 120},
               {160 - 120, 180 - 120, 240, 240}},
        UiCase{"a phone held sideways scales as it does upright",
               {2402, 1082},
               {1.0f, 1.0f},
               {-40, -40},
               {56, 56},
               {2402 - 40 * 1082 / 450.0f - 28 * 1082 / 450.0f, 1082 - 68 * 1082 / 450.0f, 56 * 1082 / 450.0f,
                56 * 1082 / 450.0f}},
        UiCase{"a sliver shrinks everything",
               {12, 800},
               {0.5f, 0.5f},
               {0, 0},
               {240, 60},
               {6 - 3.2f, 400 - 0.8f, 6.4f, 1.6f}}),
    [](const auto& testInfo) { return "case" + std::to_string(testInfo.index); });

// The scale is 2, so the parent is 900 x 320 around (450, 180) and its left edge is at 0. The
// child is anchored to the middle of that edge, which puts its centre at 0 + 80 x 2 = 160 across
// and 180 up. Anchored to the screen instead, it would be at height 800.
TEST(InterfaceRectsNested, AChildIsPlacedInItsParentsRectangle) {
    UiElement* parent = nullptr;
    UiElement* child = nullptr;
    SceneOf s([&](Scene& scene) {
        SceneObject& canvas = scene.create("Canvas");
        canvas.add<Canvas>();
        SceneObject& p = scene.create("YonTuslari", &canvas);
        parent = &p.add<UiElement>();
        parent->anchor = {0.5f, 0.0f};
        parent->offset = {0.0f, 90.0f};
        parent->size = {450.0f, 160.0f};
        child = &scene.create("SolButonu", &p).add<UiElement>();
        child->anchor = {0.0f, 0.5f};
        child->offset = {80.0f, 0.0f};
        child->size = {120.0f, 120.0f};
    });
    const Rect r = child->screenRect({900.0f, 1600.0f});
    EXPECT_NEAR(r.centre().x, 160.0f, 1e-3f);
    EXPECT_NEAR(r.centre().y, 180.0f, 1e-3f);
    EXPECT_NEAR(r.width, 240.0f, 1e-3f);
}

// Brightness is judged by the sum of the three channels, 3 for full daylight. Night must lie
// between 1 and 1.5, so its exact tint can be retuned within that band without touching the test.
TEST(RendererRules, DaylightLeavesColoursAloneAndNightIsDarkButReadable) {
    const Color day = Renderer::ambientFor(1.0f);
    EXPECT_EQ(day.r, 1.0f);
    EXPECT_EQ(day.g, 1.0f);
    EXPECT_EQ(day.b, 1.0f);
    const Color night = Renderer::ambientFor(0.0f);
    EXPECT_GT(night.r + night.g + night.b, 1.0f);  // still readable
    EXPECT_LT(night.r + night.g + night.b, 1.5f);
    const Color dusk = Renderer::ambientFor(0.5f);
    EXPECT_GT(dusk.b, night.b);
    EXPECT_LT(dusk.b, 1.0f);
    // Out-of-range and broken intensities are held to the ends.
    EXPECT_EQ(Renderer::ambientFor(1.3f).r, 1.0f);
    EXPECT_EQ(Renderer::ambientFor(-2.0f).r, night.r);
    // A comparison with NaN is false, so plain clamping can let it through. The rule here is that
    // it counts as full daylight and not as night.
    EXPECT_EQ(Renderer::ambientFor(kNaN).r, 1.0f);
}

// The table fits four steps to each doubling: after 128 comes 160, so 129 goes up to 160, and 348
// goes past 320 to 384. Few distinct sizes let pictures of nearly equal size share one raster.
TEST(RendererRules, ArtIsRasterisedAtAFewSizesPerOctave) {
    struct Case {
        int wanted, raster;
    } cases[] = {{-5, 16},   {0, 16},    {16, 16},   {17, 20},     {100, 112},
                 {128, 128}, {129, 160}, {348, 384}, {1009, 1024}, {5000, ImageCache::kMaxRaster}};
    for (const Case& c : cases) EXPECT_EQ(ImageCache::rasterSize(c.wanted), c.raster) << c.wanted;
    // A raster is never smaller than asked for, which would blur the art, and at most about a
    // quarter larger, apart from the floor of 16. The sweep ends at 2997, so kMaxRaster cannot
    // drop below that without failing here.
    for (int n = 1; n < 3000; n += 7) {
        EXPECT_GE(ImageCache::rasterSize(n), n);
        EXPECT_LE(ImageCache::rasterSize(n), std::max(16, static_cast<int>(n * 1.25f) + 1));
    }
}

// A name is a relative path with forward slashes and no extension. Climbing out with dots,
// starting at the root, spaces, backslashes, semicolons and line breaks are each refused.
TEST(RendererRules, AssetNamesStayInsideTheAssetsFolder) {
    for (const char* good : {"characters/K1", "backgrounds/col", "ui/arrow_left", "lamp", "sounds/music"})
        EXPECT_TRUE(Assets::validName(good)) << good;
    for (const char* bad : {"", "/etc/passwd", "../secret", "ui/../../x", "a b", "ui\\x", "name;rm", "k\n1"})
        EXPECT_FALSE(Assets::validName(bad)) << bad;
    // A refused name gives an empty path, the same answer as for art that is not there.
    EXPECT_TRUE(Assets::path("../CMakeLists", ".txt").empty());
}

// K99 is formed like the other names but has no file, so an empty path means not found. The folder
// is asserted first because the lookups below depend on it.
TEST(RendererRules, TheBundledArtIsFound) {
    ASSERT_FALSE(Assets::folder().empty());
    EXPECT_FALSE(Assets::path("characters/K1", ".svg").empty());
    EXPECT_FALSE(Assets::path("fonts/DejaVuSans-Bold", ".ttf").empty());
    EXPECT_TRUE(Assets::path("characters/K99", ".svg").empty());
}
