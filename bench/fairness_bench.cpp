// `make fairness`: how the meteors treat people. For seeds 1 to 20 from a wiped save, on both
// courses: the dodge window of the first five meteors (see bench/fairness/Fairness.h); three runs
// each (three draws of reactions) of the learnt models (novice, casual, expert) and of the literal
// players (the first run's arrow follower and the screen reader after the guide, at 180 to 400
// ms); the built-in player's end times in the first minute and its 20 minutes; and the forked
// check of what the screen says over the first two minutes, with the guide and after it. Seeds
// run in parallel processes. Prints a line per course and model (median run, the share through
// the first meteor, the chance to live through each minute, the safe press span at the ends runs
// died at, the causes of death), the bot's and the check's lines, and as its last line one JSON
// object with every figure; writes an SVG of run length against model and of the dodge window.
//
//   fairness_bench [--seeds N] [--first-seed N] [--repeats N] [--jobs N] [--limit SECONDS]
//                  [--svg PATH] [--course current|earlier|both]
//                  [--only MODEL|models|literal|windows|bot|cues] [--check-seconds S] [--bot-seconds S]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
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

// Every model's name: the learnt models, then the literal players.
std::vector<std::string> modelNames() {
    // The position in this list is a model's number everywhere below: in Job::model, in the R
    // lines and in the plot. The learnt models must stay first, since an index below
    // models().size() is looked up there and a higher one, less that size, in literalModels().
    std::vector<std::string> names;
    for (const Model& m : models()) names.push_back(m.name);
    for (const LiteralModel& m : literalModels()) names.push_back(m.name);
    return names;
}

enum class Kind { Windows, Model, Bot, Cues };
// Jobs are built by position in main ({kind, course, seed, model, repeat}), so the order of the
// fields matters. The model counts for Kind::Model only.
struct Job {
    Kind kind;
    std::string course;
    int seed;
    int model = 0;   // into modelNames()
    int repeat = 0;  // a model's run; for the check, 1 with the guide
};

// main raises each of these to at least 10 s when it is given on the command line. The workers see
// the values as they stood at the fork.
struct Settings {
    double limit = 600.0;
    double botSeconds = 1200.0;
    double checkSeconds = 120.0;
};

// One job's figures as lines of text: "W course seed meteor seconds atTime" per window;
// "R course seed model seconds through cause fatalSpan" per run; "B course seed died seconds
// end..." for the bot (its end times in the first minute); "C course seed guide go wait finds
// seconds" and "F course seed guide at go cause" per find for the check.
std::string runJob(const Job& j, const Settings& set) {
    // The stream writes six significant digits, so a time of 1234.567 s travels as 1234.57 and one
    // below 60 s keeps at least four decimals.
    std::ostringstream out;
    const auto seed = static_cast<std::uint64_t>(j.seed);
    switch (j.kind) {
        case Kind::Windows:
            for (const DodgeWindow& w : measureDodgeWindows(seed, j.course, 5))
                out << "W " << j.course << ' ' << j.seed << ' ' << w.meteor << ' ' << w.seconds << ' '
                    << w.atTime << '\n';
            break;
        case Kind::Model: {
            // The split between the two lists: with three learnt models, index 2 is the last of
            // them and index 4 is literalModels()[1].
            const auto learnt = static_cast<int>(models().size());
            double seconds = 0.0, span = -1.0;
            bool through = false;
            std::string cause;
            if (j.model < learnt) {
                const RunResult r = playModel(models()[static_cast<std::size_t>(j.model)], seed, j.course,
                                              set.limit, j.repeat, true);
                // Both branches copy their own result type into the same locals, so one kind of R
                // line serves learnt and literal players alike.
                seconds = r.seconds, through = r.throughFirstMeteor, cause = r.cause, span = r.fatalSpan;
            } else {
                const LiteralRun r = playLiteral(literalModels()[static_cast<std::size_t>(j.model - learnt)],
                                                 seed, j.course, set.limit, j.repeat, true);
                seconds = r.seconds, through = r.throughFirstMeteor, cause = r.cause, span = r.fatalSpan;
            }
            // The reader in main splits at blanks and goes by position, so the course and the
            // cause must each be one word and not empty, or the later fields shift.
            out << "R " << j.course << ' ' << j.seed << ' ' << j.model << ' ' << seconds << ' '
                << (through ? 1 : 0) << ' ' << cause << ' ' << span << '\n';
            break;
        }
        case Kind::Bot: {
            const BotCourse b = recordBotCourse(seed, j.course, set.botSeconds);
            out << "B " << j.course << ' ' << j.seed << ' ' << (b.died ? 1 : 0) << ' ' << b.seconds;
            // The number of end times varies, so they come last on the line and the reader takes
            // numbers until none is left.
            for (double e : b.endOnsets)
                if (e < 60.0) out << ' ' << e;
            out << '\n';
            break;
        }
        case Kind::Cues: {
            // The step between checked frames is left at its default of 1, so each go and wait
            // frame is forked, which makes this a long job.
            const CueCheck c = checkCues(seed, j.course, set.checkSeconds, j.repeat == 1);
            out << "C " << j.course << ' ' << j.seed << ' ' << j.repeat << ' ' << c.goFrames << ' '
                << c.waitFrames << ' ' << c.finds.size() << ' ' << c.seconds << '\n';
            for (const CueFind& f : c.finds)
                out << "F " << j.course << ' ' << j.seed << ' ' << j.repeat << ' ' << f.at << ' '
                    << (f.go ? 1 : 0) << ' ' << f.cause << '\n';
            break;
        }
    }
    return out.str();
}

