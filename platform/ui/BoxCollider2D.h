#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform::UI {

// The click area of a UI object: a rectangle in the object's own plane (size and offset in
// its local units). Only enabled boxes on active objects take part in pointer hit tests.
class BoxCollider2D : public Component {
public:
    PLATFORM_CLONEABLE(BoxCollider2D)
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D& other) : Component(other), size(other.size), offset(other.offset) {}

    Vec2 size{100.0f, 100.0f};
    Vec2 offset;

    // The world point projected into the object's plane lies inside the box.
    bool ContainsWorldPoint(const Vec3& world) const;

    // Enabled boxes on active objects, in the order they became so.
    static const std::vector<BoxCollider2D*>& Live();

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace Platform::UI
