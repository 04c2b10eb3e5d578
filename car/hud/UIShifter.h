#pragma once

#include <array>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"

namespace Platform {
class AudioSource;
namespace UI {
class Label;
class Sprite;
} // namespace UI
} // namespace Platform
namespace Ruvex {
class Car;
}

// The race screen's gear lever: a plate chosen by the car's gear count, a shaft and a knob
// that travel out of the current slot, across the gate and into the new one, a gear label that
// pulses when the shift lands, and a two-part gear-change sound.
class UIShifter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIShifter)
    UIShifter() = default;
    UIShifter(const UIShifter&) = default;

    static UIShifter* Instance();
    static constexpr int kSlots = 7; // reverse and six forward gears

    Platform::Ref<Ruvex::Car> m_car;
    Platform::Ref<Platform::UI::Label> label;
    Platform::Ref<Platform::UI::Sprite> plateSprite, shaftSprite, knobSprite;
    float shiftTime = 0.3f;
    int currentGear = 1;
    int shifterGear = 1;
    std::array<Platform::Vec3, kSlots> gearPositions{};
    float knobOffset = 0.0f, knobOffsetMultiplier = 1.0f;
    float startAlpha = 1.0f, pulseAlpha = 1.0f;
    float pulseScaleIncrease = 1.5f;
    float pulseTime = 0.3f;
    Platform::Vec3 targetPosition, currentPosition;
    float totalDistance = 0.0f, outDistance = 0.0f, accrossDistance = 0.0f, inDistance = 0.0f;
    float outTime = 0.0f, accrossTime = 0.0f, inTime = 0.0f;
    Platform::Vec3 startScale{1, 1, 1}, pulseScale{1, 1, 1};
    bool wasInNuetral = false;
    bool shiftingUp = false;
    Platform::Ref<Platform::AudioSource> gearShiftSourceStart, gearShiftSourceEnd;
    float gearUpPitch = 0.7f, gearDownPitch = 0.65f;
    float gearPitchRandom = 0.1f;
    float shiftingUpVolume = 0.25f, shiftingDownVolume = 0.2f;
    bool debug = false;
    int debugGear = 0;

    int CurrentGear() const { return currentGear; }
    // -1 reverse, 0 neutral (the label only), 1.. forward gears.
    void CurrentGear(int value);
    void SetShifterLabel();
    void SetShifterLabel(const std::string& labelText);
    void SetShiftPlate();
    // The slot a gear sits in: 0 for reverse, the gear itself for forward gears, clamped to the
    // plate's last slot for cars with more gears than the plate shows.
    static int SlotOf(int gear);

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Shift(int slot, bool up);
    Platform::Routine MoveLever(Platform::Vec3 target, float seconds);
    Platform::Routine PulseLabel();
    void PlaceLever();
};
