/*
 * Keeps named integers and floats in memory and saves what changed through a backend, one batch at
 * a time. Setters change the map and mark the key; a wipe empties the map and leaves one flag;
 * flush sends the flag and the marked keys' current values together, and drops both only once the
 * commit succeeds. During a scratch the map can change freely, because flush reads the copy set
 * aside at its start.
 */
#include "platform/store/Store.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/StorePart.h"

namespace roket {

Store::Store() = default;
// A failed load may leave some values behind, so they are dropped; the backend stays, and later
// changes are still committed to it.
Store::Store(std::unique_ptr<StoreBackend> backend, Log* log) : backend_(std::move(backend)), log_(log) {
    if (backend_ && !backend_->load(values_)) {
        values_.clear();
        if (log_) log_->error("store", "could not read " + backend_->describe() + "; starting empty");
    }
}
Store::~Store() {
    // Whatever the last frame changed still gets its chance to reach the disk.
    if (hasPendingChanges() && !flush() && log_) {
        // The failed flush left the marks in place, so they can be counted; zero means only a wipe
        // was pending.
        const std::size_t lost = dirty_.size();
        log_->error("store", "could not save " +
                                 (lost > 0 ? std::to_string(lost) + " changed value" + (lost == 1 ? "" : "s")
                                           : std::string("the wipe of every value")) +
                                 " to " + backend_->describe() +
                                 " before exit; the file keeps the values saved before");
    }
}

// A missing key and a key holding a float both read as 0; nothing is converted.
std::int32_t Store::getInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

float Store::getFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

// Setting 5 over an integer 5 marks nothing, so repeating a value costs no commit. Setting 5 over
// a float 5 replaces it and marks the key, since the type changes.
void Store::setInt(std::string_view key, std::int32_t value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else if (const auto* v = std::get_if<std::int32_t>(&it->second); v && *v == value)
        return;
    else
        it->second = value;
    markDirty(key);
}

void Store::setFloat(std::string_view key, float value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else if (const auto* v = std::get_if<float>(&it->second); v && *v == value)
        return;
    else
        it->second = value;
    markDirty(key);
}

void Store::markDirty(std::string_view key) {
    if (!backend_ || kept_) return;
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Store::deleteAll() {
    values_.clear();
    if (!backend_ || kept_) return;
    // The wipe covers earlier changes: after A=1, a wipe and B=2, flush sends the clear with B
    // alone.
    dirty_.clear();
    clearPending_ = true;
}

bool Store::flush() {
    if (!backend_ || !hasPendingChanges()) return true;
    std::vector<StoreBackend::Change> changes;
    changes.reserve(dirty_.size());
    bool durable = clearPending_;  // a wipe takes coins and purchases with it
    // In a scratch, the keys changed before it began commit the values they had then.
    const auto& values = kept_ ? *kept_ : values_;
    for (const std::string& key : dirty_) {
        auto it = values.find(key);
        if (it == values.end()) continue;  // deleted since; the clear removes it
        if (std::holds_alternative<std::int32_t>(it->second)) durable = true;
        changes.push_back({key, it->second});
    }
    std::sort(changes.begin(), changes.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    if (!backend_->commit(clearPending_, changes, durable)) {
        // Keys stay dirty; the next frame tries again.
        return false;
    }
    // Reached only after a successful commit. After a failure the retry looks the values up again,
    // so it sends the newest ones.
    dirty_.clear();
    clearPending_ = false;
    return true;
}

// The backend goes only once nothing is left to save; from then on the store works in memory
// alone.
bool Store::letGo() {
    if (!flush()) return false;
    backend_.reset();
    return true;
}

// A second call keeps the first copy, so a single endScratch returns to the values before both.
void Store::beginScratch() {
    if (!kept_)
        kept_ = std::make_unique<std::unordered_map<std::string, StoreValue, StringHash, std::equal_to<>>>(
            values_);
}

void Store::endScratch() {
    if (!kept_) return;
    values_ = std::move(*kept_);
    kept_.reset();
}

void Store::takeFrom(Store& other) {
    kept_.reset();  // what was saved wins over a scratch's values
    values_ = std::move(other.values_);
    dirty_ = std::move(other.dirty_);
    clearPending_ = std::exchange(other.clearPending_, false);
    backend_ = std::move(other.backend_);
    log_ = other.log_;
    // A moved-from container has unspecified content, so the other store is emptied explicitly.
    other.values_.clear();
    other.dirty_.clear();
}

std::vector<std::pair<std::string, std::int32_t>> Store::ints() const {
    std::vector<std::pair<std::string, std::int32_t>> out;
    for (const auto& [k, v] : values_)
        if (const auto* i = std::get_if<std::int32_t>(&v)) out.emplace_back(k, *i);
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::pair<std::string, float>> Store::floats() const {
    std::vector<std::pair<std::string, float>> out;
    for (const auto& [k, v] : values_)
        if (const auto* f = std::get_if<float>(&v)) out.emplace_back(k, *f);
    // Keys are unique, so the order is settled before two floats are compared, and a NaN cannot
    // upset it.
    std::sort(out.begin(), out.end());
    return out;
}

bool commitFrameChanges(Store& store) { return store.flush(); }

}  // namespace roket
