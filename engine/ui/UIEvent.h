#pragma once
// A list of listeners that a widget calls (onClick, onValueChanged, ...).
// Bind scene operations with AddListener(target, &Type::Method[, argument]): the call is
// skipped once the target is destroyed, and Instantiate points a copied widget's bindings
// at the copied target when the target is inside the copied tree.
#include "engine/core/Object.h"

#include <functional>
#include <utility>
#include <vector>

namespace haulage {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        entries_.push_back({next_, std::move(fn)});
        return next_++;
    }
    // target->method(args...) on every invocation.
    template <class T>
    int AddListener(T* target, void (T::*method)(Args...)) {
        Ref<T> ref(target);
        return AddListener([ref, method](Args... a) {
            if (T* t = ref.get()) (t->*method)(a...);
        });
    }
    // target->method(bound) on every invocation, whatever the event carries
    // (a level button passing its level number).
    template <class T, class A, class B>
    int AddListener(T* target, void (T::*method)(A), B bound) {
        Ref<T> ref(target);
        return AddListener([ref, method, bound](Args...) {
            if (T* t = ref.get()) (t->*method)(bound);
        });
    }
    void RemoveListener(int id) { std::erase_if(entries_, [&](const Entry& e) { return e.id == id; }); }
    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        auto copy = entries_;  // listeners may add or remove listeners
        for (auto& e : copy)
            if (e.fn) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> entries_;
    int next_ = 1;
};

}  // namespace haulage
