// The game scene's feedback: the effect sounds, a coin's pop, the game-over shake, flash and fall,
// the direction buttons' shake for a press that can do nothing, the first-run guide, and the
// game-over screen's figures.
#include <string>

#include "climber/ClimberBody.h"
#include "climber/FizikAlgoritma3.h"
#include "content/Build.h"
#include "content/ClimberControls.h"
#include "content/CourseValues.h"
#include "content/LookValues.h"
#include "content/OyunValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "gameflow/AtlamaAni.h"
#include "gameflow/GeciciEfekt.h"
#include "gameflow/Hayalet.h"
#include "gameflow/IlkOyunRehberi.h"
#include "gameflow/KarakterTemasi.h"
#include "gameflow/MeteorGeriSayim.h"
#include "gameflow/OyunEfektleri.h"
#include "gameflow/OyunSonuEkrani.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

using namespace oyun;

constexpr float kPop = 0.35f;    // seconds of a coin's pop
constexpr float kShake = 0.35f;  // the game-over shake and flash
// The ghost of the best run: the climber's picture, pale and faint, so it is never taken for the
// climber itself.
constexpr Color kGhostColor{0.6f, 0.84f, 1.0f, 0.55f};
constexpr float kFall = 0.9f;              // the climber's tumble out of the frame
constexpr float kNudge = 0.3f;             // a direction button's shake
constexpr float kPulse = 0.6f;             // the guide's arrow and light
constexpr float kArrowLift = 70.0f;        // the guide's arrow, above its button
constexpr float kKnock = 0.9f;             // the climber knocked away by a meteor
constexpr float kImpact = 0.5f;            // the burst where a meteor struck
constexpr float kTooEarly = 0.8f;          // the "too early" cue
constexpr float kTooEarlyBacking = 0.92f;  // its pill's opacity
// The meteor warning's countdown marker, in world units: about 60 px across on a 450 x 800 screen
// (the view is 2.9 units high), its ring starting 2.6 times as wide.
constexpr float kCountdownSize = 0.22f;

AnimationTrack track(AnimatedProperty p, std::vector<std::pair<float, float>> k, std::string child = "") {
    return {p, std::move(k), std::move(child)};
}

AudioSource& effectSound(Scene& scene, const std::string& clip) {
    return scene.create("efekt_" + clip).add<AudioSource>("sounds/" + clip, false, false);
}

Template coinPopTemplate() {
    return Template{
        "CoinPatlamasi", [](SceneObject& root) {
            auto& coin = root.add<SpriteRenderer>("coin", kCoinSize, kCoinSize);
            coin.sortingOrder = 30;
            coin.lit = false;
            SceneObject& spark = root.scene().create("Parilti", &root);
            auto& star = spark.add<SpriteRenderer>("sparkle", 0.2f, 0.2f);
            star.sortingOrder = 31;
            star.lit = false;
            root.add<GeciciEfekt>();
            auto& a = root.add<Animator>();
            // A game over can come in the middle of a pop: it finishes all the same.
            a.unscaledTime = true;
            a.addClip({"Patlama",
                       "",
                       0.5f,
                       false,
                       kPop,
                       false,
                       {track(AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {kPop, 2.2f}}),
                        track(AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {kPop, 2.2f}}),
                        track(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {kPop, 0.0f}}),
                        track(AnimatedProperty::Rotation, {{0.0f, 0.0f}, {kPop, 120.0f}}, "Parilti"),
                        track(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {kPop * 0.4f, 1.0f}, {kPop, 0.0f}},
                              "Parilti")},
                       {{kPop, "Bitir"}}});
        }};
}

// The shake of a press that can do nothing, around the button's own place.
Animator& addNudge(Button& button) {
    const float x = button.offset.x;
    auto& a = button.object().add<Animator>();
    a.declare("Bos");
    a.unscaledTime = true;
    a.addClip({"BosBasis",
               "Bos",
               0.5f,
               false,
               kNudge,
               false,
               {track(AnimatedProperty::UiOffsetX, {{0.0f, x},
                                                    {kNudge * 0.2f, x - 10.0f},
                                                    {kNudge * 0.4f, x + 10.0f},
                                                    {kNudge * 0.6f, x - 6.0f},
                                                    {kNudge * 0.8f, x + 4.0f},
                                                    {kNudge, x}})},
               {}});
    return a;
}

