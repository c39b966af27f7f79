// The menu scene "Giris".
#include "content/Build.h"
#include "content/SceneParts.h"
#include "content/Scenes.h"
#include "content/Texts.h"
#include "menus/AnaMenu.h"
#include "menus/GunlukParkurMenu.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"

namespace roket {

void buildGirisScene(Scene& scene) {
    SceneObject& camera = scene.create("Kamera");
    camera.setPosition({0.0f, 0.0f, -10.0f});
    auto& cam = camera.add<Camera>();
    cam.isMain = true;
    cam.orthographicSize = 1.15f;
    cam.background = {0.1f, 0.12f, 0.25f, 1.0f};

    SceneObject& menuObject = scene.create("AnaMenu");
    auto& menu = menuObject.add<AnaMenu>();
    SceneObject& curtainCanvas = makeCanvas(scene, "GecisCanvas", 100, &menuObject);
    // Back from the game, the curtain is still down until "Gecis4" lifts it on the first physics step;
    // starting it clear would flash the menu for a frame before the fade.
    const float curtainAlpha = AnaMenu::menuDegiskeni() == 2 ? 1.0f : 0.0f;
    UiImage& curtain = makePanel(scene, &curtainCanvas, "GecisPerde", {0.5f, 0.5f}, {}, {2000.0f, 3000.0f},
                                 {0.02f, 0.02f, 0.06f, curtainAlpha});
    curtain.blocksPointer = false;
    // While the curtain falls into a run, nothing under it answers: a shop or settings opened
    // there, or a gift advert asked for, would only surface in the game scene.
    SceneObject& blocker = scene.create("GecisEngel", &curtainCanvas);
    blocker.add<UiElement>().size = {4000.0f, 4000.0f};
    blocker.setActive(false);
    auto& animator = menuObject.add<Animator>();
    // A transition waits for the one playing: the player's press during the arrival would be
    // lost otherwise, its parameter already standing at 1 for good.
    animator.queueCrossings = true;
    animator.declare("Gecis");
    animator.declare("Gecis4");
    animator.addClip({"Gecis",
                      "Gecis",
                      0.5f,
                      false,
                      0.45f,
                      false,
                      {{AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.45f, 1.0f}}, "GecisPerde"},
                       {AnimatedProperty::Visible, {{0.0f, 1.0f}}, "GecisEngel"}},
                      {{0.45f, "YeniOyunOlustur"}}});
    animator.addClip({"Gecis4",
                      "Gecis4",
                      0.5f,
                      false,
                      0.45f,
                      false,
                      {{AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.45f, 0.0f}}, "GecisPerde"}},
                      {}});
    menu.S1DenS2GecisAnimasyoncusu = &animator;
    menu.S2DenS1GecisAnimasyoncusu = &animator;
    menu.S2DenS1GecinceGelecekAnimasyoncu = &animator;

    SceneObject& canvas = makeCanvas(scene, "anaMenu", 0);
    GirisParts parts{&camera, &canvas, &menu, {}};
    SidewaysPlaces& sideways = parts.sideways;
    constexpr float kLeft = SidewaysPlaces::kLeft, kRight = SidewaysPlaces::kRight;
    // Sideways the logo, the scores and the chosen character stand on the left; play, the daily
    // course and the shop on the right; settings, progress and gift stay along the foot.
    UiImage& logo = makePanel(scene, &canvas, "Logo", {0.5f, 1.0f}, {0.0f, -150.0f}, {320.0f, 130.0f},
                              {1, 1, 1, 1}, "logo");
    logo.blocksPointer = false;
    sideways.add(logo, {kLeft, 1.0f}, {0.0f, -82.0f}, {300.0f, 122.0f});
    Button& play = makeButton(scene, &canvas, "OynaButonu", text(Text::Play), "ui/button", {0.5f, 0.5f},
                              {0.0f, -20.0f}, {240.0f, 80.0f});
    play.color = {0.45f, 0.85f, 0.45f, 1.0f};  // a white caption needs a coloured face
    play.mainAction = true;
    sideways.add(play, {kRight, 0.5f}, {0.0f, 118.0f});
    bind(play, menu, "S1denS2GecisAnimasyonunuOynat");
    // The day's course, under the play button: the same rockets for everyone today.
    Button& daily = makeButton(scene, &canvas, "GunlukParkurButonu", text(Text::DailyCourse), "ui/button",
                               {0.5f, 0.5f}, {0.0f, -96.0f}, {300.0f, 56.0f});
    daily.color = {0.45f, 0.62f, 1.0f, 1.0f};
    sideways.add(daily, {kRight, 0.5f}, {0.0f, 40.0f});
    auto& dailyEntry = scene.create("GunlukParkurMenu").add<GunlukParkurMenu>();
    dailyEntry.menu = &menu;
    bind(daily, dailyEntry, "GunlukParkuruOyna");

    buildGirisMenus(scene, parts);
    buildGirisServices(scene, parts);
    buildCourseViewer(scene, parts);
    buildGirisProgress(scene, parts);
    buildGirisSharedRun(scene);
    arrangeSideways(scene, parts.sideways);
}

}  // namespace roket
