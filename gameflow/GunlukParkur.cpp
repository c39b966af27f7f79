#include "gameflow/GunlukParkur.h"

#include <cstdio>

#include "common/StoreKeys.h"
#include "platform/core/Engine.h"
#include "platform/store/Store.h"

namespace roket {

std::int32_t GunlukParkur::secildi = 0;
std::int32_t GunlukParkur::gun = 0;

const ClassWideList& GunlukParkur::classWide() {
    static const ClassWideList list =
        ClassWideList("GunlukParkur").value("secildi", secildi, 0).value("gun", gun, 0);
    return list;
}

void GunlukParkur::sahneYukleniyor(Engine& engine, bool oyunSahnesi) {
    if (!oyunSahnesi) {
        secildi = 0;
        gun = 0;
        return;
    }
    // The day is taken as the run begins: it stays that day's run past midnight.
    gun = secildi != 0 ? tarih(engine.today()) : 0;
    if (gun != 0) engine.random().setSeed(tohum(gun));
}

void GunlukParkur::tekrarinGunu(Engine& engine, float enIyi) {
    if (gun == 0) return;
    engine.setToday(gunSayisi(gun));
    engine.store().setFloat(keys::gunlukEnIyi(gun), enIyi);
}

std::string GunlukParkur::rekorAnahtari() { return gun != 0 ? keys::gunlukEnIyi(gun) : keys::kYuksekSkor; }

float GunlukParkur::bugununEnIyisi(const Engine& engine) {
    return engine.store().getFloat(keys::gunlukEnIyi(tarih(engine.today())));
}

// Days to a civil date and back, after Howard Hinnant's algorithms: eras of 400 years, each
// year starting on the 1st of March so that the leap day falls last.
std::int32_t GunlukParkur::tarih(std::int64_t gunSayisi) {
    const std::int64_t z = gunSayisi + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;                                       // [0, 146096]
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;  // [0, 399]
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                // [0, 365]
    const std::int64_t mp = (5 * doy + 2) / 153;                                     // [0, 11], March first
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return static_cast<std::int32_t>(y * 10000 + m * 100 + d);
}

std::optional<std::int64_t> GunlukParkur::gunSayisi(const std::string& s) {
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
    auto number = [&s](std::size_t from, std::size_t count) -> std::int64_t {
        std::int64_t n = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (s[i] < '0' || s[i] > '9') return -1;
            n = n * 10 + (s[i] - '0');
        }
        return n;
    };
    const std::int64_t y = number(0, 4), m = number(5, 2), d = number(8, 2);
    if (y < 1970 || m < 1 || m > 12 || d < 1) return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
    const std::int64_t yy = m <= 2 ? y - 1 : y;
    const std::int64_t era = yy / 400;  // no year before 1970 gets here
    const std::int64_t yoe = yy - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

std::optional<std::int64_t> GunlukParkur::gunSayisi(std::int32_t tarih) {
    if (tarih < 19700101 || tarih > 99991231) return std::nullopt;
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(tarih / 10000),
                  static_cast<int>(tarih / 100 % 100), static_cast<int>(tarih % 100));
    return gunSayisi(std::string(text));
}

std::uint64_t GunlukParkur::tohum(std::int32_t tarih) {
    // splitmix64's finaliser over the date, salted so that the day's seed is no small number a
    // player might also pass with --seed. Written out so it is the same on every platform.
    std::uint64_t z = static_cast<std::uint64_t>(static_cast<std::uint32_t>(tarih)) ^ 0x526F6B6574477Eull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace roket
