/*
 * Holds a tree of poses: the local position, rotation and scale are stored, while the world
 * matrix, its inverse, and the world rotation and scale are worked out on demand from the parent
 * and cached under bits of dirty_. Setters of the pose end in Changed, which marks the caches and
 * then tells the watchers in the subtree. World-space setters first convert to the parent's space.
 * SetParent relinks the node and can rewrite its local pose so that the object stays where it is
 * in the world.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace haulage {

Transform::Transform() { isTransform_ = true; }

// Parents may be gone already (a scene freed as a whole); Detach keeps the counts above.
Transform::~Transform() = default;

void Transform::MarkDirty() {
    if (dirty_ == kAll) return;  // a wholly dirty node's subtree is already wholly dirty
    dirty_ = kAll;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::Changed() {
    // Goes up for this node alone: a child's version_ stays the same when its parent moves.
    ++version_;
    // Must come before the watchers are told, so that one reading position() gets the new place.
    MarkDirty();
    if (watchedBelow_) NotifyWatchers();
}

void Transform::NotifyWatchers() {
    // Copied: a watcher may stop watching while it hears.
    if (!watchers_.empty()) {
        auto ws = watchers_;
        for (Watcher* w : ws) w->WorldPoseChanged(*this);
    }
    for (Transform* c : children_)
        if (c->watchedBelow_) c->NotifyWatchers();
}

// watchedBelow_ is the number of watched nodes in the subtree, this one included, so a change has
// to reach every ancestor. It counts nodes, not watchers: a second watcher on the same node adds
// nothing.
void Transform::CountWatched(int delta) {
    for (Transform* t = this; t; t = t->parent_) t->watchedBelow_ = std::uint32_t(int(t->watchedBelow_) + delta);
}

void Transform::AddWatcher(Watcher* w) {
    if (std::find(watchers_.begin(), watchers_.end(), w) != watchers_.end()) return;
    watchers_.push_back(w);
    if (watchers_.size() == 1) CountWatched(1);
}

void Transform::RemoveWatcher(Watcher* w) {
    auto it = std::find(watchers_.begin(), watchers_.end(), w);
    if (it == watchers_.end()) return;
    watchers_.erase(it);
    if (watchers_.empty()) CountWatched(-1);
}

void Transform::SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Changed();
}

void Transform::SetLocalRotation(const Quat& q) {
    // Normalised on each write, so rounding errors do not build up over many small Rotate calls.
    localRotation_ = glm::normalize(q);
    Changed();
}

void Transform::SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Changed();
}

const Mat4& Transform::localToWorldMatrix() const {
    if (dirty_ & kMatrix) {
        // Read from right to left: scale, then rotate, then move, and the parent's matrix last.
        // Local (1, 2, 3) under an unturned, unscaled parent at (10, 0, 0) ends at (11, 2, 3).
        Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ &= std::uint8_t(~kMatrix);
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    if (dirty_ & kInverse) {
        inverse_ = glm::inverse(localToWorldMatrix());
        dirty_ &= std::uint8_t(~kInverse);
    }
    return inverse_;
}

Vec3 Transform::position() const { return Vec3(localToWorldMatrix()[3]); }

Quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (dirty_ & kRotation) {
        worldRotation_ = glm::normalize(parent_->rotation() * localRotation_);
        dirty_ &= std::uint8_t(~kRotation);
    }
    return worldRotation_;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (dirty_ & kScale) {
        // Multiplied axis by axis, without regard to rotation: a child of scale 1 turned by 90
        // degrees under a parent of scale (2, 1, 1) still reports (2, 1, 1).
        worldScale_ = parent_->lossyScale() * localScale_;
        dirty_ &= std::uint8_t(~kScale);
    }
    return worldScale_;
}

void Transform::SetPosition(const Vec3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quat& q) {
    // Takes the parent's turn off from the left: under a parent at yaw 90, a world yaw of 120 is
    // stored as a local yaw of 30.
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Writes both parts before the one call of Changed, so watchers hear once and do not see the new
// position with the old rotation.
void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
    if (parent_) {
        localPosition_ = parent_->InverseTransformPoint(p);
        localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    } else {
        localPosition_ = p;
        localRotation_ = glm::normalize(q);
    }
    Changed();
}

Vec3 Transform::TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return Vec3(worldToLocalMatrix() * Vec4(p, 1.0f)); }

void Transform::Translate(const Vec3& d, bool worldSpace) {
    // A local step is turned by the object's rotation but not scaled: at yaw 90, (0, 0, 1) moves
    // it one world unit along +X.
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
    Quat r = Euler(eulerDegrees);
    // The order decides the axes: r on the left turns about the world's, r on the right about the
    // object's own.
    if (worldSpace)
        SetRotation(r * rotation());
    else
        SetLocalRotation(localRotation_ * r);
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat r = AngleAxis(degrees, axis);
    SetPositionAndRotation(point + r * (position() - point), r * rotation());
}

void Transform::LookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 d = worldPoint - position();
    // A point at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) < 1e-9f) return;
    SetRotation(LookRotation(d, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(i)];
}

// Goes down one level for each part of "a/b" and takes the first child of that name without
// turning back: if the first "a" has no "b", a second "a" is not tried. An empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots have no child list to look in, so their index is the place among the scene's
        // roots, in creation order.
        auto roots = gameObject().scene()->GetRootGameObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this) return static_cast<int>(i);
        return 0;
    }
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // The index counts without this node, which has just been taken out: in [A, B, C], moving A to
    // 1 gives [B, A, C]. The clamp also lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

void Transform::Detach() {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The old ancestors lose the count of the whole subtree, not just of this node; SetParent adds
    // the same number to the new ones.
    if (watchedBelow_) parent_->CountWatched(-int(watchedBelow_));
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // IsChildOf is also true for the node itself, so making it its own parent is refused here too;
    // a cycle would make the walks up parent_ endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("SetParent: '{}' cannot become a child of its own descendant '{}'", gameObject().name,
                   newParent->gameObject().name);
        return;
    }
    // Read before Detach, as these still depend on the old parent.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    Detach();
    parent_ = newParent;
    if (newParent) {
        newParent->children_.push_back(this);
        if (watchedBelow_) newParent->CountWatched(int(watchedBelow_));
    }
    // Otherwise the local values stay as they are and the object moves along into the new parent's
    // space.
    if (worldPositionStays) {
        if (newParent) {
            localPosition_ = newParent->InverseTransformPoint(wp);
            localRotation_ = glm::normalize(glm::inverse(newParent->rotation()) * wr);
            Vec3 ps = newParent->lossyScale();
            // World scale 3 under a parent of scale 2 gives local 1.5. On an axis where the
            // parent's scale is 0 the world value is kept, to avoid dividing by zero.
            localScale_ = Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                               ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    // Zero rather than kAll, because MarkDirty returns at once on a node that is already kAll and
    // would not reach the children.
    dirty_ = 0;  // a new parent: everything below is recomputed
    Changed();
    gameObject().OnParentChanged();
}

}  // namespace haulage
