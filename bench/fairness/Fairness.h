#pragma once
// How fair the meteors are to a person, measured on the headless game at its fixed step.
//
// - The dodge window: for each of a run's first meteors, the press that sends the climber across
//   just before the meteor comes level with it is swept frame by frame; the window is the span of
//   press moments (frames x step) after which the climber is still alive once the meteor has gone
//   by. The sweep runs from the climber's arrival at the ladder's end to 0.9 s after it; with no
//   meteor about some 0.8 s of it catches the next ladder.
// - Player models: a novice, a casual player and an expert who see only what the screen shows
//   (the climber on its ladder, the ladder's drawn end and the distance to it, the warning marker
//   and its countdown, the rocks' drawn place and motion, the climb's speed as seen over time)
//   and answer the arrival at a ladder's end after a human reaction time. They have learnt the
//   climber's drawn path (the flight's arc and speed fitted as they watch it, the catch at the
//   other ladder's drawn edge, the next end a rung higher, the reckoning corrected by when the
//   ends really came) and, before pressing, reckon the path for each press moment left: they aim
//   at the earliest moment whose neighbourhood (twice their timing spread) keeps clear of every
//   rock they see coming, counting the next end's press too (a crossing that leaves no clear
//   moment at the next end is no good), and press with their own spread. When no moment at the
//   end is clear they run off the ladder just below it, with a press in the air once off it. The
//   novice answers only the end in front of it: no look at the next end, no run-off.
// ROKET_FAIRNESS_TRACE=1 prints each sweep's pattern of surviving presses, each model decision
// and each death (with the rocks about it) on standard error; ROKET_FAIRNESS_PATH=1 the climber's
// drawn path after each press.
//
// Each run is its own fresh launch (class-wide values reset, an empty in-memory store), so one
// process measures one seed at a time; the dodge-window sweep forks the process at the moment
// before the swept press, one child for each press moment.
#include <cstdint>
#include <string>
#include <vector>

namespace roket::fairness {

// The game's fixed physics step, used as the frame time: one step a frame.
inline constexpr double kStep = 0.02;

struct DodgeWindow {
    int meteor = 0;        // 1 for the run's first meteor
    double seconds = 0.0;  // the span of surviving press moments
    double atTime = 0.0;   // when the meteor came level with the climber in the swept run
    int candidates = 0;    // press moments tried
};

// The dodge windows of the first `meteors` meteors of a run. The runs up to each swept press are
// played by the built-in player, so each sweep starts from a live climber.
std::vector<DodgeWindow> measureDodgeWindows(std::uint64_t seed, const std::string& course, int meteors = 5);

// The built-in player's run on a seed: the moments (seconds) it reached each ladder's end, each
// meteor came level with it, and each rock first showed in the view, up to `seconds` or its game
// over.
struct BotCourse {
    std::vector<double> endOnsets;
    std::vector<double> meteorsLevel;
    std::vector<double> rocksInView;  // one a meteor, in the order they fell (-1: never seen)
    double seconds = 0.0;             // how long it lived (the limit when it did not die)
    bool died = false;
};
BotCourse recordBotCourse(std::uint64_t seed, const std::string& course, double seconds);

struct Model {
    std::string name;
    double medianReaction;  // seconds
    double spread;          // seconds, the reaction's standard deviation
    // Plans a crossing with the next end's press in mind, and runs off a ladder before its end
    // when no moment at the end is clear: what a player learns after the first runs.
    bool plansAhead = true;
};
// The three player models: novice 350 ms (who answers the end in front of it and no more),
// casual 250 ms, expert 180 ms.
const std::vector<Model>& models();

struct RunResult {
    double seconds = 0.0;  // run length (game time), capped at the limit
    bool throughFirstMeteor = false;
    std::string cause;  // "meteor", "fall" or "none" (the limit was reached)
    int meteorsPassed = 0;
    float height = 0.0f;
    // How far the player's learnt moves were out: the largest gap, after its first five presses
    // on an end, between when they put the next end (before the correction learnt from earlier
    // ends) and when the end came (seconds).
    double worstEndMiss = 0.0;
    // The end the run died at: the span (seconds) of press moments there that would have lived
    // (-1 when it did not die, or not at an end).
    double fatalSpan = -1.0;
};

// One run of a model on a seed, from a wiped save, until its game over or `limitSeconds`.
// `repeat` draws another run of reactions for the same seed (0 is the bench's first).
RunResult playModel(const Model& model, std::uint64_t seed, const std::string& course, double limitSeconds,
                    int repeat = 0, bool measureFatalSpan = false);

// The span (seconds) of press moments that would have lived at the last ladder's end a run reached
// before it ended at frame `death`: the run is replayed with the same `presses` (frames) from the
// same launch (`afterGuide`: both lessons done) to that end, and each press moment over the next
// second is tried in a forked child, which lives when it holds the ladder across for half a
// second. -1 when the run reached no end.
double fatalEndSpan(std::uint64_t seed, const std::string& course, bool afterGuide,
                    const std::vector<long long>& presses, long long death);

// Literal players: people who act only on what is drawn and on what the guide says, with no
// knowledge of the path beyond what they see. Each reacts after its own time (drawn anew for each
// reaction, spread a quarter of its median).
// - "arrow": a first run (a wiped save, the guide up), pressing a reaction after each time the
//   guide's arrow appears, and never else.
// - "screen": after the guide (both lessons done). It watches the meteor countdown's ring whenever
//   it is up: red and closing, it times its press to the ring's drawn closing (the moment it turns
//   green: a quarter of its reaction after it, give or take a quarter), committing a reaction
//   before; green, it presses a reaction after seeing it; with no ring (or a grey one) it presses a
//   reaction after reaching a ladder's end.
struct LiteralModel {
    std::string name;
    bool followsArrow = false;
    double medianReaction = 0.3;  // seconds; the spread is a quarter of it
};
const std::vector<LiteralModel>& literalModels();

struct LiteralRun {
    double seconds = 0.0;
    bool throughFirstMeteor = false;
    std::string cause;  // "meteor", "fall" or "none"
    // The end the run died at: the span (seconds) of press moments there that would have lived
    // (-1 when it did not die at an end).
    double fatalSpan = -1.0;
};
// `measureFatalSpan`: replay the run to its fatal end and sweep the press moments there (forks).
LiteralRun playLiteral(const LiteralModel& model, std::uint64_t seed, const std::string& course,
                       double limitSeconds, int repeat = 0, bool measureFatalSpan = true);

// The forked check of what the screen says. A reference player does exactly what the screen
// says (it presses in the first frame the guide's arrow shows or the ring turns green; with
// neither shown, a tenth of a second after reaching an end). At every frame where the screen
// says go (arrow or green ring) the run is forked and the child presses in that frame; at every
// frame where it says wait (red ring) the child does not press; then each child goes on as the
// reference player. A child that dies within `horizon` seconds is a find.
struct CueFind {
    double at = 0.0;    // seconds into the run
    bool go = false;    // what the screen said
    std::string cause;  // "meteor" or "fall"
    double diedAt = 0.0;
};
struct CueCheck {
    int goFrames = 0, waitFrames = 0;
    std::vector<CueFind> finds;
    double seconds = 0.0;  // how far the reference run went
};
// `guide`: from a wiped save (the arrow and the lessons), else after the guide. Every `every`th
// frame of go and of wait is forked (1: all).
CueCheck checkCues(std::uint64_t seed, const std::string& course, double seconds, bool guide, int every = 1,
                   double horizon = 3.5);

}  // namespace roket::fairness
