#pragma once

namespace Platform {

// How the values of two touching colliders make one. When the two modes differ the one
// listed later wins (Maximum over Multiply over Minimum over Average).
enum class CombineMode { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
    float dynamicFriction = 0.6f;
    // Kept for callers; the solver uses one friction coefficient, the dynamic one.
    float staticFriction = 0.6f;
    // 0 keeps no bounce, 1 keeps all of the approach speed.
    float bounciness = 0.0f;
    CombineMode frictionCombine = CombineMode::Average;
    CombineMode bounceCombine = CombineMode::Average;

    static float Combine(float a, CombineMode modeA, float b, CombineMode modeB);
};

} // namespace Platform
