/*
 * Keeps badge flags and run statistics as plain store values, with no state of its own. kosuBitti
 * uses the run count both as a total and to pick one of ten slots for the latest height;
 * istatistik relies on that order when it averages them. rekoraFark reads no store: its caller
 * passes in the old best, which must be the value from before the run.
 */
#include "Ilerleme.h"

#include <algorithm>
#include <cmath>

#include "common/Karakterler.h"
#include "common/Saturating.h"
#include "common/StoreKeys.h"
#include "platform/store/Store.h"

namespace roket::ilerleme {

namespace {

void birEkle(Store& store, const char* key) { store.setInt(key, saturatingAdd(store.getInt(key), 1)); }

}  // namespace

bool kazanildi(const Store& store, Rozet r) { return store.getInt(anahtar(r)) == 1; }

bool kazan(Store& store, Rozet r) {
    if (kazanildi(store, r)) return false;
    store.setInt(anahtar(r), 1);
    return true;
}

void kosuBitti(Store& store, float yukseklik) {
    const std::int32_t oyun = store.getInt(keys::kIstatistikOyun);
    // A height that is no number (a damaged store) adds nothing rather than spoiling the sum.
    const float h = yukseklik > 0.0f ? yukseklik : 0.0f;
    store.setInt(keys::kIstatistikOyun, saturatingAdd(oyun, 1));
    store.setFloat(keys::kIstatistikYukseklik, store.getFloat(keys::kIstatistikYukseklik) + h);
    // Uses the count from before this run: the first run fills slot 0, and the eleventh, with oyun
    // at 10, overwrites it. Adding 10 keeps a negative count in range: -3 gives slot 7.
    store.setFloat(keys::istatistikSon(((oyun % 10) + 10) % 10), h);
}

void coinToplandi(Store& store) { birEkle(store, keys::kIstatistikCoin); }
void meteorKacti(Store& store) { birEkle(store, keys::kIstatistikMeteor); }

Istatistik istatistik(const Store& store) {
    Istatistik s;
    s.oyun = store.getInt(keys::kIstatistikOyun);
    s.toplamYukseklik = store.getFloat(keys::kIstatistikYukseklik);
    s.coin = store.getInt(keys::kIstatistikCoin);
    s.meteor = store.getInt(keys::kIstatistikMeteor);
    s.enIyi = store.getFloat(keys::kYuksekSkor);
    // Slots fill from 0 upwards, so after three runs only slots 0 to 2 are read. A count of zero
    // or less gives an average of 0 without dividing.
    const std::int32_t n = std::clamp<std::int32_t>(s.oyun, 0, 10);
    float toplam = 0.0f;
    for (std::int32_t i = 0; i < n; ++i) toplam += store.getFloat(keys::istatistikSon(i));
    s.sonOnOrtalama = n > 0 ? toplam / static_cast<float>(n) : 0.0f;
    return s;
}

std::int64_t yuzdeBirlik(float yukseklik) {
    return static_cast<std::int64_t>(std::llround(static_cast<double>(yukseklik) * 100.0));
}

RekoraFark rekoraFark(float eskiRekor, float skor, float zirve) {
    RekoraFark f;
    if (eskiRekor <= 0.0f) return f;
    const std::int64_t rekor = yuzdeBirlik(eskiRekor);
    if (zirve > eskiRekor) {
        f.tur = RekoraFark::Tur::Gecti;
        // A best of 12.341 and a peak of 12.343 both round to 1234, so the difference of 0 is
        // raised to 1.
        f.yuzdeBir = std::max<std::int64_t>(1, yuzdeBirlik(zirve) - rekor);
        return f;
    }
    // A best of 12.34 and a score of 12.00 give 34, Kaldi; equal rounded figures give Berabere.
    f.yuzdeBir = rekor - yuzdeBirlik(skor);
    f.tur = f.yuzdeBir > 0 ? RekoraFark::Tur::Kaldi : RekoraFark::Tur::Berabere;
    f.yuzdeBir = std::max<std::int64_t>(0, f.yuzdeBir);
    return f;
}

bool tumKarakterlerAlindi(const Store& store) {
    // Starts at 2 because character 1's row has a null key.
    for (std::int32_t k = 2; k <= karakter::kSayi; ++k)
        if (store.getInt(karakter::karakter(k).satinAlindi) != 1) return false;
    return true;
}

}  // namespace roket::ilerleme
