/*
 * Builds scene objects, keeps their active flags in step with their ancestors, searches for them
 * by name or tag, and deep-copies whole trees. An object is owned by its scene and in turn owns
 * its components, while the parent and child links are plain pointers. A change of activity or
 * parent first refreshes the flags of the whole subtree, and the engine is told only if the top
 * object's flag really flipped. A copy is built asleep, has its references fixed, is placed, and
 * only then wakes.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <functional>

namespace haulage {

GameObject::GameObject() = default;
GameObject::~GameObject() { MarkDead(); }

// The Transform is put in by hand rather than through Attach, already marked awake, so OnAttached
// is not called for it and it is the first entry in components_.
GameObject* GameObject::Create(std::string name, Transform* parent) {
    Engine& e = Engine::Current();
    std::unique_ptr<GameObject> o(new GameObject());
    o->name = std::move(name);
    auto t = std::make_unique<Transform>();
    t->gameObject_ = o.get();
    t->awoken_ = true;
    o->transform_ = t.get();
    o->components_.push_back(std::move(t));
    GameObject* raw = o.get();
    // A child joins its parent's scene, even if another scene is being built, so a tree does not
    // straddle two scenes.
    Scene& scene = parent ? *parent->gameObject().scene_ : e.CreationScene();
    scene.Add(std::move(o));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    }
    return raw;
}

// The owner is set and the component stored before the engine hears of it, so OnAttached sees it
// in place.
Component* GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    Engine::Current().OnAttached(*raw);
    return raw;
}

// Only sets flags and calls no hooks. A child with activeSelf_ false stays hidden when its parent
// is shown, and so does everything below it.
void GameObject::RefreshHierarchyActive(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (Transform* c : transform_->children()) c->gameObject().RefreshHierarchyActive(activeInHierarchy_);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyPending_) return;
    bool before = activeInHierarchy_;
    activeSelf_ = value;
    Transform* p = transform_->parent();
    RefreshHierarchyActive(p ? p->gameObject().activeInHierarchy_ : true);
    // Under a hidden parent, SetActive(true) changes activeSelf_ but leaves activeInHierarchy_
    // false, so nothing wakes until the ancestor is shown.
    if (before == activeInHierarchy_) return;
    if (activeInHierarchy_)
        Engine::Current().Activate(*this);
    else
        Engine::Current().Deactivate(*this);
}

// Ownership passes from scene to scene while the objects stay where they are in memory, so
// pointers to them hold. The early return looks at the top object alone and relies on its
// descendants sharing its scene.
void GameObject::MoveTreeTo(Scene& target) {
    if (scene_ == &target) return;
    std::function<void(GameObject&)> move = [&](GameObject& o) {
        target.Add(o.scene_->Remove(&o));
        for (Transform* c : o.transform_->children()) move(c->gameObject());
    };
    move(*this);
}

void GameObject::OnParentChanged() {
    Transform* p = transform_->parent();
    // The scene changes before the flags, so hooks run by Activate or Deactivate already find the
    // object in its new scene. An object that loses its parent stays in its current scene.
    if (p && p->gameObject().scene_ != scene_) MoveTreeTo(*p->gameObject().scene_);
    bool before = activeInHierarchy_;
    RefreshHierarchyActive(p ? p->gameObject().activeInHierarchy_ : true);
    if (before == activeInHierarchy_) return;
    if (activeInHierarchy_)
        Engine::Current().Activate(*this);
    else
        Engine::Current().Deactivate(*this);
}

GameObject* GameObject::Find(std::string_view name) {
    Engine& e = Engine::Current();
    // The active scene is searched before the kept one, so it wins when both hold the name.
    for (Scene* s : {&e.activeScene(), &e.keptScene()})
        for (GameObject* o : s->AllObjects())
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->name == name) return o;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    Engine& e = Engine::Current();
    for (Scene* s : {&e.activeScene(), &e.keptScene()})
        for (GameObject* o : s->AllObjects())
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag == tag) return o;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine& e = Engine::Current();
    for (Scene* s : {&e.activeScene(), &e.keptScene()})
        for (GameObject* o : s->AllObjects())
            if (o->activeInHierarchy_ && !o->destroyPending_ && o->tag == tag) out.push_back(o);
    return out;
}

// --- Copies -----------------------------------------------------------------------

GameObject* CloneTree(const GameObject& src, Transform* parent, detail::CloneContext& ctx) {
    GameObject* o = GameObject::Create(src.name, parent);
    o->tag = src.tag;
    o->layer = src.layer;
    o->activeSelf_ = src.activeSelf_;
    // Create took the flag from the parent alone; the source's own activeSelf_ must count too, or
    // a copy of a hidden object would wake.
    o->activeInHierarchy_ = src.activeSelf_ && (parent ? parent->gameObject().activeInHierarchy() : true);
    Transform& t = o->transform();
    t.localPosition_ = src.transform_->localPosition_;
    t.localRotation_ = src.transform_->localRotation_;
    t.localScale_ = src.transform_->localScale_;
    t.dirty_ = 0;
    t.MarkDirty();
    ctx.Map(&src, o);
    ctx.Map(src.transform_, o->transform_);
    for (const auto& c : src.components_) {
        // Create has already made the Transform. Components awaiting destruction are left out, so
        // later ones move down an index in the copy.
        if (c->isTransform_ || c->destroyPending_) continue;
        if (!c->cloner_) {
            Log::Error("Instantiate: a component of '{}' cannot be copied; the copy goes without it", src.name);
            continue;
        }
        // The copy bypasses AddComponent and Attach, so the cloner and hook flags are carried over
        // here, and the engine hears of it only when the tree is activated.
        std::unique_ptr<Component> copy(c->cloner_(*c));
        copy->cloner_ = c->cloner_;
        copy->hasFixedUpdate_ = c->hasFixedUpdate_;
        copy->hasUpdate_ = c->hasUpdate_;
        copy->hasLateUpdate_ = c->hasLateUpdate_;
        copy->gameObject_ = o;
        ctx.Map(c.get(), copy.get());
        o->components_.push_back(std::move(copy));
    }
    // Children are copied in order, which keeps sibling indexes equal on both sides;
    // FindCorrespondingInClone depends on that.
    for (Transform* child : src.transform_->children()) CloneTree(child->gameObject(), o->transform_, ctx);
    return o;
}

namespace detail {

// The copy is placed before it wakes, so Awake and OnEnable see where it stands.
GameObject* CloneAndWake(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
    Engine& e = Engine::Current();
    GameObject* copy;
    {
        detail::CloneContext ctx;
        copy = CloneTree(original, parent, ctx);
        // Runs after the whole tree is copied, since a component on the root may refer to a child
        // whose copy is made later.
        ctx.FixAll();
    }
    copy->name += "(Clone)";
    // Position and rotation come together or not at all: only position is tested before both are
    // read.
    if (position) copy->transform().SetPositionAndRotation(*position, *rotation);
    if (copy->activeInHierarchy()) e.Activate(*copy);
    return copy;
}

}  // namespace detail

GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return detail::CloneAndWake(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return detail::CloneAndWake(original, parent, &position, &rotation);
}

namespace detail {
Component* FindCorrespondingInClone(const GameObject& originalRoot, const GameObject& cloneRoot,
                                    const Component& original) {
    // Records sibling indexes from the component's object up to the root, then replays them
    // backwards in the clone. For child 0 of the root's child 2, path is {0, 2} and the walk takes
    // 2, then 0. A component on the root itself gives an empty path.
    std::vector<int> path;
    for (const Transform* t = &original.transform(); t && t != &originalRoot.transform(); t = t->parent())
        path.push_back(t->GetSiblingIndex());
    const Transform* t = &cloneRoot.transform();
    for (auto it = path.rbegin(); it != path.rend() && t; ++it) t = t->GetChild(*it);
    if (!t) return nullptr;
    const auto& srcList = original.gameObject().components();
    const auto& dstList = t->gameObject().components();
    // Here i counts source components and j those that were copied. With Transform, a pending A
    // and then B, B is at i = 2 but j = 1, its place in the clone.
    for (std::size_t i = 0, j = 0; i < srcList.size(); ++i) {
        if (srcList[i]->destroyPending_ && srcList[i].get() != &original) continue;
        if (srcList[i].get() == &original) return j < dstList.size() ? dstList[j].get() : nullptr;
        ++j;
    }
    return nullptr;
}
}  // namespace detail

}  // namespace haulage
