#pragma once

namespace Platform {

// One world integration per fixed step, contact and trigger callbacks included. The physics
// module attaches its implementation to the engine; the loop calls Step after the
// physics-step hooks of each fixed step.
class PhysicsStepper {
public:
    virtual ~PhysicsStepper() = default;
    virtual void Step(float dt) = 0;
};

} // namespace Platform
