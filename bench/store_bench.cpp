// What the store costs the game each frame: reads of keys (several every frame and physics step) and
// the end-of-frame flush, on a real SQLite file in a temporary folder (TMPDIR chooses the disk).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/Store.h"

namespace {

using namespace roket;

// Every key the game keeps, as a player's store holds them after a while.
const char* const kGameKeys[] = {
    "coinDegeri",     "secilenKarakterNo", "karakterNo",          "MuzikDurum",
    "SesDurum",       "oyunBitti",         "ReklamIcinOyunBitti", "reklamBittiMenuyuKapat",
    "yuksekSkor",     "SonOyundakiSkor",   "K2SatinAlindi",       "K3SatinAlindi",
    "K4SatinAlindi",  "K5SatinAlindi",     "K6SatinAlindi",       "K7SatinAlindi",
    "K8SatinAlindi",  "K9SatinAlindi",     "K10SatinAlindi",      "K11SatinAlindi",
    "K12SatinAlindi", "K13SatinAlindi",    "K14SatinAlindi",      "K15SatinAlindi",
};

class StoreOnDisk {
public:
    StoreOnDisk() {
        std::string pattern = (std::filesystem::temp_directory_path() / "roket-store-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        folder_ = pattern;
        opened_ = openStore(folder_ + "/roket.db", log_);
        if (opened_.outcome != OpenedStore::Outcome::Opened) throw std::runtime_error("no store file");
        for (const char* key : kGameKeys) store().setInt(key, 1);
        store().setFloat("yuksekSkor", 123.5f);
        store().setFloat("SonOyundakiSkor", 80.25f);
        store().flush();
    }
    ~StoreOnDisk() {
        opened_.store.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    Store& store() { return *opened_.store; }
    const std::string& folder() const { return folder_; }

private:
    Log log_;
    std::string folder_;
    OpenedStore opened_;
};

void BM_GetIntHit(benchmark::State& state) {
    StoreOnDisk disk;
    for (auto _ : state) benchmark::DoNotOptimize(disk.store().getInt("ReklamIcinOyunBitti"));
}
BENCHMARK(BM_GetIntHit);

void BM_GetIntMiss(benchmark::State& state) {
    StoreOnDisk disk;
    for (auto _ : state) benchmark::DoNotOptimize(disk.store().getInt("reklamBittiMenuyuKapatX"));
}
BENCHMARK(BM_GetIntMiss);

void BM_GetFloatHit(benchmark::State& state) {
    StoreOnDisk disk;
    for (auto _ : state) benchmark::DoNotOptimize(disk.store().getFloat("yuksekSkor"));
}
BENCHMARK(BM_GetFloatHit);

void BM_GetFloatMiss(benchmark::State& state) {
    StoreOnDisk disk;
    for (auto _ : state) benchmark::DoNotOptimize(disk.store().getFloat("enYuksekSkor"));
}
BENCHMARK(BM_GetFloatMiss);

// A frame of climbing: only the best score changed; committed without waiting for the disk.
void BM_FlushFloatFrame(benchmark::State& state) {
    StoreOnDisk disk;
    float score = 0.0f;
    for (auto _ : state) {
        disk.store().setFloat("yuksekSkor", score += 0.01f);
        if (!disk.store().flush()) state.SkipWithError("flush failed");
    }
    state.SetLabel(disk.folder());
}
BENCHMARK(BM_FlushFloatFrame);

// A frame with a coin picked up (and the best score): committed with a full sync to the disk.
void BM_FlushIntegerFrame(benchmark::State& state) {
    StoreOnDisk disk;
    std::int32_t coins = 0;
    float score = 0.0f;
    for (auto _ : state) {
        disk.store().setInt("coinDegeri", ++coins);
        disk.store().setFloat("yuksekSkor", score += 0.01f);
        if (!disk.store().flush()) state.SkipWithError("flush failed");
    }
    state.SetLabel(disk.folder());
}
BENCHMARK(BM_FlushIntegerFrame);

// Most frames change nothing: the flush must be free then.
void BM_FlushUnchangedFrame(benchmark::State& state) {
    StoreOnDisk disk;
    for (auto _ : state) {
        disk.store().setInt("coinDegeri", 1);  // the same value again: nothing to save
        benchmark::DoNotOptimize(disk.store().flush());
    }
}
BENCHMARK(BM_FlushUnchangedFrame);

}  // namespace

BENCHMARK_MAIN();
