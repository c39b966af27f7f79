// The daily course: the day's seed from the date alone, the menu's entry, the day's best kept
// apart from the ordinary best, and the day a run counts for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/Application.h"
#include "app/Ghost.h"
#include "app/Replay.h"
#include "common/ScoreFormat.h"
#include "common/StoreKeys.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/OyunYoneticisi.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

namespace roket {
namespace {

using testing::GameRun;
using testing::GameRunOptions;

// What the course placed as it began: every template copy and where it stands.
std::vector<std::tuple<std::string, float, float>> course(GameRun& run) {
    // Copies are listed in the scene's own object order with exact floats, so two courses compare
    // equal only if the same templates were placed in the same order at identical positions.
    std::vector<std::tuple<std::string, float, float>> out;
    for (const SceneObject* o : run.scene().objects())
        if (!o->templateName().empty()) out.emplace_back(o->templateName(), o->position().x, o->position().y);
    return out;
}

// `seed` is the player's own. It is kept apart from the date so that a test can vary one and hold
// the other.
GameRunOptions daily(const std::string& date, std::uint64_t seed = 1) {
    GameRunOptions o;
    o.daily = true;
    o.date = date;
    o.seed = seed;
    return o;
}

// Goes up by `height` and lets the score's frame see it.
void climb(GameRun& run, float height) {
    const Vec3 p = run.object("Karakter")->position();
    // Only the camera's x is used: it is set to the character's new height, not raised by `height`
    // from its own, so the two end up level. A negative `height` moves both down.
    const Vec3 c = run.object("Kamera")->position();
    run.command("set-position Karakter " + std::to_string(p.x) + " " + std::to_string(p.y + height));
    run.command("set-position Kamera " + std::to_string(c.x) + " " + std::to_string(p.y + height));
    run.frames(2);
}

TEST(DailyCourse, DatesAreCountedInTheCalendarBothWays) {
    const struct {
        const char* text;
        std::int64_t days;
        std::int32_t date;
    } cases[] = {
        {"1970-01-01", 0, 19700101},     {"2000-02-29", 11016, 20000229},   {"2024-02-29", 19782, 20240229},
        {"2024-03-01", 19783, 20240301}, {"2026-12-31", 20818, 20261231},   {"2027-01-04", 20822, 20270104},
        {"2100-03-01", 47541, 21000301}, {"9999-12-31", 2932896, 99991231},
    };
    for (const auto& c : cases) {
        // The cases sit where leap rules bite: 2024-02-29 is day 19782 and the next day 19783,
        // while 2100 has no 29 February, so its 1 March is 47482 + 31 + 28 = 47541.
        EXPECT_EQ(GunlukParkur::gunSayisi(c.text), c.days) << c.text;
        EXPECT_EQ(GunlukParkur::tarih(c.days), c.date) << c.text;
    }
    // Every day of four centuries there and back.
    for (std::int64_t d = 0; d < 146097; ++d) {
        // 146097 is 400 * 365 + 97, one full Gregorian cycle, so every combination of leap rules
        // is met once.
        const std::int32_t t = GunlukParkur::tarih(d);
        char text[16];
        // The date is packed as yyyymmdd: 20240229 / 10000 is 2024, 20240229 / 100 % 100 is 2 and
        // 20240229 % 100 is 29. The zero padding matters, since a one-digit month is refused
        // below.
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", t / 10000, t / 100 % 100, t % 100);
        ASSERT_EQ(GunlukParkur::gunSayisi(text), d) << text;
    }
    for (const char* bad : {"2023-02-29", "2100-02-29", "2027-13-01", "2027-00-10", "2027-04-31", "2027-1-04",
                            "1969-12-31", "2027/01/04", "2027-01-0x", "", "20270104"})
        EXPECT_FALSE(GunlukParkur::gunSayisi(bad)) << bad;
}

TEST(DailyCourse, TheSeedComesFromTheDateAloneTheSameOnEveryBuild) {
    // Pinned: a change here gives every player another course for the same day.
    EXPECT_EQ(GunlukParkur::tohum(20270104), 0x18CC4ABE41E74BF2ull);
    std::set<std::uint64_t> seeds;
    // Days go through `tarih` because the seed is made from the packed date, not the day count. A
    // set drops duplicates, so a size of 3660 means no two of these days share a seed.
    for (std::int64_t d = 20000; d < 20000 + 3660; ++d)
        seeds.insert(GunlukParkur::tohum(GunlukParkur::tarih(d)));
    EXPECT_EQ(seeds.size(), 3660u) << "ten years of days, each its own course";
}

TEST(DailyCourse, EveryoneClimbsTheSameRocketsThatDayWhateverTheirOwnSeed) {
    GameRun a(daily("2027-01-04", 1));
    GameRun b(daily("2027-01-04", 987654321));
    GameRun nextDay(daily("2027-01-05", 1));
    GameRunOptions plain;
    GameRun ordinary(plain);
    // All four advance by the same number of frames before anything is compared, so a difference
    // comes from the seed or the date and not from how far a game has run.
    for (GameRun* r : {&a, &b, &nextDay, &ordinary}) r->frames(5);
    EXPECT_EQ(a.engine().sceneRandomState(), b.engine().sceneRandomState());
    EXPECT_EQ(course(a), course(b));
    EXPECT_NE(course(a), course(nextDay));
    EXPECT_NE(a.engine().sceneRandomState(), ordinary.engine().sceneRandomState());
}

TEST(DailyCourse, TheMenusEntryPlaysTheDayThroughRestartsUntilTheMenu) {
    GameRunOptions o;
    o.scene = "Giris";
    // `daily` stays unset: the date only says what today is, and the button alone must make the
    // run a daily one.
    o.date = "2027-01-04";
    GameRun run(o);
    run.frames(3);
    run.command("press GunlukParkurButonu");
    // The change of scene takes some frames, so the loop waits for it with a limit of 120; the
    // assertion after it catches a press that led nowhere.
    for (int i = 0; i < 120 && run.scene().name() != "Oyun"; ++i) run.frames(1);
    ASSERT_EQ(run.scene().name(), "Oyun");
    EXPECT_EQ(GunlukParkur::gun, 20270104);
    // The reference is launched straight into the day's run. The states are compared after
    // different numbers of frames, here and after the restart, so this relies on
    // `sceneRandomState()` not moving as play goes on.
    GameRun reference(daily("2027-01-04"));
    reference.frames(1);
    EXPECT_EQ(run.engine().sceneRandomState(), reference.engine().sceneRandomState());

    // A restart is another try at the same day's course.
    run.frames(3);
    run.command("press DurdurButonu");
    run.frames(3);
    // The count is taken just before the press. An unchanged day and random state would also be
    // seen if nothing had restarted; exactly one more load rules that out.
    const long long loads = run.engine().sceneLoads();
    run.command("press DurdurmaYenidenButonu");
    run.frames(3);
    ASSERT_EQ(run.engine().sceneLoads(), loads + 1);
    EXPECT_EQ(GunlukParkur::gun, 20270104);
    EXPECT_EQ(run.engine().sceneRandomState(), reference.engine().sceneRandomState());

    // Back in the menu, play is an ordinary run again.
    run.command("press DurdurButonu");
    run.frames(3);
    run.command("press DurdurmaMenuButonu");
    for (int i = 0; i < 120 && run.scene().name() != "Giris"; ++i) run.frames(1);
    ASSERT_EQ(run.scene().name(), "Giris");
    run.frames(30);
    run.command("press OynaButonu");
    for (int i = 0; i < 120 && run.scene().name() != "Oyun"; ++i) run.frames(1);
    ASSERT_EQ(run.scene().name(), "Oyun");
    // Zero means no day: the run is an ordinary one.
    EXPECT_EQ(GunlukParkur::gun, 0);
    EXPECT_NE(run.engine().sceneRandomState(), reference.engine().sceneRandomState());
}

TEST(DailyCourse, TheDaysBestIsKeptApartAndARunCountsForTheDayItBegan) {
    GameRun run(daily("2027-01-04"));
    // The ordinary best is set below the coming climb of 6, so a daily run that wrote to it would
    // show. The 3rd's best of 40 is above the climb and must stay as it is.
    run.store().setFloat(keys::kYuksekSkor, 3.0f);
    run.store().setFloat(keys::gunlukEnIyi(20270103), 40.0f);
    run.frames(3);
    // Midnight passes during the run: it stays the 4th's.
    run.command("date 2027-01-05");
    run.frames(1);
    climb(run, 6.0f);
    const float best = run.store().getFloat(keys::gunlukEnIyi(20270104));
    EXPECT_GT(best, 5.9f);
    EXPECT_EQ(run.store().getFloat(keys::gunlukEnIyi(20270105)), 0.0f);
    EXPECT_EQ(run.store().getFloat(keys::gunlukEnIyi(20270103)), 40.0f);
    EXPECT_EQ(run.store().getFloat(keys::kYuksekSkor), 3.0f) << "a daily run never raises the ordinary best";

    // Coins count as in any run.
    const std::int32_t coins = run.store().getInt(keys::kCoinDegeri);
    const Vec3 p = run.object("Karakter")->position();
    // The coin is placed on the character itself, so it is picked up without any steering.
    run.scene().instantiate(*run.scene().findTemplate("Coin"), {p.x, p.y});
    run.frames(3);
    EXPECT_EQ(run.store().getInt(keys::kCoinDegeri), coins + 1);

    // Lower heights leave the day's best; a wipe takes it with the rest.
    const float peak = run.store().getFloat(keys::gunlukEnIyi(20270104));
    climb(run, -4.0f);
    EXPECT_EQ(run.store().getFloat(keys::gunlukEnIyi(20270104)), peak);
    run.command("delete-all");
    run.frames(1);
    // Less than the peak, not zero: the run is still going after the wipe and may store its
    // present, lower height again.
    EXPECT_LT(run.store().getFloat(keys::gunlukEnIyi(20270104)), peak);
}

TEST(DailyCourse, TheDaysBestIsSavedWithTheOtherValuesAndOutlivesTheLaunch) {
    // The process id keeps test processes running side by side out of each other's save file.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("roket-daily-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "roket.db").string();
    float best = 0.0f;
    {
        GameRunOptions o = daily("2027-01-04");
        o.store = file;
        // The game lives in this block so that it is gone before the second one opens the same
        // file; `best` is declared outside to carry the height across.
        GameRun run(o);
        run.frames(3);
        climb(run, 4.0f);
        best = run.store().getFloat(keys::gunlukEnIyi(20270104));
        ASSERT_GT(best, 3.9f);
        run.frames(2);  // committed at a frame's end
    }
    {
        GameRunOptions o;
        // No date is set for this launch, so the label checked below also needs the default day of
        // `GameRunOptions` to be 2027-01-04.
        o.scene = "Giris";
        o.store = file;
        GameRun run(o);
        run.frames(3);
        EXPECT_EQ(run.store().getFloat(keys::gunlukEnIyi(20270104)), best);
        run.command("press IlerlemeButonu");
        run.frames(3);
        EXPECT_EQ(run.object("IstatistikDegeri7")->get<TextLabel>()->text, formatScore(best));
    }
    std::filesystem::remove_all(folder);
}

TEST(DailyCourse, TheProgressPanelShowsTodaysBest) {
    for (const char* date : {"2027-01-04", "2027-01-05"}) {
        GameRunOptions o;
        o.scene = "Giris";
        o.date = date;
        GameRun run(o);
        // The same value is stored in both rounds under the 4th's key: on the 4th the panel shows
        // 12.50, on the 5th it finds nothing for today and shows 0.00.
        run.store().setFloat(keys::gunlukEnIyi(20270104), 12.5f);
        run.frames(3);
        run.command("press IlerlemeButonu");
        run.frames(3);
        const auto* label = run.object("IstatistikDegeri7")->get<TextLabel>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, std::string(date) == "2027-01-04" ? "12.50" : "0.00") << date;
    }
}

TEST(DailyCourse, ADailyRunsReplayIsTheDaysBestNotTheOrdinaryBest) {
    GameRun run(daily("2027-01-04"));
    // Yesterday's best daily run, far higher, gives way to today's first.
    replay::Record yesterday;
    yesterday.score = 500.0f;
    run.store().setInt(keys::kTekrarGunlukTarih, 20270103);
    // `keep` files a record by the day in `GunlukParkur::gun`, so the day is turned back for
    // yesterday's record and must be restored before the run goes on.
    GunlukParkur::gun = 20270103;
    replay::keep(run.store(), yesterday);
    GunlukParkur::gun = 20270104;
    // Two different bests, both above the climb of 5, tell which one the game over screen reads:
    // 30.00 is the day's, 90.00 would be the ordinary one.
    run.store().setFloat(keys::kYuksekSkor, 90.0f);
    run.store().setFloat(keys::gunlukEnIyi(20270104), 30.0f);
    run.frames(3);
    climb(run, 5.0f);
    // Off the side of the camera: the run ends.
    const Vec3 c = run.object("Kamera")->position();
    run.command("set-position Karakter " + std::to_string(c.x + 2.0f) + " " + std::to_string(c.y));
    ASSERT_GE(run.untilGameOverScreen(), 0);
    EXPECT_EQ(run.object("KaybettinEnYuksek")->get<TextLabel>()->text, "30.00")
        << "the game over names the day's best";
    EXPECT_FALSE(replay::kept(run.store(), "best"));
    ASSERT_TRUE(replay::kept(run.store(), "daily"));
    EXPECT_EQ(run.store().getInt(keys::kTekrarGunlukTarih), 20270104);
    ASSERT_TRUE(replay::kept(run.store(), "last"));
    replay::Record r;
    const auto bytes = replay::kept(run.store(), "daily");
    // `decode` gives back an error, so false means the record was read. The score limit of 100
    // then tells today's short climb from yesterday's 500.
    ASSERT_FALSE(replay::decode(bytes->data(), bytes->size(), r));
    EXPECT_LT(r.score, 100.0f) << "today's run, not yesterday's";
    EXPECT_EQ(r.randomState, run.engine().sceneRandomState()) << "the replay carries the day's seed";
}

TEST(DailyCourse, ADailyRunRacesTheDaysBestDailyRunAndNoOtherCourse) {
    // An ordinary best run (class-wide values are the process's: one game at a time).
    replay::Record best;
    {
        // The ordinary game ends with this block, before the daily one is made; only the decoded
        // record outlives it.
        GameRun ordinary;
        ordinary.frames(3);
        const Vec3 c = ordinary.object("Kamera")->position();
        ordinary.command("set-position Karakter " + std::to_string(c.x + 2.0f) + " " + std::to_string(c.y));
        ASSERT_GE(ordinary.untilGameOverScreen(), 0);
        const auto bytes = replay::kept(ordinary.store(), "best");
        ASSERT_TRUE(bytes);
        ASSERT_FALSE(replay::decode(bytes->data(), bytes->size(), best));
    }
    GameRun run(daily("2027-01-04"));
    // On the store, it is another course's run, never raced on the day's.
    GunlukParkur::gun = 0;
    // With the day at zero the record is kept as an ordinary best. The day is put back before the
    // restart, which is when a ghost is chosen.
    replay::keep(run.store(), best);
    GunlukParkur::gun = 20270104;
    run.command("press DurdurButonu");
    run.frames(3);
    run.command("press DurdurmaYenidenButonu");
    run.frames(3);
    EXPECT_EQ(run.app().ghost(), nullptr) << "no daily run yet today";

    // The day's first run ends; the next races it.
    climb(run, 3.0f);
    // Taken while the first run is still on, to show afterwards that the ghost's record began from
    // the same state.
    const std::uint64_t dayState = run.engine().sceneRandomState();
    const Vec3 c = run.object("Kamera")->position();
    run.command("set-position Karakter " + std::to_string(c.x + 2.0f) + " " + std::to_string(c.y));
    ASSERT_GE(run.untilGameOverScreen(), 0);
    run.command("press KaybettinYenidenButonu");
    run.frames(3);
    ASSERT_NE(run.app().ghost(), nullptr);
    EXPECT_EQ(run.app().ghost()->record().randomState, dayState);

    // The next day it has nothing to race again.
    run.command("date 2027-01-05");
    run.command("press DurdurButonu");
    run.frames(3);
    run.command("press DurdurmaYenidenButonu");
    run.frames(3);
    // A run in progress keeps its day, but a restart takes the new date. The kept daily record is
    // then the 4th's, on another course, so there is no ghost.
    EXPECT_EQ(GunlukParkur::gun, 20270105);
    EXPECT_EQ(run.app().ghost(), nullptr);
}

}  // namespace
}  // namespace roket
