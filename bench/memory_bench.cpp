// The memory of a long headless session: the built-in player climbs for MINUTES minutes of play at
// 60 frames a second (default 120, two hours), restarting at each game over, and the process's
// resident memory is read after every minute. After the first minute (the art, the scenes, the
// store and the allocator's pools are in) it should stay flat: the peak of the later minutes within
// 10% of the first minute's figure.
//
//   memory_bench [--minutes N] [--seed N]
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/Application.h"
#include "app/Bot.h"
#include "content/Scenes.h"
#include "platform/core/Engine.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;
constexpr long long kFramesAMinute = 3600;
constexpr double kGrowthTarget = 1.10;

// Resident memory now, in megabytes.
double residentMB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
    long long minutes = 120;
    unsigned long long seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--minutes") == 0)
            minutes = std::max(2LL, std::atoll(argv[i + 1]));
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
        std::fprintf(stderr, "memory_bench: the game did not start\n");
        return 1;
    }
    roket::Bot bot(/*restartAtGameOver=*/true);

    const auto start = std::chrono::steady_clock::now();
    double first = 0.0, peak = 0.0;
    for (long long minute = 1; minute <= minutes; ++minute) {
        for (long long f = 0; f < kFramesAMinute; ++f) {
            bot.beforeFrame(app);
            app.step(kFrameTime);
        }
        const double now = residentMB();
        if (minute == 1)
            first = now;
        else
            peak = std::max(peak, now);
        if (minute == 1 || minute % 10 == 0 || minute == minutes) {
            const roket::Engine& e = app.engine();
            std::printf(
                "  minute %4lld: %6.1f MB resident; sounds %lld (%zu kept), vibrations %lld, game overs %d\n",
                minute, now, e.effects().total(), e.effects().size(), e.vibrations().total(),
                bot.runsEnded());
            std::fflush(stdout);
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double growth = first > 0.0 ? peak / first : 0.0;
    std::printf("memory_bench: %lld minutes of play (seed %llu) in %.1f s\n", minutes, seed, wall);
    std::printf(
        "  after the first minute %.1f MB, peak of the later minutes %.1f MB: x%.3f (target <= x%.2f: %s)\n",
        first, peak, growth, kGrowthTarget, growth <= kGrowthTarget ? "met" : "missed");
    return growth <= kGrowthTarget ? 0 : 1;
}
