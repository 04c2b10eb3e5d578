#include "platform/ui/BoxCollider2D.h"

#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Platform::UI {
namespace {
std::vector<BoxCollider2D*>& Registry()
{
    static std::vector<BoxCollider2D*> live;
    return live;
}
} // namespace

bool BoxCollider2D::ContainsWorldPoint(const Vec3& world) const
{
    Vec3 local = GetTransform().InverseTransformPoint(world);
    float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    float dx = local.x - offset.x, dy = local.y - offset.y;
    return dx >= -hx && dx <= hx && dy >= -hy && dy <= hy;
}

const std::vector<BoxCollider2D*>& BoxCollider2D::Live() { return Registry(); }

void BoxCollider2D::OnEnable()
{
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void BoxCollider2D::OnDisable()
{
    std::erase(Registry(), this);
}

} // namespace Platform::UI
