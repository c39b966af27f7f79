// `make fairness`: how the meteors treat people. For seeds 1 to 20 from a wiped save, on both
// courses, the dodge window of the first five meteors (see bench/fairness/Fairness.h) and three
// runs each (three draws of reactions) of a novice, a casual player and an expert. Seeds run in
// parallel processes. Prints a line per course and model (the median run, the share through the
// first meteor and alive at 300 s, the causes of death), and as its last line one JSON object with
// every figure; writes an SVG of run length against model and of the dodge window over the run.
//
//   fairness_bench [--seeds N] [--first-seed N] [--repeats N] [--jobs N] [--limit SECONDS]
//                  [--svg PATH] [--course current|earlier|both] [--only novice|casual|expert|windows]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "fairness/Fairness.h"

using namespace roket::fairness;
using roket::Json;

namespace {

struct Job {
    std::string course;
    int seed;
    int model;  // -1: the dodge windows
    int repeat;
};

// One job's figures as one line of text: "W course seed meteor seconds atTime" per window,
// "R course seed model seconds through cause height".
std::string runJob(const Job& j, double limit) {
    std::ostringstream out;
    if (j.model < 0) {
        for (const DodgeWindow& w : measureDodgeWindows(static_cast<std::uint64_t>(j.seed), j.course, 5))
            out << "W " << j.course << ' ' << j.seed << ' ' << w.meteor << ' ' << w.seconds << ' ' << w.atTime
                << '\n';
    } else {
        const Model& m = models()[static_cast<std::size_t>(j.model)];
        const RunResult r = playModel(m, static_cast<std::uint64_t>(j.seed), j.course, limit, j.repeat);
        out << "R " << j.course << ' ' << j.seed << ' ' << j.model << ' ' << r.seconds << ' '
            << (r.throughFirstMeteor ? 1 : 0) << ' ' << r.cause << ' ' << r.height << '\n';
    }
    return out.str();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

double round3(double v) { return static_cast<double>(std::lround(v * 1000.0)) / 1000.0; }

struct Window {
    int seed, meteor;
    double seconds, at;
};
struct Run {
    int seed, model;
    double seconds;
    bool through;
    std::string cause;
};

std::string svgOf(const std::map<std::string, std::vector<Run>>& runs,
                  const std::map<std::string, std::vector<Window>>& windows, double limit) {
    const int w = 960, h = 420;
    std::ostringstream s;
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
      << "' font-family='sans-serif' font-size='12'>\n<rect width='100%' height='100%' fill='white'/>\n";
    // Left: run length (s) against model, a dot per seed, a bar at the median; one colour a course.
    const int x0 = 60, y0 = 360, pw = 380, ph = 300;
    const char* colours[] = {"#1f6fb4", "#d9641e"};
    s << "<text x='" << x0 << "' y='30' font-size='14'>Run length against model (s, log scale)</text>\n";
    s << "<line x1='" << x0 << "' y1='" << y0 << "' x2='" << x0 + pw << "' y2='" << y0
      << "' stroke='black'/>\n";
    s << "<line x1='" << x0 << "' y1='" << y0 << "' x2='" << x0 << "' y2='" << y0 - ph
      << "' stroke='black'/>\n";
    auto ly = [&](double sec) {
        const double v = std::log10(std::max(sec, 1.0)) / std::log10(std::max(limit, 10.0));
        return y0 - v * ph;
    };
    for (double t : {1.0, 10.0, 30.0, 90.0, 300.0, 600.0}) {
        if (t > limit) continue;
        s << "<line x1='" << x0 - 4 << "' y1='" << ly(t) << "' x2='" << x0 + pw << "' y2='" << ly(t)
          << "' stroke='#ddd'/><text x='" << x0 - 8 << "' y='" << ly(t) + 4 << "' text-anchor='end'>" << t
          << "</text>\n";
    }
    int ci = 0;
    for (const auto& [course, list] : runs) {
        for (std::size_t m = 0; m < models().size(); ++m) {
            const double cx = x0 + pw * (m + 0.5) / models().size() + (ci ? 25 : -25);
            std::vector<double> secs;
            for (const Run& r : list)
                if (r.model == static_cast<int>(m)) {
                    secs.push_back(r.seconds);
                    s << "<circle cx='" << cx + ((r.seed * 7) % 15 - 7) << "' cy='" << ly(r.seconds)
                      << "' r='3' fill='" << colours[ci % 2] << "' opacity='0.6'/>\n";
                }
            s << "<line x1='" << cx - 14 << "' y1='" << ly(median(secs)) << "' x2='" << cx + 14 << "' y2='"
              << ly(median(secs)) << "' stroke='" << colours[ci % 2] << "' stroke-width='3'/>\n";
            if (ci == 0)
                s << "<text x='" << x0 + pw * (m + 0.5) / models().size() << "' y='" << y0 + 18
                  << "' text-anchor='middle'>" << models()[m].name << "</text>\n";
        }
        s << "<text x='" << x0 + 10 + ci * 120 << "' y='" << y0 + 40 << "' fill='" << colours[ci % 2] << "'>"
          << course << " course</text>\n";
        ++ci;
    }
    // Right: the dodge window (s) over the run (the time the meteor came level), a dot a meteor.
    const int x1 = 540, qw = 380;
    double tmax = 10.0;
    for (const auto& [course, list] : windows)
        for (const Window& v : list) tmax = std::max(tmax, v.at);
    auto wx = [&](double t) { return x1 + t / tmax * qw; };
    auto wy = [&](double sec) { return y0 - sec / 0.8 * ph; };
    s << "<text x='" << x1 << "' y='30' font-size='14'>Dodge window over the run (s)</text>\n";
    s << "<line x1='" << x1 << "' y1='" << y0 << "' x2='" << x1 + qw << "' y2='" << y0
      << "' stroke='black'/>\n";
    s << "<line x1='" << x1 << "' y1='" << y0 << "' x2='" << x1 << "' y2='" << y0 - ph
      << "' stroke='black'/>\n";
    for (double v : {0.0, 0.25, 0.35, 0.55, 0.8})
        s << "<line x1='" << x1 - 4 << "' y1='" << wy(v) << "' x2='" << x1 + qw << "' y2='" << wy(v)
          << "' stroke='" << (v == 0.25 || v == 0.35 ? "#e99" : "#ddd") << "'/><text x='" << x1 - 8 << "' y='"
          << wy(v) + 4 << "' text-anchor='end'>" << v << "</text>\n";
    for (int t = 0; t <= tmax; t += 20)
        s << "<text x='" << wx(t) << "' y='" << y0 + 18 << "' text-anchor='middle'>" << t << "</text>\n";
    s << "<text x='" << x1 + qw / 2 << "' y='" << y0 + 34
      << "' text-anchor='middle'>time in the run (s)</text>\n";
    ci = 0;
    for (const auto& [course, list] : windows) {
        for (const Window& v : list)
            s << "<circle cx='" << wx(v.at) << "' cy='" << wy(v.seconds) << "' r='3' fill='"
              << colours[ci % 2] << "' opacity='0.6'/>\n";
        ++ci;
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace

constexpr const char* kUsage =
    "usage: fairness_bench [options]   (make fairness FAIRNESS_ARGS=\"...\")\n"
    "  --seeds N                  seeds to play (default 20)\n"
    "  --first-seed N             the first of them (default 1)\n"
    "  --repeats N                runs of each model on each seed (default 3)\n"
    "  --jobs N                   processes in parallel (default 4)\n"
    "  --limit SECONDS            a run's longest time (default 600, at least 10)\n"
    "  --svg PATH                 where the plot goes (default fairness.svg)\n"
    "  --course current|earlier|both\n"
    "  --only novice|casual|expert|windows\n"
    "  -h, --help                 this text\n"
    "ROKET_FAIRNESS_TRACE=1 prints each decision and death.\n";

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    if (argc % 2 == 0) {
        std::fprintf(stderr, "fairness_bench: %s needs a value (see --help)\n", argv[argc - 1]);
        return 2;
    }
    int seeds = 20;
    int jobs = 4;
    double limit = 600.0;
    std::string svg = "fairness.svg";
    std::vector<std::string> courses{"current", "earlier"};
    int firstSeed = 1;
    int repeats = 3;        // runs of each model on each seed, each with its own draw of reactions
    std::string onlyModel;  // "" every model and the dodge windows; a model's name; "windows"
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--seeds")
            seeds = std::max(1, std::atoi(v.c_str()));
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--limit")
            limit = std::max(10.0, std::atof(v.c_str()));
        else if (a == "--first-seed")
            firstSeed = std::max(1, std::atoi(v.c_str()));
        else if (a == "--repeats")
            repeats = std::max(1, std::atoi(v.c_str()));
        else if (a == "--only")
            onlyModel = v;
        else if (a == "--svg")
            svg = v;
        else if (a == "--course")
            courses = v == "both" ? courses : std::vector<std::string>{v};
        else {
            std::fprintf(stderr, "fairness_bench: unknown option %s\n", a.c_str());
            return 2;
        }
    }

    std::vector<Job> all;
    for (const std::string& c : courses)
        for (int s = firstSeed; s < firstSeed + seeds; ++s)
            for (int m = -1; m < static_cast<int>(models().size()); ++m)
                for (int r = 0; r < (m < 0 ? 1 : repeats); ++r)
                    if (onlyModel.empty() ||
                        (m < 0 ? onlyModel == "windows"
                               : onlyModel == models()[static_cast<std::size_t>(m)].name))
                        all.push_back({c, s, m, r});

    // Workers take every jobs-th job and send their lines back through a pipe.
    std::vector<std::pair<pid_t, int>> workers;
    for (int wi = 0; wi < jobs; ++wi) {
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            for (std::size_t j = static_cast<std::size_t>(wi); j < all.size();
                 j += static_cast<std::size_t>(jobs)) {
                const std::string line = runJob(all[j], limit);
                std::size_t done = 0;
                while (done < line.size()) {
                    const ssize_t n = write(fd[1], line.data() + done, line.size() - done);
                    if (n <= 0) _exit(1);
                    done += static_cast<std::size_t>(n);
                }
            }
            _exit(0);
        }
        close(fd[1]);
        workers.emplace_back(pid, fd[0]);
    }
    std::string text;
    for (auto& [pid, fd] : workers) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
        close(fd);
        int status = 0;
        waitpid(pid, &status, 0);
    }

