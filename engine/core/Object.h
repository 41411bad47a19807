#pragma once
// Base of everything that lives in a scene, and Ref<T>: a reference to a scene
// object that reads as null once the object is destroyed, and that Instantiate
// remaps to the copy when it points inside the copied tree.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace haulage {

namespace detail {
struct Life {
    bool alive = true;
};
}  // namespace detail

class Object {
public:
    Object() : life_(std::make_shared<detail::Life>()) {}
    // A copy is a new, live object.
    Object(const Object&) : life_(std::make_shared<detail::Life>()) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() { life_->alive = false; }

    bool IsAlive() const { return life_->alive; }
    const std::shared_ptr<detail::Life>& LifeToken() const { return life_; }

protected:
    void MarkDead() { life_->alive = false; }

private:
    std::shared_ptr<detail::Life> life_;
};

namespace detail {
// While Instantiate copies a tree, every Ref copied registers here; once the whole
// tree exists, the references into it are pointed at the copies.
class CloneContext {
public:
    using Fixer = void (*)(void* ref, const std::unordered_map<const Object*, Object*>& map);
    static CloneContext* Current();
    static void Register(void* ref, Fixer fixer);

    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    void Map(const Object* original, Object* copy) { map_[original] = copy; }
    void FixAll();

private:
    CloneContext* previous_;
    std::unordered_map<const Object*, Object*> map_;
    std::vector<std::pair<void*, Fixer>> refs_;
};
}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    Ref(const Ref& o) : ptr_(o.ptr_), obj_(o.obj_), life_(o.life_) {
        if (detail::CloneContext::Current()) detail::CloneContext::Register(this, &Ref::Fix);
    }
    Ref(Ref&& o) noexcept = default;
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    Ref& operator=(const Ref& o) = default;
    Ref& operator=(Ref&& o) noexcept = default;
    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ptr_ = nullptr;
        obj_ = nullptr;
        life_.reset();
        return *this;
    }

    T* get() const { return (ptr_ && life_ && life_->alive) ? ptr_ : nullptr; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    void Set(T* p) {
        ptr_ = p;
        obj_ = p;  // needs T complete here, where the reference is made
        life_ = p ? obj_->LifeToken() : nullptr;
    }
    // The copy has the same type and layout as the original, so the offset from its
    // Object base to its T base is the same: no cast on a possibly incomplete T.
    static void Fix(void* self, const std::unordered_map<const Object*, Object*>& map) {
        auto* r = static_cast<Ref*>(self);
        if (!r->obj_) return;
        auto it = map.find(r->obj_);
        if (it == map.end()) return;
        std::ptrdiff_t delta = reinterpret_cast<const char*>(r->ptr_) - reinterpret_cast<const char*>(r->obj_);
        r->obj_ = it->second;
        r->ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(it->second) + delta);
        r->life_ = it->second->LifeToken();
    }
    T* ptr_ = nullptr;
    Object* obj_ = nullptr;
    std::shared_ptr<detail::Life> life_;
};

}  // namespace haulage
