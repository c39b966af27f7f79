#include "SesAyarlariOyun.h"

#include "platform/core/Engine.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket {

namespace {
std::int32_t switchFor(const Toggle& toggle) { return toggle.isOn() ? 0 : 1; }
}  // namespace

void SesAyarlariOyun::perFrame() {
    Store& store = engine().store();
    const bool musicOn = store.getInt("MuzikDurum") != 1;
    const bool soundOn = store.getInt("SesDurum") != 1;
    OyunBittiMuzik->setOn(musicOn);
    OyunDurdurmaMuzik->setOn(musicOn);
    OyunDurdurmaSes->setOn(soundOn);
    OyunBittiSes->setOn(soundOn);
}

void SesAyarlariOyun::MuzikDurumuGuncelle() {
    engine().store().setInt("MuzikDurum", switchFor(*OyunDurdurmaMuzik));
}

void SesAyarlariOyun::MuzikDurumunuGuncelleBitti() {
    engine().store().setInt("MuzikDurum", switchFor(*OyunBittiMuzik));
}

void SesAyarlariOyun::SesDurumuGuncelle() {
    engine().store().setInt("SesDurum", switchFor(*OyunDurdurmaSes));
}

void SesAyarlariOyun::SesDurumunuGuncelleBitti() {
    engine().store().setInt("SesDurum", switchFor(*OyunBittiSes));
}

bool SesAyarlariOyun::invoke(std::string_view name) {
    if (name == "MuzikDurumuGuncelle")
        MuzikDurumuGuncelle();
    else if (name == "MuzikDurumunuGuncelleBitti")
        MuzikDurumunuGuncelleBitti();
    else if (name == "SesDurumuGuncelle")
        SesDurumuGuncelle();
    else if (name == "SesDurumunuGuncelleBitti")
        SesDurumunuGuncelleBitti();
    else
        return false;
    return true;
}

}  // namespace roket
