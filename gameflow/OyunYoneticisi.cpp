/*
 * Drives a run from start to end. Creation silences the sounds and picks a background, and the
 * screens, time scale and return flag get their starting state before the first frame. Each
 * physics step then copies the height from YuksekSkor, ends the run on a fall or on the stored
 * flag, and brings the sound in line with the stored switches. Game over and pause stop time with
 * a scale of 0; restart and resume set it back to 1.
 */
#include "OyunYoneticisi.h"

#include <cmath>
#include <cstdio>

#include "common/ReturnFlag.h"
#include "common/Saturating.h"
#include "common/ScoreFormat.h"
#include "common/StoreKeys.h"
#include "gameflow/YuksekSkor.h"
#include "online/GoogleAdsOlumArasi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/store/Store.h"

namespace roket {

std::int32_t OyunYoneticisi::AnaMenuyeDon = 0;
std::int32_t OyunYoneticisi::arkaPlanRandom = 0;
std::int32_t OyunYoneticisi::sesVerisi = 0;
std::int32_t OyunYoneticisi::CanvasDurum = 0;

const ClassWideList& OyunYoneticisi::classWide() {
    static const ClassWideList list = ClassWideList("OyunYoneticisi")
                                          .value("AnaMenuyeDon", AnaMenuyeDon, 0)
                                          .value("arkaPlanRandom", arkaPlanRandom, 0)
                                          .value("sesVerisi", sesVerisi, 0)
                                          .value("CanvasDurum", CanvasDurum, 0);
    return list;
}

void OyunYoneticisi::created() {
    oyunMuzigi->pause();
    tirmanmaSesi->pause();
    roketSesi->pause();
    guncelSkor = 0.0f;
    arkaPlanRandom = engine().random().range(1, 5);
    switch (arkaPlanRandom) {
        case 1:
            colArkaplan->setActive(true);
            break;
        case 2:
            geceArkaplan->setActive(true);
            break;
        case 3:
            dagArkaplan->setActive(true);
            break;
        case 4:
            yesilArkaplan->setActive(true);
            break;
        default:
            break;
    }
}

void OyunYoneticisi::beforeFirstFrame() {
    YonTuslari->setActive(true);
    CanvasDurdurma->setActive(false);
    CanvasKaybettin->setActive(false);
    CanvasOyunici->setActive(true);
    skorBaslik->setActive(false);
    engine().setTimeScale(1.0f);
    CanvasDurum = 0;
    // A new run is never on its way back to the menu: with the flag up no fall could end it.
    ReturnFlag::AnaMenuyeDonBasildi = 0;
}

void OyunYoneticisi::physicsStep() {
    Store& store = engine().store();
    const std::int32_t r = ReturnFlag::AnaMenuyeDonBasildi;
    const std::int32_t f = store.getInt(keys::kOyunBitti);
    // Once the way back to the menu has begun the score stays frozen here, because YuksekSkor goes
    // on updating skor while the climber falls.
    if (r == 0) guncelSkor = YuksekSkor::skor;

    const Vec3 c = Karakter->position();
    const Vec3 k = Kamera->position();
    // With the camera at y 10, a climber at 8.6 is out (8.6 + 1.3 = 9.9) and one at 8.8 is not;
    // sideways, more than 0.5 from the camera's x is out.
    const bool out = c.y + kSinkLimit < k.y || c.x > k.x + kFrameHalfWidth || c.x < k.x - kFrameHalfWidth;
    if (out && r == 0 && !CanvasDurdurma->activeSelf()) OyunBitti();
    // Unlike a fall, the stored flag ends the run even with the pause screen up or a return under
    // way. Clearing it keeps the next step from ending the run again.
    if (f == 1) {
        OyunBitti();
        store.setInt(keys::kOyunBitti, 0);
    }

    skorText->text = formatScore(guncelSkor);
    muziKapama = store.getInt(keys::kMuzikDurum);
    sesKapama = store.getInt(keys::kSesDurum);

    // sesCheck remembers the last action, so play and pause each come once per change of
    // sesVerisi, not at every step.
    if (sesVerisi == 0 && sesCheck == 0) {
        tirmanmaSesi->play();
        sesCheck = 1;
    }
    if (sesVerisi == 1 && sesCheck == 1) {
        tirmanmaSesi->pause();
        sesCheck = 0;
    }

    if (muziKapama == 1) {
        oyunMuzigi->pause();
        sesCheck2 = 0;
    }
    if (muziKapama == 0 && sesCheck2 == 0) {
        oyunMuzigi->play();
        sesCheck2 = 1;
    }

    // This stands after the sesVerisi block so that a mute wins: a climbing sound started above is
    // paused again in the same step.
    if (sesKapama == 1) {
        tirmanmaSesi->pause();
        roketSesi->pause();
        sesCheck3 = 0;
    }
    if (sesKapama == 0 && sesCheck3 == 0) {
        tirmanmaSesi->play();
        roketSesi->play();
        sesCheck3 = 1;
    }

    // Read after the game-over checks, so a fourth counted run asks for the ad in this same step
    // and the count restarts at 0.
    oyunBittiSayac = store.getInt(keys::kReklamIcinOyunBitti);
    Log& log = engine().log();
    if (log.enabled(LogLevel::Debug)) log.debug("OyunYoneticisi", std::to_string(oyunBittiSayac));
    if (oyunBittiSayac == 4) {
        GoogleAdsOlumArasi::RequestInterstitial(engine());
        store.setInt(keys::kReklamIcinOyunBitti, 0);
    }
}

// Can run twice in one step, for a fall and for the flag; only the count needs a guard, since the
// rest sets the same state again.
void OyunYoneticisi::OyunBitti() {
    CanvasDurum = 1;
    // Never two screens together: the game-over screen takes the pause screen's place.
    CanvasDurdurma->setActive(false);
    CanvasKaybettin->setActive(true);
    YonTuslari->setActive(false);
    MeteorUyari->setActive(false);
    MenuLogo->setActive(false);
    skorBaslik->setActive(true);
    Store& store = engine().store();
    store.setFloat(keys::kSonOyundakiSkor, guncelSkor);
    // Counted once a run: the interstitial comes at exactly 4, so a count that jumped from 3 to 5
    // would never bring one again. Saturates like the coin total: a counter at the 32-bit limit
    // must not wrap negative and be saved.
    if (!bittiSayildi_) {
        bittiSayildi_ = true;
        oyunBittiSayac = saturatingAdd(store.getInt(keys::kReklamIcinOyunBitti), 1);
        store.setInt(keys::kReklamIcinOyunBitti, oyunBittiSayac);
    }
    engine().setTimeScale(0.0f);
}

void OyunYoneticisi::YenidenBaslat() {
    // Two presses in one frame: the first wins. After Menu, or a second Restart, this one is dropped.
    if (ReturnFlag::AnaMenuyeDonBasildi != 0 || engine().sceneLoadPending()) return;
    engine().setTimeScale(1.0f);
    // The flag is stored and outlives the scene; left at 1, it would end the new run at its first
    // physics step.
    engine().store().setInt(keys::kOyunBitti, 0);
    engine().requestSceneLoad(engine().scene().buildIndex());
    CanvasDurum = 0;
}

void OyunYoneticisi::OyunDurdurma() {
    YonTuslari->setActive(false);
    MenuLogo->setActive(false);
    skorBaslik->setActive(false);
    // The fall check reads this screen's active state, so no fall ends the run while it is up.
    CanvasDurdurma->setActive(true);
    CanvasDurum = 1;
    tirmanmaSesi->pause();
    engine().setTimeScale(0.0f);
}

void OyunYoneticisi::OyunDevam() {
    engine().setTimeScale(1.0f);
    MenuLogo->setActive(true);
    CanvasDurdurma->setActive(false);
    YonTuslari->setActive(true);
    skorBaslik->setActive(true);
    CanvasDurum = 0;
}

const OperationTable* OyunYoneticisi::operations() const {
    static const Operations<OyunYoneticisi> ops{
        {"OyunBitti", &OyunYoneticisi::OyunBitti},
        {"YenidenBaslat", &OyunYoneticisi::YenidenBaslat},
        {"OyunDurdurma", &OyunYoneticisi::OyunDurdurma},
        {"OyunDevam", &OyunYoneticisi::OyunDevam},
    };
    return &ops;
}

}  // namespace roket
