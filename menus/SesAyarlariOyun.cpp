/*
 * Keeps two pairs of toggles, one for music and one for sound, on the same two stored switches. A
 * press is stored from the toggle it was made on, and the next frame carries it to the twin.
 */
#include "SesAyarlariOyun.h"

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
// Stored 1 means off, so a toggle that is on gives 0.
std::int32_t switchFor(const Toggle& toggle) { return toggle.isOn() ? 0 : 1; }
}  // namespace

void SesAyarlariOyun::perFrame() {
    Store& store = engine().store();
    const bool musicOn = store.getInt(keys::kMuzikDurum) != 1;
    const bool soundOn = store.getInt(keys::kSesDurum) != 1;
    OyunBittiMuzik->setOn(musicOn);
    OyunDurdurmaMuzik->setOn(musicOn);
    OyunDurdurmaSes->setOn(soundOn);
    OyunBittiSes->setOn(soundOn);
}

// Each operation reads its own toggle: the twin still holds the old state until perFrame runs, and
// reading it would store the old value again.
void SesAyarlariOyun::MuzikDurumuGuncelle() {
    engine().store().setInt(keys::kMuzikDurum, switchFor(*OyunDurdurmaMuzik));
}

void SesAyarlariOyun::MuzikDurumunuGuncelleBitti() {
    engine().store().setInt(keys::kMuzikDurum, switchFor(*OyunBittiMuzik));
}

void SesAyarlariOyun::SesDurumuGuncelle() {
    engine().store().setInt(keys::kSesDurum, switchFor(*OyunDurdurmaSes));
}

void SesAyarlariOyun::SesDurumunuGuncelleBitti() {
    engine().store().setInt(keys::kSesDurum, switchFor(*OyunBittiSes));
}

const OperationTable* SesAyarlariOyun::operations() const {
    static const Operations<SesAyarlariOyun> ops{
        {"MuzikDurumuGuncelle", &SesAyarlariOyun::MuzikDurumuGuncelle},
        {"MuzikDurumunuGuncelleBitti", &SesAyarlariOyun::MuzikDurumunuGuncelleBitti},
        {"SesDurumuGuncelle", &SesAyarlariOyun::SesDurumuGuncelle},
        {"SesDurumunuGuncelleBitti", &SesAyarlariOyun::SesDurumunuGuncelleBitti},
    };
    return &ops;
}

}  // namespace roket
