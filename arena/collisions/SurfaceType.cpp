/*
 * Converts surface kinds to and from their names and reads the velocity of the body on a surface's
 * object.
 */
#include "arena/collisions/SurfaceType.h"

#include "platform/engine/SceneObject.h"
#include "platform/physics/Rigidbody.h"

#include <array>

namespace CollisionEffects {

namespace {
// Indexed by enum value, so the order must follow SurfaceType.
constexpr std::array<std::string_view, kSurfaceTypeCount> kNames{
    "Car", "Asphalt", "Metal", "BowlingPin", "Wood", "RubberTyre", "SoccerBall", "GoalPost", "Barrel", "PlasticBarrier", "Grass",
};
}

std::string_view ToString(SurfaceType type)
{
    // A negative value wraps to a huge index and so also ends up as "Unknown".
    auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view{"Unknown"};
}

std::optional<SurfaceType> SurfaceTypeFromName(std::string_view name)
{
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SurfaceType>(i);
    return std::nullopt;
}

std::string SurfaceTypePair::ToString() const
{
    // The qualifier is needed because the member ToString hides the free function.
    return std::string(CollisionEffects::ToString(SurfaceTypeA)) + " and " + std::string(CollisionEffects::ToString(SurfaceTypeB));
}

void SurfaceTypeDefinition::OnCreate() { _rb = Platform::Ref<Platform::Rigidbody>(GetComponent<Platform::Rigidbody>()); }

Platform::Vec3 SurfaceTypeDefinition::Velocity() const
{
    const Platform::Rigidbody* body = _rb.Get();
    return body ? body->Velocity() : Platform::Vec3::Zero();
}

} // namespace CollisionEffects
