// The menu's panel for a shared run's link: the run's height with "race" and "watch", or the line
// that says why the link cannot be opened, and a button that closes it. Above the menus, under
// the connectivity band.
#include "content/Interface.h"
#include "content/SceneParts.h"
#include "content/Texts.h"
#include "menus/PaylasilanKosu.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

namespace roket {

namespace {
// The fourth figure is opacity: at 0.62 the menu still shows faintly through the dimming.
const Color kDim{0.0f, 0.0f, 0.04f, 0.62f};
const Color kPanel{0.08f, 0.1f, 0.2f, 0.97f};
const Color kPale{0.78f, 0.84f, 0.95f, 1.0f};
// The green of the menu's play button and, below it, the blue of its daily course button, each
// written out again here.
const Color kGo{0.45f, 0.85f, 0.45f, 1.0f};
const Color kCalm{0.45f, 0.62f, 1.0f, 1.0f};
}  // namespace

void buildGirisSharedRun(Scene& scene) {
    // 32 lies between the menu's own canvas at 0 and the transition curtain's at 100, so the
    // curtain still falls over this panel.
    SceneObject& canvas = makeCanvas(scene, "PaylasilanKosuEkrani", 32);
    makePanel(scene, &canvas, "PaylasilanKosuKarartma", {0.5f, 0.5f}, {}, {4000.0f, 4000.0f}, kDim);
    UiImage& box = makePanel(scene, &canvas, "PaylasilanKosuPaneli", {0.5f, 0.5f}, {}, {360.0f, 260.0f},
                             kPanel, "ui/panel");
    SceneObject* b = &box.object();
    TextLabel& heading =
        makeLabel(scene, b, "PaylasilanKosuBaslik", "", {0.5f, 1.0f}, {0.0f, -48.0f}, {330.0f, 36.0f}, 22.0f);
    TextLabel& line =
        makeLabel(scene, b, "PaylasilanKosuSatir", "", {0.5f, 1.0f}, {0.0f, -100.0f}, {330.0f, 48.0f}, 19.0f);
    line.color = kPale;
    // A quarter and three quarters of the 360 wide box put the centres at 90 and 270; at 140 wide
    // the buttons span 20 to 160 and 200 to 340.
    Button& race = makeButton(scene, b, "PaylasilanKosuYarisButonu", text(Text::Race), "ui/button",
                              {0.25f, 0.0f}, {0.0f, 112.0f}, {140.0f, 56.0f});
    race.color = kGo;
    race.mainAction = true;
    Button& watch = makeButton(scene, b, "PaylasilanKosuIzleButonu", text(Text::Watch), "ui/button",
                               {0.75f, 0.0f}, {0.0f, 112.0f}, {140.0f, 56.0f});
    watch.color = kCalm;
    Button& close = makeButton(scene, b, "PaylasilanKosuKapatButonu", text(Text::AdClose), "ui/button",
                               {0.5f, 0.0f}, {0.0f, 44.0f}, {160.0f, 50.0f});
    close.color = kCalm;

    // The script gets an object of its own beside the canvas, so switching the canvas off does not
    // switch off the script's object too.
    auto& shared = scene.create("PaylasilanKosu").add<PaylasilanKosu>();
    shared.panel = &canvas;
    shared.baslik = &heading;
    shared.satir = &line;
    // These two are handed over as whole objects because a refused link offers neither; the close
    // button is not passed.
    shared.yarisButonu = &race.object();
    shared.izleButonu = &watch.object();
    // A heading and line for a run that can be opened, then one refusal heading shared by three
    // possible reasons.
    shared.teklifBasligi = text(Text::SharedRun);
    shared.teklifSatiri = text(Text::SharedRunLine);
    shared.retBasligi = text(Text::LinkRefused);
    shared.yabanciSatiri = text(Text::LinkForeign);
    shared.bozukSatiri = text(Text::LinkDamaged);
    shared.surumSatiri = text(Text::LinkVersion);
    bind(race, shared, "Yaris");
    bind(watch, shared, "Izle");
    bind(close, shared, "Kapat");
    // The state is static, so what it held before this scene was built decides whether the panel
    // starts open; kYok starts it hidden.
    canvas.setActive(PaylasilanKosu::durum != PaylasilanKosu::kYok);
}

}  // namespace roket
