#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "vehicle/CarTypes.h"

namespace Platform {
class Transform;
}

namespace Ruvex {

class Car;
class IWheel;

// Binds its object (a wheel's transform) to one wheel slot of a car, so that components on
// the object reach the simulated wheel.
class WheelAccessor : public Platform::Component {
public:
    WheelAccessor() = default;
    WheelAccessor(const WheelAccessor& other);
    PLATFORM_CLONEABLE(WheelAccessor)

    WheelIndex index() const { return m_wheelIndex; }
    void index(WheelIndex value) { m_wheelIndex = value; }
    Car* car() const;
    void car(Car* value);
    // The car's wheel in the slot; none without a car or outside slots 0..7.
    virtual IWheel* wheel() const;
    // FrontLeft or FrontRight; a negative slot is not front.
    bool isFront() const;
    Platform::Transform* getTransform() const { return m_transform; }

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    Platform::Ref<Car> m_car;
    WheelIndex m_wheelIndex = WheelIndex::FrontLeft;
    Platform::Transform* m_transform = nullptr;
};

// The scene's accessor class; the wheel components look for it on their own object.
class RUVEXWheelAccessor : public WheelAccessor {
public:
    RUVEXWheelAccessor() = default;
    RUVEXWheelAccessor(const RUVEXWheelAccessor&) = default;
    PLATFORM_CLONEABLE(RUVEXWheelAccessor)
};

// Binds the first accessor on each of the car's wheel objects (or below it) to the car and
// that slot, as the car does when its wheels are set up. Returns how many were bound.
int BindWheelAccessors(Car& car);

} // namespace Ruvex