    std::map<std::string, std::vector<Window>> windows;
    std::map<std::string, std::vector<Run>> runs;
    std::istringstream in(text);
    std::string kind;
    while (in >> kind) {
        std::string course;
        if (kind == "W") {
            Window w{};
            in >> course >> w.seed >> w.meteor >> w.seconds >> w.at;
            windows[course].push_back(w);
        } else {
            Run r{};
            float height = 0;
            int through = 0;
            in >> course >> r.seed >> r.model >> r.seconds >> through >> r.cause >> height;
            r.through = through != 0;
            runs[course].push_back(r);
        }
    }

    Json result = Json::object();
    for (const std::string& c : courses) {
        Json course = Json::object();
        for (std::size_t m = 0; m < models().size(); ++m) {
            std::vector<double> secs;
            int through = 0, meteor = 0, fall = 0, none = 0, n = 0, at300 = 0;
            for (const Run& r : runs[c]) {
                if (r.model != static_cast<int>(m)) continue;
                ++n;
                secs.push_back(r.seconds);
                through += r.through;
                meteor += r.cause == "meteor";
                fall += r.cause == "fall";
                none += r.cause == "none";
                at300 += r.seconds >= 300.0;
            }
            const double share = n ? static_cast<double>(through) / n : 0.0;
            const double alive300 = n ? static_cast<double>(at300) / n : 0.0;
            std::printf(
                "%-8s %-7s %d runs: median run %6.1f s  through the first meteor %3.0f%%  alive at 300 s "
                "%3.0f%%  "
                "deaths: meteor %d, fall %d, alive at %g s %d\n",
                c.c_str(), models()[m].name.c_str(), n, median(secs), share * 100.0, alive300 * 100.0, meteor,
                fall, limit, none);
            course[models()[m].name] = Json{{"runs", n},
                                            {"medianRunSeconds", round3(median(secs))},
                                            {"throughFirstMeteor", round3(share)},
                                            {"aliveAt300s", round3(alive300)},
                                            {"deaths", Json{{"meteor", meteor}, {"fall", fall}}},
                                            {"aliveAtLimit", none}};
        }
        std::vector<double> secs;
        for (const Window& w : windows[c]) secs.push_back(w.seconds);
        const double least = secs.empty() ? 0.0 : *std::min_element(secs.begin(), secs.end());
        std::printf("%-8s dodge window over %zu meteors: median %.2f s, least %.2f s\n", c.c_str(),
                    secs.size(), median(secs), least);
        course["dodgeWindow"] = Json{{"median", round3(median(secs))},
                                     {"least", round3(least)},
                                     {"meteors", static_cast<int>(secs.size())}};
        result[c] = course;
    }
    std::ofstream(svg) << svgOf(runs, windows, limit);
    std::printf("plot: %s\n", svg.c_str());
    std::printf("%s\n", result.dump().c_str());
    return 0;
}
