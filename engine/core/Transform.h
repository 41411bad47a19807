#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string_view>
#include <vector>

namespace haulage {

// Position, rotation and scale of an object, relative to its parent. World values (the
// matrix, its inverse, the rotation, the scale) are computed on demand and cached until
// this transform or one above it changes.
class Transform final : public Component {
public:
    // Something outside the core that keeps what it worked out from a transform's world
    // pose (the physics world, for colliders that never move) and wants to hear when it
    // changes: a move of the transform or of one above it, or a new parent.
    class Watcher {
    public:
        virtual void WorldPoseChanged(Transform& t) = 0;

    protected:
        ~Watcher() = default;
    };

    Transform();
    ~Transform() override;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    // Only the quaternion is stored, so the angles read back may differ from the ones set while
    // meaning the same rotation.
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalPosition(const Vec3& p);
    void SetLocalRotation(const Quat& q);
    void SetLocalScale(const Vec3& s);
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(Euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& q);
    void SetEulerAngles(const Vec3& e) { SetRotation(Euler(e)); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q);

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    Vec3 TransformPoint(const Vec3& p) const;
    Vec3 InverseTransformPoint(const Vec3& p) const;
    Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
    Vec3 TransformVector(const Vec3& v) const { return Mat3(localToWorldMatrix()) * v; }

    void Translate(const Vec3& d, bool worldSpace = false);
    void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& worldPoint, const Vec3& worldUp = kUp);

    // --- Hierarchy ---------------------------------------------------------------
    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose by default, as re-parenting a body must.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    // This is the live list, so a loop that adds, removes or reorders children must walk a copy.
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c"; hidden children count too.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // Incremented on every change of this transform's own local pose (not its parents').
    std::uint64_t version() const { return version_; }

    // A watcher hears of every change of this transform's world pose until removed (and
    // must be removed before it goes). One watcher may watch many transforms.
    void AddWatcher(Watcher* w);
    void RemoveWatcher(Watcher* w);

private:
    friend class GameObject;
    friend class Engine;
    friend GameObject* CloneTree(const GameObject&, Transform*, detail::CloneContext&);
    friend Component* detail::FindCorrespondingInClone(const GameObject&, const GameObject&, const Component&);
    // What is cached (a clear bit: the cached value is good). A node with every bit set
    // has every bit set in all the nodes below it.
    enum : std::uint8_t { kMatrix = 1, kInverse = 2, kRotation = 4, kScale = 8, kAll = 15 };
    void MarkDirty();
    // Local pose or parent changed: caches below go, watchers here and below hear of it.
    void Changed();
    void NotifyWatchers();
    void CountWatched(int delta);  // here and up the parents
    void Detach();

    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat4 world_{1.0f};
    mutable Mat4 inverse_{1.0f};
    mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 worldScale_{1.0f};
    mutable std::uint8_t dirty_ = kAll;
    std::uint64_t version_ = 0;
    std::vector<Watcher*> watchers_;
    std::uint32_t watchedBelow_ = 0;  // transforms with watchers in this subtree, this one included
};

}  // namespace haulage
