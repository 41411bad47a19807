#pragma once
// A plain field (read and assigned as its value) whose changes are counted, one count
// per kind of field (the Tag). A system that works from many such fields and would
// otherwise re-read every one of them every step (the physics world, from the shapes and
// layers of thousands of colliders that never change) looks again only when the count
// has moved.
//   struct BoxCollider { Watched<Vec3, ColliderFields> size; ... };  box->size = Vec3(2);
#include <cstdint>
#include <utility>

namespace haulage {

template <class Tag> struct WatchedCount {
    static inline std::uint64_t changes = 0;
};

template <class T, class Tag> class Watched {
public:
    Watched() = default;
    Watched(const T& v) : value_(v) {}
    Watched(const Watched& o) = default;
    Watched& operator=(const T& v) {
        if (!(value_ == v)) {
            value_ = v;
            ++WatchedCount<Tag>::changes;
        }
        return *this;
    }
    Watched& operator=(const Watched& o) { return *this = o.value_; }

    operator const T&() const { return value_; }
    friend bool operator==(const Watched& a, const T& b) { return a.value_ == b; }
    const T& value() const { return value_; }
    const T* operator->() const { return &value_; }

    template <class U> Watched& operator+=(const U& u) { return *this = T(value_ + u); }
    template <class U> Watched& operator-=(const U& u) { return *this = T(value_ - u); }
    template <class U> Watched& operator*=(const U& u) { return *this = T(value_ * u); }
    template <class U> Watched& operator|=(const U& u) { return *this = T(value_ | u); }
    template <class U> Watched& operator&=(const U& u) { return *this = T(value_ & u); }

private:
    T value_{};
};

}  // namespace haulage
