// A run shared as a link: the link carries the run whole and short, plays as the file does, and any
// link that is damaged, cut short, of another version or of something else is refused with a
// reason, without a crash; opening one in the menu writes nothing to the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <random>

#include "app/Application.h"
#include "app/Bot.h"
#include "app/Replay.h"
#include "app/ReplayLink.h"
#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "menus/PaylasilanKosu.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"
#include "tests/support/GameRun.h"

namespace roket {
namespace {

// A record shaped like a run of `minutes`: a press every second or so, a checkpoint every 5 s.
replay::Record runLike(int minutes, std::uint32_t seed = 7) {
    std::mt19937 random(seed);
    replay::Record r;
    r.randomState = 0x9e3779b97f4a7c15ull * seed;
    const long long steps = minutes * 60 * 50;
    for (long long step = 0; step < steps;) {
        step += 20 + static_cast<long long>(random() % 60);
        if (step >= steps) break;
        r.presses.push_back(
            {step, step * 6 / 5 + static_cast<long long>(random() % 2), static_cast<int>(random() % 2)});
    }
    for (long long s = replay::kCheckpointSteps; s <= steps; s += replay::kCheckpointSteps)
        r.checkpoints.push_back(static_cast<std::uint32_t>(random()));
    r.steps = steps;
    r.frames = steps * 6 / 5 + 1;
    r.score = 123.45f;
    return r;
}

std::string linkOf(const replay::Record& r) { return replay::linkFragment(replay::encode(r)); }

// A link of the given version and declared length around a coded stream, with a checksum that
// matches: what only a careful forger (or another build) writes.
std::string craftedLink(std::uint8_t version, std::size_t declared, const std::vector<std::uint8_t>& coded) {
    std::vector<std::uint8_t> payload{version};
    for (std::size_t v = declared;; v >>= 7) {
        payload.push_back(static_cast<std::uint8_t>(v < 0x80 ? v : ((v & 0x7f) | 0x80)));
        if (v < 0x80) break;
    }
    payload.insert(payload.end(), coded.begin(), coded.end());
    std::uint32_t h = 2166136261u;
    for (std::uint8_t b : payload) h = (h ^ b) * 16777619u;
    for (int i = 0; i < 4; ++i) payload.push_back(static_cast<std::uint8_t>(h >> (8 * i)));
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string link = "replay=";
    std::uint32_t acc = 0;
    int bits = 0;
    for (std::uint8_t b : payload) {
        acc = (acc << 8) | b;
        bits += 8;
        while (bits >= 6) link.push_back(letters[(acc >> (bits -= 6)) & 63]);
    }
    if (bits > 0) link.push_back(letters[(acc << (6 - bits)) & 63]);
    return link;
}

TEST(ReplayLink, CarriesTheRunWholeAndShorterThanItsBytes) {
    for (const int minutes : {0, 1, 10, 30}) {
        const replay::Record r = runLike(minutes);
        const std::vector<std::uint8_t> bytes = replay::encode(r);
        const std::string link = replay::linkFragment(bytes);
        ASSERT_EQ(link.rfind("replay=", 0), 0u);
        std::printf("a %d-minute run: %zu bytes, a link of %zu letters\n", minutes, bytes.size(),
                    link.size());
        // These presses come at random gaps, far less regular than a player's (a real run's link
        // is about 0.9 of its bytes); compression about pays for the base64.
        EXPECT_LT(link.size(), bytes.size() * 11 / 10 + 80);
        for (const std::string& text :
             {link, "#" + link, "https://example.com/roket/index.html?v=1#" + link, "  " + link + "\n"}) {
            replay::Record back;
            std::vector<std::uint8_t> backBytes;
            const auto refusal = replay::readLink(text, back, &backBytes);
            ASSERT_FALSE(refusal) << refusal->why;
            EXPECT_EQ(backBytes, bytes);
            EXPECT_TRUE(replay::looksLikeLink(text));
        }
    }
    // The coded stream is read to its last byte and no further.
    const std::vector<std::uint8_t> bytes = replay::encode(runLike(3));
    std::vector<std::uint8_t> coded = replay::compress(bytes), back;
    EXPECT_TRUE(replay::expand(coded.data(), coded.size(), bytes.size(), back) && back == bytes);
    EXPECT_FALSE(replay::expand(coded.data(), coded.size() - 1, bytes.size(), back)) << "cut short";
    coded.push_back(0);
    EXPECT_FALSE(replay::expand(coded.data(), coded.size(), bytes.size(), back)) << "a byte more";
    EXPECT_FALSE(replay::looksLikeLink("/tmp/run.rkr"));
    EXPECT_TRUE(replay::linkFragment(std::vector<std::uint8_t>(replay::kMaxLinkRecord + 1, 0)).empty())
        << "a run too long to share gives no link";
}

TEST(ReplayLink, RefusesForeignDamagedAndOtherVersionLinksSayingWhich) {
    const std::string good = linkOf(runLike(2));
    replay::Record older = runLike(2);
    older.version = replay::kFormatVersion - 1;
    const std::vector<std::uint8_t> notARun = {'H', 'E', 'L', 'L', 'O', 1, 2, 3};
    // Links whose checksum matches: of version 2, and one that says its run is longer than any.
    const std::vector<std::uint8_t> shortRun = replay::encode(runLike(1));
    const std::string laterLink = craftedLink(2, shortRun.size(), replay::compress(shortRun));
    ASSERT_EQ(laterLink.size(), replay::linkFragment(shortRun).size());
    ASSERT_FALSE([&] {
        replay::Record r;
        return replay::readLink(
            craftedLink(replay::kLinkVersion, shortRun.size(), replay::compress(shortRun)), r);
    }()) << "the crafting itself makes good links";
    const std::string hugeLink = craftedLink(replay::kLinkVersion, 2000000, replay::compress(shortRun));
    struct Case {
        std::string link;
        replay::LinkFault fault;
    };
    using F = replay::LinkFault;
    const std::vector<Case> cases = {
        {"", F::Foreign},
        {"https://example.com/roket/", F::Foreign},
        {"https://example.com/roket/#top", F::Foreign},
        {"#replay", F::Foreign},
        {replay::linkFragment(notARun), F::Foreign},
        {linkOf(older), F::Version},
        {laterLink, F::Version},
        {"replay=", F::Damaged},
        {"#replay=AAAA", F::Damaged},
        {good.substr(0, good.size() - 1), F::Damaged},
        {good.substr(0, good.size() / 2), F::Damaged},
        {good + "A", F::Damaged},
        {good + "AAAA", F::Damaged},
        {good.substr(0, 20) + "*" + good.substr(21), F::Damaged},
        {good.substr(0, 20) + "%41" + good.substr(21), F::Damaged},
        {"replay=" + std::string(200000, 'A'), F::Damaged},
        {hugeLink, F::Damaged},
    };
    for (const Case& c : cases) {
        replay::Record out;
        const auto refusal = replay::readLink(c.link, out);
        ASSERT_TRUE(refusal) << c.link.substr(0, 80);
        EXPECT_EQ(refusal->fault, c.fault) << c.link.substr(0, 80) << ": " << refusal->why;
        EXPECT_FALSE(refusal->why.empty());
    }
    replay::Record out;
    const auto huge = replay::readLink(hugeLink, out);
    ASSERT_TRUE(huge);
    EXPECT_NE(huge->why.find("a run of 2000000 bytes"), std::string::npos)
        << "refused by its length before anything is allocated for it: " << huge->why;
}

// A seeded explorer: every letter changed, every cut, random runs of changes; none is read.
TEST(ReplayLink, NoChangedOrCutLinkIsRead) {
    const std::string good = linkOf(runLike(1));
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    int refused = 0;
    const std::size_t start = std::string("replay=").size();
    for (std::size_t i = start; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = letters[(letters.find(bad[i]) + 1 + i % 63) % 64];
        replay::Record out;
        ASSERT_TRUE(replay::readLink(bad, out)) << "letter " << i << " changed";
        ++refused;
    }
    for (std::size_t n = 0; n < good.size(); ++n) {
        replay::Record out;
        ASSERT_TRUE(replay::readLink(good.substr(0, n), out)) << "cut to " << n;
        ++refused;
    }
    std::mt19937 random(34);
    for (int k = 0; k < 2000; ++k) {
        std::string bad = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int j = 0; j < changes; ++j) {
            const std::size_t at = start + random() % (bad.size() - start);
            switch (random() % 3) {
                case 0:
                    bad[at] = letters[random() % 64];
                    break;
                case 1:
                    bad.erase(at, 1);
                    break;
                default:
                    bad.insert(at, 1, letters[random() % 64]);
                    break;
            }
        }
        if (bad == good) continue;
        replay::Record out;
        ASSERT_TRUE(replay::readLink(bad, out)) << "changes " << k;
        ++refused;
    }
    std::printf("%d changed or cut links, all refused\n", refused);
}

// The built-in player's run from the menu, for `frames` frames before it lets go.
replay::Record botRun(std::uint64_t seed, long long frames) {
    replay::Record r;
    testing::GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = seed});
    auto bot = std::make_shared<Bot>();
    run.app().beforeFrame.push_back([bot, frames](Application& app) {
        if (app.frameIndex() < frames) bot->beforeFrame(app);
    });
    for (int i = 0; i < 60 * 300 && !replay::kept(run.store(), "last"); ++i) run.frames(1);
    const auto bytes = replay::kept(run.store(), "last");
    EXPECT_TRUE(bytes);
    if (bytes) {
        EXPECT_FALSE(replay::decode(bytes->data(), bytes->size(), r));
    }
    return r;
}

