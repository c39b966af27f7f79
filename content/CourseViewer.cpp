// The course viewer of the menu scene: a freshly drawn stretch of the rocket course under a
// camera of its own, which the player pans with a finger (or the mouse) and zooms with two fingers
// (or the wheel) through the touch camera controller, inside bounds around the course.
//
// It opens from the settings screen ("ParkurButonu") and hides the menu's screens while it is up;
// "ParkurGeriButonu" puts back exactly the screens it hid.
#include <string>
#include <string_view>
#include <vector>

#include "camera/Kamera.h"
#include "climber/ClimberRules.h"
#include "climber/CourseGrid.h"
#include "common/Karakterler.h"
#include "common/StoreKeys.h"
#include "content/CourseValues.h"
#include "content/Interface.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/ObjectHandle.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Script.h"
#include "platform/core/Template.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/store/Store.h"

namespace roket {

namespace {

// The grid both courses stand on (climber/CourseGrid.h).
constexpr float kLeftX = climber::kLeftColumnX;
constexpr float kRightX = climber::kRightColumnX;
constexpr float kFirstY = climber::kFirstRowY;
constexpr float kPitch = climber::kRowPitch;
constexpr int kRows = 12;

// A rocket reaches 0.45 to each side of its column and 1.35 above and below its centre; the
// bounds leave a little sky around that.
constexpr float kBoundMinX = -1.2f;
constexpr float kBoundMaxX = 1.6f;
constexpr float kBoundMinY = kFirstY - 1.8f;
constexpr float kBoundMaxY = kFirstY + (static_cast<float>(kRows - 1) + 0.5f) * kPitch + 1.8f;

// Where the view opens: the start of the course, a little wider than the game shows it.
constexpr float kStartX = 0.2f;
constexpr float kStartY = 16.6f;
constexpr float kStartSize = 2.2f;
constexpr float kCameraZ = -10.0f;

// The climber at its start, for a sense of scale.
constexpr float kClimberX = -0.12f;
constexpr float kClimberY = 15.05f;
constexpr float kClimberScale = climber::kClimberScale;
constexpr float kClimberImage = 2.4f;

// Screens of the menu that the viewer covers while it is up.
const char* const kMenuScreens[] = {"anaMenu", "AyarlarMenu", "SifirlamaOnayi", "UstBar"};

Template viewerRocket(int number) {
    const std::string image = "rockets/R" + std::to_string(number);
    return Template{"ParkurRoketi" + std::to_string(number), [image](SceneObject& root) {
                        using namespace oyun;
                        root.setLocalScale({kRocketScale, kRocketScale, kRocketScale});
                        root.add<SpriteRenderer>(image, kRocketImageWidth, kRocketImageHeight).sortingOrder =
                            kRocketSortingOrder;
                    }};
}

// Opens and closes the viewer; draws a new course at every opening.
class ParkurGosterici : public Script {
public:
    const char* className() const override { return "ParkurGosterici"; }

    SceneObject* parkur = nullptr;        // the viewer's world: background and climber
    SceneObject* parkurKamera = nullptr;  // its camera, driven by the touch camera controller
    SceneObject* parkurCanvas = nullptr;
    SceneObject* ipucu = nullptr;  // the one-line help, shown at the first opening only
    SceneObject* geriButonu = nullptr;
    Camera* menuKamerasi = nullptr;
    SpriteRenderer* karakter = nullptr;
    const Template* roketler[5] = {};

    void Ac() {
        if (parkurCanvas->activeSelf()) return;
        hidden_.clear();
        Scene& scene = engine().scene();
        for (const char* name : kMenuScreens)
            if (SceneObject* screen = scene.find(name); screen && screen->activeSelf()) {
                screen->setActive(false);
                hidden_.push_back(screen);
            }
        drawCourse();
        const int chosen = engine().store().getInt(keys::kSecilenKarakterNo);
        karakter->image = karakter::karakter(chosen >= 1 && chosen <= karakter::kSayi ? chosen : 1).gorsel;

        parkurKamera->setPosition({kStartX, kStartY, kCameraZ});
        parkurKamera->get<Camera>()->orthographicSize = kStartSize;
        parkur->setActive(true);
        parkurKamera->setActive(true);
        menuKamerasi->isMain = false;
        parkurKamera->get<Camera>()->isMain = true;
        if (ipucu) {
            Store& store = engine().store();
            ipucu->setActive(store.getInt(keys::kParkurIpucuGoruldu) != 1);
            store.setInt(keys::kParkurIpucuGoruldu, 1);
        }
        parkurCanvas->setActive(true);
    }

    void Kapat() {
        if (!parkurCanvas->activeSelf()) return;
        parkurCanvas->setActive(false);
        parkurKamera->get<Camera>()->isMain = false;
        menuKamerasi->isMain = true;
        parkurKamera->setActive(false);
        parkur->setActive(false);
        clearCourse();
        for (SceneObject* screen : hidden_) screen->setActive(true);
        hidden_.clear();
    }

    // The phone's back key closes the viewer as its own button does, when a tap on it would.
    void perFrame() override {
        if (engine().input().keyWentDown(Key::Escape) && engine().tapWouldReach(geriButonu)) Kapat();
    }

    const OperationTable* operations() const override {
        static const Operations<ParkurGosterici> ops{{"Ac", &ParkurGosterici::Ac},
                                                     {"Kapat", &ParkurGosterici::Kapat}};
        return &ops;
    }

private:
    void clearCourse() {
        for (const ObjectHandle& h : placed_)
            if (SceneObject* o = h.get()) engine().scene().destroy(o);
        placed_.clear();
    }

