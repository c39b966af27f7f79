#pragma once
// A multicast event for the touch camera's gestures.
//
// A subscriber is a plain function together with the object it works on; two subscriptions are
// the same callback when both match, as with a delegate's target and method, so a subscriber can
// take back exactly what it gave:
//
//     kamera.onTap.subscribe(GestureEvent<Vec2>::of<&Recorder::tap>(recorder));
//     kamera.onTap.unsubscribe(GestureEvent<Vec2>::of<&Recorder::tap>(recorder));
//
// Every change builds a new list and swaps it in with one atomic compare-and-swap, so subscribers
// may come and go from any thread while the main thread raises the event; a raise walks the list
// as it stood when the raise began.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

namespace roket {

template <class... Args>
class GestureEvent {
public:
    struct Subscriber {
        void (*function)(void* target, Args... args) = nullptr;
        void* target = nullptr;
        friend bool operator==(const Subscriber&, const Subscriber&) = default;
    };

    // A member function of an object as a subscriber.
    template <auto Method, class T>
    static Subscriber of(T& object) {
        return {[](void* target, Args... args) { (static_cast<T*>(target)->*Method)(args...); }, &object};
    }

    GestureEvent() = default;
    GestureEvent(const GestureEvent&) = delete;
    GestureEvent& operator=(const GestureEvent&) = delete;

    void subscribe(Subscriber s) {
        change([&](List& list) {
            list.push_back(s);
            return true;
        });
    }

    // Removes the last subscription of that callback; nothing when it has none.
    void unsubscribe(Subscriber s) {
        change([&](List& list) {
            auto it = std::find(list.rbegin(), list.rend(), s);
            if (it == list.rend()) return false;
            list.erase(std::next(it).base());
            return true;
        });
    }

    std::size_t subscriberCount() const { return list_.load()->size(); }
    bool hasSubscribers() const { return subscriberCount() != 0; }

    // Calls every subscriber of the list as it stands now; with none, nothing happens.
    void raise(Args... args) const {
        const std::shared_ptr<const List> list = list_.load();
        for (const Subscriber& s : *list) s.function(s.target, args...);
    }

private:
    using List = std::vector<Subscriber>;

    // Copy, edit, swap; retried when another thread swapped in a list meanwhile, so no change is lost.
    template <class Edit>
    void change(Edit&& edit) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            if (!edit(*next)) return;
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
};

}  // namespace roket
