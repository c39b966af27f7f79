// The cost of one headless frame of each scene, at 60 frames a second; and of the ghost: its start
// (its engine and game scene built, beside the game scene's own load) and each of its frames.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/Application.h"
#include "app/Bot.h"
#include "app/Ghost.h"
#include "app/Replay.h"
#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "platform/store/Store.h"

namespace {

// A fresh launch of the game, headless on a store in memory, in `scene`.
roket::Options headless(const char* scene) {
    roket::resetClassWideValues();
    roket::Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = scene;
    o.reachability = "lan";
    o.frameTime = 1.0 / 60.0;
    return o;
}

void headlessFrames(benchmark::State& state, const char* scene) {
    roket::Application app(headless(scene));
    if (!app.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) app.engine().frame(1.0 / 60.0);
}

void BM_HeadlessGameSceneFrame(benchmark::State& state) { headlessFrames(state, "Oyun"); }
void BM_HeadlessMenuSceneFrame(benchmark::State& state) { headlessFrames(state, "Giris"); }
BENCHMARK(BM_HeadlessGameSceneFrame);
BENCHMARK(BM_HeadlessMenuSceneFrame);

// The built-in player's run of 30 s in the game scene, ended from outside: a ghost to race.
roket::replay::Record ghostRecord() {
    roket::Application app(headless("Oyun"));
    roket::replay::Record r;
    if (!app.start()) return r;
    auto bot = std::make_shared<roket::Bot>();
    app.beforeFrame.push_back([bot](roket::Application& a) { bot->beforeFrame(a); });
    for (int f = 0; f < 2400 && !roket::replay::kept(app.engine().store(), "last"); ++f) {
        if (f == 1800) app.engine().store().setInt(roket::keys::kOyunBitti, 1);
        app.step(1.0 / 60.0);
    }
    if (const auto bytes = roket::replay::kept(app.engine().store(), "last"))
        roket::replay::decode(bytes->data(), bytes->size(), r);
    return r;
}

void BM_GameSceneLoad(benchmark::State& state) {
    roket::Application app(headless("Oyun"));
    if (!app.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) app.engine().loadSceneNow(roket::kOyunBuildIndex);
}

void BM_GhostStart(benchmark::State& state) {
    const roket::replay::Record record = ghostRecord();
    for (auto _ : state) {
        roket::Ghost ghost(record);
        ghost.playTo(1);
        benchmark::DoNotOptimize(ghost.stepsKnown());
    }
}

void BM_GhostFrame(benchmark::State& state) {
    const roket::replay::Record record = ghostRecord();
    auto ghost = std::make_unique<roket::Ghost>(record);
    long long step = 1;
    for (auto _ : state) {
        ghost->playTo(step, 1);
        step = ghost->stepsKnown() + 1;
        if (ghost->ended()) {
            state.PauseTiming();
            ghost = std::make_unique<roket::Ghost>(record);
            step = 1;
            state.ResumeTiming();
        }
    }
}

BENCHMARK(BM_GameSceneLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostFrame);

}  // namespace

BENCHMARK_MAIN();
