// The player's progress in both scenes: the best and last-run lines across the course with their
// captions, the badge banner, the game-over story, and the menu's progress panel with its button.
#include <array>
#include <string>

#include "content/Build.h"
#include "content/LookValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "gameflow/IlerlemeTakibi.h"
#include "gameflow/KarakterTemasi.h"
#include "gameflow/OyunEfektleri.h"
#include "gameflow/RozetAfisi.h"
#include "menus/IlerlemePaneli.h"
#include "platform/core/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/draw/SpriteRenderer.h"
#include "platform/interface/Audio.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {

const Color kPale{0.78f, 0.84f, 0.95f, 1.0f};
const Color kBacking{0.04f, 0.05f, 0.14f, 0.78f};
// A badge's chip: gold with dark text once earned, a quiet blue with pale text before.
const Color kEarnedChip = look::kPrizeGold;
const Color kEarnedText{0.25f, 0.1f, 0.02f, 1.0f};
const Color kPendingChip{0.16f, 0.2f, 0.36f, 1.0f};
const Color kPendingText{0.74f, 0.79f, 0.9f, 1.0f};

constexpr float kLineWidth = 3.0f;  // world units: wider than any screen's view of the course
constexpr float kLineHeight = 0.05f;
constexpr float kRecordPulse = 0.6f;
std::array<std::string, ilerleme::kRozetSayisi> badgeNames() {
    std::array<std::string, ilerleme::kRozetSayisi> names;
    for (int i = 0; i < ilerleme::kRozetSayisi; ++i) {
        const ilerleme::RozetTanimi& t = ilerleme::tanim(ilerleme::rozet(i));
        names[static_cast<std::size_t>(i)] = language() == Language::English ? t.ingilizce : t.turkce;
    }
    return names;
}

// The banner, under the score and the meteor warning, clear of every control.
RozetAfisi& addBanner(Scene& scene, SceneObject& canvas, Vec2 anchor, Vec2 offset, Vec2 size) {
    UiImage& banner = makePanel(scene, &canvas, "RozetAfisi", anchor, offset, size, kEarnedChip);
    banner.blocksPointer = false;
    // The text box is inset by 8 at each side and 5 above and below: a 320 by 46 banner gives 304
    // by 36.
    TextLabel& words = makeLabel(scene, &banner.object(), "RozetAfisiYazi", "", {0.5f, 0.5f}, {},
                                 {size.x - 16.0f, size.y - 10.0f}, 20.0f);
    words.color = kEarnedText;
    banner.object().setActive(false);
    // The script stands on a separate object because the banner starts inactive, and a script on a
    // hidden object stops with it.
    auto& script = scene.create("RozetAfisiGosterici").add<RozetAfisi>();
    script.afis = &banner.object();
    script.yazi = &words;
    script.onEk = text(Text::BadgeBanner);
    script.adlar = badgeNames();
    return script;
}

SceneObject& addLine(Scene& scene, const char* name, Color color) {
    SceneObject& line = scene.create(name);
    auto& sprite = line.add<SpriteRenderer>("progress_line", kLineWidth, kLineHeight);
    sprite.sortingOrder = 5;
    sprite.lit = false;
    sprite.color = color;
    line.setActive(false);
    return line;
}

// Returns the backing, not the label: the label is its child, so moving or hiding the backing
// carries the words along. The plain name belongs to the label; the backing has "Arka" appended.
UiElement& addCaption(Scene& scene, SceneObject& canvas, const std::string& name, const std::string& words,
                      Color color) {
    UiImage& backing =
        makePanel(scene, &canvas, name + "Arka", {0.0f, 0.5f}, {68.0f, 14.0f}, {124.0f, 24.0f}, kBacking);
    backing.blocksPointer = false;
    makeLabel(scene, &backing.object(), name, words, {0.5f, 0.5f}, {}, {116.0f, 20.0f}, 15.0f).color = color;
    backing.object().setActive(false);
    return backing;
}

}  // namespace

