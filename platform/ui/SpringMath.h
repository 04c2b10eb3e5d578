#pragma once

#include "platform/engine/SceneObject.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {

// The springs of the toolkit approach their target exponentially: each frame covers the
// fraction 1 - e^(-strength × Δt) of the remaining way, so the result does not depend on how
// the time is cut into frames.
struct SpringMath {
    // Fraction of the remaining way covered in Δt.
    static float Factor(float strength, float deltaTime);
    static Vec3 Step(const Vec3& current, const Vec3& target, float strength, float deltaTime);
    // How far a velocity decaying as v·e^(-strength·t) still carries in `time` seconds:
    // v·(1 - e^(-strength·time)) / strength. Used to look ahead along a scroll view's momentum.
    static Vec3 DampenedTravel(const Vec3& velocity, float strength, float time);
    // Momentum after Δt of decay at the same rate.
    static Vec3 Decay(const Vec3& velocity, float strength, float deltaTime);
    // A spring counts as arrived within this distance; it then snaps onto the target.
    static constexpr float kArriveDistance = 0.01f;

    // Starts (or redirects) the spring component T on object towards position: the one it has,
    // else a new one; earlier finished listeners are dropped.
    template <class T>
    static T* Begin(SceneObject& object, const Vec3& position, float strength)
    {
        T* spring = object.GetComponent<T>();
        if (!spring) spring = object.AddComponent<T>().get();
        if (!spring) return nullptr;
        spring->target = position;
        spring->strength = strength;
        spring->onFinished.Clear();
        spring->SetEnabled(true);
        return spring;
    }
};

} // namespace Platform::UI
