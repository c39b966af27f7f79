#pragma once
// Replays: a finished run kept as a small record from which the engine plays it again.
//
// The engine is deterministic, so a run is its start (the random source's state as the game scene
// began loading, the course, the frame time, the few saved values the run reads: the character,
// whether the guide's lessons were done, the best and the last run's scores that the course marks;
// and the class-wide values a run before it in the same process left behind, such as the camera's
// lead speed, which a restart keeps) and its presses: each arrow press with the frame that
// fed it and the physics step that first saw it, both counted from the scene's start. The record
// also carries the final score and a checksum of the state every kCheckpointSteps physics steps
// (and at the end), so a replay can say where it first went another way.
//
// The bytes (little-endian, varints are LEB128):
//   "RKRP"  format version (1 byte)  course (1 byte: 0 current, 1 earlier)
//   random state (8)  frame time (8, a double's bits)  character, screen width, height (varints)
//   flags (1: the guide's lessons done, the meteor lesson done, driven from outside, a hit waiting)
//   best score, last run's score (4 each, a float's bits)
//   carried class-wide values: count (varint), each its name's FNV-1a (4) and its bits (4)
//   final score (4, a float's bits)  steps (varint)  frames (varint)
//   frame times: count of runs (varint), each its frames and its microseconds (varints); none when
//   every frame took the frame time above
//   presses: count (varint), each (step gap << 3 | key) and frame gap (varints)
//   checkpoints: count (varint), each 4 bytes
//   FNV-1a of everything before it (4)
// A record of another format version is refused: its steps meant another course.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace roket {

class Engine;
class Store;

namespace replay {

// Bump whenever what a record means changes (the course, the climber's rules, this layout).
inline constexpr std::uint8_t kFormatVersion = 5;
// A checkpoint every 5 s of play.
inline constexpr long long kCheckpointSteps = 250;
// The last runs kept beside the best one.
inline constexpr int kLastKept = 10;
// Larger files are no replay (a 10-minute run is a few KB).
inline constexpr std::size_t kMaxBytes = 256 * 1024;

struct Press {
    long long step = 0;   // the physics step (from the scene's start) that first saw it
    long long frame = 0;  // the frame (from the scene's start, paused frames not counted) it was fed before
    // 0 the left arrow, 1 the right arrow, 2 space (the earlier course's undo), 3 the on-screen
    // left button, 4 the on-screen right button (a press that ended on it: its click).
    int key = 0;
};
inline constexpr int kPressKinds = 5;
// The on-screen direction buttons, by the press kinds 3 and 4.
inline constexpr const char* kLeftButton = "SolButonu";
inline constexpr const char* kRightButton = "SagButonu";

// A class-wide value as the scene began: which one (the FNV-1a of "Class.field") and its bits (an
// integer's, or a float's).
struct CarriedValue {
    std::uint32_t name = 0;
    std::uint32_t bits = 0;
    bool operator==(const CarriedValue&) const = default;
};

// Frames in a row that took the same time, in whole microseconds.
struct FrameTimeRun {
    std::uint32_t frames = 0;
    std::uint32_t micros = 0;
    bool operator==(const FrameTimeRun&) const = default;
};

struct Record {
    std::uint8_t version = kFormatVersion;
    bool earlierCourse = false;
    std::uint64_t randomState = 0;
    double frameTime = 1.0 / 60.0;
    std::int32_t character = 1;
    // The screen in pixels: the camera frames the world by its shape.
    std::int32_t screenWidth = 450;
    std::int32_t screenHeight = 800;
    bool guideDone = true;
    bool meteorGuideDone = true;
    // Something outside the player's presses set the run's state (a test's or the explorer's
    // commands): a replay of it cannot repeat the run, and says so where it parts.
    bool driven = false;
    // A meteor's hit still waiting as the scene began (it ends the run at its first step).
    bool hitWaiting = false;
    // The saved best and last run's scores as the scene began (the course marks both heights).
    float bestScore = 0.0f;
    float lastScore = 0.0f;
    // The plain class-wide values that were not at their launch values as the scene began.
    std::vector<CarriedValue> carried;
    float score = 0.0f;
    long long steps = 0;   // physics steps the run lasted
    long long frames = 0;  // frames the run lasted
    // The counted frames' times when they were not all `frameTime` (a window's, a browser's
    // frames), run-length coded; empty when every frame took `frameTime`.
    std::vector<FrameTimeRun> frameTimes;
    std::vector<Press> presses;
    // The state's checksum after the first frame whose steps reach each multiple of
    // kCheckpointSteps, then once more at the end.
    std::vector<std::uint32_t> checkpoints;
};

std::vector<std::uint8_t> encode(const Record& record);
// Reads a record; on failure returns the reason as one plain line and leaves `out` unspecified.
std::optional<std::string> decode(const std::uint8_t* data, std::size_t size, Record& out);

// The plain class-wide values now that are not at their launch values.
std::vector<CarriedValue> carriedNow();
// Puts every plain class-wide value back to its launch value, then sets the carried ones. Returns
// false, changing nothing, when one names a value this build does not have.
bool restoreCarried(const std::vector<CarriedValue>& carried);
// True when every carried value names one this build has.
bool carriedKnown(const std::vector<CarriedValue>& carried);

// The checksum of what a run's course and climber are now: the step count, the random source,
// the run's score and coins, and the world's objects with their places.
std::uint32_t stateChecksum(Engine& engine);

// Keeps a finished run in the store: always as the newest of the last ten, and as the best when
// its score beats the best's (a daily run: the day's best, apart from the ordinary best). Written with the
// other values, so a wipe takes them too.
void keep(Store& store, const Record& record);
// "best" or "last" (the newest), or "last2".."last10" (older ones), or "daily" (the best run of
// the latest day a daily course was played; "tekrarGunlukTarih" names the day).
std::optional<std::vector<std::uint8_t>> kept(Store& store, const std::string& which);

// Watches the frames of a game and makes a record of each run that reaches its game over.
class Recorder {
public:
    explicit Recorder(bool earlierCourse = false) : earlierCourse_(earlierCourse) {}
    // Called as any scene begins loading (the engine's scene-load watcher): notes what the scene
    // starts from, before anything of it runs.
    void noteSceneLoad(Engine& engine);
    // Called around each frame of the application.
    void beforeFrame(Engine& engine, double frameTime);
    void afterFrame(Engine& engine);
    // The record of the run that ended in the last frame, once (it is kept in the store already).
    std::optional<Record> takeFinished();
    void markDriven() {
        if (active_) current_.driven = true;
    }
    // The run being recorded (its presses and checkpoints so far).
    const Record& current() const { return current_; }

private:
    void start(Engine& engine);

