#pragma once
// Component: the game's code lives in components placed on scene objects. The engine
// calls the hooks below (see GameObject.h for the rules of when).
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace haulage {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Component;
GameObject* CloneTree(const GameObject&, Transform*, detail::CloneContext&);
namespace detail {
Component* FindCorrespondingInClone(const GameObject&, const GameObject&, const Component&);
}

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return live_; }

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // --- Hooks -----------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}

    // --- Timed calls (scaled time; they keep running while the object is hidden) --
    template <class T> void Invoke(void (T::*method)(), float seconds) {
        ScheduleInvoke(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, seconds, -1.0f);
    }
    template <class T> void InvokeRepeating(void (T::*method)(), float delay, float rate) {
        ScheduleInvoke(KeyOf(method), [this, method] { (static_cast<T*>(this)->*method)(); }, delay, rate);
    }
    template <class T> void CancelInvoke(void (T::*method)()) { CancelInvokeKey(KeyOf(method)); }
    template <class T> bool IsInvoking(void (T::*method)()) const { return IsInvokingKey(KeyOf(method)); }
    void CancelInvoke();
    bool IsInvoking() const;

    // --- Routines (stop when the object is hidden or destroyed) ------------------
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

protected:
    Component() = default;
    // A copy (Instantiate) starts detached, not yet awake; only the enabled flag is kept.
    Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend GameObject* CloneTree(const GameObject&, Transform*, detail::CloneContext&);
    friend Component* detail::FindCorrespondingInClone(const GameObject&, const GameObject&, const Component&);
    friend class Engine;
    friend class Transform;

    template <class T> static std::string KeyOf(void (T::*method)()) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return key;
    }
    void ScheduleInvoke(std::string key, std::function<void()> fn, float delay, float rate);
    void CancelInvokeKey(const std::string& key);
    bool IsInvokingKey(const std::string& key) const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;          // OnEnable delivered and not yet OnDisable
    bool destroyPending_ = false;
    // Which per-frame hooks the concrete type overrides (set by AddComponent).
    bool hasFixedUpdate_ = false, hasUpdate_ = false, hasLateUpdate_ = false;
    bool isTransform_ = false;
    // Which of the engine's per-frame lists hold it (a disabled one stays until compacted).
    enum : std::uint8_t { kInFixed = 1, kInUpdate = 2, kInLate = 4 };
    std::uint8_t listed_ = 0;
    using Cloner = Component* (*)(const Component&);
    Cloner cloner_ = nullptr;
};

}  // namespace haulage
