// The cost of one headless frame of each scene, at 60 frames a second.
#include <benchmark/benchmark.h>

#include "app/Application.h"
#include "content/Scenes.h"

namespace {

// Google Benchmark may call this several times while it settles on an iteration count, so each
// call builds and starts its own Application.
void headlessFrames(benchmark::State& state, const char* scene) {
    roket::resetClassWideValues();
    roket::Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = scene;
    o.reachability = "lan";
    roket::Application app(o);
    if (!app.start()) {
        state.SkipWithError("the game did not start");
        return;
    }
    // Only this loop is timed; construction and start stay out of the figure.
    for (auto _ : state) app.engine().frame(1.0 / 60.0);
}

void BM_HeadlessGameSceneFrame(benchmark::State& state) { headlessFrames(state, "Oyun"); }
void BM_HeadlessMenuSceneFrame(benchmark::State& state) { headlessFrames(state, "Giris"); }
BENCHMARK(BM_HeadlessGameSceneFrame);
BENCHMARK(BM_HeadlessMenuSceneFrame);

}  // namespace

BENCHMARK_MAIN();
