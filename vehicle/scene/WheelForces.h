/*
 * Declares a component that keeps one line renderer for each of a tyre's longitudinal, lateral and
 * vertical forces, along with the accessor of the wheel and the material for the lines.
 */
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Platform {
class LineRenderer;
class Material;
} // namespace Platform

namespace Ruvex {

class RUVEXWheelAccessor;

// Debugging view of a wheel's tyre forces: three lines at the contact patch, 1 m per 2000 N.
class RUVEXWheelForces : public Platform::Component {
public:
    RUVEXWheelForces() = default;
    // The copy constructor is hand-written, so a field added to this class reaches a clone only if
    // the constructor's definition copies it too.
    RUVEXWheelForces(const RUVEXWheelForces& other);
    PLATFORM_CLONEABLE(RUVEXWheelForces)

    static constexpr float kForceToLength = 0.0005f;
    static constexpr float kStartWidth = 0.002f;
    static constexpr float kEndWidthPerLength = 0.04f;
    static constexpr float kLift = 0.05f;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    std::shared_ptr<Platform::Material> m_material;
    Platform::Ref<RUVEXWheelAccessor> m_wheelAccessor;
    Platform::Ref<Platform::LineRenderer> m_longForceLine;
    Platform::Ref<Platform::LineRenderer> m_latForceLine;
    Platform::Ref<Platform::LineRenderer> m_vertForceLine;

private:
    Platform::LineRenderer* CreateLine();
};

} // namespace Ruvex
