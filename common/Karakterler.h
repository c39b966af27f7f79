#pragma once
// The characters, one row each: the name their pictures, list buttons and climbing clips carry,
// the store key of their ownership flag, their price in coins and their image. Character 1 is
// everyone's (no key, no price). A character is appended, never inserted: its number (its place
// here, from 1) is what the store keeps as the chosen and browsed character.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace roket::karakter {

struct Karakter {
    const char* ad;           // "K<n>": the objects' names start with it
    const char* satinAlindi;  // "K<n>SatinAlindi", 1 once bought; nullptr for character 1
    std::int32_t fiyat;       // coins; 0 for character 1
    const char* gorsel;       // "characters/K<n>"
};

inline constexpr std::array<Karakter, 15> kKarakterler{{
    {"K1", nullptr, 0, "characters/K1"},
    {"K2", "K2SatinAlindi", 500, "characters/K2"},
    {"K3", "K3SatinAlindi", 500, "characters/K3"},
    {"K4", "K4SatinAlindi", 500, "characters/K4"},
    {"K5", "K5SatinAlindi", 1250, "characters/K5"},
    {"K6", "K6SatinAlindi", 1250, "characters/K6"},
    {"K7", "K7SatinAlindi", 1250, "characters/K7"},
    {"K8", "K8SatinAlindi", 1250, "characters/K8"},
    {"K9", "K9SatinAlindi", 2000, "characters/K9"},
    {"K10", "K10SatinAlindi", 2000, "characters/K10"},
    {"K11", "K11SatinAlindi", 2000, "characters/K11"},
    {"K12", "K12SatinAlindi", 2000, "characters/K12"},
    {"K13", "K13SatinAlindi", 2000, "characters/K13"},
    {"K14", "K14SatinAlindi", 2000, "characters/K14"},
    {"K15", "K15SatinAlindi", 2000, "characters/K15"},
}};

// How many characters there are; the highest character number.
inline constexpr std::int32_t kSayi = static_cast<std::int32_t>(kKarakterler.size());

// The row of character `no` (1 to kSayi).
constexpr const Karakter& karakter(std::int32_t no) { return kKarakterler[static_cast<std::size_t>(no - 1)]; }

namespace detail {
// "K" followed by `no` in digits.
constexpr bool adNumarali(std::string_view ad, std::int32_t no) {
    if (ad.empty() || ad.front() != 'K') return false;
    std::int32_t n = 0;
    for (char c : ad.substr(1)) {
        if (c < '0' || c > '9') return false;
        n = n * 10 + (c - '0');
    }
    return ad.size() > 1 && ad[1] != '0' && n == no;
}
constexpr bool birlesik(std::string_view s, std::string_view bas, std::string_view son) {
    return s.size() == bas.size() + son.size() && s.substr(0, bas.size()) == bas &&
           s.substr(bas.size()) == son;
}
}  // namespace detail

// Every row in number order, named after its number, its key and image following its name, a key
// and a price on every character but the first.
constexpr bool tabloTam() {
    for (std::int32_t no = 1; no <= kSayi; ++no) {
        const Karakter& k = karakter(no);
        if (!k.ad || !k.gorsel || !detail::adNumarali(k.ad, no)) return false;
        if (!detail::birlesik(k.gorsel, "characters/", k.ad)) return false;
        if (no == 1) {
            if (k.satinAlindi || k.fiyat != 0) return false;
        } else if (!k.satinAlindi || !detail::birlesik(k.satinAlindi, k.ad, "SatinAlindi") || k.fiyat <= 0) {
            return false;
        }
    }
    return true;
}
static_assert(tabloTam(), "a character row is missing, out of order, or lacks its key, price or image");

}  // namespace roket::karakter
