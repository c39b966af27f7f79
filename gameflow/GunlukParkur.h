#pragma once
// The daily course: one course a day, the same for every player and every build, its best kept
// per day.
//
// The menu's entry chooses it (`secildi`); from then on every load of the game scene, a restart
// included, plays the course of the day it loads on (`gun`, the date as YYYYMMDD, 0 in an ordinary
// run), until the menu is loaded again. A run started before midnight is that day's run to its
// end. The seed comes from the date alone, through a hash written out here, never the system's
// random numbers, so two builds on two machines climb the same rockets that day.
//
// A daily run counts as any run for the coins, the badges and the statistics; its height races
// the day's best, kept apart from the ordinary best, which it never raises.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/ClassWide.h"

namespace roket {

class Engine;

class GunlukParkur {
public:
    // 1 once the menu's daily entry was chosen, until the menu loads again.
    static std::int32_t secildi;
    // The day of the daily run in the game scene, as YYYYMMDD; 0 in an ordinary run.
    static std::int32_t gun;
    static const ClassWideList& classWide();

    // As a scene starts loading (before its random state is taken): the game scene seeds the
    // day's course while the daily course is chosen; any other scene ends the choice.
    static void sahneYukleniyor(Engine& engine, bool oyunSahnesi);

    // A kept run played again (a replay, a ghost) after its class-wide values were put back: a
    // daily run's engine takes the run's day for today, so the load seeds that day's course (the
    // state the record holds), and the run races `enIyi` as that day's best.
    static void tekrarinGunu(Engine& engine, float enIyi);

    // The key of the best this run races: the day's best in a daily run, else the ordinary one.
    static std::string rekorAnahtari();
    // Today's daily best as the store holds it (0 before a daily run today).
    static float bugununEnIyisi(const Engine& engine);

    // The date of a day counted from 1970-01-01, as YYYYMMDD (proleptic Gregorian, in UTC).
    static std::int32_t tarih(std::int64_t gunSayisi);
    // The reverse, from "YYYY-MM-DD" (years 1970 to 9999, a real day of its month); nothing otherwise.
    static std::optional<std::int64_t> gunSayisi(const std::string& yyyyAaGg);
    // The day of a date given as YYYYMMDD; nothing for one that is no day.
    static std::optional<std::int64_t> gunSayisi(std::int32_t tarih);
    // The seed of that date's course.
    static std::uint64_t tohum(std::int32_t tarih);
};

}  // namespace roket
