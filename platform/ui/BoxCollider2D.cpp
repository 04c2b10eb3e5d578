/*
 * Tests points against the box in the object's local space and keeps the list of live boxes
 * current as they are enabled and disabled.
 */
#include "platform/ui/BoxCollider2D.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
bool BoxCollider2D::ContainsWorldPoint(const Vec3& world) const
{
    Vec3 local = GetTransform().InverseTransformPoint(world);
    // Depth is ignored, edges count as inside, and fabs makes a negative size work like a positive
    // one. Width 100 with offset 10 covers local x from -40 to 60.
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    float dx = local.x - offset.x, dy = local.y - offset.y;
    return dx >= -hx && dx <= hx && dy >= -hy && dy <= hy;
}

const std::vector<BoxCollider2D*>& BoxCollider2D::Live() { return ComponentRegistry<BoxCollider2D>::Current(); }

void BoxCollider2D::OnEnable()
{
    ComponentRegistry<BoxCollider2D>::Add(*this);
}

void BoxCollider2D::OnDisable()
{
    ComponentRegistry<BoxCollider2D>::Remove(*this);
}

} // namespace Platform::UI
