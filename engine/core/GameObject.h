#pragma once
// Scene objects. Lifecycle rules (what "created", "starts", "becomes hidden" mean):
// - Awake once, when the object is first active in the hierarchy; OnEnable after
//   Awake and at every later activation or enabling. Objects made while a scene is
//   being built wake only when the whole scene exists.
// - Start once, before the component's first FixedUpdate/Update.
// - OnDisable when the object or an ancestor is hidden or the component disabled;
//   OnDestroy when destroyed (if it was ever awake).
// - Hidden objects get no Update and no physics callbacks; their routines stop.
#include "engine/core/Component.h"
#include "engine/core/FastCast.h"
#include "engine/core/Transform.h"
#include "engine/core/Watched.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace haulage {

class Scene;
// The count of layer changes (the physics step re-reads its colliders' layers on one).
struct LayerField {};

class GameObject final : public Object {
public:
    // Made in the scene being built, or else in the active scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    Watched<int, LayerField> layer = 0;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Active objects only (hidden ones are not found, as players would expect).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool destroyPending() const { return destroyPending_; }

private:
    friend class Engine;
    friend class Scene;
    friend class Transform;
    friend class Component;
    friend void Destroy(GameObject*, float);
    friend void DontDestroyOnLoad(GameObject*);
    friend GameObject* CloneTree(const GameObject&, Transform*, detail::CloneContext&);
    GameObject();

    Component* Attach(std::unique_ptr<Component> c);
    void RefreshHierarchyActive(bool parentActive);
    void OnParentChanged();
    void MoveTreeTo(Scene& target);
    void KillTree();

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    std::size_t sceneIndex_ = 0;
};

// Destroys at the end of the frame (or after `delay` seconds of game time).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
void DestroyImmediate(GameObject* object);
void DontDestroyOnLoad(GameObject* object);

// Deep copy of an object tree: components with their field values; Refs that point
// inside the tree point at the copies. The copy wakes as a newly made object does.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
template <class T>
T* Instantiate(const T& component, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);

// --- template bodies ----------------------------------------------------------------

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Component* base = raw;
    base->hasFixedUpdate_ = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    base->hasUpdate_ = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    base->hasLateUpdate_ = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    if constexpr (std::is_copy_constructible_v<T>) {
        base->cloner_ = [](const Component& src) -> Component* { return new T(static_cast<const T&>(src)); };
    }
    Attach(std::move(c));
    return raw;
}

template <class T> T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = detail::FastCast<T>(c.get())) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyPending_)
            if (auto* t = detail::FastCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_->children()) {
        auto more = child->gameObject().GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), more.begin(), more.end());
    }
    return out;
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

namespace detail {
// Index of `c` among the components of its object with the same dynamic type.
int ComponentIndex(const Component& c);
Component* ComponentAt(const GameObject& o, const Component& likeThis, int index);
Component* FindCorrespondingInClone(const GameObject& originalRoot, const GameObject& cloneRoot,
                                    const Component& original);
}  // namespace detail

template <class T>
T* Instantiate(const T& component, const Vec3& position, const Quat& rotation, Transform* parent) {
    const GameObject& src = component.gameObject();
    GameObject* copy = Instantiate(src, position, rotation, parent);
    return copy ? dynamic_cast<T*>(detail::FindCorrespondingInClone(src, *copy, component)) : nullptr;
}

}  // namespace haulage
