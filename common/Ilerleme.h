#pragma once
// A player's progress kept in the store: badges for heights and feats, and statistics over every
// run. Nothing here touches the coin total: badges pay nothing.
//
// A badge's key reads 1 once earned and is written only then, so it is earned once between two
// wipes. The statistics only ever grow (the average of the last ten aside); a wipe clears both.
#include <array>
#include <cstdint>

namespace roket {

class Store;

namespace ilerleme {

enum class Rozet {
    Metre10,
    Metre25,
    Metre50,
    Metre100,
    Metre200,
    Metre500,
    IlkMeteor,       // the first meteor dodged
    OnMeteor,        // ten meteors dodged in one run
    TamCoin,         // a run that passed enough coin groups and missed none of them
    TumKarakterler,  // every character owned
    Count
};
inline constexpr int kRozetSayisi = static_cast<int>(Rozet::Count);

// In the order of Rozet.
const char* anahtar(Rozet r);
// The height a height badge stands for; 0 for a feat.
float yukseklik(Rozet r);
inline Rozet rozet(int i) { return static_cast<Rozet>(i); }

bool kazanildi(const Store& store, Rozet r);
// Stores the badge unless it is already earned; true when this call earned it.
bool kazan(Store& store, Rozet r);

// Meteors to dodge in one run for `OnMeteor`, coin groups to pass for `TamCoin`.
inline constexpr std::int32_t kOnMeteor = 10;
inline constexpr std::int32_t kTamCoinGrup = 5;

// A finished run: one more run, its height added and kept among the last ten.
void kosuBitti(Store& store, float yukseklik);
// Counted as they happen, so a run left for the menu still counts them.
void coinToplandi(Store& store);
void meteorKacti(Store& store);

struct Istatistik {
    std::int32_t oyun = 0;
    float toplamYukseklik = 0.0f;
    std::int32_t coin = 0;
    std::int32_t meteor = 0;
    float enIyi = 0.0f;          // the stored best height
    float sonOnOrtalama = 0.0f;  // of the last ten finished runs (fewer while there are fewer)
};
Istatistik istatistik(const Store& store);

// How far a finished run was from the best stored before it, as the game-over screen tells it, in
// hundredths of a metre. The screen shows heights to two decimals, so the figure is worked out from
// the figures as shown and agrees with them. A run whose peak rose above the old best set a new one
// (the stored best follows the peak): how far past, never less than a hundredth, since the best did
// rise. Any other run is as short as its score, the height where it ended, is under the best.
struct RekoraFark {
    enum class Tur { IlkRekor, Gecti, Kaldi, Berabere };
    Tur tur = Tur::IlkRekor;
    std::int64_t yuzdeBir = 0;  // hundredths of a metre, for Gecti and Kaldi
};
RekoraFark rekoraFark(float eskiRekor, float skor, float zirve);
// A height in hundredths, rounded as the score is shown.
std::int64_t yuzdeBirlik(float yukseklik);

// Characters 2 to 15 all bought (character 1 is everyone's).
bool tumKarakterlerAlindi(const Store& store);

}  // namespace ilerleme
}  // namespace roket
