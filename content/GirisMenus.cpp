// The menu scene's readouts, character shop, settings and the panels between them.
//
// Layout in reference pixels of the 450 x 800 portrait screen (see platform/interface/Ui.h). The main panel
// "anaMenu" holds the logo, the chosen character, the play button, the scores and the way to the
// shop, the settings and the gift; a coin bar at the top stays up over the main panel and the shop.
#include <array>
#include <string>

#include "common/Karakterler.h"
#include "content/Interface.h"
#include "content/LookValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "menus/AnaMenu.h"
#include "menus/AnaMenuCoin.h"
#include "menus/AnaMenuKarakterler.h"
#include "menus/AnaMenuYuksekSkor.h"
#include "menus/HayaletAyari.h"
#include "menus/KarakterIsaretleri.h"
#include "menus/KarakterListe.h"
#include "menus/KarakterSecilenDeger.h"
#include "menus/KarakterSecim.h"
#include "menus/MenuPanelleri.h"
#include "menus/SesAyarlariMenu.h"
#include "menus/TitresimAyari.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace roket {

namespace {

const Color kPanelColor{0.08f, 0.1f, 0.2f, 0.94f};
const Color kOpaquePanel{0.08f, 0.1f, 0.2f, 1.0f};
const Color kDim{0.0f, 0.0f, 0.04f, 0.62f};
const Color kPale{0.78f, 0.84f, 0.95f, 1.0f};
const Color kDanger{0.93f, 0.36f, 0.33f, 1.0f};
const Color kGo{0.45f, 0.85f, 0.45f, 1.0f};
const Color kCalm{0.45f, 0.62f, 1.0f, 1.0f};
// Far beyond the 450 x 800 reference, so a centred panel of this size still reaches past the edges
// on taller or wider screens.
const Vec2 kWholeScreen{2000.0f, 3000.0f};

// An element that only groups and places its children.
SceneObject& makeGroup(Scene& scene, SceneObject* parent, const std::string& name, Vec2 anchor, Vec2 offset,
                       Vec2 size) {
    SceneObject& o = scene.create(name, parent);
    auto& e = o.add<UiElement>();
    e.anchor = anchor;
    e.offset = offset;
    e.size = size;
    // The group's rectangle covers its children's area, so it lets presses through to what lies
    // there.
    e.blocksPointer = false;
    return o;
}

UiImage& makePicture(Scene& scene, SceneObject* parent, const std::string& name, const std::string& image,
                     Vec2 anchor, Vec2 offset, Vec2 size) {
    // A white tint leaves the image in its own colours; a caller can still tint it through the
    // returned reference.
    UiImage& p = makePanel(scene, parent, name, anchor, offset, size, {1, 1, 1, 1}, image);
    // Pictures lie over buttons in places, such as the lock on a list entry, and must not take the
    // press meant for the button.
    p.blocksPointer = false;
    return p;
}

// The coin total, over the main panel and the shop alike.
void buildCoinBar(Scene& scene) {
    SceneObject& bar = makeCanvas(scene, "UstBar", 5);
    UiImage& back = makePanel(scene, &bar, "CoinPaneli", {1.0f, 1.0f}, {-92.0f, -38.0f}, {164.0f, 50.0f},
                              kPanelColor, "ui/panel");
    back.blocksPointer = false;
    makePicture(scene, &back.object(), "CoinIkonu", "ui/coin_icon", {0.0f, 0.5f}, {26.0f, 0.0f},
                {34.0f, 34.0f});
    // Room for a six-figure purse.
    TextLabel& coins = makeLabel(scene, &back.object(), "CoinText", "0", {0.5f, 0.5f}, {18.0f, 0.0f},
                                 {116.0f, 40.0f}, 24.0f);
    coins.color = look::kGold;
    scene.create("AnaMenuCoin").add<AnaMenuCoin>().CoinText = &coins.object();
    // Under the bar, clear of the logo, rising into it.
    addRewardCounter(scene, makeRewardRise(scene, bar, {1.0f, 1.0f}, {-92.0f, -76.0f}), nullptr);
}

// What the final wiring needs from the main panel once it is built. The pointers refer to objects
// living in the scene; nothing is owned here.
struct MainPanel {
    SceneObject* panel;
    AnaMenuKarakterler* pictures;
    Button* shop;
    Button* settings;
};

MainPanel buildMainPanel(Scene& scene, SceneObject& panel, SidewaysPlaces& sideways) {
    constexpr float kLeft = SidewaysPlaces::kLeft, kRight = SidewaysPlaces::kRight;
    // The chosen character, between the logo and the play button.
    UiImage& stand = makePicture(scene, &panel, "KarakterZemini", "ui/button_round", {0.5f, 0.5f},
                                 {0.0f, 108.0f}, {168.0f, 168.0f});
    stand.color = {0.25f, 0.3f, 0.55f, 0.55f};
    sideways.add(stand, {kLeft, 0.5f}, {0.0f, -120.0f});
    SceneObject& group =
        makeGroup(scene, &panel, "MenuKarakterleri", {0.5f, 0.5f}, {0.0f, 108.0f}, {150.0f, 150.0f});
    sideways.add(*group.get<UiElement>(), {kLeft, 0.5f}, {0.0f, -120.0f});
    auto& readout = scene.create("AnaMenuKarakterler").add<AnaMenuKarakterler>();
    for (std::int32_t n = 1; n <= karakter::kSayi; ++n) {
        const karakter::Karakter& k = karakter::karakter(n);
        UiImage& p = makePicture(scene, &group, k.ad, k.gorsel, {0.5f, 0.5f}, {}, {150.0f, 150.0f});
        // Character 1 until the readout's first frame, so that a number naming no character shows
        // the default one rather than an empty stand.
        p.object().setActive(n == 1);
        readout.resimler[static_cast<std::size_t>(n - 1)] = &p.object();
    }

    // Best and last score, under the play buttons.
    UiImage& scores = makePanel(scene, &panel, "SkorPaneli", {0.5f, 0.5f}, {0.0f, -178.0f}, {340.0f, 80.0f},
                                kPanelColor, "ui/panel");
    scores.blocksPointer = false;
    sideways.add(scores, {kLeft, 0.5f}, {0.0f, 24.0f});
    makeLabel(scene, &scores.object(), "EnYuksekBaslik", text(Text::Best), {0.25f, 0.72f}, {},
              {160.0f, 26.0f}, 18.0f)
        .color = kPale;
    TextLabel& best = makeLabel(scene, &scores.object(), "yuksekSkorText", "0.00", {0.25f, 0.34f}, {},
                                {160.0f, 36.0f}, 30.0f);
    best.color = look::kGold;
    makeLabel(scene, &scores.object(), "SonSkorBaslik", text(Text::LastScore), {0.75f, 0.72f}, {},
              {160.0f, 26.0f}, 18.0f)
        .color = kPale;
    TextLabel& last =
        makeLabel(scene, &scores.object(), "sonSkorText", "0.00", {0.75f, 0.34f}, {}, {160.0f, 36.0f}, 30.0f);
    auto& scoreReadout = scene.create("AnaMenuYuksekSkor").add<AnaMenuYuksekSkor>();
    scoreReadout.yuksekSkorText = &best.object();
    scoreReadout.sonSkorText = &last.object();

    Button& shop = makeButton(scene, &panel, "MagazaButonu", text(Text::Characters), "ui/button",
                              {0.5f, 0.5f}, {0.0f, -255.0f}, {290.0f, 62.0f});
    shop.color = look::kGold;
    sideways.add(shop, {kRight, 0.5f}, {0.0f, -50.0f});
    Button& settings = makeButton(scene, &panel, "AyarlarButonu", "", "ui/settings", {0.0f, 0.0f},
                                  {56.0f, 74.0f}, {64.0f, 64.0f});
    makeLabel(scene, &panel, "AyarlarYazisi", text(Text::Settings), {0.0f, 0.0f}, {56.0f, 26.0f},
              {110.0f, 24.0f}, 16.0f)
        .color = kPale;
    // The gift: a rewarded advert, bound by the services' content.
    makeButton(scene, &panel, "HediyeButonu", "", "ui/gift", {1.0f, 0.0f}, {-56.0f, 74.0f}, {64.0f, 64.0f});
    makeLabel(scene, &panel, "HediyeYazisi", text(Text::Gift), {1.0f, 0.0f}, {-56.0f, 26.0f}, {110.0f, 24.0f},
              16.0f)
        .color = kPale;
    return {&panel, &readout, &shop, &settings};
}

// The shop's canvas, its script and its back button, kept for the wiring done once all panels
// exist.
struct Shop {
    SceneObject* canvas;
    KarakterSecim* shop;
    Button* back;
};

// Sideways the browsed character and its offer stand on the left, the list on the right.
Shop buildShop(Scene& scene, SidewaysPlaces& sideways) {
    constexpr float kLeft = SidewaysPlaces::kLeft, kRight = SidewaysPlaces::kRight;
    SceneObject& canvas = makeCanvas(scene, "KarakterMenu", 1);
    auto& shop = canvas.add<KarakterSecim>();
    makePanel(scene, &canvas, "MagazaArkaplan", {0.5f, 0.5f}, {}, kWholeScreen, {0.07f, 0.08f, 0.18f, 1.0f});
    sideways.add(makeLabel(scene, &canvas, "MagazaBaslik", text(Text::Characters), {0.5f, 1.0f},
                           {0.0f, -100.0f}, {300.0f, 44.0f}, 34.0f),
                 {kLeft, 1.0f}, {30.0f, -40.0f});
    Button& back = makeButton(scene, &canvas, "MagazaGeriButonu", "", "ui/back", {0.0f, 1.0f},
                              {46.0f, -38.0f}, {56.0f, 56.0f});

    // The browsed character, large, with its offer underneath while it is not owned.
    UiImage& stand = makePicture(scene, &canvas, "MagazaKarakterZemini", "ui/button_round", {0.5f, 1.0f},
                                 {0.0f, -225.0f}, {190.0f, 190.0f});
    stand.color = {0.25f, 0.3f, 0.55f, 0.55f};
    sideways.add(stand, {kLeft, 1.0f}, {0.0f, -165.0f});
    SceneObject& stage =
        makeGroup(scene, &canvas, "MagazaKarakterleri", {0.5f, 1.0f}, {0.0f, -225.0f}, {170.0f, 170.0f});
    sideways.add(*stage.get<UiElement>(), {kLeft, 1.0f}, {0.0f, -165.0f});
    auto& signs = scene.create("KarakterIsaretleri", &canvas).add<KarakterIsaretleri>();
    signs.seciliYazisi = text(Text::Selected);
    signs.uygunFiyatRengi = look::kGold;

    for (std::int32_t n = 1; n <= karakter::kSayi; ++n) {
        const karakter::Karakter& row = karakter::karakter(n);
        const std::string k = row.ad;
        UiImage& picture = makePicture(scene, &stage, k, row.gorsel, {0.5f, 0.5f}, {}, {170.0f, 170.0f});
        // Hidden until the shop's first refresh picks the one to show.
        picture.object().setActive(false);
        shop.resimler[static_cast<std::size_t>(n - 1)] = &picture.object();
        if (n == 1) continue;
        // Under its own picture, so that it is only ever seen with its character.
        UiImage& offer = makePanel(scene, &picture.object(), k + "SatinAlmaMenu", {0.5f, 0.0f},
                                   {0.0f, -70.0f}, {310.0f, 84.0f}, kPanelColor, "ui/panel");
        makePicture(scene, &offer.object(), k + "FiyatIkonu", "ui/coin_icon", {0.0f, 0.5f}, {34.0f, 0.0f},
                    {34.0f, 34.0f});
        TextLabel& price = makeLabel(scene, &offer.object(), k + "Fiyat", std::to_string(row.fiyat),
                                     {0.0f, 0.5f}, {100.0f, 0.0f}, {100.0f, 40.0f}, 28.0f);
        price.color = look::kGold;
        signs.fiyatEtiketleri[n - 2] = &price;
        Button& buy = makeButton(scene, &offer.object(), k + "SatinAlButonu", text(Text::Buy), "ui/button",
                                 {1.0f, 0.5f}, {-86.0f, 0.0f}, {156.0f, 56.0f});
        buy.color = kGo;
        roket::bind(buy, shop, k + "SatinAlma");
        shop.satinAlmaMenuleri[static_cast<std::size_t>(n - 1)] = &offer.object();
    }

    // Where an offer stands, the badge of the chosen character; an owned character shown here is
    // always the chosen one.
    UiImage& badge = makePanel(scene, &canvas, "SeciliIsareti", {0.5f, 1.0f}, {0.0f, -380.0f},
                               {230.0f, 60.0f}, {0.16f, 0.45f, 0.22f, 0.95f}, "ui/panel");
    badge.blocksPointer = false;
    sideways.add(badge, {kLeft, 1.0f}, {0.0f, -320.0f});
    makePicture(scene, &badge.object(), "SeciliIkonu", "ui/check", {0.0f, 0.5f}, {32.0f, 0.0f},
                {36.0f, 36.0f});
    makeLabel(scene, &badge.object(), "SeciliYazisi", text(Text::Selected), {0.5f, 0.5f}, {18.0f, 0.0f},
              {170.0f, 40.0f}, 26.0f);
    signs.seciliIsareti = &badge.object();

    // The list: five across, three down, each with its price, a lock while not owned and a frame
    // around the chosen one. A sixteenth character needs a fourth row here, and room for it.
    constexpr int kListColumns = 5, kListRows = 3;
    static_assert(karakter::kSayi <= kListColumns * kListRows,
                  "the shop's list has no place for every character");
    auto& list = scene.create("KarakterListe").add<KarakterListe>();
    SceneObject& grid =
        makeGroup(scene, &canvas, "KarakterListesi", {0.5f, 0.0f}, {0.0f, 225.0f}, {430.0f, 330.0f});
    sideways.add(*grid.get<UiElement>(), {kRight, 0.5f}, {0.0f, -12.0f});
    for (std::int32_t n = 1; n <= karakter::kSayi; ++n) {
        const karakter::Karakter& character = karakter::karakter(n);
        const std::string k = character.ad;
        const int column = (n - 1) % kListColumns;
        const int row = (n - 1) / kListColumns;
        const Vec2 at{-168.0f + 84.0f * static_cast<float>(column),
                      105.0f - 105.0f * static_cast<float>(row)};
        UiImage& frame = makePanel(scene, &grid, k + "Cerceve", {0.5f, 0.5f}, at, {100.0f, 100.0f},
                                   look::kGold, "ui/button_round");
        frame.blocksPointer = false;
        signs.seciliCerceveler[n - 1] = &frame.object();
        UiImage& tile = makePanel(scene, &grid, k + "Kutu", {0.5f, 0.5f}, at, {76.0f, 76.0f},
                                  {0.2f, 0.24f, 0.45f, 1.0f}, "ui/button_round");
        tile.blocksPointer = false;
        Button& button =
            makeButton(scene, &grid, k + "Butonu", "", character.gorsel, {0.5f, 0.5f}, at, {66.0f, 66.0f});
        roket::bind(button, list, k + "eBasildi");
        UiImage& lock = makePicture(scene, &button.object(), k + "Kilit", "ui/lock", {1.0f, 1.0f},
                                    {-8.0f, -8.0f}, {26.0f, 26.0f});
        signs.kilitler[n - 1] = &lock.object();
        TextLabel& label = makeLabel(scene, &grid, k + "Etiket", "", {0.5f, 0.5f}, {at.x, at.y - 48.0f},
                                     {84.0f, 22.0f}, 13.0f);
        signs.listeEtiketleri[n - 1] = &label;
    }

    // The list rises into place each time the shop opens.
    addOpening(*grid.get<UiElement>());
    canvas.setActive(false);
    return {&canvas, &shop, &back};
}

// Handles to the two settings canvases and the four buttons that move between them, all still
// unbound when returned.
struct Settings {
    SceneObject* canvas;
    SceneObject* confirmation;
    Button* back;
    Button* reset;
    Button* confirm;
    Button* cancel;
};

// Sideways the switches stand on the left, the course viewer's button (content/CourseViewer.cpp)
// and the reset on the right, the way back under both. The panel stands on the foot of the screen:
// where a 4:3 screen leaves room above it, the logo stays whole over it.
Settings buildSettings(Scene& scene, SidewaysPlaces& sideways) {
    SceneObject& canvas = makeCanvas(scene, "AyarlarMenu", 20);
    // Over the main panel, taking every press that misses the settings.
    makePanel(scene, &canvas, "AyarlarKarartma", {0.5f, 0.5f}, {}, kWholeScreen, kDim);
    // Opaque, and tall enough to hold the course viewer's button too: nothing of the menu shows
    // through or beside it.
    UiImage& panel = makePanel(scene, &canvas, "AyarlarPaneli", {0.5f, 0.5f}, {}, {340.0f, 640.0f},
                               kOpaquePanel, "ui/panel");
    sideways.add(panel, {0.5f, 0.0f}, {0.0f, 225.0f}, {720.0f, 410.0f});
    SceneObject* p = &panel.object();
    sideways.add(makeLabel(scene, p, "AyarlarBaslik", text(Text::Settings), {0.5f, 1.0f}, {0.0f, -48.0f},
                           {300.0f, 44.0f}, 32.0f),
                 {0.5f, 1.0f}, {0.0f, -44.0f});
    auto& sound = scene.create("SesAyarlariMenu").add<SesAyarlariMenu>();
    Toggle& music = makeToggle(scene, p, "AnaMenuMuzik", text(Text::Music), {0.5f, 1.0f}, {0.0f, -128.0f},
                               {260.0f, 58.0f});
    sideways.add(music, {0.27f, 1.0f}, {0.0f, -120.0f});
    Toggle& effects =
        makeToggle(scene, p, "AnaMenuSes", text(Text::Sound), {0.5f, 1.0f}, {0.0f, -200.0f}, {260.0f, 58.0f});
    sideways.add(effects, {0.27f, 1.0f}, {0.0f, -192.0f});
    Toggle& vibration = makeToggle(scene, p, "AnaMenuTitresim", text(Text::Vibration), {0.5f, 1.0f},
                                   {0.0f, -272.0f}, {260.0f, 58.0f});
    sideways.add(vibration, {0.27f, 1.0f}, {0.0f, -264.0f});
    auto& vibrationSwitch = scene.create("TitresimAyari").add<TitresimAyari>();
    vibrationSwitch.anahtarlar = {&vibration};
    bind(vibration, vibrationSwitch, "TitresimDurumuGuncelle");
    Toggle& ghost = makeToggle(scene, p, "AnaMenuHayalet", text(Text::Ghost), {0.5f, 1.0f}, {0.0f, -344.0f},
                               {260.0f, 58.0f});
    sideways.add(ghost, {0.73f, 1.0f}, {0.0f, -264.0f});
    auto& ghostSwitch = scene.create("HayaletAyari").add<HayaletAyari>();
    ghostSwitch.anahtarlar = {&ghost};
    bind(ghost, ghostSwitch, "HayaletDurumuGuncelle");
    sound.AnaMenuMuzik = &music;
    sound.AnaMenuSes = &effects;
    bind(music, sound, "MuzikDurumuGuncelle");
    bind(effects, sound, "SesDurumuGuncelle");
    Button& reset = makeButton(scene, p, "VerileriSifirlaButonu", text(Text::ResetData), "ui/button",
                               {0.5f, 0.0f}, {0.0f, 128.0f}, {300.0f, 56.0f});
    reset.color = kDanger;
    sideways.add(reset, {0.73f, 1.0f}, {0.0f, -192.0f});
    Button& back = makeButton(scene, p, "AyarlarGeriButonu", text(Text::Back), "ui/button", {0.5f, 0.0f},
                              {0.0f, 52.0f}, {200.0f, 56.0f});
    back.color = kCalm;
    sideways.add(back, {0.5f, 0.0f}, {0.0f, 50.0f});

    SceneObject& confirmation = makeCanvas(scene, "SifirlamaOnayi", 30);
    makePanel(scene, &confirmation, "SifirlamaKarartma", {0.5f, 0.5f}, {}, kWholeScreen, kDim);
    UiImage& box = makePanel(scene, &confirmation, "SifirlamaPaneli", {0.5f, 0.5f}, {}, {340.0f, 250.0f},
                             {0.22f, 0.07f, 0.09f, 0.97f}, "ui/panel");
    SceneObject* b = &box.object();
    makeLabel(scene, b, "SifirlamaBaslik", text(Text::ResetQuestion), {0.5f, 1.0f}, {0.0f, -46.0f},
              {310.0f, 36.0f}, 22.0f);
    makeLabel(scene, b, "SifirlamaAciklama1", text(Text::ResetLine1), {0.5f, 1.0f}, {0.0f, -92.0f},
              {310.0f, 26.0f}, 19.0f)
        .color = kPale;
    makeLabel(scene, b, "SifirlamaAciklama2", text(Text::ResetLine2), {0.5f, 1.0f}, {0.0f, -120.0f},
              {310.0f, 26.0f}, 19.0f)
        .color = kPale;
    Button& confirm = makeButton(scene, b, "SifirlamaEvetButonu", text(Text::Reset), "ui/button",
                                 {0.27f, 0.0f}, {0.0f, 52.0f}, {140.0f, 56.0f});
    confirm.color = kDanger;
    Button& cancel = makeButton(scene, b, "SifirlamaHayirButonu", text(Text::Cancel), "ui/button",
                                {0.73f, 0.0f}, {0.0f, 52.0f}, {140.0f, 56.0f});
    cancel.color = kCalm;
    cancel.mainAction = true;  // the keyboard's focus starts on the answer that loses nothing

    addOpening(panel);
    addOpening(box);
    confirmation.setActive(false);
    canvas.setActive(false);
    return {&canvas, &confirmation, &back, &reset, &confirm, &cancel};
}

}  // namespace

