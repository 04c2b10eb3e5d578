/*
 * Decides from a curve's property name where its value goes and writes it there. Of sorts the name
 * into the active flag, one axis of the local transform, or a component property. ApplyToObject
 * writes all but the last kind; its false result means the value belongs to ApplyToComponents.
 */
#include "platform/animation/CurveTarget.h"

#include "platform/animation/AnimatedProperty.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
namespace {

// 0..2 for "<prefix>.x|y|z", -1 otherwise.
int AxisOf(std::string_view property, std::string_view prefix)
{
    // The length is compared first, so the index of the dot is known to be in range.
    if (property.size() != prefix.size() + 2 || property.substr(0, prefix.size()) != prefix ||
        property[prefix.size()] != '.')
        return -1;
    // Another letter gives -1, so "LocalPosition.w" ends up as a component property in Of.
    char c = property.back();
    return c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
}

} // namespace

CurveTarget CurveTarget::Of(std::string_view property)
{
    if (property == "Active") return {Kind::Active, 0};
    if (int i = AxisOf(property, "LocalPosition"); i >= 0) return {Kind::Position, i};
    if (int i = AxisOf(property, "LocalScale"); i >= 0) return {Kind::Scale, i};
    if (int i = AxisOf(property, "LocalEuler"); i >= 0) return {Kind::Euler, i};
    return {Kind::Property, 0};
}

bool CurveTarget::ApplyToObject(Transform& t, float value) const
{
    switch (kind) {
    case Kind::Active: {
        SceneObject& target = t.Object();
        bool active = value > 0.5f;
        // Exactly 0.5 counts as inactive. SetActive is called only on a change, not on every
        // sample.
        if (target.ActiveSelf() != active) target.SetActive(active);
        return true;
    }
    case Kind::Position: {
        // The vector is read back first so that the other two axes keep their values; separate x,
        // y and z curves can then drive one position.
        Vec3 p = t.LocalPosition();
        p[axis] = value;
        t.SetLocalPosition(p);
        return true;
    }
    case Kind::Scale: {
        Vec3 s = t.LocalScale();
        s[axis] = value;
        t.SetLocalScale(s);
        return true;
    }
    case Kind::Euler: {
        Vec3 e = t.LocalEulerAngles();
        e[axis] = value;
        t.SetLocalEulerAngles(e);
        return true;
    }
    case Kind::Property: break;
    }
    return false;
}

AnimatedProperty* CurveTarget::ApplyToComponents(SceneObject& target, std::string_view property, float value)
{
    // The first component to accept the value takes it and later ones aren't asked. Returning at
    // once also ends the walk before it could continue over a list changed by that write.
    for (const auto& c : target.Components())
        if (auto* p = dynamic_cast<AnimatedProperty*>(c.get()))
            if (p->SetAnimatedFloat(property, value)) return p;
    return nullptr;
}

} // namespace Platform
