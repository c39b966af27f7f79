/*
 * Turns the class-wide state of an opened link into a panel, and the player's press into an
 * answer. perFrame redraws from durum, so closing means only setting it to kYok, and the panel
 * goes when perFrame next runs. The answer stays in secim, which closing does not clear.
 */
#include "PaylasilanKosu.h"

#include <cstdio>

#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"

namespace roket {

std::int32_t PaylasilanKosu::durum = PaylasilanKosu::kYok;
float PaylasilanKosu::skor = 0.0f;
std::int32_t PaylasilanKosu::yarisVar = 0;
std::int32_t PaylasilanKosu::secim = 0;

// Lists each static with its starting value, since statics outlive any one panel.
const ClassWideList& PaylasilanKosu::classWide() {
    static const ClassWideList list = ClassWideList("PaylasilanKosu")
                                          .value("durum", durum, kYok)
                                          .value("skor", skor, 0.0f)
                                          .value("yarisVar", yarisVar, 0)
                                          .value("secim", secim, 0);
    return list;
}

void PaylasilanKosu::perFrame() {
    if (!panel) return;
    const bool shown = durum != kYok;
    if (panel->activeSelf() != shown) panel->setActive(shown);
    if (!shown) return;
    const bool offer = durum == kTeklif;
    if (yarisButonu) yarisButonu->setActive(offer && yarisVar == 1);
    if (izleButonu) {
        izleButonu->setActive(offer);
        // Alone in the middle when there is no race to offer beside it.
        if (auto* e = izleButonu->get<UiElement>()) e->anchor.x = yarisVar == 1 ? 0.75f : 0.5f;
    }
    if (baslik) baslik->text = offer ? teklifBasligi : retBasligi;
    if (!satir) return;
    if (offer) {
        char height[32];
        std::snprintf(height, sizeof height, "%.2f", static_cast<double>(skor));
        std::string line = teklifSatiri;
        // Only the first {m} is replaced, and a text without it is shown as it stands; a height of
        // 12.5 reads 12.50.
        if (const auto at = line.find("{m}"); at != std::string::npos) line.replace(at, 3, height);
        satir->text = line;
    } else {
        // kBozuk and any value without a name share the last text.
        satir->text = durum == kSurum ? surumSatiri : (durum == kYabanci ? yabanciSatiri : bozukSatiri);
    }
}

void PaylasilanKosu::Yaris() {
    // A press without an offer on show or a ghost to race leaves secim as it was.
    if (durum != kTeklif || yarisVar != 1) return;
    secim = kYaris;
    durum = kYok;
}

void PaylasilanKosu::Izle() {
    if (durum != kTeklif) return;
    secim = kIzle;
    durum = kYok;
}

void PaylasilanKosu::Kapat() { durum = kYok; }

const OperationTable* PaylasilanKosu::operations() const {
    static const Operations<PaylasilanKosu> ops{
        {"Yaris", &PaylasilanKosu::Yaris},
        {"Izle", &PaylasilanKosu::Izle},
        {"Kapat", &PaylasilanKosu::Kapat},
    };
    return &ops;
}

}  // namespace roket
