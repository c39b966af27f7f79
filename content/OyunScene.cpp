// The game scene "Oyun": camera, climber, score, manager, screens and sound.
#include "camera/YeniKameraTakip.h"
#include "content/Interface.h"
#include "content/LookValues.h"
#include "content/OyunValues.h"
#include "content/SceneParts.h"
#include "content/Scenes.h"
#include "content/Texts.h"
#include "gameflow/DurdurmaKontrol.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/KarakterTemasi.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "menus/AnaMenu.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/Camera.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Audio.h"

namespace roket {

Text bestText() { return GunlukParkur::gun != 0 ? Text::DailyBest : Text::Best; }

namespace {

// A fade curtain over everything, animated by the scene transitions.
void addTransitions(Scene& scene, AnaMenu& menu, SceneObject& menuObject) {
    SceneObject& canvas = makeCanvas(scene, "GecisCanvas", 100, &menuObject);
    // Arriving from the menu, the curtain is still down until "Gecis3" lifts it on the first physics
    // step; a restart (or a run that never passed the menu) starts clear.
    const float curtainAlpha = AnaMenu::menuDegiskeni() == 1 ? 1.0f : 0.0f;
    UiImage& curtain = makePanel(scene, &canvas, "GecisPerde", {0.5f, 0.5f}, {}, {2000.0f, 3000.0f},
                                 {0.02f, 0.02f, 0.06f, curtainAlpha});
    curtain.blocksPointer = false;
    // Once the player has chosen the way back, the falling curtain takes the presses: a restart
    // pressed under it would load the game again with the return flag still up, a run that no
    // fall could end.
    SceneObject& blocker = scene.create("GecisEngel", &canvas);
    auto& wall = blocker.add<UiElement>();
    wall.size = {4000.0f, 4000.0f};
    blocker.setActive(false);
    auto& animator = menuObject.add<Animator>();
    // A transition waits for the one playing: the player's press during the arrival would be
    // lost otherwise, its parameter already standing at 1 for good.
    animator.queueCrossings = true;
    // On unscaled time: a run that ends under the falling curtain sets the time scale to 0, and
    // the way back to the menu must still complete.
    animator.unscaledTime = true;
    animator.declare("Gecis3");
    animator.declare("Gecis2");
    // Arriving from the menu: the curtain lifts.
    animator.addClip({"Gecis3",
                      "Gecis3",
                      0.5f,
                      false,
                      0.45f,
                      false,
                      {{AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.45f, 0.0f}}, "GecisPerde"}},
                      {}});
    // Back to the menu: the curtain falls, then the previous scene loads.
    animator.addClip({"Gecis2",
                      "Gecis2",
                      0.5f,
                      false,
                      0.45f,
                      false,
                      {{AnimatedProperty::Alpha, {{0.0f, 0.0f}, {0.45f, 1.0f}}, "GecisPerde"},
                       {AnimatedProperty::Visible, {{0.0f, 1.0f}}, "GecisEngel"}},
                      {{0.45f, "SceneAzalt"}}});
    menu.S1DenS2GecisAnimasyoncusu = &animator;
    menu.S2DenS1GecisAnimasyoncusu = &animator;
    menu.S2DenS1GecinceGelecekAnimasyoncu = &animator;
}

}  // namespace

