#pragma once
// The newest entries of a record that would otherwise grow for as long as the program runs (the
// sounds, vibrations and shares kept for the state dump and tests): at most `capacity` entries are
// kept, the oldest going first, and the number of entries ever added is counted.
//
//   RecentRecord<int> r(2);
//   r.push(1); r.push(2); r.push(3);   // holds 2, 3; r.total() == 3, r.dropped() == 1
#include <cstddef>
#include <deque>
#include <utility>

namespace roket {

template <class T>
class RecentRecord {
public:
    explicit RecentRecord(std::size_t capacity) : capacity_(capacity) {}

    void push(T entry) {
        if (capacity_ == 0) {
            ++total_;
            return;
        }
        if (entries_.size() == capacity_) entries_.pop_front();
        entries_.push_back(std::move(entry));
        ++total_;
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const T& operator[](std::size_t i) const { return entries_[i]; }
    const T& back() const { return entries_.back(); }
    // Entries ever added, and those of them no longer kept.
    long long total() const { return total_; }
    long long dropped() const { return total_ - static_cast<long long>(entries_.size()); }
    std::size_t capacity() const { return capacity_; }

private:
    std::deque<T> entries_;
    std::size_t capacity_;
    long long total_ = 0;
};

}  // namespace roket
