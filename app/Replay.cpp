/*
 * Records a run as its starting state, presses and frame times, packs it into checksummed bytes,
 * and checks a replay against it. Recorder works around each frame: beforeFrame notes steps and
 * time scale, and afterFrame gives presses their step and frame numbers and passes a finished
 * Record to keep and takeFinished. noteSceneLoad has to run before the load it describes, or start
 * ignores its notes. Player hands out the recorded frame times and presses in order, while its
 * check compares the replay's own recording with the record.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "app/TextFile.h"
#include "climber/FizikAlgoritma3.h"
#include "common/StoreKeys.h"
#include "content/Scenes.h"
#include "gameflow/GunlukParkur.h"
#include "gameflow/Hayalet.h"
#include "gameflow/YuksekSkor.h"
#include "platform/core/ClassWide.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/interface/Ui.h"
#include "platform/store/Store.h"

namespace roket::replay {
namespace {

constexpr char kMagic[4] = {'R', 'K', 'R', 'P'};
// Longer gaps than this between presses are no run of this game (an hour of steps).
constexpr std::uint64_t kMaxCount = 180000;

// Passing an earlier result as h continues that hash, which is how mixIn chains values. The order
// of the input matters, and an empty input gives h back unchanged.
std::uint32_t fnv1a(const std::uint8_t* data, std::size_t size, std::uint32_t h = 2166136261u) {
    for (std::size_t i = 0; i < size; ++i) {
        h ^= data[i];
        h *= 16777619u;
    }
    return h;
}

// Hashes the value as it lies in memory, so T must be trivially copyable and its width is part of
// the result: an int and a long long of equal value hash differently.
template <typename T>
std::uint32_t mixIn(std::uint32_t h, const T& value) {
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    return fnv1a(bytes, sizeof(T), h);
}

// Appends to one growing buffer, low byte first whatever the machine's own byte order.
class Writer {
public:
    void byte(std::uint8_t b) { out.push_back(b); }
    void fixed(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    // Seven bits to a byte, lowest first, with the top bit set on each byte but the last: 300
    // becomes AC 02, 0 a single 00, and the largest 64-bit values take ten bytes.
    void varint(std::uint64_t v) {
        while (v >= 0x80) {
            out.push_back(static_cast<std::uint8_t>(v | 0x80));
            v >>= 7;
        }
        out.push_back(static_cast<std::uint8_t>(v));
    }
    std::vector<std::uint8_t> out;
};

// Takes apart what Writer puts together; the methods return false once the bytes run out. The data
// is borrowed, so the buffer must outlive the reader.
class Reader {
public:
    Reader(const std::uint8_t* d, std::size_t n) : data(d), size(n) {}
    bool byte(std::uint8_t& b) {
        if (at >= size) return false;
        b = data[at++];
        return true;
    }
    bool fixed(std::uint64_t& v, int bytes) {
        // The room left is checked before anything is read, so a failed call leaves v and at as
        // they were.
        if (size - at < static_cast<std::size_t>(bytes)) return false;
        v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(data[at++]) << (8 * i);
        return true;
    }
    bool varint(std::uint64_t& v) {
        v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            std::uint8_t b;
            if (!byte(b)) return false;
            v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
            // The tenth byte, at shift 63, has room for one bit only: anything above 1 there would
            // not fit 64 bits and is refused. Ten bytes that all ask for another end the loop and
            // fail as well.
            if (!(b & 0x80)) return shift < 63 || b <= 1;
        }
        return false;
    }
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

// The exact bit pattern, so a float goes through the record and back without rounding.
std::uint32_t floatBits(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

float bitsFloat(std::uint64_t v) {
    const auto bits = static_cast<std::uint32_t>(v);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Records carry this hash in place of the "Class.field" text, so renaming a class or a field makes
// older records unknown to carriedKnown.
std::uint32_t nameHash(const std::string& name) {
    return fnv1a(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
}

// Turns a request into a store name: "last" gives "#1", "last3" gives "#3" if kLastKept reaches
// that far, and an unknown word gives an empty string. The "#" marks a count back from the newest,
// which kept turns into a slot.
std::string recordName(const std::string& which) {
    if (which == "best") return keys::kTekrarEnIyi;
    if (which == "daily") return keys::kTekrarGunluk;
    int n = 1;
    if (which.rfind("last", 0) != 0) return {};
    if (which.size() > 4) {
        const std::string digits = which.substr(4);
        // At most two digits get through, so stoi can neither throw nor overflow. "last0" passes
        // here and is turned away by the range check below.
        if (digits.empty() || digits.size() > 2 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return {};
        n = std::stoi(digits);
    }
    return n >= 1 && n <= kLastKept ? std::string() + "#" + std::to_string(n) : std::string();
}

// Packs four bytes to a stored integer, low byte first, beside an entry for the size: 10 bytes
// make three words, the last one half filled. Words left from a longer record are not cleared; the
// size keeps readBytes from asking for them.
void writeBytes(Store& store, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    store.setInt(keys::tekrarBoy(name), static_cast<std::int32_t>(bytes.size()));
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t j = 0; j < 4 && i + j < bytes.size(); ++j)
            word |= static_cast<std::uint32_t>(bytes[i + j]) << (8 * j);
        store.setInt(keys::tekrarKelime(name, static_cast<std::int32_t>(i / 4)),
                     static_cast<std::int32_t>(word));
    }
}

std::optional<std::vector<std::uint8_t>> readBytes(Store& store, const std::string& name) {
    const std::int32_t size = store.getInt(keys::tekrarBoy(name));
    // Zero, a negative size or one above kMaxBytes counts as no record, before memory is taken for
    // it.
    if (size <= 0 || static_cast<std::size_t>(size) > kMaxBytes) return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const auto word = static_cast<std::uint32_t>(
            store.getInt(keys::tekrarKelime(name, static_cast<std::int32_t>(i / 4))));
        for (std::size_t j = 0; j < 4 && i + j < bytes.size(); ++j)
            bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    return bytes;
}

}  // namespace

// The order of the fields is the format: decode reads the same sequence, so a field added or moved
// here must change there too, along with kFormatVersion, which turns older data away.
std::vector<std::uint8_t> encode(const Record& r) {
    Writer w;
    for (char c : kMagic) w.byte(static_cast<std::uint8_t>(c));
    w.byte(r.version);
    w.byte(r.earlierCourse ? 1 : 0);
    w.fixed(r.randomState, 8);
    std::uint64_t frameBits;
    std::memcpy(&frameBits, &r.frameTime, 8);
    w.fixed(frameBits, 8);
    // The cast to 32 bits keeps a negative number from being widened to 64 bits, where it would
    // take ten bytes instead of five.
    w.varint(static_cast<std::uint32_t>(r.character));
    w.varint(static_cast<std::uint32_t>(r.screenWidth));
    w.varint(static_cast<std::uint32_t>(r.screenHeight));
    // Four flags share a byte: guideDone and driven alone give 1 + 4 = 5. decode refuses values
    // above 15, so a fifth flag needs that limit raised.
    w.byte(static_cast<std::uint8_t>((r.guideDone ? 1 : 0) | (r.meteorGuideDone ? 2 : 0) |
                                     (r.driven ? 4 : 0) | (r.hitWaiting ? 8 : 0)));
    w.fixed(floatBits(r.bestScore), 4);
    w.fixed(floatBits(r.lastScore), 4);
    w.varint(r.carried.size());
    for (const CarriedValue& v : r.carried) {
        w.fixed(v.name, 4);
        w.fixed(v.bits, 4);
    }
    w.fixed(floatBits(r.score), 4);
    w.varint(static_cast<std::uint64_t>(r.steps));
    w.varint(static_cast<std::uint64_t>(r.frames));
    w.varint(r.frameTimes.size());
    for (const FrameTimeRun& t : r.frameTimes) {
        w.varint(t.frames);
        w.varint(t.micros);
    }
    w.varint(r.presses.size());
    long long step = 0, frame = 0;
    for (const Press& p : r.presses) {
        // The distance from the previous press sits above three bits of key: 20 steps later with
        // key 1 gives 20 * 8 + 1 = 161. Presses must be in rising order of step and frame, or the
        // difference goes negative and is written as an enormous number.
        w.varint((static_cast<std::uint64_t>(p.step - step) << 3) | static_cast<std::uint64_t>(p.key & 7));
        w.varint(static_cast<std::uint64_t>(p.frame - frame));
        step = p.step;
        frame = p.frame;
    }
    w.varint(r.checkpoints.size());
    for (std::uint32_t c : r.checkpoints) w.fixed(c, 4);
    // The checksum covers all that was written before it, the magic included, so it has to be
    // added last.
    w.fixed(fnv1a(w.out.data(), w.out.size()), 4);
    return w.out;
}

// Returns nothing on success and the reason on failure. Fields are filled in as they are read, so
// after a failure out holds an incomplete record that must not be used.
std::optional<std::string> decode(const std::uint8_t* data, std::size_t size, Record& out) {
    if (size > kMaxBytes) return "too large for a replay (" + std::to_string(size) + " bytes)";
    if (size < 4 || std::memcmp(data, kMagic, 4) != 0) return "not a replay of this game";
    Reader in(data, size);
    in.at = 4;
    if (!in.byte(out.version)) return "cut short after its header";
    // Comes before the checksum, so a record of another version is reported as that and not as
    // damaged.
    if (out.version != kFormatVersion)
        return "a replay of format version " + std::to_string(out.version) + "; this build plays version " +
               std::to_string(kFormatVersion) + " only (the course has changed since)";
    if (size < 8) return "cut short";
    std::uint32_t sum = 0;
    for (int i = 0; i < 4; ++i) sum |= static_cast<std::uint32_t>(data[size - 4 + i]) << (8 * i);
    if (fnv1a(data, size - 4) != sum) return "damaged (its checksum does not match)";
    // The reader now ends where the checksum begins, so fields that would run into it count as cut
    // short, and the last check can demand that nothing is left over.
    in.size = size - 4;

    std::uint8_t course, flags;
    std::uint64_t v, frameBits;
    if (!in.byte(course) || course > 1) return "damaged (no such course)";
    out.earlierCourse = course == 1;
    if (!in.fixed(out.randomState, 8) || !in.fixed(frameBits, 8)) return "cut short";
    std::memcpy(&out.frameTime, &frameBits, 8);
    if (!std::isfinite(out.frameTime) || out.frameTime <= 0.0 || out.frameTime > 1.0)
        return "damaged (a frame time out of range)";
    if (!in.varint(v) || v > 1000) return "damaged (no such character)";
    out.character = static_cast<std::int32_t>(v);
    std::uint64_t w, h;
    if (!in.varint(w) || !in.varint(h) || w < 1 || h < 1 || w > 16384 || h > 16384)
        return "damaged (a screen size out of range)";
    out.screenWidth = static_cast<std::int32_t>(w);
    out.screenHeight = static_cast<std::int32_t>(h);
    if (!in.byte(flags) || flags > 15) return "damaged (its flags)";
    out.hitWaiting = (flags & 8) != 0;
    out.guideDone = (flags & 1) != 0;
    out.meteorGuideDone = (flags & 2) != 0;
    out.driven = (flags & 4) != 0;
    if (!in.fixed(v, 4)) return "cut short";
    out.bestScore = bitsFloat(v);
    if (!in.fixed(v, 4)) return "cut short";
    out.lastScore = bitsFloat(v);
    if (!std::isfinite(out.bestScore) || !std::isfinite(out.lastScore))
        return "damaged (a saved score out of range)";
    std::uint64_t carriedCount;
    // A carried value takes eight bytes, so the count is held against what is left before it sizes
    // the vector: with 80 bytes left, 11 values are refused.
    if (!in.varint(carriedCount) || carriedCount > (in.size - in.at) / 8)
        return "damaged (a count of carried values out of range)";
    out.carried.assign(carriedCount, {});
    for (CarriedValue& c : out.carried) {
        std::uint64_t name, bits;
        if (!in.fixed(name, 4) || !in.fixed(bits, 4)) return "cut short in its carried values";
        c = {static_cast<std::uint32_t>(name), static_cast<std::uint32_t>(bits)};
    }
    if (!in.fixed(v, 4)) return "cut short";
    out.score = bitsFloat(v);
    if (!std::isfinite(out.score) || out.score < 0.0f) return "damaged (a score out of range)";
    std::uint64_t steps, frames, count;
    // The limit is 18,000,000 for both, which keeps the casts and the running sums below far from
    // overflow.
    if (!in.varint(steps) || !in.varint(frames) || steps > kMaxCount * 100 || frames > kMaxCount * 100)
        return "damaged (a length out of range)";
    out.steps = static_cast<long long>(steps);
    out.frames = static_cast<long long>(frames);
    std::uint64_t runs;
    if (!in.varint(runs) || runs > frames || runs > (in.size - in.at) / 2)
        return "damaged (a count of frame times out of range)";
    out.frameTimes.assign(runs, {});
    std::uint64_t timed = 0;
    for (FrameTimeRun& t : out.frameTimes) {
        std::uint64_t n, micros;
        // timed never exceeds frames, so the subtraction cannot wrap. With 100 frames and 60 of
        // them covered, a run of 41 is refused.
        if (!in.varint(n) || !in.varint(micros) || n < 1 || n > frames - timed || micros < 1 ||
            micros > 1000000)
            return "damaged in its frame times";
        timed += n;
        t = {static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(micros)};
    }
    // Having no runs at all is the even case: frameTimeOf then gives each frame the single
    // frameTime.
    if (runs > 0 && timed != frames) return "damaged (its frame times do not cover its frames)";
    // Each press takes at least two bytes, each checkpoint four: a count beyond what is left is damage.
    if (!in.varint(count) || count > (in.size - in.at) / 2) return "damaged (a press count out of range)";
    out.presses.clear();
    out.presses.reserve(count);
    long long step = 0, frame = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t a, b;
        // Each distance is held to the whole length before it is added, so the sums stay small
        // enough for the check after them to be exact.
        if (!in.varint(a) || !in.varint(b) || (a >> 3) > steps || b > frames || (a & 7) >= kPressKinds)
            return "damaged in its presses";
        step += static_cast<long long>(a >> 3);
        frame += static_cast<long long>(b);
        if (step > out.steps || frame > out.frames) return "damaged (a press after the run's end)";
        out.presses.push_back({step, frame, static_cast<int>(a & 7)});
    }
    if (!in.varint(count) || count > (in.size - in.at) / 4)
        return "damaged (a checkpoint count out of range)";
    out.checkpoints.assign(count, 0);
    for (auto& c : out.checkpoints) {
        if (!in.fixed(v, 4)) return "cut short in its checkpoints";
        c = static_cast<std::uint32_t>(v);
    }
    if (in.at != in.size) return "damaged (bytes after its end)";
    return std::nullopt;
}

// Collects the class-wide values a new scene would inherit: writable, no longer at launch, and of
// type int or float. Values still at launch need no entry, because restoreCarried resets the
// writable ones first.
std::vector<CarriedValue> carriedNow() {
    std::vector<CarriedValue> out;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries()) {
            if (!e.write || e.atLaunch()) continue;
            const ClassWideValue value = e.read();
            std::uint32_t bits = 0;
            if (const auto* i = std::get_if<std::int32_t>(&value))
                bits = static_cast<std::uint32_t>(*i);
            else if (const auto* f = std::get_if<float>(&value))
                bits = floatBits(*f);
            else
                continue;
            out.push_back({nameHash(list->className() + "." + e.field), bits});
        }
    return out;
}

namespace {
// Points at an entry of a class-wide list without owning it. isFloat decides whether the 32 saved
// bits go back as a float or as an integer.
struct Target {
    const ClassWideEntry* entry;
    bool isFloat;
};
std::vector<std::pair<std::uint32_t, Target>> plainValues() {
    std::vector<std::pair<std::uint32_t, Target>> targets;
    for (const ClassWideList* list : classWideLists())
        for (const ClassWideEntry& e : list->entries())
            if (e.write)
                targets.push_back({nameHash(list->className() + "." + e.field),
                                   {&e, std::holds_alternative<float>(e.read())}});
    return targets;
}
// A linear search in which the first match wins. The pointer leads into targets and must not be
// used after that vector is gone.
const Target* findValue(const std::vector<std::pair<std::uint32_t, Target>>& targets, std::uint32_t name) {
    for (const auto& [n, t] : targets)
        if (n == name) return &t;
    return nullptr;
}
}  // namespace

// Makes the same test as restoreCarried without changing a value, so readFile can refuse a record
// before its start is set up. An empty list passes.
bool carriedKnown(const std::vector<CarriedValue>& carried) {
    const auto targets = plainValues();
    for (const CarriedValue& c : carried)
        if (!findValue(targets, c.name)) return false;
    return true;
}

// All or nothing: the names are looked up before the first reset, so an unknown one returns false
// with the values untouched.
bool restoreCarried(const std::vector<CarriedValue>& carried) {
    const auto targets = plainValues();
    auto find = [&](std::uint32_t name) { return findValue(targets, name); };
    for (const CarriedValue& c : carried)
        if (!find(c.name)) return false;
    // Without this reset, values changed earlier in the session but absent from the record would
    // leak into the replay.
    for (const auto& [n, t] : targets) t.entry->reset();
    for (const CarriedValue& c : carried) {
        const Target* t = find(c.name);
        if (t->isFloat)
            t->entry->write(ClassWideValue{bitsFloat(c.bits)});
        else
            t->entry->write(ClassWideValue{static_cast<std::int32_t>(c.bits)});
    }
    return true;
}

// Folds the state that a replay must reproduce into one number. Floats go in by their bits and
// objects in list order, so the smallest shift in x or y, or a different order, changes the
// result.
std::uint32_t stateChecksum(Engine& engine) {
    std::uint32_t h = 2166136261u;
    // Counted from the scene's start, so a run made late in a session can match a replay in a
    // fresh one.
    h = mixIn(h, engine.physicsSteps() - engine.sceneStartStep());
    h = mixIn(h, engine.random().state());
    h = mixIn(h, YuksekSkor::skor);
    h = mixIn(h, FizikAlgoritma3::oyundaToplananCoinMiktari);
    // Every object of the world where it stands: the climber, the rockets, coins and meteors (not
    // the interface, which stands where the screen's shape puts it, nor the ghost, which is
    // another run's).
    for (const SceneObject* o : engine.scene().objects()) {
        if (!o->activeInScene() || o->get<UiElement>() || o->tag() == Hayalet::kTag) continue;
        const Vec3 p = o->position();
        h = mixIn(h, p.x);
        h = mixIn(h, p.y);
    }
    return h;
}

// kTekrarSonSira holds the slot to write next. The double remainder brings any stored number into
// range: with 5 slots, -1 % 5 is -1, and (-1 + 5) % 5 gives 4.
void keep(Store& store, const Record& record) {
    const std::vector<std::uint8_t> bytes = encode(record);
    // The newest goes to the slot after the last one written; "last" is always the newest.
    const std::int32_t next = (store.getInt(keys::kTekrarSonSira) % kLastKept + kLastKept) % kLastKept;
    writeBytes(store, keys::tekrarSon(next), bytes);
    store.setInt(keys::kTekrarSonSira, (next + 1) % kLastKept);
    // A daily run is the day's best run to beat, never the ordinary best's: a new day's first
    // run takes the place of the day before's.
    const bool daily = GunlukParkur::gun != 0;
    const char* bestName = daily ? keys::kTekrarGunluk : keys::kTekrarEnIyi;
    const bool sameDay = !daily || store.getInt(keys::kTekrarGunlukTarih) == GunlukParkur::gun;
    Record best;
    const auto bestBytes = readBytes(store, bestName);
    // Evaluated left to right: decode has to fill best before its score is compared. A best that
    // is absent or cannot be decoded is replaced, while an equal score leaves the earlier run in
    // place.
    if (!sameDay || !bestBytes || decode(bestBytes->data(), bestBytes->size(), best) ||
        record.score > best.score) {
        writeBytes(store, bestName, bytes);
        if (daily) store.setInt(keys::kTekrarGunlukTarih, GunlukParkur::gun);
    }
}

std::optional<std::vector<std::uint8_t>> kept(Store& store, const std::string& which) {
    const std::string name = recordName(which);
    if (name.empty()) return std::nullopt;
    if (name[0] != '#') return readBytes(store, name);
    const int back = std::stoi(name.substr(1));  // 1 = the newest
    const std::int32_t next = store.getInt(keys::kTekrarSonSira);
    // next is the slot still to be written, so the newest run lies one behind it: with 5 slots and
    // next = 0, back = 1 leads to slot 4.
    const int slot = ((next - back) % kLastKept + kLastKept) % kLastKept;
    return readBytes(store, keys::tekrarSon(slot));
}

// Begins an empty record, dropping one still under way. beforeFrame calls it on the first frame
// after a load that brought in "Oyun".
void Recorder::start(Engine& engine) {
    active_ = true;
    frame_ = 0;
    evenSoFar_ = true;
    for (bool& p : pending_) p = false;
    clicked_.clear();
    // The on-screen direction buttons: a click is the press (its request waits for the next step).
    const char* const buttons[2] = {kLeftButton, kRightButton};
    for (int i = 0; i < 2; ++i)
        if (SceneObject* o = engine.scene().find(buttons[i]))
            if (auto* b = o->get<Button>()) {
                // The old handler is moved into the new one and still runs, after the click is
                // noted as kind 3 (left) or 4 (right). The handler holds this, so the recorder
                // must outlive the button's use of it.
                b->onClick = [this, i, inner = std::move(b->onClick)] {
                    clicked_.push_back(3 + i);
                    if (inner) inner();
                };
            }
    current_ = Record{};
    current_.randomState = engine.sceneRandomState();
    const Store& store = engine.store();
    current_.character = store.getInt(keys::kSecilenKarakterNo);
    current_.screenWidth = static_cast<std::int32_t>(engine.screenSize().x);
    current_.screenHeight = static_cast<std::int32_t>(engine.screenSize().y);
    current_.guideDone = store.getInt(keys::kRehberTamam) == 1;
    current_.meteorGuideDone = store.getInt(keys::kRehberMeteorTamam) == 1;
    current_.hitWaiting = store.getInt(keys::kOyunBitti) == 1;
    current_.earlierCourse = earlierCourse_;
    // What the scene began from, noted at its load; a scene loaded before this recorder watched
    // (a test's own engine) begins from what there is now.
    if (notedLoads_ == engine.sceneLoads()) {
        current_.carried = notedCarried_;
        current_.bestScore = notedBest_;
        current_.lastScore = notedLast_;
    } else {
        current_.carried = carriedNow();
        current_.bestScore = store.getFloat(GunlukParkur::rekorAnahtari());
        current_.lastScore = store.getFloat(keys::kSonOyundakiSkor);
    }
}

// With 4 loads made it notes 5, the number start will see. Called after the load, it would note
// one too many, and start would fall back on the present values.
void Recorder::noteSceneLoad(Engine& engine) {
    notedLoads_ = engine.sceneLoads() + 1;  // the count once this load has been made
    notedCarried_ = carriedNow();
    notedBest_ = engine.store().getFloat(GunlukParkur::rekorAnahtari());
    notedLast_ = engine.store().getFloat(keys::kSonOyundakiSkor);
}

// Has to run before the engine's frame: afterFrame tells from stepsBefore_ whether the frame made
// steps, and from timeScaleBefore_ whether it began at a standstill.
void Recorder::beforeFrame(Engine& engine, double frameTime) {
    if (engine.sceneLoads() != sceneLoads_) {
        sceneLoads_ = engine.sceneLoads();
        // A new load count means a new scene even under the same name, as after a restart, so the
        // old record is given up here.
        active_ = false;
        if (engine.scene().name() == "Oyun") start(engine);
    }
    if (!active_) return;
    // frame_ stays 0 through frames at a standstill, so this ends up as the time of the first
    // frame that counts.
    if (frame_ == 0) current_.frameTime = frameTime;
    frameTimeNow_ = frameTime;
    stepsBefore_ = engine.physicsSteps();
    timeScaleBefore_ = engine.timeScale();
}

namespace {
// The nearest whole microseconds (a window's and a browser's frames come as whole ones already).
std::uint32_t wholeMicros(double seconds) {
    // The limits are the ones decode accepts, so a frame of no length is kept as 1 microsecond.
    // 0.0166667 s becomes 16667.
    return static_cast<std::uint32_t>(std::clamp(std::llround(seconds * 1e6), 1LL, 1000000LL));
}
}  // namespace

// Turns jittering measurements into even frame times and carries the difference in owed_, so game
// time does not drift from measured time. With a period of 16667 microseconds and nothing owed,
// 16.9 ms measured gives 16.667 ms, and the remaining 0.233 ms is added to the next frame.
double EvenFrameClock::next(double measured) {
    if (!std::isfinite(measured) || measured < 0.0) measured = 0.0;
    measured = std::min(measured, 1.0);
    // The display's frame as the frames come: their mean (a missed one, twice as long, left out),
    // over the last thousand or so, so a display of another rate is soon followed. A frame measured
    // late makes the next one early: the mean of many is the display's frame to a microsecond.
    if (average_ <= 0.0 || measured < average_ * 1.5) {
        // The first thousand frames taken in weigh equally; after that a new one counts for a
        // thousandth, so old ones fade.
        averaged_ = std::min(averaged_ + 1, 1000);
        average_ += (measured - average_) / averaged_;
    }
    const double wanted = measured + owed_;
    // The display's frame, or a whole number of them (a frame it missed), while that is near.
    auto fit = [&](std::int64_t period) -> std::int64_t {
        if (period < 1) return 0;
        // With a period of 16667 microseconds, 33.2 ms is nearest to two frames, and being 0.134
        // ms off it fits. 25 ms lies about 8 ms from either neighbour, so the result is 0, meaning
        // no fit.
        const std::int64_t frames = std::llround(wanted / (static_cast<double>(period) * 1e-6));
        if (frames < 1 || frames * period > 1000000) return 0;
        return std::abs(wanted - static_cast<double>(frames * period) * 1e-6) < 0.0005 ? frames * period : 0;
    };
    std::int64_t micros = fit(micros_);
    // The period is taken anew from the mean only when the one in use no longer fits, so small
    // shifts of the mean do not alter the frame time given.
    if (micros == 0) {
        micros_ = std::clamp<std::int64_t>(std::llround(average_ * 1e6), 1, 1000000);
        micros = fit(micros_);
    }
    // An odd frame: its own time, the display's frame kept for the next.
    if (micros == 0) micros = std::clamp<std::int64_t>(std::llround(wanted * 1e6), 1, 1000000);
    const double given = microsToSeconds(static_cast<std::uint32_t>(micros));
    // Positive when the time given fell short of the time wanted, negative when it ran ahead. The
    // limit of a tenth of a second bounds how much later frames must make up.
    owed_ = std::clamp(wanted - given, -0.1, 0.1);
    return given;
}

// Must follow the frame that beforeFrame opened. A key waits in pending_ until a frame makes
// steps, since a step is what takes it in; frames without steps only keep it waiting.
void Recorder::afterFrame(Engine& engine) {
    if (!active_) return;
    // The frame's scene load (a restart, the menu) ends this run without a record: what stands
    // now is the next scene, its game-over screen not yet hidden by its first frame.
    if (engine.sceneLoads() != sceneLoads_) {
        active_ = false;
        return;
    }
    const Input& input = engine.input();
    const Key keysKept[kKeys] = {Key::Left, Key::Right, Key::Space};
    for (int i = 0; i < kKeys; ++i) {
        if (timeScaleBefore_ <= 0.0f) {
            pending_[i] = false;  // presses at a standstill are not kept for the steps
        } else if (input.keyWentDown(keysKept[i]) && !pending_[i]) {
            // Another press of the same key before the next step is not recorded again; the frame
            // of the first one stands.
            pending_[i] = true;
            pendingFrame_[i] = frame_;
        }
    }
    const long long base = engine.sceneStartStep();
    if (engine.physicsSteps() > stepsBefore_) {
        // In the order they were fed, so the frames never run backwards.
        for (;;) {
            int first = -1;
            // Picks the waiting key with the lowest frame. On equal frames the strict comparison
            // leaves the lower index first: left, then right, then space.
            for (int i = 0; i < kKeys; ++i)
                if (pending_[i] && (first < 0 || pendingFrame_[i] < pendingFrame_[first])) first = i;
            if (first < 0) break;
            // A key fed in an earlier frame without steps goes before a click of a later frame
            // kept meanwhile: the presses stay in the order of their frames and of their steps.
            auto& presses = current_.presses;
            auto at = presses.end();
            while (at != presses.begin() && std::prev(at)->frame > pendingFrame_[first]) --at;
            // Marked with the step count before this frame: after 120 steps, a frame that makes
            // two more records the press at 120, the first step that could see it.
            presses.insert(at, {stepsBefore_ - base, pendingFrame_[first], first});
            pending_[first] = false;
        }
    }
    // A click comes after the frame's steps: the next step is the first to see it.
    for (int kind : clicked_) current_.presses.push_back({engine.physicsSteps() - base, frame_, kind});
    clicked_.clear();
    // Frames at a standstill (the pause screen) move nothing of the run: a replay plays without them.
    if (timeScaleBefore_ > 0.0f) {
        // An exact comparison, so the slightest difference ends the even stretch for the rest of
        // the run.
        if (evenSoFar_ && frameTimeNow_ != current_.frameTime) {
            // The frames so far took the first one's time; from here on each run is kept.
            evenSoFar_ = false;
            // After 300 frames of 16667 microseconds and one of 20000, the runs are {300, 16667}
            // and {1, 20000}. decode demands that these counts add up to the record's frames.
            if (frame_ > 0)
                current_.frameTimes.push_back(
                    {static_cast<std::uint32_t>(frame_), wholeMicros(current_.frameTime)});
        }
        if (!evenSoFar_) {
            const std::uint32_t micros = wholeMicros(frameTimeNow_);
            auto& runs = current_.frameTimes;
            if (!runs.empty() && runs.back().micros == micros)
                ++runs.back().frames;
            else
                runs.push_back({1, micros});
        }
        ++frame_;
    }
    const long long steps = engine.physicsSteps() - base;
    // Taken at the end of the frame that reaches the mark, which may be a few steps past it. The
    // replay must therefore split its steps into frames as the run did, or the states are compared
    // at different steps.
    if (steps >= static_cast<long long>(current_.checkpoints.size() + 1) * kCheckpointSteps)
        current_.checkpoints.push_back(stateChecksum(engine));

    // This canvas being switched on is the sign that the run is over. The recorder depends on the
    // object's name: under another name no run would ever be finished.
    const SceneObject* over = engine.scene().find("CanvasKaybettin");
    if (over && over->activeSelf()) {
        current_.steps = steps;
        current_.frames = frame_;
        current_.score = engine.store().getFloat(keys::kSonOyundakiSkor);
        // A closing checkpoint at whatever step the run ended, which check treats apart from the
        // regular ones.
        current_.checkpoints.push_back(stateChecksum(engine));
        keep(engine.store(), current_);
        // keep has to come first, as the move empties current_. The record waits here for
        // takeFinished, and a later run's would replace it.
        finished_ = std::move(current_);
        active_ = false;
    }
}

// Hands a record out once. Moving from an optional leaves it engaged, so without the reset a
// second call would return an emptied record.
std::optional<Record> Recorder::takeFinished() {
    std::optional<Record> r = std::move(finished_);
    finished_.reset();
    return r;
}

// Only walks forward, so frames must be asked for in rising order. With runs {300, 16667} and {1,
// 20000}, frame 299 gets the first time and frame 300 the second; a negative timeRunEnd_ means the
// walk has not begun.
double Player::frameTimeOf(long long frame) {
    if (record_.frameTimes.empty()) return record_.frameTime;
    while (timeRun_ < record_.frameTimes.size()) {
        if (timeRunEnd_ < 0) timeRunEnd_ = record_.frameTimes[timeRun_].frames;
        if (frame < timeRunEnd_) return microsToSeconds(record_.frameTimes[timeRun_].micros);
        if (++timeRun_ < record_.frameTimes.size()) timeRunEnd_ += record_.frameTimes[timeRun_].frames;
    }
    return microsToSeconds(record_.frameTimes.back().micros);  // past the record's end
}

// Returns the keys of one frame as bits, 1 for left, 2 for right and 4 for space, so left and
// right together give 3. Button clicks go to clicks by name; with a null clicks they are used up
// all the same.
int Player::pressesBefore(long long frame, std::vector<const char*>* clicks) {
    int bits = 0;
    while (nextPress_ < record_.presses.size() && record_.presses[nextPress_].frame <= frame) {
        const Press& p = record_.presses[nextPress_++];
        // Presses of frames the caller skipped are dropped here, not given out late.
        if (p.frame != frame) continue;
        if (p.key < 3)
            bits |= 1 << p.key;
        else if (clicks)
            clicks->push_back(p.key == 3 ? kLeftButton : kRightButton);
    }
    return bits;
}

namespace {
std::string atStep(long long step) {
    // A step lasts 0.02 s, so 150 reads as "step 150 (3.00 s)".
    char text[64];
    std::snprintf(text, sizeof text, "step %lld (%.2f s)", step, static_cast<double>(step) * 0.02);
    return text;
}
}  // namespace

// Compares what the replay has recorded so far with record_ and returns the first difference. The
// counters keep their place between calls, so each press and checkpoint is compared once. After a
// difference or the end, over_ makes later calls return nothing.
std::optional<std::string> Player::check(const Recorder& recorder, const std::optional<Record>& finished,
                                         long long frame) {
    if (over_) return std::nullopt;
    // At the end of a run its record has been moved out of the recorder, so the caller has to pass
    // in the finished one.
    const Record& seen = finished ? *finished : recorder.current();
    for (; pressesChecked_ < seen.presses.size(); ++pressesChecked_) {
        const Press& got = seen.presses[pressesChecked_];
        if (pressesChecked_ >= record_.presses.size()) {
            over_ = true;
            return "an arrow press the record does not have, at " + atStep(got.step);
        }
        const Press& want = record_.presses[pressesChecked_];
        // Only step and key have to agree; the frame of a press is not compared.
        if (got.step != want.step || got.key != want.key) {
            over_ = true;
            return "press " + std::to_string(pressesChecked_ + 1) + " reached " + atStep(got.step) +
                   "; the record has it at " + atStep(want.step);
        }
    }
    for (; checkpointsChecked_ < seen.checkpoints.size(); ++checkpointsChecked_) {
        const bool last = finished && checkpointsChecked_ + 1 == seen.checkpoints.size();
        const long long step =
            last ? seen.steps : static_cast<long long>(checkpointsChecked_ + 1) * kCheckpointSteps;
        // The record's last checkpoint is its end state, so a run still going at that index has
        // outlived the record, whatever the two values are.
        const bool recordEnds = checkpointsChecked_ + 1 >= record_.checkpoints.size();
        if (checkpointsChecked_ >= record_.checkpoints.size() || (recordEnds && !last) ||
            seen.checkpoints[checkpointsChecked_] != record_.checkpoints[checkpointsChecked_]) {
            over_ = true;
            if (recordEnds && !last && checkpointsChecked_ < record_.checkpoints.size())
                return "the run goes on past the record's end at " + atStep(record_.steps);
            return "checkpoint " + std::to_string(checkpointsChecked_ + 1) + " differs, at " + atStep(step);
        }
    }
    if (finished) {
        over_ = true;
        if (finished->steps != record_.steps)
            return "the run ended at " + atStep(finished->steps) + "; the record ends at " +
                   atStep(record_.steps);
        if (finished->score != record_.score) {
            char text[128];
            std::snprintf(text, sizeof text, "the run scored %.2f; the record says %.2f",
                          static_cast<double>(finished->score), static_cast<double>(record_.score));
            return std::string(text);
        }
        // Missing presses show up only here, because the loop above goes over the presses seen and
        // not over the recorded ones.
        if (finished->presses.size() != record_.presses.size())
            return "the run ended before press " + std::to_string(finished->presses.size() + 1) + " of " +
                   std::to_string(record_.presses.size());
        return std::nullopt;
    }
    // frame counts from 0: with 500 recorded frames, frame 500 is the first one too many.
    if (frame + 1 > record_.frames) {
        over_ = true;
        return "the run goes on past the record's end at " + atStep(record_.steps);
    }
    return std::nullopt;
}

// Describes the record and checks nothing itself, so it holds only after check has been given the
// finished run and found no difference.
std::string Player::agreement() const {
    char text[160];
    std::snprintf(text, sizeof text, "reaches the recorded score %.2f and all %zu checkpoints (%s)",
                  static_cast<double>(record_.score), record_.checkpoints.size(),
                  atStep(record_.steps).c_str());
    return text;
}

std::optional<std::string> readFile(const std::string& path, Record& out) {
    std::string text;
    if (auto err = readTextFile(path, kMaxBytes, text)) return err;
    if (auto why = decode(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), out))
        return path + ": " + *why;
    // Refused here because restoreCarried could not set up the run's start. out is already filled
    // by now, so the returned error, not its contents, tells whether it may be played.
    if (!carriedKnown(out.carried))
        return path + ": carries a class-wide value this build does not have (recorded by another build)";
    return std::nullopt;
}

}  // namespace roket::replay