// The guide's pulsing arrow over a direction button: a gold arrow on a dark disc, so it reads over
// any rocket or sky.
SceneObject& guideArrow(Scene& scene, Button& button, const char* name, const char* image) {
    UiImage& disc = makePanel(scene, &button.object(), name, {0.5f, 1.0f}, {0.0f, kArrowLift}, {96.0f, 96.0f},
                              {0.04f, 0.05f, 0.14f, 0.8f}, "ui/button_round");
    disc.blocksPointer = false;
    disc.order = 5;
    UiImage& arrow = makePanel(scene, &disc.object(), std::string(name) + "Isareti", {0.5f, 0.5f}, {},
                               {72.0f, 72.0f}, look::kGold, image);
    arrow.blocksPointer = false;
    arrow.order = 6;
    auto& a = disc.object().add<Animator>();
    a.unscaledTime = true;
    a.addClip({"RehberNabiz",
               "",
               0.5f,
               false,
               kPulse,
               true,
               {track(AnimatedProperty::UiOffsetY,
                      {{0.0f, kArrowLift}, {kPulse * 0.5f, kArrowLift - 18.0f}, {kPulse, kArrowLift}}),
                track(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {kPulse * 0.5f, 0.55f}, {kPulse, 1.0f}},
                      std::string(name) + "Isareti")},
               {}});
    disc.object().setActive(false);
    return disc.object();
}

// What a meteor looks like, over its template's body and trigger: a bright core with a dark rim
// (one of the two stands out on any sky), a glow and a flame trail, drawn in their own light so
// the night does not darken them.
void addMeteorLook(SceneObject& root) {
    if (auto* picture = root.get<SpriteRenderer>()) {
        picture->lit = false;
        picture->sortingOrder = 21;
        // Sized to the trigger, with the rock (a quarter of the height below the image's centre)
        // kept in place.
        const float grown = picture->size.y * (look::kMeteorPictureScale - 1.0f);
        picture->size = picture->size * look::kMeteorPictureScale;
        picture->offset.y += grown * 0.25f;
    }
    SceneObject& glow = root.scene().create("MeteorIsigi", &root);
    glow.setLocalPosition({0.0f, kMeteorRockOffset, 0.0f});
    auto& halo = glow.add<SpriteRenderer>("meteor_glow", look::kMeteorGlowSize, look::kMeteorGlowSize);
    halo.sortingOrder = 9;  // behind the climber (10), over the countdown ring (8)
    halo.lit = false;
}

// The countdown marker: a ring closing on a pulsing centre (Part of the meteor warning).
MeteorGeriSayim& addMeteorCountdown(Scene& scene, OyunParts& parts) {
    SceneObject& marker = scene.create("MeteorGeriSayim");
    SceneObject& ring = scene.create("MeteorGeriSayimHalka", &marker);
    auto& ringSprite = ring.add<SpriteRenderer>("warning_ring", kCountdownSize, kCountdownSize);
    // Over the rockets and coins, under the climber (which may jump through it) and the meteor.
    ringSprite.sortingOrder = 8;
    ringSprite.lit = false;
    ring.setActive(false);
    SceneObject& centre = scene.create("MeteorGeriSayimMerkez", &marker);
    auto& centreSprite = centre.add<SpriteRenderer>("warning_core", kCountdownSize, kCountdownSize);
    centreSprite.sortingOrder = 7;
    centreSprite.lit = false;
    centre.setActive(false);
    auto& countdown = marker.add<MeteorGeriSayim>();
    countdown.Karakter = parts.climber;
    countdown.MeteorUyari = parts.warning;
    countdown.Kamera = parts.camera;
    countdown.CanvasKaybettin = parts.overScreen;
    countdown.halka = &ring;
    countdown.merkez = &centre;
    countdown.uyariResmi = parts.warning->get<SpriteRenderer>();
    return countdown;
}

}  // namespace

