// The pause screen: its panel carries the heading, the three ways (back into the run, a restart,
// the menu) and the music and sound switches, so that it opens as one. Upright they stand in one
// column; sideways the heading and the switches stand on the left, the three ways on the right.
#include "content/Interface.h"
#include "content/LookValues.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "gameflow/OyunYoneticisi.h"
#include "menus/AnaMenu.h"
#include "menus/SesAyarlariOyun.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

namespace roket {

void buildOyunPauseScreen(Scene& scene, OyunParts& parts) {
    SidewaysPlaces& sideways = parts.sideways;
    const Vec2 centre{0.5f, 0.5f};

    UiImage& panel = makePanel(scene, parts.pauseScreen, "DurdurmaPanel", centre, {}, {360.0f, 420.0f},
                               {0.08f, 0.1f, 0.2f, 0.92f}, "ui/panel");
    sideways.add(panel, centre, {0.0f, 0.0f}, {700.0f, 330.0f});
    parts.pausePanel = &panel;
    SceneObject* p = &panel.object();

    TextLabel& heading = makeLabel(scene, p, "DurdurmaBaslik", text(Text::Paused), centre, {0.0f, 160.0f},
                                   {320.0f, 40.0f}, 30.0f);
    sideways.add(heading, centre, {-170.0f, 70.0f});

    Button& resume = makeButton(scene, p, "DevamButonu", text(Text::Resume), "ui/button", centre,
                                {0.0f, 80.0f}, {240.0f, 60.0f});
    resume.mainAction = true;
    resume.color = look::kGoButton;
    bind(resume, *parts.manager, "OyunDevam");
    sideways.add(resume, centre, {170.0f, 90.0f});
    parts.resume = &resume;

    Button& restart = makeButton(scene, p, "DurdurmaYenidenButonu", text(Text::Restart), "ui/button", centre,
                                 {0.0f, 5.0f}, {240.0f, 60.0f});
    restart.color = look::kAgainButton;
    bind(restart, *parts.manager, "YenidenBaslat");
    sideways.add(restart, centre, {170.0f, 10.0f});

    Button& toMenu = makeButton(scene, p, "DurdurmaMenuButonu", text(Text::Menu), "ui/button", centre,
                                {0.0f, -70.0f}, {240.0f, 60.0f});
    toMenu.color = look::kAwayButton;
    bind(toMenu, *parts.menu, "S2denS1GecisAnimasyonunuOynat");
    sideways.add(toMenu, centre, {170.0f, -70.0f});

    // Side by side under the buttons, a finger tall.
    const Vec2 switchSize{162.0f, 56.0f};
    SesAyarlariOyun& settings = *parts.soundSettings;
    Toggle& music =
        makeToggle(scene, p, "OyunDurdurmaMuzik", text(Text::Music), centre, {-84.0f, -152.0f}, switchSize);
    settings.OyunDurdurmaMuzik = &music;
    bind(music, settings, "MuzikDurumuGuncelle");
    sideways.add(music, centre, {-254.0f, -40.0f});

    Toggle& sound =
        makeToggle(scene, p, "OyunDurdurmaSes", text(Text::Sound), centre, {84.0f, -152.0f}, switchSize);
    settings.OyunDurdurmaSes = &sound;
    bind(sound, settings, "SesDurumuGuncelle");
    sideways.add(sound, centre, {-86.0f, -40.0f});

    addOpening(panel);
}

}  // namespace roket