void buildOyunScene(Scene& scene, const ContentChoices& choices) {
    using namespace oyun;
    OyunParts parts;
    parts.earlierCourse = choices.earlierCourse;

    // Camera, with the backgrounds and the meteor warning riding along.
    SceneObject& camera = scene.create("Kamera");
    camera.setPosition({0.2f, kCameraStartY, kCameraZ});
    auto& cam = camera.add<Camera>();
    cam.isMain = true;
    cam.orthographicSize = kCameraSize;
    cam.background = {0.05f, 0.05f, 0.1f, 1.0f};
    parts.camera = &camera;
    const char* backgroundNames[4] = {"colArkaplan", "geceArkaplan", "dagArkaplan", "yesilArkaplan"};
    const char* backgroundImages[4] = {"backgrounds/col", "backgrounds/gece", "backgrounds/dag",
                                       "backgrounds/yesil"};
    for (int i = 0; i < 4; ++i) {
        SceneObject& bg = scene.create(backgroundNames[i], &camera);
        bg.setLocalPosition({0.0f, 0.0f, 20.0f});
        auto& r = bg.add<SpriteRenderer>(backgroundImages[i], kBackgroundWidth, kBackgroundHeight);
        r.sortingOrder = -100;
        r.tiled = true;
        r.tileSize = {kBackgroundWidth, kBackgroundHeight};
        r.lit = false;
        bg.setActive(false);
        parts.backgrounds[i] = &bg;
    }
    SceneObject& warning = scene.create("MeteorUyari", &camera);
    // Under the score and the run's coins, not over them.
    warning.setLocalPosition({0.0f, kCameraSize - kWarningBelowTop, 10.0f});
    warning.setLocalScale({0.2f, 0.2f, 1.0f});  // about 55 px on a 450 x 800 screen
    // Under the meteors (20 and up), so the rock it warns of is never hidden behind it.
    warning.add<SpriteRenderer>("warning", 1.0f, 1.0f).sortingOrder = 19;
    warning.setActive(false);
    parts.warning = &warning;

    // The climber.
    SceneObject& climber = scene.create("Karakter");
    climber.setTag("Player");
    climber.setPosition({kClimberStartX, kClimberStartY, 0.0f});
    climber.setLocalScale({kClimberScale, kClimberScale, kClimberScale});
    climber.add<SpriteRenderer>("characters/K1", kClimberSpriteSize, kClimberSpriteSize).sortingOrder = 10;
    parts.climber = &climber;
    // Ahead of the controller, which removes a coin as it touches it.
    parts.contact = &climber.add<KarakterTemasi>();

    camera.add<YeniKameraTakip>().target = &climber;
    camera.get<YeniKameraTakip>()->startLimmit = kStartLimmit;

    SceneObject& score = scene.create("Skor");
    score.add<YuksekSkor>().Karakter = &climber;

    // Sound.
    SceneObject& rocketSound = scene.create("roketSesi");
    auto& roketSesi = rocketSound.add<AudioSource>("sounds/rocket", true, false);
    SceneObject& climbSound = scene.create("tirmanmaSesi");
    auto& tirmanmaSesi = climbSound.add<AudioSource>("sounds/climb", true, false);
    SceneObject& music = scene.create("oyunMuzigi");
    auto& oyunMuzigi = music.add<AudioSource>("sounds/music", true, true);

    // Scene flow.
    SceneObject& menuObject = scene.create("AnaMenu");
    auto& menu = menuObject.add<AnaMenu>();
    addTransitions(scene, menu, menuObject);

    // The manager and its screens.
    SceneObject& managerObject = scene.create("OyunYoneticisi");
    auto& manager = managerObject.add<OyunYoneticisi>();

    SceneObject& inGame = makeCanvas(scene, "CanvasOyunici", 0);
    // The score stands on a dark backing, so it reads on every background and nothing of the
    // world (coins, stars) shows through it; the run's coins sit under it.
    UiImage& scoreBacking = makePanel(scene, &inGame, "SkorArka", {0.5f, 1.0f}, {0.0f, -86.0f},
                                      {200.0f, 86.0f}, {0.04f, 0.05f, 0.14f, 0.72f});
    scoreBacking.blocksPointer = false;
    scoreBacking.order = -1;
    parts.scoreCard = &scoreBacking;
    // Sideways under the logo in the side space, clear of the course and of the meteor warning.
    parts.sideways.add(scoreBacking, {0.0f, 1.0f}, {120.0f, -130.0f});
    TextLabel& heading = makeLabel(scene, &inGame, "skorBaslik", text(Text::Score), {0.5f, 1.0f},
                                   {0.0f, -30.0f}, {190.0f, 24.0f}, 20.0f);
    parts.sideways.add(heading, {0.0f, 1.0f}, {120.0f, -74.0f});
    TextLabel& scoreText =
        makeLabel(scene, &inGame, "skorText", "0.00", {0.5f, 1.0f}, {0.0f, -75.0f}, {190.0f, 44.0f}, 38.0f);
    parts.sideways.add(scoreText, {0.0f, 1.0f}, {120.0f, -119.0f});
    UiImage& coinIcon = makePanel(scene, &scoreBacking.object(), "OyunCoinIkon", {0.5f, 0.0f},
                                  {-26.0f, 15.0f}, {20.0f, 20.0f}, {1, 1, 1, 1}, "ui/coin_icon");
    coinIcon.blocksPointer = false;
    TextLabel& runCoins = makeLabel(scene, &scoreBacking.object(), "OyunCoinText", "0", {0.5f, 0.0f},
                                    {22.0f, 15.0f}, {70.0f, 24.0f}, 20.0f);
    runCoins.align = TextLabel::Align::Left;
    runCoins.color = look::kGold;
    parts.runCoins = &runCoins;
    UiImage& logo = makePanel(scene, &inGame, "MenuLogo", {0.0f, 1.0f}, {70.0f, -40.0f}, {110.0f, 44.0f},
                              {1, 1, 1, 1}, "logo");
    logo.blocksPointer = false;
    Button& pause = makeButton(scene, &inGame, "DurdurButonu", "", "ui/pause", {1.0f, 1.0f}, {-40.0f, -40.0f},
                               {56.0f, 56.0f});
    auto& pauseControls = managerObject.add<DurdurmaKontrol>();
    bind(pause, pauseControls, "Durdur");
    SceneObject& arrows = scene.create("YonTuslari", &inGame);
    arrows.add<UiElement>().blocksPointer = false;
    arrows.get<UiElement>()->size = {UiElement::kReferenceWidth, 160.0f};
    arrows.get<UiElement>()->anchor = {0.5f, 0.0f};
    arrows.get<UiElement>()->offset = {0.0f, 90.0f};
    // The direction buttons are play's: while they are up the arrow keys, the D-pad, the stick
    // and the shoulder buttons send the climber, and the keyboard focus rests.
    for (Button* arrow : {&makeButton(scene, &arrows, "SolButonu", "", "ui/arrow_left", {0.0f, 0.5f},
                                      {80.0f, 0.0f}, {120.0f, 120.0f}),
                          &makeButton(scene, &arrows, "SagButonu", "", "ui/arrow_right", {1.0f, 0.5f},
                                      {-80.0f, 0.0f}, {120.0f, 120.0f})}) {
        arrow->playControl = true;
        arrow->focusable = false;
    }

    // Its panel is built with the sound switches (content/OyunPauseScreen.cpp).
    SceneObject& pauseScreen = makeCanvas(scene, "CanvasDurdurma", 10);

    // Its content is built with the sound switches (content/OyunGameOverScreen.cpp).
    SceneObject& overScreen = makeCanvas(scene, "CanvasKaybettin", 10);

    parts.inGame = &inGame;
    parts.arrows = &arrows;
    parts.pauseScreen = &pauseScreen;
    parts.overScreen = &overScreen;
    parts.manager = &manager;
    parts.menu = &menu;
    buildOyunCourse(scene, parts);
    buildOyunLook(scene, parts);
    buildOyunSoundSettings(scene, parts);
    buildOyunPauseScreen(scene, parts);
    buildOyunGameOverScreen(scene, parts);
    buildOyunServices(scene, parts);
    buildOyunFeedback(scene, parts);
    buildOyunProgress(scene, parts);
    buildOyunShare(scene, parts);
    buildOyunWideLayout(scene, parts);
    arrangeSideways(scene, parts.sideways);

    manager.colArkaplan = parts.backgrounds[0];
    manager.geceArkaplan = parts.backgrounds[1];
    manager.dagArkaplan = parts.backgrounds[2];
    manager.yesilArkaplan = parts.backgrounds[3];
    manager.CanvasDurdurma = &pauseScreen;
    manager.CanvasKaybettin = &overScreen;
    manager.CanvasOyunici = &inGame;
    manager.MenuLogo = &logo.object();
    manager.YonTuslari = &arrows;
    manager.MeteorUyari = parts.warning;
    manager.roketSesi = &roketSesi;
    manager.tirmanmaSesi = &tirmanmaSesi;
    manager.oyunMuzigi = &oyunMuzigi;
    manager.Karakter = parts.climber;
    manager.Kamera = parts.camera;
    manager.skorText = &scoreText;
    manager.skorBaslik = &heading.object();
    pauseControls.yonetici = &manager;
    pauseControls.DurdurButonu = &pause.object();
    pauseControls.YonTuslari = &arrows;
    pauseControls.CanvasDurdurma = &pauseScreen;
    pauseControls.CanvasKaybettin = &overScreen;
    pauseControls.DevamButonu = &parts.resume->object();
}

}  // namespace roket
