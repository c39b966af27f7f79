#pragma once
// The names of the values the game keeps in its store, one constant each, so a misspelt key fails
// to compile instead of quietly reading 0. The spellings are those a player's saved store already
// holds: they never change.
#include <cstdint>
#include <string>

namespace roket::keys {

// Coins the player owns.
inline constexpr const char* kCoinDegeri = "coinDegeri";
// The character the player plays with, and the one the character screen shows.
inline constexpr const char* kSecilenKarakterNo = "secilenKarakterNo";
inline constexpr const char* kKarakterNo = "karakterNo";
// Music and effects switches: 1 = off.
inline constexpr const char* kMuzikDurum = "MuzikDurum";
inline constexpr const char* kSesDurum = "SesDurum";
// A meteor hit ends the run at the manager's next step.
inline constexpr const char* kOyunBitti = "oyunBitti";
// Runs ended since the last interstitial.
inline constexpr const char* kReklamIcinOyunBitti = "ReklamIcinOyunBitti";
// A rewarded advert finished: the menu closes its panel.
inline constexpr const char* kReklamBittiMenuyuKapat = "reklamBittiMenuyuKapat";
// The best height and the last run's.
inline constexpr const char* kYuksekSkor = "yuksekSkor";
inline constexpr const char* kSonOyundakiSkor = "SonOyundakiSkor";
// The first-run guide was seen to its end.
inline constexpr const char* kRehberTamam = "rehberTamam";
// The course viewer's one-line help on panning and zooming was shown (at its first opening).
inline constexpr const char* kParkurIpucuGoruldu = "parkurIpucuGoruldu";
// Vibration switch: 1 = off.
inline constexpr const char* kTitresimDurum = "TitresimDurum";
// Ghost switch (the best run drawn beside the climber): 1 = off.
inline constexpr const char* kHayaletDurum = "HayaletDurum";
// The guide's lesson at the first meteors was seen to its end (two meteors come through).
inline constexpr const char* kRehberMeteorTamam = "rehberMeteorTamam";
// A reachability probe is under way.
inline constexpr const char* kNetworkBekleniyor = "networkBekleniyor";

// Progress. Badges (1 = earned): each key stands in its badge's row, `ilerleme::kRozetler`
// (common/Ilerleme.h).
// Statistics over every finished run: their count, the heights and coins summed, meteors
// dodged, and the heights of the last ten (slot = run number modulo 10).
inline constexpr const char* kIstatistikOyun = "istatistikOyun";
inline constexpr const char* kIstatistikYukseklik = "istatistikYukseklik";  // float
inline constexpr const char* kIstatistikCoin = "istatistikCoin";
inline constexpr const char* kIstatistikMeteor = "istatistikMeteor";
// "istatistikSon0" to "istatistikSon9" (floats).
inline std::string istatistikSon(std::int32_t slot) { return "istatistikSon" + std::to_string(slot); }

// Replays, each kept as its length in bytes ("tekrarEnIyiBoy") and its bytes four to an integer
// ("tekrarEnIyi_0", ...): the best run, and the last ten in "tekrarSon0" to "tekrarSon9", the
// next to be written in "tekrarSonSira".
inline constexpr const char* kTekrarEnIyi = "tekrarEnIyi";
inline constexpr const char* kTekrarSonSira = "tekrarSonSira";
inline std::string tekrarSon(std::int32_t slot) { return "tekrarSon" + std::to_string(slot); }
inline std::string tekrarBoy(const std::string& record) { return record + "Boy"; }
inline std::string tekrarKelime(const std::string& record, std::int32_t i) {
    return record + "_" + std::to_string(i);
}

// The daily course: each day's best height, "gunlukEnIyi20270104" for the 4th of January 2027.
// The replay of the latest day's best daily run ("tekrarGunluk", kept as the replays above) and
// that day ("tekrarGunlukTarih").
inline std::string gunlukEnIyi(std::int32_t tarih) { return "gunlukEnIyi" + std::to_string(tarih); }
inline constexpr const char* kTekrarGunluk = "tekrarGunluk";
inline constexpr const char* kTekrarGunlukTarih = "tekrarGunlukTarih";

// A character's ownership flag ("K2SatinAlindi" ...) stands in its row, karakter::kKarakterler
// (common/Karakterler.h).

}  // namespace roket::keys
