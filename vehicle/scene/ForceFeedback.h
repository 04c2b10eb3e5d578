#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Ruvex {

class Car;

// Drives a desktop steering wheel's constant force from the car's steering aligning moment,
// through the platform's force-feedback device (none where there is no such device). The
// device is taken when the game starts or gains focus and let go when it loses focus or quits.
class RUVEXForceFeedback : public Platform::Component {
public:
    RUVEXForceFeedback() = default;
    RUVEXForceFeedback(const RUVEXForceFeedback& other);
    PLATFORM_CLONEABLE(RUVEXForceFeedback)

    static constexpr float kMomentToForce = -0.005f;
    static constexpr float kDeviceScale = 10000.0f;

    void SetCar(Car* car);
    Car* GetCar() const;
    // Looks for the car again, on this object and then up its parents.
    void Reset();
    float forceScale() const { return m_forceScale; }
    void forceScale(float value) { m_forceScale = value; }

    // Takes the device once; a failing step lets it go again and leaves feedback off.
    static void InitForceFeedback();
    static void ShutDownForceFeedback();
    static bool IsEnabled() { return s_forceFeedbackEnabled; }
    // val in -1..1 (clamped), sent as -10000..10000 along x.
    void SetConstantForce(float val);
    // The device force for an aligning moment (N m) at a scale.
    static int ForceFor(float alignMoment, float scale);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    Platform::Ref<Car> m_car;
    float m_forceScale = 1.0f;

private:
    static inline bool s_forceFeedbackEnabled = false;
};

} // namespace Ruvex
