#include <ctime>
#include <fstream>

#include "app/WindowRun.h"

namespace roket {

double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

long long unixNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void WindowRun::writeStats(const char* path) const {
    std::ofstream out(path);
    out << "window_open_unix_ns " << opened_ << "\n";
    out << "first_present_unix_ns " << splashPresented_ << "\n";
    out << "first_game_frame_unix_ns " << firstPresent_ << "\n";
    out << "audio_open_unix_ns " << audioOpened_ << "\n";
    out << "frames " << session_.presented() << "\n";
    const double cpu = warmFrames_ > 0 ? (cpuSeconds() - cpuAtWarm_) * 1000.0 / warmFrames_ : 0.0;
    const double mainCpu =
        warmFrames_ > 0 ? (threadCpuSeconds() - mainCpuAtWarm_) * 1000.0 / warmFrames_ : 0.0;
    out << "cpu_ms_per_frame " << cpu << "\n";
    out << "main_thread_cpu_ms_per_frame " << mainCpu << "\n";
    out << "renderer " << window_.rendererName() << "\n";
    // After the warm-up: how much of the wall time the process kept a core busy, how many
    // frames were drawn anew, and the fill of the frames recorded.
    const double wall = warmFrames_ > 0 ? (unixNanoseconds() - wallAtWarm_) * 1e-9 : 0.0;
    out << "cpu_s_per_s " << (wall > 0.0 ? (cpuSeconds() - cpuAtWarm_) / wall : 0.0) << "\n";
    out << "frames_stepped " << session_.stepped() << "\n";
    out << "frames_presented_after_warm_up " << session_.presented() - presentedAtWarm_ << " of "
        << warmFrames_ << "\n";
    out << "draw_calls_per_frame " << (warmFrames_ > 0 ? drawCalls_ / warmFrames_ : 0.0) << "\n";
    out << "draw_calls_most " << maxDrawCalls_ << "\n";
    out << "overdraw " << (warmFrames_ > 0 ? overdraw_ / warmFrames_ : 0.0) << "\n";
    out << "overdraw_most " << maxOverdraw_ << "\n";
}

}  // namespace roket
