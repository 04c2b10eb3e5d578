/*
 * Keeps the local pose as the source of truth and derives the world pose from it on demand.
 * Setters store local values and mark the subtree dirty through Invalidate; world getters go
 * through Refresh, which rebuilds the cached matrix, rotation and scale from the root downward.
 * World setters convert into the parent's space and end in the local setters. SetParent also moves
 * the owning pointer between a parent's child list and a scene's root list, so ownership, scene
 * and pose change together.
 */
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "platform/engine/Engine.h"
#include "platform/engine/EngineState.h"
#include "platform/engine/Lifecycle.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace Platform {

// Keeps the rule that everything below a dirty transform is dirty, which lets a second change stop
// at once instead of walking the subtree again. The changed flag is set before that early return,
// so a change is still reported after game code cleared the flag and nobody read the pose in
// between.
void Transform::Invalidate()
{
    m_changed = true;
    if (m_dirty)
        return; // a dirty transform's subtree is dirty already
    m_dirty = true;
    for (const auto& child : m_children)
        child->m_transform.Invalidate();
}

void Transform::Refresh() const
{
    if (!m_dirty)
        return;
    if (m_parent) {
        Mat4 local = Mat4::TRS(m_localPosition, m_localRotation, m_localScale);
        // The parent must be current before its cached fields are read directly below. The
        // recursion stops at the first clean ancestor.
        m_parent->Refresh();
        m_localToWorld = m_parent->m_localToWorld * local;
        m_rotation = m_parent->m_rotation * m_localRotation;
        // Multiplied per component: a parent scale of (2, 2, 2) and a local scale of (0.5, 1, 1)
        // give (1, 2, 2).
        m_lossyScale = Vec3::Scale(m_parent->m_lossyScale, m_localScale);
    } else {
        // Built in place: copying a new matrix reads it whole just after its parts were stored,
        // and waits for the stores.
        static_assert(std::is_trivially_destructible_v<Mat4>);
        ::new (static_cast<void*>(&m_localToWorld)) Mat4(Mat4::TRS(m_localPosition, m_localRotation, m_localScale));
        m_rotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    m_dirty = false;
}

void Transform::SetLocalPosition(const Vec3& position)
{
    m_localPosition = position;
    Invalidate();
}

void Transform::SetLocalRotation(const Quat& rotation)
{
    // Normalized on each write, so rounding from repeated turns does not build up.
    m_localRotation = rotation.Normalized();
    Invalidate();
}

void Transform::SetLocalScale(const Vec3& scale)
{
    m_localScale = scale;
    Invalidate();
}

Vec3 Transform::Position() const
{
    Refresh();
    return m_localToWorld.Position();
}

// The inverse of the parent's matrix takes the world point into the parent's space. Under an
// unrotated, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as local (2, 0, 0).
void Transform::SetPosition(const Vec3& position)
{
    SetLocalPosition(m_parent ? m_parent->LocalToWorld().Inverse().MultiplyPoint3x4(position) : position);
}

Quat Transform::Rotation() const
{
    Refresh();
    return m_rotation;
}

void Transform::SetRotation(const Quat& rotation)
{
    // Solves parent * local = rotation for local, hence the inverse on the left.
    SetLocalRotation(m_parent ? Quat::Inverse(m_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vec3& position, const Quat& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::LossyScale() const
{
    Refresh();
    return m_lossyScale;
}

const Mat4& Transform::LocalToWorld() const
{
    Refresh();
    return m_localToWorld;
}

Vec3 Transform::InverseTransformPoint(const Vec3& p) const { return WorldToLocal().MultiplyPoint3x4(p); }

Vec3 Transform::InverseTransformVector(const Vec3& v) const { return WorldToLocal().MultiplyVector(v); }

// A Self offset is turned by the rotation but not scaled, so an offset of length 1 moves one world
// unit even when the object is scaled by 2.
void Transform::Translate(const Vec3& offset, Space space)
{
    SetPosition(Position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

// Multiplying the turn on the right applies it about the object's own axes, on the left about the
// world axes.
void Transform::Rotate(const Vec3& eulerDegrees, Space space)
{
    Quat turn = Quat::Euler(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(m_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::RotateAround(const Vec3& point, const Vec3& axis, float degrees)
{
    Quat turn = Quat::AngleAxis(degrees, axis);
    // Moving first is fine because a position change leaves the rotation read on the next line as
    // it was. Turning (1, 0, 0) by 180 degrees about the Y axis through the origin gives (-1, 0,
    // 0).
    SetPosition(point + turn * (Position() - point));
    SetRotation(turn * Rotation());
}

void Transform::LookAt(const Vec3& target, const Vec3& up)
{
    Vec3 forward = target - Position();
    // A target at the object's own position gives no direction, so the rotation stays.
    if (forward.SqrMagnitude() > 0.0f)
        SetRotation(Quat::LookRotation(forward, up));
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

// A transform counts as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

namespace {

// Gives 0 for a divisor near zero, so a parent flattened on an axis yields a local scale of 0
// there and not infinity.
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }

} // namespace

void Transform::SetParent(SceneObject* parent, bool keepWorld)
{
    SetParent(parent ? &parent->GetTransform() : nullptr, keepWorld);
}

// All refusals come before the first change, so a refused call leaves the tree as it was. A null
// parent makes the object a scene root. An object being destroyed is skipped without a log line.
void Transform::SetParent(Transform* parent, bool keepWorld)
{
    if (parent == m_parent)
        return;
    SceneObject& self = *m_owner;
    if (self.m_destroying || self.m_destroyed)
        return;
    if (parent) {
        // A cycle would make the parent walks in Root, IsChildOf and Refresh run forever.
        if (parent->IsChildOf(*this)) {
            Log::Error("[Engine] cannot parent '" + self.Name() + "' under its own subtree", &self);
            return;
        }
        const SceneObject& p = parent->Object();
        if (p.m_destroying || p.m_destroyed || p.m_engine != self.m_engine) {
            Log::Error("[Engine] cannot parent '" + self.Name() + "' under '" + p.Name() + "'", &self);
            return;
        }
    }
    // Read while still linked to the old parent; after relinking, the same getters could answer
    // for the new one.
    Vec3 worldPosition = Position();
    Quat worldRotation = Rotation();
    Vec3 worldScale = LossyScale();

    // The list erased from below may hold the last owning pointer, so this one keeps the object
    // alive until it is in its new list.
    std::shared_ptr<SceneObject> keep = self.shared_from_this();
    if (m_parent)
        std::erase_if(m_parent->m_children, [&](const auto& c) { return c.get() == &self; });
    else if (self.m_scene)
        std::erase_if(self.m_scene->roots, [&](const auto& c) { return c.get() == &self; });

    SceneData* scene = self.m_scene;
    if (parent) {
        parent->m_children.push_back(keep);
        m_parent = parent;
        scene = parent->Object().m_scene;
    } else {
        m_parent = nullptr;
        if (scene == nullptr)
            scene = &self.m_engine->State().RootTarget();
        scene->roots.push_back(keep);
    }
    if (scene != self.m_scene)
        Lifecycle::SetScene(self, scene);

    // Fields are written directly so that the single Invalidate below covers all three. A world
    // scale of 2 under a parent scale of 4 becomes a local scale of 0.5.
    if (keepWorld) {
        if (m_parent) {
            Vec3 parentScale = m_parent->LossyScale();
            m_localPosition = m_parent->LocalToWorld().Inverse().MultiplyPoint3x4(worldPosition);
            m_localRotation = (Quat::Inverse(m_parent->Rotation()) * worldRotation).Normalized();
            m_localScale = {SafeDivide(worldScale.x, parentScale.x), SafeDivide(worldScale.y, parentScale.y),
                            SafeDivide(worldScale.z, parentScale.z)};
        } else {
            m_localPosition = worldPosition;
            m_localRotation = worldRotation;
            m_localScale = worldScale;
        }
    }
    // Needed without keepWorld too: the local values stay, but the world pose now follows another
    // parent.
    Invalidate();
    Lifecycle::UpdateHierarchy(self);
}

Transform* Transform::Child(int index) const
{
    if (index < 0 || index >= ChildCount())
        return nullptr;
    return &m_children[static_cast<std::size_t>(index)]->m_transform;
}

// Also 0 for an object that is in neither a child list nor a scene.
int Transform::SiblingIndex() const
{
    const std::vector<std::shared_ptr<SceneObject>>* list =
        m_parent ? &m_parent->m_children : (m_owner->m_scene ? &m_owner->m_scene->roots : nullptr);
    if (list == nullptr)
        return 0;
    for (std::size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == m_owner)
            return static_cast<int>(i);
    return 0;
}

// The index is the final position, clamped to the list. Moving B to 2 in A B C D first leaves A C
// D, then gives A C B D.
void Transform::SetSiblingIndex(int index)
{
    std::vector<std::shared_ptr<SceneObject>>* list =
        m_parent ? &m_parent->m_children : (m_owner->m_scene ? &m_owner->m_scene->roots : nullptr);
    if (list == nullptr || list->empty())
        return;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    std::shared_ptr<SceneObject> keep = (*list)[static_cast<std::size_t>(from)];
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(keep));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

// Takes the first child that matches each part and does not go back: if two children are named A,
// "A/B" searches only the first.
Transform* Transform::Find(std::string_view name) const
{
    const Transform* current = this;
    while (current != nullptr) {
        std::size_t slash = name.find('/');
        std::string_view part = name.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->m_children)
            if (child->Name() == part) {
                next = &child->m_transform;
                break;
            }
        if (next == nullptr || slash == std::string_view::npos)
            return const_cast<Transform*>(next);
        current = next;
        name.remove_prefix(slash + 1);
    }
    return nullptr;
}

} // namespace Platform
