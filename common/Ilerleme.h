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

// The badges, appended and never renumbered: a badge's chip on the progress panel is named by its
// place here ("Rozet1" for the first), and scenarios find it by that name.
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

// One badge, all in one row: its store key (1 once earned), the height it stands for (0 for a
// feat, which the run's tracker or the shop earns), its name in Turkish and English, and its
// chip's place among the progress panel's chips (two a row, the first row from the left).
struct RozetTanimi {
    Rozet rozet;
    const char* anahtar;
    float yukseklik;
    const char* turkce;
    const char* ingilizce;
    int yer;
};

// In the order of Rozet; a new badge is a new last row (and its entry above).
inline constexpr std::array<RozetTanimi, kRozetSayisi> kRozetler = {{
    {Rozet::Metre10, "rozet10m", 10.0f, "10 m", "10 m", 0},
    {Rozet::Metre25, "rozet25m", 25.0f, "25 m", "25 m", 1},
    {Rozet::Metre50, "rozet50m", 50.0f, "50 m", "50 m", 2},
    {Rozet::Metre100, "rozet100m", 100.0f, "100 m", "100 m", 3},
    {Rozet::Metre200, "rozet200m", 200.0f, "200 m", "200 m", 4},
    {Rozet::Metre500, "rozet500m", 500.0f, "500 m", "500 m", 5},
    {Rozet::IlkMeteor, "rozetIlkMeteor", 0.0f, "İLK KAÇIŞ", "FIRST DODGE", 6},
    {Rozet::OnMeteor, "rozetOnMeteor", 0.0f, "10 KAÇIŞ", "TEN DODGES", 7},
    {Rozet::TamCoin, "rozetTamCoin", 0.0f, "TAM TOPLAYICI", "NO COIN MISSED", 8},
    {Rozet::TumKarakterler, "rozetTumKarakterler", 0.0f, "TÜM KARAKTERLER", "FULL ROSTER", 9},
}};

// A row left out, out of place, without its key or a name, or on another's chip stops the build:
// the brace list above would fill a missing row with an empty one.
constexpr bool rozetTablosuTam() {
    for (int i = 0; i < kRozetSayisi; ++i) {
        const RozetTanimi& t = kRozetler[static_cast<std::size_t>(i)];
        if (t.rozet != static_cast<Rozet>(i) || t.anahtar == nullptr || t.anahtar[0] == '\0') return false;
        if (t.turkce == nullptr || t.turkce[0] == '\0' || t.ingilizce == nullptr || t.ingilizce[0] == '\0')
            return false;
        if (t.yer < 0 || t.yer >= kRozetSayisi) return false;
        for (int j = 0; j < i; ++j)
            if (kRozetler[static_cast<std::size_t>(j)].yer == t.yer) return false;
    }
    return true;
}
static_assert(rozetTablosuTam(), "every badge has one full row in kRozetler, in the order of Rozet");

inline const RozetTanimi& tanim(Rozet r) { return kRozetler[static_cast<std::size_t>(r)]; }
inline const char* anahtar(Rozet r) { return tanim(r).anahtar; }
// The height a height badge stands for; 0 for a feat.
inline float yukseklik(Rozet r) { return tanim(r).yukseklik; }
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

// Every character from 2 on bought (character 1 is everyone's).
bool tumKarakterlerAlindi(const Store& store);

}  // namespace ilerleme
}  // namespace roket
