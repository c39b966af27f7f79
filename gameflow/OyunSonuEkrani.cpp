#include "OyunSonuEkrani.h"

#include <algorithm>

#include "common/ScoreFormat.h"
#include "common/StoreKeys.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/OyunYoneticisi.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

// Before any frame of the run has written its height into the stored best.
void OyunSonuEkrani::beforeFirstFrame() {
    oncekiRekor_ = engine().store().getFloat(GunlukParkur::rekorAnahtari());
    zirve_ = 0.0f;
    bekleme_ = 0.0f;
    if (tuval) tuval->shown = false;
}

bool OyunSonuEkrani::gorunuyor() const {
    return CanvasKaybettin && CanvasKaybettin->activeSelf() && (!tuval || tuval->shown);
}

// Before the game over's own frame is drawn (the run ends in a physics step, ahead of the frame's
// work), and before any press of the next frame: the canvas stays away for the whole beat.
void OyunSonuEkrani::perFrame() {
    const bool up = CanvasKaybettin && CanvasKaybettin->activeSelf();
    if (!tuval) return;
    if (!up) {
        bekleme_ = 0.0f;
        tuval->shown = false;
        return;
    }
    bekleme_ += engine().clock().unscaledFrameTime();
    if (bekleme_ >= girisBeklemesi) tuval->shown = true;
}

// The score of a run is its height at the end, but the stored best follows the highest point it
// reached: a run that climbed past the best and fell back still set a new one.
bool OyunSonuEkrani::yeniRekor() const {
    return CanvasKaybettin && CanvasKaybettin->activeSelf() &&
           engine().store().getFloat(GunlukParkur::rekorAnahtari()) > oncekiRekor_;
}

void OyunSonuEkrani::afterFrame() {
    // After the score's own frame work; it holds still once the run has ended, so this is the
    // run's peak, the height the stored best has followed.
    zirve_ = std::max(zirve_, YuksekSkor::skor);
    if (!CanvasKaybettin || !CanvasKaybettin->activeSelf()) return;
    Store& store = engine().store();
    if (skorDegeri) skorDegeri->text = formatScore(store.getFloat(keys::kSonOyundakiSkor));
    if (enYuksekDegeri) enYuksekDegeri->text = formatScore(store.getFloat(GunlukParkur::rekorAnahtari()));
    if (coinDegeri) coinDegeri->text = std::to_string(toplananCoin ? *toplananCoin : 0);
    const bool rekor = yeniRekor();
    if (YeniRekor) YeniRekor->setActive(rekor);
    if (zirveDegeri) {
        zirveDegeri->object().setActive(rekor);
        // The stored best follows the run's highest frame, which the game over's own frame matches.
        zirveDegeri->text = zirveMetni + " " + formatScore(zirve_);
    }
    if (teklifBaslik && teklifMiktari)
        teklifBaslik->text = teklifMetni + " +" + std::to_string(*teklifMiktari);

    // The offer's own script shows or hides it in the frame's work, so this runs after it.
    // On the screen's first frame the offer has not yet had its first look at the run's coins: a
    // run without coins has no offer from the start.
    const bool teklifVar = teklif && teklif->activeSelf() && (!teklifMiktari || *teklifMiktari != 0);
    // An offer of nothing is never drawn, not even on this first frame, off the screen's edge as
    // it waits to slide in; its own script would hide it at its first look anyway.
    if (teklif && teklif->activeSelf() && teklifMiktari && *teklifMiktari == 0) {
        teklif->setActive(false);
        if (teklifButonu) teklifButonu->setActive(false);
    }
    const float kayma = teklifVar ? 0.0f : teklifYuksekligi;
    if (kayma_ >= 0.0f && kayma != kayma_) siraBeklemesi_ = kHareketSonrasiBekleme;
    kayma_ = kayma;
    siraBeklemesi_ = siraBeklemesi_ > 0.0f ? siraBeklemesi_ - engine().clock().unscaledFrameTime() : 0.0f;
    for (UiElement* e : altSiralar)
        if (auto* b = dynamic_cast<Button*>(e)) b->interactable = siraBeklemesi_ <= 0.0f;
    // Only the change since last frame is written: the rows' and the panel's places are the
    // layout's, which a turned screen moves (and carries this shift along).
    const float degisim = kayma - uygulanan_;
    uygulanan_ = kayma;
    if (degisim == 0.0f) return;
    for (UiElement* e : altSiralar) e->offset.y += degisim;
    if (panel) {
        panel->size.y -= degisim;
        panel->offset.y += degisim * 0.5f;
    }
}

}  // namespace roket
