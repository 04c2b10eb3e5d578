#pragma once

namespace Ruvex {

class CarCore;

// Turns a steering request into a front-wheel angle that keeps the front tyres near their
// best slip angle. Positive angles steer left (the wheels turn about the car's up axis by
// minus the angle).
class SteerAssistant {
public:
    explicit SteerAssistant(float maxAngleRadians = 0.5235988f) : maxAngle(maxAngleRadians) {}

    void SetCore(CarCore* core) { m_core = core; }
    CarCore* Core() const { return m_core; }

    // Moves the angle toward the request over one frame of length frameTime.
    void Steer(float input, float frameTime);
    // angle = maxAngle x s, handed to the core.
    void SetInput(float s);
    void SetAngle(float a);
    // Angle range that keeps the front tyres below their peak slip.
    void GetSteerLimits(float& low, float& high) const;

    float angle = 0.0f;
    float maxAngle;
    bool driftMode = false;

private:
    CarCore* m_core = nullptr;
};

} // namespace Ruvex