// Takes a copy, so sorting leaves the caller's order alone. An even count gives the mean of the
// middle two: 1, 2, 4, 10 gives 3. An empty list gives 0, so callers that need to tell "none" from
// a true 0 must look at the count as well.
double median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Three decimals for the JSON: 0.12345 becomes 123 and then 0.123. A half rounds away from zero.
double round3(double v) { return static_cast<double>(std::lround(v * 1000.0)) / 1000.0; }

// One W line read back; `at` is when the meteor came level, the plot's horizontal axis.
struct Window {
    int seed, meteor;
    double seconds, at;
};
// One R line read back. `model` indexes modelNames(), and a fatalSpan of -1 means that no span was
// measured.
struct Run {
    int seed, model;
    double seconds;
    bool through;
    std::string cause;
    double fatalSpan;
};

// Draws two panels side by side on one base line. A course's colour comes from its place in the
// map, which is by name, so both maps must hold the same courses for a colour to mean the same in
// both panels; main's lookups by course see to that before the call.
std::string svgOf(const std::map<std::string, std::vector<Run>>& runs,
                  const std::map<std::string, std::vector<Window>>& windows, double limit) {
    const std::vector<std::string> names = modelNames();
    const int w = 960, h = 420;
    std::ostringstream s;
    s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h
      << "' font-family='sans-serif' font-size='12'>\n<rect width='100%' height='100%' fill='white'/>\n";
    // Left: run length (s) against model, a dot per seed, a bar at the median; one colour a course.
    const int x0 = 60, y0 = 360, pw = 380, ph = 300;
    // Two colours for two courses; the index is taken modulo 2, so a third course would share the
    // first one's colour.
    const char* colours[] = {"#1f6fb4", "#d9641e"};
    s << "<text x='" << x0 << "' y='30' font-size='14'>Run length against model (s, log scale)</text>\n";
    s << "<line x1='" << x0 << "' y1='" << y0 << "' x2='" << x0 + pw << "' y2='" << y0
      << "' stroke='black'/>\n";
    s << "<line x1='" << x0 << "' y1='" << y0 << "' x2='" << x0 << "' y2='" << y0 - ph
      << "' stroke='black'/>\n";
    // The log of the time as a share of the log of the limit, taken up from the base line because
    // SVG's y grows downwards. With a limit of 600, 60 s gives 1.778 / 2.778 = 0.64, so y = 360 -
    // 192 = 168. Times below 1 s count as 1, which keeps the log from going below zero, and the
    // floor of 10 on the limit keeps the divisor at 1 or more.
    auto ly = [&](double sec) {
        const double v = std::log10(std::max(sec, 1.0)) / std::log10(std::max(limit, 10.0));
        return y0 - v * ph;
    };
    for (double t : {1.0, 10.0, 30.0, 90.0, 300.0, 600.0}) {
        // A line above the limit would fall over the top of the panel.
        if (t > limit) continue;
        s << "<line x1='" << x0 - 4 << "' y1='" << ly(t) << "' x2='" << x0 + pw << "' y2='" << ly(t)
          << "' stroke='#ddd'/><text x='" << x0 - 8 << "' y='" << ly(t) + 4 << "' text-anchor='end'>" << t
          << "</text>\n";
    }
    int ci = 0;
    for (const auto& [course, list] : runs) {
        for (std::size_t m = 0; m < names.size(); ++m) {
            // The middle of the model's slot, with the first course 8 px to the left and the other
            // 8 px to the right. With ten names a slot is 38 px wide, so the first model sits at
            // 79 and its two courses at 71 and 87.
            const double cx = x0 + pw * (m + 0.5) / names.size() + (ci ? 8 : -8);
            std::vector<double> secs;
            for (const Run& r : list)
                if (r.model == static_cast<int>(m)) {
                    secs.push_back(r.seconds);
                    // Spreads the dots by -4 to 4 px so that runs of like length don't hide each
                    // other. As 7 and 9 share no factor, nine seeds in a row get nine different
                    // places: seed 1 gives 3, seed 2 gives 1. The repeats of a seed stand on one
                    // vertical.
                    s << "<circle cx='" << cx + ((r.seed * 7) % 9 - 4) << "' cy='" << ly(r.seconds)
                      << "' r='2' fill='" << colours[ci % 2] << "' opacity='0.5'/>\n";
                }
            s << "<line x1='" << cx - 7 << "' y1='" << ly(median(secs)) << "' x2='" << cx + 7 << "' y2='"
              << ly(median(secs)) << "' stroke='" << colours[ci % 2] << "' stroke-width='3'/>\n";
            // Both courses share the slot, so its name is written once, in the middle. Names with
            // an odd index go 12 px lower to keep neighbours from running into each other.
            if (ci == 0)
                s << "<text x='" << x0 + pw * (m + 0.5) / names.size() << "' y='" << y0 + 12 + 12 * (m % 2)
                  << "' text-anchor='middle' font-size='9'>" << names[m] << "</text>\n";
        }
        s << "<text x='" << x0 + 10 + ci * 120 << "' y='" << y0 + 40 << "' fill='" << colours[ci % 2] << "'>"
          << course << " course</text>\n";
        ++ci;
    }
    // Right: the dodge window (s) over the run (the time the meteor came level), a dot a meteor.
    const int x1 = 540, qw = 380;
    // One time scale for all courses, found before any dot is placed. The start value of 10 keeps
    // the division in wx away from zero when there are no windows.
    double tmax = 10.0;
    for (const auto& [course, list] : windows)
        for (const Window& v : list) tmax = std::max(tmax, v.at);
    auto wx = [&](double t) { return x1 + t / tmax * qw; };
    // Linear, with 0.8 s at the top of the panel, about the span the sweep finds with no meteor
    // near. A window of 0.35 s lands at 360 - 131.25 = 228.75.
    auto wy = [&](double sec) { return y0 - sec / 0.8 * ph; };
    s << "<text x='" << x1 << "' y='30' font-size='14'>Dodge window over the run (s)</text>\n";
    s << "<line x1='" << x1 << "' y1='" << y0 << "' x2='" << x1 + qw << "' y2='" << y0
      << "' stroke='black'/>\n";
    s << "<line x1='" << x1 << "' y1='" << y0 << "' x2='" << x1 << "' y2='" << y0 - ph
      << "' stroke='black'/>\n";
    // The lines at 0.25 and 0.35 are drawn in red, the rest in grey. Comparing the doubles with ==
    // holds here because both sides are the same literals.
    for (double v : {0.0, 0.25, 0.35, 0.55, 0.8})
        s << "<line x1='" << x1 - 4 << "' y1='" << wy(v) << "' x2='" << x1 + qw << "' y2='" << wy(v)
          << "' stroke='" << (v == 0.25 || v == 0.35 ? "#e99" : "#ddd") << "'/><text x='" << x1 - 8 << "' y='"
          << wy(v) + 4 << "' text-anchor='end'>" << v << "</text>\n";
    for (int t = 0; t <= tmax; t += 20)
        s << "<text x='" << wx(t) << "' y='" << y0 + 18 << "' text-anchor='middle'>" << t << "</text>\n";
    s << "<text x='" << x1 + qw / 2 << "' y='" << y0 + 34
      << "' text-anchor='middle'>time in the run (s)</text>\n";
    // Starts the count again so that each course gets the colour it had in the left panel.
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

// The defaults named here are set again in Settings and in main, and the model names come from the
// two model lists; a change there needs one here.
constexpr const char* kUsage =
    "usage: fairness_bench [options]   (make fairness FAIRNESS_ARGS=\"...\")\n"
    "  --seeds N                  seeds to play (default 20)\n"
    "  --first-seed N             the first of them (default 1)\n"
    "  --repeats N                runs of each model on each seed (default 3)\n"
    "  --jobs N                   processes in parallel (default 4)\n"
    "  --limit SECONDS            a run's longest time (default 600, at least 10)\n"
    "  --bot-seconds SECONDS      the built-in player's run (default 1200)\n"
    "  --check-seconds SECONDS    the forked check's run, with the guide and after it (default 120)\n"
    "  --svg PATH                 where the plot goes (default fairness.svg)\n"
    "  --course current|earlier|both\n"
    "  --only MODEL|models|literal|windows|bot|cues\n"
    "                             models: novice casual expert; literal: arrow-200 arrow-300 arrow-400\n"
    "                             screen-180 screen-200 screen-300 screen-400\n"
    "  -h, --help                 this text\n"
    "ROKET_FAIRNESS_TRACE=1 prints each decision and death.\n";

// Runs in four stages: read the options, build the whole job list, fork the workers and gather
// their text, then turn the text into figures. Returns 2 for bad arguments and 1 when a pipe can't
// be made.
int main(int argc, char** argv) {
    // Help is looked for at every place first. A lone --help makes argc 2, which the check for a
    // missing value below would otherwise turn down.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    // Every other option is a pair, so with the program's name argc must be odd. "--seeds 5 --svg"
    // gives 4, and the last word, --svg, is named as the one with no value.
    if (argc % 2 == 0) {
        std::fprintf(stderr, "fairness_bench: %s needs a value (see --help)\n", argv[argc - 1]);
        return 2;
    }
    int seeds = 20;
    int jobs = 4;
    Settings set;
    std::string svg = "fairness.svg";
    std::vector<std::string> courses{"current", "earlier"};
    int firstSeed = 1;
    int repeats = 3;   // runs of each model on each seed, each with its own draw of reactions
    std::string only;  // "" everything; a model's name; "models", "literal", "windows", "bot", "cues"
    // Steps by pairs. atoi and atof give 0 for text that is no number, and the lower bounds then
    // lift it: "--seeds x" plays one seed and "--limit x" runs for 10 s.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--seeds")
            seeds = std::max(1, std::atoi(v.c_str()));
        else if (a == "--jobs")
            jobs = std::max(1, std::atoi(v.c_str()));
        else if (a == "--limit")
            set.limit = std::max(10.0, std::atof(v.c_str()));
        else if (a == "--bot-seconds")
            set.botSeconds = std::max(10.0, std::atof(v.c_str()));
        else if (a == "--check-seconds")
            set.checkSeconds = std::max(10.0, std::atof(v.c_str()));
        else if (a == "--first-seed")
            firstSeed = std::max(1, std::atoi(v.c_str()));
        else if (a == "--repeats")
            repeats = std::max(1, std::atoi(v.c_str()));
        else if (a == "--only")
            only = v;
        else if (a == "--svg")
            svg = v;
        else if (a == "--course")
            courses = v == "both" ? courses : std::vector<std::string>{v};
        else {
            std::fprintf(stderr, "fairness_bench: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    const std::vector<std::string> names = modelNames();
    const int learnt = static_cast<int>(models().size());
    // Says whether --only lets a job through. The model counts only for Kind::Model; the other
    // kinds pass 0.
    auto wanted = [&](Kind k, int model) {
        if (only.empty()) return true;
        switch (k) {
            case Kind::Windows:
                return only == "windows";
            case Kind::Bot:
                return only == "bot";
            case Kind::Cues:
                return only == "cues";
            case Kind::Model:
                // A model's own name picks it alone, while the two group names pick one side of
                // the split at `learnt`.
                return only == names[static_cast<std::size_t>(model)] ||
                       (only == "models" && model < learnt) || (only == "literal" && model >= learnt);
        }
        // The four kinds all return above; this gives the lambda a value on the way past the
        // switch.
        return false;
    };

    // The long jobs first, so the workers end together.
    std::vector<Job> all;
    for (const std::string& c : courses)
        for (int s = firstSeed; s < firstSeed + seeds; ++s) {
            if (wanted(Kind::Bot, 0)) all.push_back({Kind::Bot, c, s});
            // The guide flag travels in Job::repeat, the field runJob tests against 1, so the 0
            // before it only fills the model's place.
            for (int g : {1, 0})
                if (wanted(Kind::Cues, 0)) all.push_back({Kind::Cues, c, s, 0, g});
        }
    // With the defaults and ten models, each course adds 60 long jobs above and 20 + 20 x 10 x 3 =
    // 620 here, 1360 jobs for both courses.
    for (const std::string& c : courses)
        for (int s = firstSeed; s < firstSeed + seeds; ++s) {
            if (wanted(Kind::Windows, 0)) all.push_back({Kind::Windows, c, s});
            for (int m = 0; m < static_cast<int>(names.size()); ++m)
                for (int r = 0; r < repeats; ++r)
                    if (wanted(Kind::Model, m)) all.push_back({Kind::Model, c, s, m, r});
        }

    // Workers take every jobs-th job and send their lines back through a pipe.
    std::vector<std::pair<pid_t, int>> workers;
    // The split is fixed beforehand and needs no shared queue: with 4 workers, worker 1 takes jobs
    // 1, 5, 9 and so on. The list and the settings must be complete before this loop, as each
    // child works from its copy. A worker whose number is past the end of the list has nothing to
    // do and exits at once.
    for (int wi = 0; wi < jobs; ++wi) {
        // A pipe for each worker, so the lines of two workers can't mix.
        int fd[2];
        if (pipe(fd) != 0) return 1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fd[0]);
            for (std::size_t j = static_cast<std::size_t>(wi); j < all.size();
                 j += static_cast<std::size_t>(jobs)) {
                const std::string line = runJob(all[j], set);
                std::size_t done = 0;
                // write may take only part of the text, so the rest is sent in further rounds.
                // When the pipe is full it blocks until the parent reads.
                while (done < line.size()) {
                    const ssize_t n = write(fd[1], line.data() + done, line.size() - done);
                    if (n <= 0) _exit(1);
                    done += static_cast<std::size_t>(n);
                }
            }
            // Ends the child here, so that it does not go on into the parent's loop and fork
            // workers of its own. Unlike exit, _exit does not flush stdio buffers copied from the
            // parent.
            _exit(0);
        }
        // The parent must drop its write end before the next fork. Otherwise its own copy, or one
        // handed on to a later worker, would keep the pipe open and the read loop below would not
        // see the end of the text.
        close(fd[1]);
        workers.emplace_back(pid, fd[0]);
    }
    std::string text;
    // Empties the pipes one after another. A later worker that has filled its pipe waits for its
    // turn, which can't lock up because no worker depends on another. The text is thus grouped by
    // worker, and the order of runs in the lists below changes with --jobs.
    for (auto& [pid, fd] : workers) {
        char buf[4096];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) text.append(buf, static_cast<std::size_t>(n));
        close(fd);
        int status = 0;
        // Comes after the pipe is read to its end: waiting first could hang on a worker that is
        // itself blocked on a full pipe.
        waitpid(pid, &status, 0);
    }

    struct BotLine {
        int seed;
        bool died;
        double seconds;
        std::vector<double> ends;
    };
    // `guide` is 1 for the check with the guide and 0 for the one after it, in this struct and the
    // next.
    struct CueLine {
        int seed, guide, go, wait, finds;
        double seconds;
    };
    struct FindLine {
        int seed, guide, go;
        double at;
        std::string cause;
    };
    std::map<std::string, std::vector<Window>> windows;
    std::map<std::string, std::vector<Run>> runs;
    std::map<std::string, std::vector<BotLine>> bots;
    std::map<std::string, std::vector<CueLine>> cues;
    std::map<std::string, std::vector<FindLine>> finds;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind, course;
        // Each kind of line starts with its letter and the course. The fields after that must be
        // read in the order runJob writes them.
        ls >> kind >> course;
        if (kind == "W") {
            Window w{};
            ls >> w.seed >> w.meteor >> w.seconds >> w.at;
            windows[course].push_back(w);
        } else if (kind == "R") {
            Run r{};
            int through = 0;
            ls >> r.seed >> r.model >> r.seconds >> through >> r.cause >> r.fatalSpan;
            r.through = through != 0;
            runs[course].push_back(r);
        } else if (kind == "B") {
            BotLine b{};
            int died = 0;
            ls >> b.seed >> died >> b.seconds;
            b.died = died != 0;
            double e;
            while (ls >> e) b.ends.push_back(e);
            bots[course].push_back(b);
        } else if (kind == "C") {
            CueLine c{};
            ls >> c.seed >> c.guide >> c.go >> c.wait >> c.finds >> c.seconds;
            cues[course].push_back(c);
        } else if (kind == "F") {
            FindLine f{};
            ls >> f.seed >> f.guide >> f.at >> f.go >> f.cause;
            finds[course].push_back(f);
        }
    }

    // Rounded up, so a limit of 90 s has two rows, the second only half a minute long.
    const int minutes = static_cast<int>(std::ceil(set.limit / 60.0));
    Json result = Json::object();
    for (const std::string& c : courses) {
        Json course = Json::object();
        for (std::size_t m = 0; m < names.size(); ++m) {
            std::vector<double> secs, spans;
            int through = 0, meteor = 0, fall = 0, none = 0, n = 0, at300 = 0, endedBy600 = 0;
            // Looking up a course that has no lines adds an empty list for it. The same happens
            // with the windows below, which leaves both maps with the same courses for svgOf.
            for (const Run& r : runs[c]) {
                if (r.model != static_cast<int>(m)) continue;
                ++n;
                secs.push_back(r.seconds);
                through += r.through;
                meteor += r.cause == "meteor";
                fall += r.cause == "fall";
                none += r.cause == "none";
                // Runs stop at the limit, so with a limit under 300 s this share is 0.
                at300 += r.seconds >= 300.0;
                // A run cut off by the limit has not ended, however short the limit, so the cause
                // is tested as well as the time.
                endedBy600 += r.cause != "none" && r.seconds <= 600.0;
                // Leaves out the -1 of runs with no measured span, which would pull the median
                // down. A span of 0 stays in: no press at that end would have lived.
                if (r.cause != "none" && r.fatalSpan >= 0.0) spans.push_back(r.fatalSpan);
            }
            // Models that --only left out get no row, and the shares below can divide by n.
            if (n == 0) continue;
            // The chance to live through each minute, of the runs alive at its start.
            Json perMinute = Json::array();
            std::string shown;
            // For runs of 45, 130 and 600 s with a limit of 600: the first minute has 3 alive and
            // 2 that live through it (0.67), the second 2 of 2 (1.00), the third 2 alive and 1
            // lived (0.50), and the later ones 1 of 1.
            for (int k = 0; k < minutes; ++k) {
                int alive = 0, lived = 0;
                for (const Run& r : runs[c]) {
                    if (r.model != static_cast<int>(m) || r.seconds < 60.0 * k) continue;
                    ++alive;
                    // The last minute ends at the limit when that comes first, so a run that
                    // reached the limit counts as having lived. The small margin takes up rounding
                    // in the times.
                    lived += r.seconds >= std::min(60.0 * (k + 1), set.limit) - 1e-6;
                }
                // The -1 is only a filler: a minute that no run reached becomes null in the JSON
                // and a dash in the printed row.
                const double share = alive ? static_cast<double>(lived) / alive : -1.0;
                perMinute.push_back(alive ? Json(round3(share)) : Json(nullptr));
                char b[16];
                // The dash format has no place for the share, and printf functions ignore
                // arguments left over.
                std::snprintf(b, sizeof b, alive ? " %.2f" : " -", share);
                shown += b;
            }
            const double share = static_cast<double>(through) / n;
            // The second row repeats the two name columns with empty strings to line up under the
            // first. The number in brackets tells a median span of 0 from no spans at all.
            std::printf(
                "%-8s %-10s %d runs: median run %6.1f s  through the first meteor %3.0f%%  ended by 600 s "
                "%3.0f%%  "
                "safe span at the fatal end median %.2f s (%zu)  deaths: meteor %d, fall %d, alive %d\n"
                "%-8s %-10s   living through each minute:%s\n",
                c.c_str(), names[m].c_str(), n, median(secs), share * 100.0, 100.0 * endedBy600 / n,
                median(spans), spans.size(), meteor, fall, none, "", "", shown.c_str());
            Json spanList = Json::array();
            for (double v : spans) spanList.push_back(round3(v));
            course[names[m]] = Json{{"runs", n},
                                    {"medianRunSeconds", round3(median(secs))},
                                    {"throughFirstMeteor", round3(share)},
                                    {"aliveAt300s", round3(static_cast<double>(at300) / n)},
                                    {"endedBy600s", round3(static_cast<double>(endedBy600) / n)},
                                    {"survivalPerMinute", perMinute},
                                    {"fatalSpanMedian", round3(median(spans))},
                                    {"fatalSpans", spanList},
                                    {"deaths", Json{{"meteor", meteor}, {"fall", fall}}},
                                    {"aliveAtLimit", none}};
        }
        // Besides leaving out an empty row, the test is needed by min_element, whose result on an
        // empty list may not be read.
        if (!windows[c].empty()) {
            std::vector<double> secs;
            for (const Window& w : windows[c]) secs.push_back(w.seconds);
            const double least = *std::min_element(secs.begin(), secs.end());
            std::printf("%-8s dodge window over %zu meteors: median %.2f s, least %.2f s\n", c.c_str(),
                        secs.size(), median(secs), least);
            course["dodgeWindow"] = Json{{"median", round3(median(secs))},
                                         {"least", round3(least)},
                                         {"meteors", static_cast<int>(secs.size())}};
        }
        if (!bots[c].empty()) {
            int died = 0, differ = 0, pairs = 0;
            // A start value above any likely run. A player that did not die counts with its full
            // time, so if none died this shows the --bot-seconds asked for.
            double least = 1e9;
            const auto& list = bots[c];
            for (const BotLine& b : list) {
                died += b.died;
                least = std::min(least, b.seconds);
            }
            // Each pair once, n(n-1)/2 in all: 20 seeds make 190 pairs, a single seed none.
            for (std::size_t a = 0; a < list.size(); ++a)
                for (std::size_t b = a + 1; b < list.size(); ++b) {
                    ++pairs;
                    // Compares the whole lists exactly, so one differing time or an extra end is
                    // enough. When `differ` equals `pairs`, no two seeds gave the same end times.
                    differ += list[a].ends != list[b].ends;
                }
            std::printf(
                "%-8s built-in player: %zu seeds, died on %d (shortest run %.0f s); end times in the first "
                "minute differ on %d of %d pairs of seeds\n",
                c.c_str(), list.size(), died, least, differ, pairs);
            course["bot"] = Json{{"seeds", static_cast<int>(list.size())},
                                 {"died", died},
                                 {"shortestRunSeconds", round3(least)},
                                 {"firstMinuteEndsDiffer", differ},
                                 {"pairs", pairs}};
        }
        if (!cues[c].empty()) {
            Json check = Json::object();
            for (int g : {1, 0}) {
                int go = 0, wait = 0, found = 0, n = 0, referenceDied = 0;
                for (const CueLine& l : cues[c]) {
                    if (l.guide != g) continue;
                    ++n;
                    go += l.go, wait += l.wait, found += l.finds;
                    // The C line carries no death flag, so a reference run that stopped short of
                    // the time asked for is counted as a death.
                    referenceDied += l.seconds < set.checkSeconds - 1e-6;
                }
                std::printf(
                    "%-8s check %s: %d seeds, %d frames said go, %d said wait, %d finds; the player who "
                    "does what the screen says died on %d\n",
                    c.c_str(), g ? "with the guide" : "after the guide", n, go, wait, found, referenceDied);
                Json list = Json::array();
                for (const FindLine& f : finds[c])
                    if (f.guide == g)
                        list.push_back(Json{{"seed", f.seed},
                                            {"at", round3(f.at)},
                                            {"said", f.go ? "go" : "wait"},
                                            {"cause", f.cause}});
                check[g ? "withGuide" : "afterGuide"] = Json{{"seeds", n},
                                                             {"goFrames", go},
                                                             {"waitFrames", wait},
                                                             {"finds", found},
                                                             {"referenceDied", referenceDied},
                                                             {"found", list}};
            }
            course["check"] = check;
        }
        result[c] = course;
    }
    // The stream is a temporary and closes at the end of this statement, so the plot is written
    // out before its path is printed.
    std::ofstream(svg) << svgOf(runs, windows, set.limit);
    std::printf("plot: %s\n", svg.c_str());
    // Must stay the last thing printed, since the JSON is promised as the last line of the output.
    std::printf("%s\n", result.dump().c_str());
    return 0;
}