void buildOyunProgress(Scene& scene, OyunParts& parts) {
    SceneObject& canvas = makeCanvas(scene, "IlerlemeCanvas", 1);

    SceneObject& best = addLine(scene, "EnYuksekCizgi", {1.0f, 0.84f, 0.3f, 0.95f});
    SceneObject& last = addLine(scene, "SonOyunCizgi", {0.85f, 0.9f, 1.0f, 0.45f});
    // Passing the best: the line flares.
    auto& flare = best.add<Animator>();
    flare.declare("Rekor");
    flare.unscaledTime = true;
    flare.addClip(
        {"RekorParlama",
         "Rekor",
         0.5f,
         false,
         kRecordPulse,
         false,
         {{AnimatedProperty::ScaleY, {{0.0f, 1.0f}, {kRecordPulse * 0.3f, 4.0f}, {kRecordPulse, 1.0f}}, ""}},
         {}});

    auto& tracker = scene.create("IlerlemeTakibi").add<IlerlemeTakibi>();
    tracker.Karakter = parts.climber;
    tracker.CanvasKaybettin = parts.overScreen;
    tracker.enYuksekCizgi = &best;
    tracker.sonOyunCizgi = &last;
    tracker.enYuksekYazi = &addCaption(scene, canvas, "EnYuksekYazi", text(Text::Best), look::kGold);
    tracker.sonOyunYazi = &addCaption(scene, canvas, "SonOyunYazi", text(Text::LastRunLine), kPale);
    tracker.rekorEfekti = &flare;
    if (SceneObject* record = scene.find("efekt_record")) tracker.rekorSesi = record->get<AudioSource>();
    tracker.rekorMetni = text(Text::PassedBest);
    if (parts.contact) parts.contact->ilerleme = &tracker;

    // Low, just over the direction buttons and under the lowest the climber stands on the screen:
    // what the climber climbs toward stays in view.
    // Sideways in the right side space, between the pause button and the arrow, clear of the
    // climber's column.
    RozetAfisi& banner = addBanner(scene, canvas, {0.5f, 0.0f}, {0.0f, 176.0f}, {320.0f, 36.0f});
    parts.sideways.add(*banner.afis->get<UiElement>(), {1.0f, 0.5f}, {-122.0f, -40.0f}, {220.0f, 46.0f});
    parts.sideways.add(*banner.yazi, {0.5f, 0.5f}, {0.0f, 0.0f}, {204.0f, 36.0f});
    banner.ortuler = {parts.overScreen, parts.pauseScreen};
    tracker.afis = &banner;

    // The story, under the run's figures (content/OyunGameOverScreen.cpp).
    tracker.sebepYazi = parts.overStory[0];
    tracker.rozetYazi = parts.overStory[1];
    tracker.farkYazi = parts.overStory[2];
    tracker.dustunMetni = text(Text::EndFall);
    tracker.meteorMetni = text(Text::EndMeteor);
    tracker.erkenMetni = text(Text::EndTooEarly);
    if (SceneObject* effects = scene.find("OyunEfektleri")) tracker.efektler = effects->get<OyunEfektleri>();
    tracker.rozetOnEk = text(Text::RunBadges);
    tracker.rozetYokMetni = text(Text::RunNoBadge);
    tracker.kalanMetni = text(Text::ShortOfBest);
    tracker.gecilenMetni = text(Text::PastBest);
    tracker.ilkRekorMetni = text(Text::FirstBest);
    tracker.dahaMetni = text(Text::MoreBadges);
    tracker.beraberMetni = text(Text::HairShortOfBest);
    tracker.rozetAdlari = badgeNames();
}