    void drawCourse() {
        clearCourse();
        Scene& scene = engine().scene();
        Random& random = engine().random();
        for (int k = 0; k < kRows; ++k) {
            const float row = static_cast<float>(k) * kPitch;
            placed_.emplace_back(&scene.instantiate(*roketler[random.range(0, 5)], {kLeftX, kFirstY + row}));
            SceneObject& right =
                scene.instantiate(*roketler[random.range(0, 5)], {kRightX, kFirstY + row + kPitch * 0.5f});
            right.setLocalScale({-oyun::kRocketScale, oyun::kRocketScale, oyun::kRocketScale});
            placed_.emplace_back(&right);
        }
    }

    std::vector<ObjectHandle> placed_;
    std::vector<SceneObject*> hidden_;
};

}  // namespace

void buildCourseViewer(Scene& scene, GirisParts& parts) {
    for (int n = 1; n <= 5; ++n) scene.addTemplate(viewerRocket(n));

    // The world: a night sky over the whole of the bounds, and the climber at its start.
    SceneObject& world = scene.create("Parkur");
    SceneObject& sky = scene.create("ParkurArkaplan", &world);
    sky.setPosition({(kBoundMinX + kBoundMaxX) * 0.5f, (kBoundMinY + kBoundMaxY) * 0.5f, 20.0f});
    auto& skyImage =
        sky.add<SpriteRenderer>("backgrounds/gece", kBoundMaxX - kBoundMinX, kBoundMaxY - kBoundMinY);
    skyImage.sortingOrder = -100;
    skyImage.tiled = true;
    skyImage.tileSize = {1.6f, 2.9f};
    skyImage.lit = false;
    SceneObject& climber = scene.create("ParkurKarakter", &world);
    climber.setPosition({kClimberX, kClimberY, 0.0f});
    climber.setLocalScale({kClimberScale, kClimberScale, kClimberScale});
    auto& climberImage = climber.add<SpriteRenderer>("characters/K1", kClimberImage, kClimberImage);
    climberImage.sortingOrder = 10;
    world.setActive(false);

    SceneObject& cameraObject = scene.create("ParkurKamera");
    cameraObject.setPosition({kStartX, kStartY, kCameraZ});
    auto& camera = cameraObject.add<Camera>();
    camera.orthographicSize = kStartSize;
    camera.background = {0.05f, 0.05f, 0.1f, 1.0f};
    auto& gestures = cameraObject.add<Kamera>();
    gestures.cam = &cameraObject;
    gestures.useBounds = true;
    gestures.boundMinX = kBoundMinX;
    gestures.boundMaxX = kBoundMaxX;
    gestures.boundMinY = kBoundMinY;
    gestures.boundMaxY = kBoundMaxY;
    cameraObject.setActive(false);

    SceneObject& canvas = makeCanvas(scene, "ParkurCanvas", 15);
    makeLabel(scene, &canvas, "ParkurBaslik", text(Text::Course), {0.5f, 1.0f}, {0.0f, -40.0f},
              {260.0f, 40.0f}, 30.0f);
    // On a backing of its own, so it reads over any rocket or sky.
    UiImage& hintBacking = makePanel(scene, &canvas, "ParkurIpucuArka", {0.5f, 0.0f}, {0.0f, 40.0f},
                                     {440.0f, 40.0f}, {0.04f, 0.05f, 0.14f, 0.85f});
    hintBacking.blocksPointer = false;
    makeLabel(scene, &hintBacking.object(), "ParkurIpucu", text(Text::CourseHint), {0.5f, 0.5f}, {},
              {430.0f, 28.0f}, 17.0f);
    Button& back = makeButton(scene, &canvas, "ParkurGeriButonu", "", "ui/back", {0.0f, 1.0f},
                              {46.0f, -38.0f}, {56.0f, 56.0f});
    canvas.setActive(false);

    auto& viewer = scene.create("ParkurGosterici").add<ParkurGosterici>();
    viewer.parkur = &world;
    viewer.parkurKamera = &cameraObject;
    viewer.parkurCanvas = &canvas;
    viewer.ipucu = &hintBacking.object();
    viewer.geriButonu = &back.object();
    viewer.menuKamerasi = parts.camera->get<Camera>();
    viewer.karakter = &climberImage;
    for (int n = 1; n <= 5; ++n)
        viewer.roketler[n - 1] = scene.findTemplate("ParkurRoketi" + std::to_string(n));
    bind(back, viewer, "Kapat");

    // Inside the settings panel, above its reset button, when the menu has one; else at the foot of
    // the main panel.
    SceneObject* settings = scene.find("AyarlarPaneli");
    Button& open = settings ? makeButton(scene, settings, "ParkurButonu", text(Text::Course), "ui/button",
                                         {0.5f, 0.0f}, {0.0f, 204.0f}, {220.0f, 56.0f})
                            : makeButton(scene, parts.mainPanel, "ParkurButonu", text(Text::Course),
                                         "ui/button", {0.5f, 0.0f}, {0.0f, 150.0f}, {220.0f, 56.0f});
    parts.sideways.add(open, {0.73f, 1.0f}, {0.0f, -120.0f});  // sideways, beside the reset
    bind(open, viewer, "Ac");
}

}  // namespace roket