    bool earlierCourse_;
    bool active_ = false;
    long long sceneLoads_ = -1;
    long long frame_ = 0;
    long long stepsBefore_ = 0;
    static constexpr int kKeys = 3;
    bool pending_[kKeys] = {};
    long long pendingFrame_[kKeys] = {};
    float timeScaleBefore_ = 1.0f;
    double frameTimeNow_ = 0.0;
    // Whether every counted frame so far took the first one's time; else the runs are kept.
    bool evenSoFar_ = true;
    // The on-screen direction buttons clicked in the frame going on, in the order of their clicks
    // (the last one's request is the one the next step sees): 3 left, 4 right.
    std::vector<int> clicked_;
    // What the scene loaded last began from (noted at the load that made sceneLoads() this).
    long long notedLoads_ = -1;
    std::vector<CarriedValue> notedCarried_;
    float notedBest_ = 0.0f, notedLast_ = 0.0f;
    Record current_;
    std::optional<Record> finished_;
};

// A window's or a browser's frame times as a replay can hold them: whole microseconds, and the
// display's frame (or a whole number of them, for a frame it missed) while the clock's own stays
// within half a millisecond of that (what it leaves out is carried into the frames after, so the
// game's clock keeps to the wall clock). A
// display's steady frames then come as one value, a few bytes for a whole run, and the same
// replay plays them identically in a window, headless and in a browser.
class EvenFrameClock {
public:
    double next(double measured);

private:
    std::int64_t micros_ = 0;  // the display's frame in use
    double average_ = 0.0;     // the frames' mean time, the display's frame as it seems
    int averaged_ = 0;         // the frames in the mean (up to a thousand)
    double owed_ = 0.0;        // seconds measured but not yet given to a frame
};

// The frame time of a frame given in whole microseconds, as the engine is given it.
inline double microsToSeconds(std::uint32_t micros) { return static_cast<double>(micros) * 1e-6; }

// Plays a record again: feeds its presses before their frames and, after each frame, compares what
// the run's own recorder saw with what the record says.
class Player {
public:
    explicit Player(Record record) : record_(std::move(record)) {}
    const Record& record() const { return record_; }
    // What to press before frame `frame` of the run: bit 0 the left arrow, 1 the right arrow, 2
    // space; `clicks`, when given, gets the on-screen buttons to click in that frame, in order.
    int pressesBefore(long long frame, std::vector<const char*>* clicks = nullptr);
    // After frame `frame`: empty while the run agrees with the record; else the first difference,
    // as a line. `finished` is the recorder's record when the run reached its game over this frame.
    std::optional<std::string> check(const Recorder& recorder, const std::optional<Record>& finished,
                                     long long frame);
    // The frame time of frame `frame` of the run.
    double frameTimeOf(long long frame);
    // True once the run has ended (reached its game over, or gone past the record's end).
    bool over() const { return over_; }
    // The line that says the run matched the record.
    std::string agreement() const;

private:
    Record record_;
    std::size_t nextPress_ = 0;
    std::size_t timeRun_ = 0;
    long long timeRunEnd_ = -1;
    std::size_t pressesChecked_ = 0;
    std::size_t checkpointsChecked_ = 0;
    bool over_ = false;
};

// Reads a replay file: bounded, a regular file only. On failure returns "PATH: reason".
std::optional<std::string> readFile(const std::string& path, Record& out);

}  // namespace replay
}  // namespace roket