// Sideways the statistics stand on the left, the badges on the right; the panel stands on the foot
// of the screen, like the settings.
void buildGirisProgress(Scene& scene, GirisParts& parts) {
    SidewaysPlaces& sideways = parts.sideways;
    // The way in, between the settings and the gift.
    Button& open = makeButton(scene, parts.mainPanel, "IlerlemeButonu", "", "ui/progress", {0.5f, 0.0f},
                              {0.0f, 74.0f}, {64.0f, 64.0f});
    makeLabel(scene, parts.mainPanel, "IlerlemeYazisi", text(Text::Progress), {0.5f, 0.0f}, {0.0f, 26.0f},
              {110.0f, 24.0f}, 16.0f)
        .color = kPale;

    SceneObject& canvas = makeCanvas(scene, "IlerlemeMenu", 20);
    // Over the main panel, taking every press that misses the panel.
    makePanel(scene, &canvas, "IlerlemeKarartma", {0.5f, 0.5f}, {}, {2000.0f, 3000.0f},
              {0.0f, 0.0f, 0.04f, 0.62f});
    UiImage& panel = makePanel(scene, &canvas, "IlerlemePaneliArka", {0.5f, 0.5f}, {}, {390.0f, 660.0f},
                               {0.08f, 0.1f, 0.2f, 1.0f}, "ui/panel");
    sideways.add(panel, {0.5f, 0.0f}, {0.0f, 225.0f}, {760.0f, 420.0f});
    SceneObject* p = &panel.object();
    sideways.add(makeLabel(scene, p, "IlerlemeBaslik", text(Text::Progress), {0.5f, 1.0f}, {0.0f, -42.0f},
                           {340.0f, 40.0f}, 30.0f),
                 {0.5f, 1.0f}, {0.0f, -36.0f});

    auto& script = scene.create("IlerlemePaneli").add<IlerlemePaneli>();
    script.panel = &canvas;
    const std::array<std::pair<Text, TextLabel**>, IlerlemePaneli::kSatirSayisi> rows = {{
        {Text::StatRuns, &script.oyunDegeri},
        {Text::StatTotalHeight, &script.yukseklikDegeri},
        {Text::StatCoins, &script.coinDegeri},
        {Text::StatMeteors, &script.meteorDegeri},
        {Text::StatBestRun, &script.enIyiDegeri},
        {Text::StatAverage, &script.ortalamaDegeri},
        {Text::StatDailyBest, &script.gunlukDegeri},
    }};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float y = -92.0f - 30.0f * static_cast<float>(i);
        const std::string n = std::to_string(i + 1);
        TextLabel& name = makeLabel(scene, p, "IstatistikAdi" + n, text(rows[i].first), {0.5f, 1.0f},
                                    {-68.0f, y}, {224.0f, 26.0f}, 17.0f);
        name.align = TextLabel::Align::Left;
        name.color = kPale;
        sideways.add(name, {0.26f, 1.0f}, {-58.0f, y});
        TextLabel& value = makeLabel(scene, p, "IstatistikDegeri" + n, "0", {0.5f, 1.0f}, {112.0f, y},
                                     {136.0f, 26.0f}, 19.0f);
        value.align = TextLabel::Align::Right;
        value.color = look::kGold;
        sideways.add(value, {0.26f, 1.0f}, {98.0f, y});
        *rows[i].second = &value;
    }

    sideways.add(makeLabel(scene, p, "RozetlerBaslik", text(Text::Badges), {0.5f, 1.0f}, {0.0f, -304.0f},
                           {340.0f, 30.0f}, 22.0f),
                 {0.74f, 1.0f}, {0.0f, -82.0f});
    const auto names = badgeNames();
    for (int i = 0; i < ilerleme::kRozetSayisi; ++i) {
        const int place = ilerleme::tanim(ilerleme::rozet(i)).yer;
        const float x = place % 2 == 0 ? -92.0f : 92.0f;
        const int row = place / 2;  // two badges a row
        const float y = -348.0f - 44.0f * static_cast<float>(row);
        const std::string n = std::to_string(i + 1);
        UiImage& chip = makePanel(scene, p, "Rozet" + n, {0.5f, 1.0f}, {x, y}, {176.0f, 38.0f}, kPendingChip);
        chip.blocksPointer = false;
        sideways.add(chip, {0.74f, 1.0f},
                     {i % 2 == 0 ? -90.0f : 90.0f, -124.0f - 44.0f * static_cast<float>(row)});
        TextLabel& words =
            makeLabel(scene, &chip.object(), "RozetYazi" + n, names[static_cast<std::size_t>(i)],
                      {0.5f, 0.5f}, {}, {166.0f, 30.0f}, 15.0f);
        words.color = kPendingText;
        script.rozetler[static_cast<std::size_t>(i)] = &chip;
        script.rozetYazilari[static_cast<std::size_t>(i)] = &words;
    }
    script.kazanilanZemin = kEarnedChip;
    script.kazanilanYazi = kEarnedText;
    script.bekleyenZemin = kPendingChip;
    script.bekleyenYazi = kPendingText;

    Button& back = makeButton(scene, p, "IlerlemeGeriButonu", text(Text::Back), "ui/button", {0.5f, 0.0f},
                              {0.0f, 48.0f}, {200.0f, 56.0f});
    back.color = {0.45f, 0.62f, 1.0f, 1.0f};
    sideways.add(back, {0.27f, 0.0f}, {0.0f, 50.0f});
    bind(open, script, "IlerlemeyeGit");
    bind(back, script, "IlerlemedenDon");
    script.geriButonu = &back.object();
    addOpening(panel);
    canvas.setActive(false);

    // A badge earned here (the last character bought) gets its banner under the shop's heading,
    // over the top of the character's picture and clear of every control.
    SceneObject& bannerCanvas = makeCanvas(scene, "IlerlemeAfisCanvas", 6);
    RozetAfisi& banner = addBanner(scene, bannerCanvas, {0.5f, 1.0f}, {0.0f, -152.0f}, {360.0f, 46.0f});
    sideways.add(*banner.afis->get<UiElement>(), {SidewaysPlaces::kLeft, 1.0f}, {0.0f, -92.0f});
    banner.ortuler = {&canvas};
}

}  // namespace roket
