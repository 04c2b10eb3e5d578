/*
 * Holds the stateless exponential arithmetic that springs step with and momentum decays by.
 */
#include "platform/ui/SpringMath.h"

#include <cmath>

namespace Platform::UI {

float SpringMath::Factor(float strength, float deltaTime)
{
    if (strength <= 0.0f || deltaTime <= 0.0f) return 0.0f;
    return 1.0f - std::exp(-strength * deltaTime);
}

Vec3 SpringMath::Step(const Vec3& current, const Vec3& target, float strength, float deltaTime)
{
    return Vec3::LerpUnclamped(current, target, Factor(strength, deltaTime));
}

Vec3 SpringMath::DampenedTravel(const Vec3& velocity, float strength, float time)
{
    // This is the limit of the formula below as strength nears 0, and it avoids dividing by zero.
    // With strength 10 and a long time, velocity 100 travels 10.
    if (strength <= 0.0f) return velocity * time;
    return velocity * ((1.0f - std::exp(-strength * time)) / strength);
}

Vec3 SpringMath::Decay(const Vec3& velocity, float strength, float deltaTime)
{
    if (strength <= 0.0f || deltaTime <= 0.0f) return velocity;
    return velocity * std::exp(-strength * deltaTime);
}

} // namespace Platform::UI