void buildGirisMenus(Scene& scene, GirisParts& parts) {
    buildCoinBar(scene);
    MainPanel main = buildMainPanel(scene, *parts.mainPanel, parts.sideways);
    Shop shop = buildShop(scene, parts.sideways);
    Settings settings = buildSettings(scene, parts.sideways);

    // While the main panel is up, the shop keeps to the chosen character.
    scene.create("KarakterSecilenDeger").add<KarakterSecilenDeger>().anaMenu = parts.mainPanel;

    auto& panels = scene.create("MenuPanelleri").add<MenuPanelleri>();
    panels.anaMenu = parts.mainPanel;
    panels.KarakterMenu = shop.canvas;
    panels.AyarlarMenu = settings.canvas;
    panels.SifirlamaOnayi = settings.confirmation;
    panels.VazgecButonu = &settings.cancel->object();
    panels.AyarlarGeriButonu = &settings.back->object();
    panels.MagazaGeriButonu = &shop.back->object();
    panels.karakterler = main.pictures;
    panels.magaza = shop.shop;
    panels.menu = parts.menu;
    bind(*main.shop, panels, "MagazayaGit");
    bind(*shop.back, panels, "MagazadanDon");
    bind(*main.settings, panels, "AyarlaraGit");
    bind(*settings.back, panels, "AyarlardanDon");
    bind(*settings.reset, panels, "SifirlamayiSor");
    bind(*settings.confirm, panels, "SifirlamayiOnayla");
    bind(*settings.cancel, panels, "SifirlamadanVazgec");
}

}  // namespace roket
