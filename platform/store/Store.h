#pragma once
// The persistent key-value store: named 32-bit integers and floats. An absent key reads 0.
//
// Reads and writes are in-memory hash-map operations; the game reads several keys every frame.
// Changes reach the backend (an SQLite file, or nothing) in one transaction when flush() runs at
// the end of a frame in which something changed. A key stays marked as changed until its commit
// succeeded, so a failed write is retried at the next flush.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace roket {

class Log;

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

using StoreValue = std::variant<std::int32_t, float>;

// Where committed values live. The store hands it whole batches.
class StoreBackend {
public:
    virtual ~StoreBackend() = default;
    // Reads every stored value; false when the data cannot be read.
    virtual bool load(std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>& out) = 0;
    struct Change {
        std::string key;
        StoreValue value;
    };
    // One transaction: optionally empty everything first, then write the changes. `durable` asks
    // for a full sync (the batch holds an integer: coins, purchases). False when it failed; the
    // backend says what failed (and when it works again) in its own lines.
    virtual bool commit(bool clearFirst, const std::vector<Change>& changes, bool durable) = 0;
    virtual std::string describe() const = 0;
};

class Store {
public:
    Store();  // in memory only
    explicit Store(std::unique_ptr<StoreBackend> backend, Log* log = nullptr);
    ~Store();

    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void deleteAll();

    // Engine side: commits pending changes. True when nothing is left pending.
    bool flush();
    // Hands the save over to another copy of the game: commits what is pending and, once nothing is
    // left, lets the file go (its connection and its lock). From then on the values live in memory
    // only. False (the file still held) while a commit fails; try again later.
    bool letGo();
    // Takes on `other`'s values and file (a store just opened on the save another copy let go): what
    // this store held in memory gives way to what was saved.
    void takeFrom(Store& other);
    bool saves() const { return backend_ != nullptr; }
    // Values changed from beginScratch() on (a shared run being watched) live in memory only and
    // are dropped at endScratch(), which puts back every value as it was; what was pending before
    // still reaches the file with the values it had then.
    void beginScratch();
    void endScratch();
    bool hasPendingChanges() const { return clearPending_ || !dirty_.empty(); }
    StoreBackend* backend() const { return backend_.get(); }

    // For the state dump: every key present, sorted by key.
    std::vector<std::pair<std::string, std::int32_t>> ints() const;
    std::vector<std::pair<std::string, float>> floats() const;

private:
    void markDirty(std::string_view key);
    std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>> values_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> dirty_;
    bool clearPending_ = false;
    // The values as they were when the scratch began, while one is open.
    std::unique_ptr<std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>> kept_;
    std::unique_ptr<StoreBackend> backend_;
    Log* log_ = nullptr;
};

}  // namespace roket
