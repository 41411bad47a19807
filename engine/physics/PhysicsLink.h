#pragma once
// A component's link to its record inside the physics world. Copying a component
// (Instantiate) must give an unregistered copy, so the link never copies.

namespace haulage::physics_detail {

template <class T>
struct Link {
    T* p = nullptr;
    Link() = default;
    Link(const Link&) {}
    Link& operator=(const Link&) { return *this; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace haulage::physics_detail
