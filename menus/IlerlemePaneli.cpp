#include "IlerlemePaneli.h"

#include <string>

#include "common/ScoreFormat.h"
#include "gameflow/GunlukParkur.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

void IlerlemePaneli::IlerlemeyeGit() { panel->setActive(true); }
void IlerlemePaneli::IlerlemedenDon() { panel->setActive(false); }

void IlerlemePaneli::perFrame() {
    Store& store = engine().store();
    if (ilerleme::tumKarakterlerAlindi(store)) ilerleme::kazan(store, ilerleme::Rozet::TumKarakterler);
    if (!panel || !panel->activeSelf()) return;
    // The back key closes the panel as its button does, when a tap on the button would: under
    // the offline overlay, an advert or a curtain it does nothing. The menu's other panels are
    // not up under it.
    if (engine().input().keyWentDown(Key::Escape) && (!geriButonu || engine().tapWouldReach(geriButonu))) {
        IlerlemedenDon();
        return;
    }
    const ilerleme::Istatistik s = ilerleme::istatistik(store);
    if (oyunDegeri) oyunDegeri->text = std::to_string(s.oyun);
    if (yukseklikDegeri) yukseklikDegeri->text = formatScore(s.toplamYukseklik);
    if (coinDegeri) coinDegeri->text = std::to_string(s.coin);
    if (meteorDegeri) meteorDegeri->text = std::to_string(s.meteor);
    if (enIyiDegeri) enIyiDegeri->text = formatScore(s.enIyi);
    if (ortalamaDegeri) ortalamaDegeri->text = formatScore(s.sonOnOrtalama);
    if (gunlukDegeri) gunlukDegeri->text = formatScore(GunlukParkur::bugununEnIyisi(engine()));
    for (int i = 0; i < ilerleme::kRozetSayisi; ++i) {
        const bool var = ilerleme::kazanildi(store, ilerleme::rozet(i));
        const auto k = static_cast<std::size_t>(i);
        if (rozetler[k]) rozetler[k]->color = var ? kazanilanZemin : bekleyenZemin;
        if (rozetYazilari[k]) rozetYazilari[k]->color = var ? kazanilanYazi : bekleyenYazi;
    }
}

const OperationTable* IlerlemePaneli::operations() const {
    static const Operations<IlerlemePaneli> ops{
        {"IlerlemeyeGit", &IlerlemePaneli::IlerlemeyeGit},
        {"IlerlemedenDon", &IlerlemePaneli::IlerlemedenDon},
    };
    return &ops;
}

}  // namespace roket
