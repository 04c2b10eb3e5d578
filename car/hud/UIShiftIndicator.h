#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Widget;
}
namespace Ruvex {
class Car;
}

// The shift light: fades in as the rpm nears the up-shift point, flashes when the driver
// should shift, and pulses at the limiter when no shift up is possible.
class UIShiftIndicator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIShiftIndicator)
    UIShiftIndicator() = default;
    UIShiftIndicator(const UIShiftIndicator&) = default;

    Platform::Ref<Ruvex::Car> m_car;
    Platform::Ref<Platform::UI::Widget> sprite;
    float rpmRange = 1500.0f;
    float flashRpmRange = 500.0f;
    float flashRate = 30.0f;
    float pulseRate = 10.0f;
    float pulseWidth = 0.5f;
    float startRpm = 0.0f, flashRpm = 0.0f, pulseRpm = 0.0f;
    float pulseStartTime = 0.0f;
    bool pulseStartTimeReset = true;

    void SetCar(Ruvex::Car* car);
    // Whether the car could shift up now: not in top gear or reverse, handbrake not full on,
    // some throttle.
    static bool CanShiftUp(const Ruvex::Car& car);

    void OnEnable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void TakeLimits();
};