void buildOyunFeedback(Scene& scene, OyunParts& parts) {
    // The meteor's look is added over its template as the course built it.
    if (const Template* meteor = scene.findTemplate("meteor")) {
        Template looked = *meteor;
        looked.build = [inner = meteor->build](SceneObject& root) {
            inner(root);
            addMeteorLook(root);
        };
        scene.addTemplate(std::move(looked));
    }
    MeteorGeriSayim& countdown = addMeteorCountdown(scene, parts);
    // When a tap lives, for the countdown's ring and the guide's arrow.
    auto& moment = scene.create("AtlamaAni").add<AtlamaAni>();
    countdown.atlamaAni = &moment;

    scene.addTemplate(coinPopTemplate());
    SceneObject& climber = *parts.climber;

    // The climber keeps its own colours at every height (the altitude's darkening would turn it
    // blue-grey against the night), and a soft light behind it keeps a dark character readable.
    if (auto* picture = climber.get<SpriteRenderer>()) picture->lit = false;
    SceneObject& glow = scene.create("KarakterParlama", &climber);
    auto& halo =
        glow.add<SpriteRenderer>("climber_glow", kClimberSpriteSize * 1.5f, kClimberSpriteSize * 1.5f);
    halo.sortingOrder = 9;
    halo.lit = false;
    halo.color.a = 0.9f;

    // The stand-in that tumbles out of the frame at the game over (the run itself is frozen).
    SceneObject& faller = scene.create("DusenKarakter");
    auto& fallerSprite = faller.add<SpriteRenderer>("characters/K1", kClimberSpriteSize, kClimberSpriteSize);
    fallerSprite.sortingOrder = 10;
    fallerSprite.lit = false;
    auto& fall = faller.add<Animator>();
    fall.declare("OyunBitti");
    fall.declare("MeteorSag");
    fall.declare("MeteorSol");
    fall.unscaledTime = true;
    fall.addClip({"Dusus",
                  "OyunBitti",
                  0.5f,
                  false,
                  kFall,
                  false,
                  {track(AnimatedProperty::SpriteOffsetY, {{0.0f, 0.0f}, {0.15f, 2.0f}, {kFall, -32.0f}}),
                   track(AnimatedProperty::Rotation, {{0.0f, 0.0f}, {0.15f, 20.0f}, {kFall, 400.0f}})},
                  {}});
    // A meteor's hit knocks the climber sideways, away from the rock, spinning, then down.
    for (const float side : {1.0f, -1.0f}) {
        fall.addClip({side > 0.0f ? "SavrulmaSag" : "SavrulmaSol",
                      side > 0.0f ? "MeteorSag" : "MeteorSol",
                      0.5f,
                      false,
                      kKnock,
                      false,
                      {track(AnimatedProperty::SpriteOffsetX,
                             {{0.0f, 0.0f}, {0.08f, side * 2.5f}, {kKnock, side * 9.0f}}),
                       track(AnimatedProperty::SpriteOffsetY, {{0.0f, 0.0f}, {0.2f, 1.5f}, {kKnock, -18.0f}}),
                       track(AnimatedProperty::Rotation, {{0.0f, 0.0f}, {kKnock, -side * 720.0f}})},
                      {}});
    }
    faller.setActive(false);

    // The burst where a meteor struck: a white-hot flash with sparks, out of the frozen scene.
    SceneObject& impact = scene.create("MeteorCarpma");
    auto& impactSprite = impact.add<SpriteRenderer>("impact", 0.5f, 0.5f);
    impactSprite.sortingOrder = 40;
    impactSprite.lit = false;
    auto& burst = impact.add<Animator>();
    burst.declare("Carpma");
    burst.unscaledTime = true;
    burst.addClip({"Carpma",
                   "Carpma",
                   0.5f,
                   false,
                   kImpact,
                   false,
                   {track(AnimatedProperty::ScaleX, {{0.0f, 0.4f}, {0.12f, 1.2f}, {kImpact, 1.6f}}),
                    track(AnimatedProperty::ScaleY, {{0.0f, 0.4f}, {0.12f, 1.2f}, {kImpact, 1.6f}}),
                    track(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {0.2f, 1.0f}, {kImpact, 0.0f}}),
                    track(AnimatedProperty::Visible, {{0.0f, 1.0f}, {kImpact, 0.0f}})},
                   {}});
    impact.setActive(false);

    // The game over shakes the world behind the screen and flashes it.
    auto& shake = parts.camera->add<Animator>();
    shake.declare("OyunBitti");
    shake.unscaledTime = true;
    const float cx = parts.camera->position().x;
    shake.addClip({"OyunBittiSarsinti",
                   "OyunBitti",
                   0.5f,
                   false,
                   kShake,
                   false,
                   {track(AnimatedProperty::PositionX, {{0.0f, cx},
                                                        {kShake * 0.15f, cx + 0.035f},
                                                        {kShake * 0.35f, cx - 0.03f},
                                                        {kShake * 0.55f, cx + 0.02f},
                                                        {kShake * 0.75f, cx - 0.01f},
                                                        {kShake, cx}})},
                   {}});
    // On the in-game interface: the game-over screen waits a beat before it comes in.
    UiImage& flashImage = makePanel(scene, parts.inGame, "OyunBittiFlas", {0.5f, 0.5f}, {},
                                    {4000.0f, 4000.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
    flashImage.blocksPointer = false;
    flashImage.order = 100;
    auto& flash = flashImage.object().add<Animator>();
    flash.declare("OyunBitti");
    flash.unscaledTime = true;
    flash.addClip({"OyunBittiFlas",
                   "OyunBitti",
                   0.5f,
                   false,
                   kShake,
                   false,
                   {track(AnimatedProperty::Alpha, {{0.0f, 0.7f}, {kShake, 0.0f}})},
                   {}});

    // The game-over screen's figures.
    SceneObject& overObject = scene.create("OyunSonuEkrani");
    auto& over = overObject.add<OyunSonuEkrani>();
    over.CanvasKaybettin = parts.overScreen;
    over.skorDegeri = parts.overScore;
    over.enYuksekDegeri = parts.overBest;
    over.coinDegeri = parts.overCoins;
    over.YeniRekor = parts.overBadge;
    over.teklifMiktari = &FizikAlgoritma3::oyundaToplananCoinMiktari;
    over.teklif = parts.offer;
    over.teklifButonu = &parts.offerButton->object();
    over.teklifBaslik = parts.offerHeading;
    over.teklifMetni = text(Text::DoubleCoins);
    over.panel = parts.overPanel;
    over.altSiralar = parts.overRows;
    over.teklifYuksekligi = 134.0f;
    over.Karakter = &climber;
    over.zirveDegeri = parts.overPeak;
    over.zirveMetni = text(Text::RunPeak);
    over.tuval = parts.overScreen->get<Canvas>();
    if (over.tuval) over.tuval->shown = false;  // until a game over's beat has passed

    // A credited double-coins reward counts up into the run's coins.
    addRewardCounter(scene, *parts.overReward, parts.overScreen);

    // The ghost of the best run, faint, under the climber; hidden until a run is raced.
    SceneObject& ghost = scene.create("Hayalet");
    ghost.setTag(Hayalet::kTag);
    SceneObject& ghostPicture = scene.create("HayaletResmi", &ghost);
    ghostPicture.setTag(Hayalet::kTag);
    ghostPicture.setLocalScale({kClimberScale, kClimberScale, kClimberScale});
    auto& ghostSprite =
        ghostPicture.add<SpriteRenderer>("characters/K1", kClimberSpriteSize, kClimberSpriteSize);
    ghostSprite.sortingOrder = 9;
    ghostSprite.color = kGhostColor;
    ghostSprite.lit = false;  // like the climber: the same at every height
    ghostPicture.setActive(false);
    auto& race = ghost.add<Hayalet>();
    race.Karakter = &climber;
    race.resim = &ghostPicture;
    race.gecmeSesi = &effectSound(scene, "ghost_pass");

    // The effects.
    SceneObject& effectsObject = scene.create("OyunEfektleri");
    auto& effects = effectsObject.add<OyunEfektleri>();
    effects.Karakter = &climber;
    effects.CanvasKaybettin = parts.overScreen;
    effects.MeteorUyari = parts.warning;
    effects.oyunSonu = &over;
    effects.ziplamaSesi = &effectSound(scene, "jump");
    effects.inisSesi = &effectSound(scene, "land");
    for (int i = 0; i < 5; ++i) effects.coinSesleri[i] = &effectSound(scene, "coin" + std::to_string(i + 1));
    effects.oyunBittiSesi = &effectSound(scene, "gameover");
    effects.uyariSesi = &effectSound(scene, "warning");
    effects.rekorSesi = &effectSound(scene, "record");
    effects.meteorSesi = &effectSound(scene, "meteor_hit");
    effects.carpma = &impact;
    effects.coinPatlamasi = scene.findTemplate("CoinPatlamasi");
    effects.sarsinti = &shake;
    effects.flas = &flash;
    effects.dusenKarakter = &faller;
    effects.karakterParlama = &glow;
    effects.coinText = parts.runCoins;
    over.toplananCoin = &effects.toplananCoin;
    if (parts.contact) parts.contact->efektler = &effects;

    // The first-run guide.
    Button* right = childButton(*parts.arrows, "SagButonu");
    Button* left = childButton(*parts.arrows, "SolButonu");
    SceneObject& guideElement = scene.create("IlkOyunRehberi", parts.inGame);
    {
        auto& e = guideElement.add<UiElement>();
        e.anchor = {0.5f, 1.0f};
        e.offset = {0.0f, -160.0f};
        e.size = {420.0f, 44.0f};
        e.blocksPointer = false;
        parts.sideways.add(e, {0.5f, 0.55f}, {0.0f, 0.0f});  // sideways, under the meteor warning
    }
    UiImage& hintBacking = makePanel(scene, &guideElement, "RehberIpucuArka", {0.5f, 0.5f}, {},
                                     {420.0f, 44.0f}, {0.04f, 0.05f, 0.14f, 0.72f});
    hintBacking.blocksPointer = false;
    TextLabel& hint = makeLabel(scene, &hintBacking.object(), "RehberIpucu", text(Text::GuideHint),
                                {0.5f, 0.5f}, {}, {400.0f, 36.0f}, 22.0f);
    hint.color = look::kGold;

    // "Too early": a press on the ladder away from its end, in the guide and after it, by the
    // climber's head (the effects place it). Its dark pill keeps it readable on the desert's sand
    // as on the night sky.
    UiImage& early = makePanel(scene, parts.inGame, "ErkenUyari", {0.5f, 0.0f}, {0.0f, 250.0f},
                               {250.0f, 50.0f}, {0.04f, 0.05f, 0.14f, kTooEarlyBacking}, "ui/panel");
    early.blocksPointer = false;
    TextLabel& earlyWords = makeLabel(scene, &early.object(), "ErkenUyariYazi", text(Text::GuideTooEarly),
                                      {0.5f, 0.5f}, {}, {234.0f, 44.0f}, 30.0f);
    earlyWords.color = {1.0f, 0.45f, 0.35f, 1.0f};
    auto& earlyPulse = early.object().add<Animator>();
    earlyPulse.declare("Erken");
    earlyPulse.unscaledTime = true;
    earlyPulse.addClip(
        {"Erken",
         "Erken",
         0.5f,
         false,
         kTooEarly,
         false,
         {track(AnimatedProperty::Alpha,
                {{0.0f, kTooEarlyBacking}, {kTooEarly * 0.6f, kTooEarlyBacking}, {kTooEarly, 0.0f}}),
          track(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {kTooEarly * 0.6f, 1.0f}, {kTooEarly, 0.0f}},
                "ErkenUyariYazi"),
          track(AnimatedProperty::Visible, {{0.0f, 1.0f}, {kTooEarly, 0.0f}})},
         {}});
    early.object().setActive(false);
    effects.erkenIsareti = &early.object();

    SceneObject& light = scene.create("RehberMerdivenSonu");
    auto& lightSprite = light.add<SpriteRenderer>("guide_glow", 0.34f, 0.13f);
    lightSprite.sortingOrder = 12;
    lightSprite.lit = false;
    auto& lightPulse = light.add<Animator>();
    lightPulse.unscaledTime = true;
    lightPulse.addClip(
        {"RehberIsik",
         "",
         0.5f,
         false,
         kPulse,
         true,
         {track(AnimatedProperty::Alpha, {{0.0f, 1.0f}, {kPulse * 0.5f, 0.45f}, {kPulse, 1.0f}}),
          track(AnimatedProperty::ScaleX, {{0.0f, 1.0f}, {kPulse * 0.5f, 1.25f}, {kPulse, 1.0f}})},
         {}});
    light.setActive(false);

    SceneObject& guideObject = scene.create("Rehber");
    auto& guide = guideObject.add<IlkOyunRehberi>();
    guide.Karakter = &climber;
    guide.rehber = &guideElement;
    guide.merdivenSonuIsareti = &light;
    guide.CanvasKaybettin = parts.overScreen;
    guide.geriSayim = &countdown;
    guide.atlamaAni = &moment;
    guide.ipucu = &hint;
    guide.ipucuMetni = text(Text::GuideHint);
    guide.meteorMetni = text(Text::GuideMeteor);
    guide.gectiMetni = text(Text::GuideMeteorGo);
    if (right) guide.sagOk = &guideArrow(scene, *right, "RehberSagOk", "ui/arrow_right");
    if (left) guide.solOk = &guideArrow(scene, *left, "RehberSolOk", "ui/arrow_left");

    // The guide and the effects read the jump counter, the ladder rays and the middle line through
    // the climber's body, whichever controller drives it.
    const auto* body = climber.get<climber::ClimberBody>();
    guide.tirmanici = body;
    effects.tirmanici = body;

    // A press of a direction button is also heard by the effects, before the controller acts on it.
    OyunEfektleri* fx = &effects;
    auto hear = [fx](Button* b, int direction) {
        if (!b) return;
        (direction > 0 ? fx->sagButon : fx->solButon) = &addNudge(*b);
        auto inner = b->onClick;
        b->onClick = [fx, direction, inner] {
            fx->yonBasildi(direction);
            if (inner) inner();
        };
    };
    hear(right, 1);
    hear(left, -1);
}

}  // namespace roket