// The built-in player's run, played from a link as from its file.
TEST(ReplayLink, ALinkReplaysAsItsFileDoes) {
    const replay::Record r = botRun(5, 1200);
    const std::string link = "https://example.com/roket/#" + linkOf(r);
    for (const bool damage : {false, true}) {
        resetClassWideValues();
        Options o;
        o.replayFile = damage ? link.substr(0, link.size() - 3) : link;
        o.verify = true;
        o.headless = true;
        o.store = "memory";
        Application app(o);
        if (damage) {
            EXPECT_FALSE(app.start()) << "a damaged link is refused before the run";
            continue;
        }
        ASSERT_TRUE(app.start());
        EXPECT_EQ(app.runHeadless(), 0);
    }
}

using Values =
    std::pair<std::vector<std::pair<std::string, std::int32_t>>, std::vector<std::pair<std::string, float>>>;
Values valuesIn(const Store& store) { return {store.ints(), store.floats()}; }
Values valuesOnDisk(const std::string& path) {
    Log log;
    OpenedStore opened = openStore(path, log);
    return valuesIn(*opened.store);
}

// A link opened in the menu: a good one offers its run, and watching it plays the very run (its
// score, every checkpoint) on scratch values; a damaged one says so. Neither changes a saved value,
// in memory or on disk, and the menu afterwards shows the player's own.
TEST(ReplayLink, TheMenuOffersALinksRunAndWatchingItWritesNothing) {
    const replay::Record shared = botRun(6, 1500);
    const std::string link = "https://example.com/roket/#" + linkOf(shared);
    const std::string path = (std::filesystem::temp_directory_path() / "roket-link-test.db").string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    struct Case {
        const char* language;
        std::string link;
        bool good;
    };
    for (const Case& c : {Case{"tr", link, true}, Case{"en", link, true},
                          Case{"en", link.substr(0, link.size() - 5), false}}) {
        Values before;
        {
            testing::GameRun run({.scene = "Giris",
                                  .frameTime = 1.0 / 60.0,
                                  .seed = 9,
                                  .store = path,
                                  .language = c.language});
            run.store().setInt(keys::kCoinDegeri, 77);
            run.frames(3);
            before = valuesIn(run.store());
            run.app().openLink(c.link);
            run.frames(2);
            ASSERT_TRUE(run.object("PaylasilanKosuEkrani")->activeInScene());
            const std::string heading = run.object("PaylasilanKosuBaslik")->get<TextLabel>()->text;
            const std::string line = run.object("PaylasilanKosuSatir")->get<TextLabel>()->text;
            std::printf("%s: %s / %s\n", c.language, heading.c_str(), line.c_str());
            EXPECT_EQ(run.object("PaylasilanKosuIzleButonu")->activeInScene(), c.good);
            if (!c.good) {
                EXPECT_EQ(line, c.language == std::string("tr") ? "Bağlantı bozuk ya da eksik."
                                                                : "The link is damaged or cut short.");
                run.command("press PaylasilanKosuKapatButonu");
                run.frames(3);
                EXPECT_FALSE(run.object("PaylasilanKosuEkrani")->activeInScene());
                EXPECT_EQ(valuesIn(run.store()), before);
                continue;
            }
            char height[32];
            std::snprintf(height, sizeof height, "%.2f", static_cast<double>(shared.score));
            EXPECT_NE(line.find(height), std::string::npos) << line;
            run.command("press PaylasilanKosuIzleButonu");
            for (int i = 0; i < 10 && run.scene().name() != "Oyun"; ++i) run.frames(1);
            ASSERT_EQ(run.scene().name(), "Oyun");
            ASSERT_TRUE(run.app().watching());
            for (int i = 0; i < 60 * 300 && !run.object("CanvasKaybettin")->activeSelf(); ++i) run.frames(1);
            ASSERT_TRUE(run.object("CanvasKaybettin")->activeSelf()) << "the watched run ends";
            EXPECT_FLOAT_EQ(run.store().getFloat(keys::kSonOyundakiSkor), shared.score);
            const auto again = replay::kept(run.store(), "last");
            ASSERT_TRUE(again);
            EXPECT_EQ(*again, replay::encode(shared)) << "the same run, press for press and checkpoint "
                                                         "for checkpoint";
            run.untilGameOverScreen();
            run.command("press KaybettinMenuButonu");
            for (int i = 0; i < 300 && run.scene().name() != "Giris"; ++i) run.frames(1);
            ASSERT_EQ(run.scene().name(), "Giris");
            EXPECT_FALSE(run.app().watching());
            EXPECT_EQ(valuesIn(run.store()), before) << "the player's own values, as they were";
            run.frames(3);
        }
        EXPECT_EQ(valuesOnDisk(path), before) << c.language << (c.good ? "" : ", damaged");
    }
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

// Racing a shared run: the player's own run, its course begun as the shared run's, with that run's
// climber as the ghost; offered only while the ghost is switched on.
TEST(ReplayLink, RacingASharedRunMakesItTheGhostOfThePlayersOwnRun) {
    const replay::Record shared = botRun(6, 1500);
    const std::string link = "#" + linkOf(shared);
    for (const bool ghostOn : {true, false}) {
        testing::GameRun run({.scene = "Giris", .frameTime = 1.0 / 60.0, .seed = 9});
        if (!ghostOn) run.store().setInt(keys::kHayaletDurum, 1);
        run.frames(2);
        run.app().openLink(link);
        run.frames(2);
        ASSERT_TRUE(run.object("PaylasilanKosuEkrani")->activeInScene());
        EXPECT_EQ(run.object("PaylasilanKosuYarisButonu")->activeInScene(), ghostOn);
        if (!ghostOn) continue;
        run.command("press PaylasilanKosuYarisButonu");
        for (int i = 0; i < 10 && run.scene().name() != "Oyun"; ++i) run.frames(1);
        ASSERT_EQ(run.scene().name(), "Oyun");
        EXPECT_FALSE(run.app().watching()) << "the player's own run";
        ASSERT_TRUE(run.app().ghost());
        EXPECT_EQ(replay::encode(run.app().ghost()->record()), replay::encode(shared));
        EXPECT_EQ(run.engine().sceneRandomState(), shared.randomState) << "the shared run's course";
    }
}

// A run this build cannot play as it was (another course, a value this build does not have) is
// refused as a run of another version, before anything plays.
TEST(ReplayLink, ARunThisBuildCannotPlayIsRefusedAsAnotherVersions) {
    replay::Record otherCourse = runLike(1);
    otherCourse.earlierCourse = true;
    replay::Record unknownValue = runLike(1);
    unknownValue.carried.push_back({0x12345678u, 1u});
    for (const replay::Record& r : {otherCourse, unknownValue}) {
        testing::GameRun run({.scene = "Giris"});
        run.app().openLink("#" + linkOf(r));
        run.frames(2);
        EXPECT_EQ(PaylasilanKosu::durum, PaylasilanKosu::kSurum);
        EXPECT_FALSE(run.object("PaylasilanKosuIzleButonu")->activeInScene());
        EXPECT_EQ(run.object("PaylasilanKosuSatir")->get<TextLabel>()->text,
                  "Bu koşu oyunun başka bir sürümünden.");
    }
}

// A scratch keeps its values from the file, and what was pending before it still reaches the file
// with the values it had then.
TEST(ReplayLink, AStoresScratchReachesNoFile) {
    const std::string path = (std::filesystem::temp_directory_path() / "roket-scratch-test.db").string();
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
    {
        Log log;
        OpenedStore opened = openStore(path, log);
        Store& store = *opened.store;
        store.beginScratch();
        store.setInt("seen", 1);
        EXPECT_FALSE(store.hasPendingChanges()) << "a scratch's changes are for no file";
        store.endScratch();
        store.setInt("coins", 5);  // pending as the scratch begins
        store.beginScratch();
        store.setInt("coins", 99);
        store.setFloat("best", 12.5f);
        store.setInt("fresh", 1);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(store.getInt("coins"), 99);
        store.deleteAll();
        ASSERT_TRUE(store.flush());
        store.endScratch();
        EXPECT_EQ(store.getInt("coins"), 5);
        EXPECT_EQ(store.getInt("fresh"), 0);
        EXPECT_EQ(store.getFloat("best"), 0.0f);
    }
    const Values v = valuesOnDisk(path);
    EXPECT_EQ(v.first, (std::vector<std::pair<std::string, std::int32_t>>{{"coins", 5}}));
    EXPECT_TRUE(v.second.empty());
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix);
}

}  // namespace
}  // namespace roket
