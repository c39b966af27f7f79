/*
 * Turns what a window run has gathered into figures, either as a JSON string from paceFigures() or
 * as a text file of named values from writeStats(). Both pass their present intervals through
 * summarise(), so the percentiles in the two outputs follow one rule. Averages and rates come from
 * differences: a clock or counter is read now and the value held in its AtWarm_ member is
 * subtracted. Intervals are kept in seconds and become milliseconds only in the summary. Neither
 * output changes the run's state.
 */
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>

#include "app/WindowRun.h"

namespace roket {

// The whole process, every thread (the GL driver's rasteriser threads too), as the kernel counts it.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // Seconds and microseconds are summed apart, and the microseconds may pass a million: 1.7 s
    // user and 0.6 s system give 1 + 1300000e-6 = 2.3.
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Counts the calling thread alone, so two readings can be subtracted only if the same thread took
// both.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

long long unixNanoseconds() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    // Kept in integers: a present-day count needs about 61 bits, and a double would round it to
    // steps of 256 ns.
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

namespace {

struct IntervalSummary {
    std::size_t count = 0;
    double p50 = 0.0, p99 = 0.0, max = 0.0;  // ms
    long long overTwo = 0;
};

// Takes the intervals by value because sorting would otherwise disturb the order in which the run
// recorded them.
IntervalSummary summarise(std::vector<double> intervals, double displayInterval) {
    IntervalSummary s;
    std::sort(intervals.begin(), intervals.end());
    s.count = intervals.size();
    // With no intervals every figure stays 0; back() and size() - 1 below need at least one.
    if (intervals.empty()) return s;
    auto at = [&](double q) {
        // Nearest rank, so the result is an interval that really occurred: of 150, p99 gives
        // ceil(148.5) = 149, index 148, the second longest. Below 100 intervals p99 equals the
        // maximum.
        const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(intervals.size())));
        return intervals[std::min(i == 0 ? 0 : i - 1, intervals.size() - 1)] * 1000.0;
    };
    s.p50 = at(0.5);
    s.p99 = at(0.99);
    s.max = intervals.back() * 1000.0;
    // Strictly more than two: at 60 Hz an interval counts once it exceeds 33.3 ms.
    s.overTwo = std::count_if(intervals.begin(), intervals.end(),
                              [&](double v) { return v > 2.0 * displayInterval; });
    return s;
}

std::string json(const IntervalSummary& s) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "{\"count\":%zu,\"p50Ms\":%.2f,\"p99Ms\":%.2f,\"maxMs\":%.2f,\"overTwoIntervals\":%lld}",
                  s.count, s.p50, s.p99, s.max, s.overTwo);
    return text;
}

}  // namespace

std::string WindowRun::paceFigures() const {
    // A refresh rate of 0 or less is taken as 1 Hz, which avoids a division by zero.
    const double display = 1.0 / std::max(1, window_.refreshRate());
    char head[256];
    std::snprintf(head, sizeof head,
                  "{\"worldScale\":%.3f,\"worldScaleChanges\":%d,\"displayIntervalMs\":%.2f,\"runsStarted\":%"
                  "d,\"gapsOver1s\":%d,",
                  static_cast<double>(scale_.scale()), scale_.changes(), display * 1000.0, runsStarted_,
                  gaps_);
    // The head leaves its object open after a comma; the closing brace is added here.
    return std::string(head) + "\"presentIntervals\":" + json(summarise(presentIntervals_, display)) +
           ",\"runStartPresentIntervals\":" + json(summarise(runStartIntervals_, display)) + "}";
}

// "PREFIX_count, _p50_ms, _p99_ms, _max_ms, _over_two_intervals" of intervals in seconds.
static void writeIntervals(std::ofstream& out, const std::string& prefix,
                           const std::vector<double>& intervals, double displayInterval) {
    const IntervalSummary s = summarise(intervals, displayInterval);
    out << prefix << "_count " << s.count << "\n";
    out << prefix << "_p50_ms " << s.p50 << "\n";
    out << prefix << "_p99_ms " << s.p99 << "\n";
    out << prefix << "_max_ms " << s.max << "\n";
    out << prefix << "_over_two_intervals " << s.overTwo << "\n";
}

void WindowRun::writeStats(const char* path) const {
    std::ofstream out(path);
    out << "window_open_unix_ns " << opened_ << "\n";
    // The keys differ from the member names: firstPresent_ is written as first_game_frame, on the
    // next line.
    out << "first_present_unix_ns " << splashPresented_ << "\n";
    out << "first_game_frame_unix_ns " << firstPresent_ << "\n";
    out << "audio_open_unix_ns " << audioOpened_ << "\n";
    // The session's count leaves out the plain colour it presents in begin() and rebuildDrawing().
    out << "frames " << session_.presented() << "\n";
    // 3 s of processor time over 600 frames gives 5 ms; with no frames after the warm-up it is 0.
    const double cpu = warmFrames_ > 0 ? (cpuSeconds() - cpuAtWarm_) * 1000.0 / warmFrames_ : 0.0;
    const double mainCpu =
        warmFrames_ > 0 ? (threadCpuSeconds() - mainCpuAtWarm_) * 1000.0 / warmFrames_ : 0.0;
    out << "cpu_ms_per_frame " << cpu << "\n";
    out << "main_thread_cpu_ms_per_frame " << mainCpu << "\n";
    out << "renderer " << window_.rendererName() << "\n";
    // After the warm-up: how much of the wall time the process kept a core busy, how many
    // frames were drawn anew, and the fill of the frames recorded.
    const double wall = warmFrames_ > 0 ? (unixNanoseconds() - wallAtWarm_) * 1e-9 : 0.0;
    // May exceed 1, since the threads' times add up across cores.
    out << "cpu_s_per_s " << (wall > 0.0 ? (cpuSeconds() - cpuAtWarm_) / wall : 0.0) << "\n";
    out << "frames_per_s "
        << (wall > 0.0 ? static_cast<double>(session_.presented() - presentedAtWarm_) / wall : 0.0) << "\n";
    out << "frames_stepped " << session_.stepped() << "\n";
    out << "frames_presented_after_warm_up " << session_.presented() - presentedAtWarm_ << " of "
        << warmFrames_ << "\n";
    out << "draw_calls_per_frame " << (warmFrames_ > 0 ? drawCalls_ / warmFrames_ : 0.0) << "\n";
    out << "draw_calls_most " << maxDrawCalls_ << "\n";
    out << "overdraw " << (warmFrames_ > 0 ? overdraw_ / warmFrames_ : 0.0) << "\n";
    out << "overdraw_most " << maxOverdraw_ << "\n";
    // Pacing: the intervals between presents of frames drawn anew, after the warm-up, and in the
    // first frames of each run (where art first used would show as a stall).
    const double display = 1.0 / std::max(1, window_.refreshRate());
    out << "display_interval_ms " << display * 1000.0 << "\n";
    writeIntervals(out, "present_interval", presentIntervals_, display);
    out << "present_gaps_over_1s " << gaps_ << "\n";
    out << "runs_started " << runsStarted_ << "\n";
    writeIntervals(out, "run_start_present_interval", runStartIntervals_, display);
    out << "world_scale " << scale_.scale() << "\n";
    out << "world_scale_changes " << scale_.changes() << "\n";
}

}  // namespace roket
