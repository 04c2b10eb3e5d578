#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Mat4.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace Platform {

class SceneObject;

enum class Space { Self, World };

// Pose and place in the tree of one scene object; owned by the object. Children are owned
// by their parent's transform, in sibling order.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *m_owner; }

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vec3& position);
    Quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quat& rotation);
    // Both at once, as the two setters in turn would leave them.
    // Inline: the caller's new rotation is still in registers, not stored and read back.
    void SetLocalPositionAndRotation(const Vec3& position, const Quat& rotation)
    {
        m_localPosition = position;
        m_localRotation = rotation.Normalized();
        Invalidate();
    }
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vec3& scale);
    Vec3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    Vec3 Position() const;
    void SetPosition(const Vec3& position);
    Quat Rotation() const;
    void SetRotation(const Quat& rotation);
    void SetPositionAndRotation(const Vec3& position, const Quat& rotation);
    Vec3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
    // World scale as the product of the scales up the tree (exact without skew).
    Vec3 LossyScale() const;

    Vec3 Right() const { return Rotation() * Vec3::Right(); }
    Vec3 Up() const { return Rotation() * Vec3::Up(); }
    Vec3 Forward() const { return Rotation() * Vec3::Forward(); }

    const Mat4& LocalToWorld() const;
    Mat4 WorldToLocal() const { return LocalToWorld().Inverse(); }

    Vec3 TransformPoint(const Vec3& p) const { return LocalToWorld().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(const Vec3& p) const;
    // Rotation only.
    Vec3 TransformDirection(const Vec3& d) const { return Rotation() * d; }
    Vec3 InverseTransformDirection(const Vec3& d) const { return Quat::Inverse(Rotation()) * d; }
    // Rotation and scale.
    Vec3 TransformVector(const Vec3& v) const { return LocalToWorld().MultiplyVector(v); }
    Vec3 InverseTransformVector(const Vec3& v) const;

    void Translate(const Vec3& offset, Space space = Space::Self);
    void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void RotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void LookAt(const Vec3& target, const Vec3& up = Vec3::Up());

    Transform* Parent() const { return m_parent; }
    // keepWorld: the world pose stays and the local values change; else the local values stay.
    // Refused (with a log line) when parent lies inside this subtree or in another engine.
    void SetParent(Transform* parent, bool keepWorld = true);
    void SetParent(SceneObject* parent, bool keepWorld = true);
    void SetParent(std::nullptr_t, bool keepWorld = true) { SetParent(static_cast<Transform*>(nullptr), keepWorld); }
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    int ChildCount() const { return static_cast<int>(m_children.size()); }
    Transform* Child(int index) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Direct child by name, or a path of names separated by '/'; inactive children included.
    Transform* Find(std::string_view name) const;

    // Set by every pose change of this transform; game code clears it.
    bool HasChanged() const { return m_changed; }
    void SetHasChanged(bool changed) { m_changed = changed; }

private:
    friend class SceneObject;
    friend class Lifecycle;
    explicit Transform(SceneObject& owner) : m_owner(&owner) {}

    void Invalidate();
    void Refresh() const;
    const std::vector<std::shared_ptr<SceneObject>>& Children() const { return m_children; }

    SceneObject* m_owner;
    Transform* m_parent = nullptr;
    std::vector<std::shared_ptr<SceneObject>> m_children;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::One();
    bool m_changed = true;
    mutable bool m_dirty = true;
    mutable Mat4 m_localToWorld;
    mutable Quat m_rotation;
    mutable Vec3 m_lossyScale = Vec3::One();
};

} // namespace Platform
