/*
 * Sets the alpha of a light on each update by comparing the car's rpm with three thresholds.
 * TakeLimits derives these from the gearbox's up-shift limit, and OnUpdate then picks between
 * dark, fading, flashing and pulsing.
 */
#include "car/hud/UIShiftIndicator.h"

#include <cmath>

#include "platform/engine/CloneMap.h"
#include "platform/engine/Time.h"
#include "platform/ui/Widget.h"
#include "vehicle/Car.h"

using namespace Platform;

void UIShiftIndicator::RemapReferences(const CloneMap& map)
{
    m_car = map.Remap(m_car);
    sprite = map.Remap(sprite);
}

// While the component is inactive the limits are left alone; OnEnable takes them later, so car and
// activation may come in either order.
void UIShiftIndicator::SetCar(Ruvex::Car* car)
{
    m_car = Ref<Ruvex::Car>(car);
    if (car && IsActiveAndEnabled()) TakeLimits();
}

void UIShiftIndicator::OnEnable()
{
    if (m_car) TakeLimits();
}

// Needs a car, which both callers check. With an up-shift limit of 7000 and the default ranges,
// the light starts at 5500, flashes from 6750 and pulses from 7000.
void UIShiftIndicator::TakeLimits()
{
    const float upShift = m_car.Get()->gearBoxUpLimitRPM();
    startRpm = upShift - rpmRange;
    flashRpm = upShift - flashRpmRange / 2.0f;
    pulseRpm = upShift;
}

bool UIShiftIndicator::CanShiftUp(const Ruvex::Car& car)
{
    const int gear = car.gear();
    return gear < car.numGears() && gear >= 0 && car.handbrake() < 1.0f && car.accelerate() != 0.0f;
}

void UIShiftIndicator::OnUpdate()
{
    Ruvex::Car* car = m_car.Get();
    UI::Widget* light = sprite.Get();
    if (!car || !light) return;
    const float rpm = car->rpm();
    const float time = static_cast<float>(Time::Time());
    // At 6125 rpm with those limits this gives 625 / 1250 = 0.5. The guard avoids dividing by zero
    // when the two thresholds meet.
    const auto ramp = [&] { return flashRpm > startRpm ? (rpm - startRpm) / (flashRpm - startRpm) : 1.0f; };
    if (rpm <= startRpm) {
        light->SetAlpha(0.0f);
        pulseStartTimeReset = true;
    } else if (CanShiftUp(*car)) {
        pulseStartTimeReset = true;
        // The sign of the cosine makes a hard on-off flash; a rate of 30 radians per second is
        // about 4.8 flashes a second.
        light->SetAlpha(rpm < flashRpm ? ramp() : (std::cos(time * flashRate) > 0.0f ? 1.0f : 0.0f));
    } else if (rpm >= pulseRpm) {
        if (pulseStartTimeReset) {
            pulseStartTime = time;
            pulseStartTimeReset = false;
        }
        // Measuring from pulseStartTime makes the pulse begin at full alpha. With a width of 0.5
        // it then swings between 1 and 0.5.
        light->SetAlpha(1.0f - pulseWidth + pulseWidth * (std::cos((time - pulseStartTime) * pulseRate) + 1.0f) / 2.0f);
    } else {
        light->SetAlpha(ramp());
        pulseStartTimeReset = true;
    }
}
