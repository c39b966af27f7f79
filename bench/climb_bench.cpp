// The headless cost of the game scene while the built-in player climbs: ten minutes of play at
// 60 frames a second (36000 frames), restarting at each game over. Reports the median time of a
// frame (the engine's frame alone, and the player's own thinking apart), the whole run's wall time
// and the peak memory of the process.
//
//   climb_bench [--frames N] [--seed N]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/Application.h"
#include "app/Bot.h"
#include "content/Scenes.h"
#include "gameflow/YuksekSkor.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr double kFrameTarget = 20.0;   // microseconds
constexpr double kMemoryTarget = 30.0;  // megabytes

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    const std::size_t i = std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    long long frames = 36000;
    unsigned long long seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--frames") == 0)
            frames = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }

    roket::resetClassWideValues();
    roket::Options o;
    o.headless = true;
    o.store = "memory";
    o.scene = "Oyun";
    o.seed = seed;
    o.reachability = "lan";
    o.frameTime = kFrameTime;
    roket::Application app(o);
    if (!app.start()) {
        std::fprintf(stderr, "climb_bench: the game did not start\n");
        return 1;
    }
    // The player runs outside the timed frame, so the frame's figure is the game's alone.
    roket::Bot bot(/*restartAtGameOver=*/true);

    using Clock = std::chrono::steady_clock;
    std::vector<double> frameMicros, botMicros;
    frameMicros.reserve(static_cast<std::size_t>(frames));
    botMicros.reserve(static_cast<std::size_t>(frames));
    float best = 0.0f;
    const auto start = Clock::now();
    for (long long f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        bot.beforeFrame(app);
        const auto t1 = Clock::now();
        app.step(kFrameTime);
        const auto t2 = Clock::now();
        botMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        frameMicros.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
        best = std::max(best, roket::YuksekSkor::skor);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    const double median = percentile(frameMicros, 0.5);

    std::printf("climb_bench: %lld frames at 1/60 s (%.0f s of play), seed %llu\n", frames,
                static_cast<double>(frames) * kFrameTime, seed);
    std::printf(
        "  frame   median %7.2f us  p90 %7.2f us  p99 %7.2f us  max %8.1f us   (target <= %.0f us: %s)\n",
        median, percentile(frameMicros, 0.9), percentile(frameMicros, 0.99), percentile(frameMicros, 1.0),
        kFrameTarget, median <= kFrameTarget ? "met" : "missed");
    std::printf("  player  median %7.2f us  p99 %7.2f us  (outside the frame)\n", percentile(botMicros, 0.5),
                percentile(botMicros, 0.99));
    std::printf("  wall time %.2f s for the whole run\n", wall);
    std::printf("  peak memory %.1f MB (target <= %.0f MB: %s)\n", peakMB, kMemoryTarget,
                peakMB <= kMemoryTarget ? "met" : "missed");
    std::printf("  best height %.2f, game overs %d, presses %lld\n", static_cast<double>(best),
                bot.runsEnded(), bot.stats().presses);
    return 0;
}
