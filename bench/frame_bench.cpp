// The cost of one headless frame of the game scene, at 60 frames a second.
#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "content/Scenes.h"

namespace {

void BM_HeadlessGameSceneFrame(benchmark::State& state) {
    roket::resetClassWideValues();
    roket::Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = "Oyun";
    o.reachability = "lan";
    roket::Application app(o);
    if (!app.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) app.engine().frame(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessGameSceneFrame);

void BM_HeadlessMenuSceneFrame(benchmark::State& state) {
    roket::resetClassWideValues();
    roket::Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = "Giris";
    o.reachability = "lan";
    roket::Application app(o);
    if (!app.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) app.engine().frame(1.0 / 60.0);
}
BENCHMARK(BM_HeadlessMenuSceneFrame);

}  // namespace

BENCHMARK_MAIN();
