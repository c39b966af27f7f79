#pragma once
// Included first in every C++ file of the browser build: what emscripten 3.1.6's C++ library
// (older than the desktop's) lacks of the C++20 the game uses.
#ifdef __cplusplus
#include <atomic>
#include <bit>
#include <memory>
#include <type_traits>
#include <utility>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if !defined(__cpp_lib_atomic_shared_ptr) && !defined(__EMSCRIPTEN_PTHREADS__)
// The page runs the game on one thread and starts no other, so plain loads and stores of the
// pointer are atomic there.
template <class T>
struct atomic<shared_ptr<T>> {
    using value_type = shared_ptr<T>;
    static constexpr bool is_always_lock_free = false;

    constexpr atomic() noexcept = default;
    atomic(shared_ptr<T> value) noexcept : value_(std::move(value)) {}
    atomic(const atomic&) = delete;
    atomic& operator=(const atomic&) = delete;

    bool is_lock_free() const noexcept { return false; }
    shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept { return value_; }
    operator shared_ptr<T>() const noexcept { return value_; }
    void store(shared_ptr<T> desired, memory_order = memory_order_seq_cst) noexcept { value_.swap(desired); }
    void operator=(shared_ptr<T> desired) noexcept { value_.swap(desired); }
    shared_ptr<T> exchange(shared_ptr<T> desired, memory_order = memory_order_seq_cst) noexcept {
        value_.swap(desired);
        return desired;
    }
    bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                                 memory_order = memory_order_seq_cst,
                                 memory_order = memory_order_seq_cst) noexcept {
        // Equal means the same pointer sharing the same ownership.
        if (value_ == expected && !value_.owner_before(expected) && !expected.owner_before(value_)) {
            value_.swap(desired);
            return true;
        }
        expected = value_;
        return false;
    }
    bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order success = memory_order_seq_cst,
                               memory_order failure = memory_order_seq_cst) noexcept {
        return compare_exchange_strong(expected, std::move(desired), success, failure);
    }

private:
    shared_ptr<T> value_;
};
#endif

}  // namespace std
#endif
