/*
 * Links a wheel's scene object to a wheel slot of a car. Binding walks the car's slots and stores
 * car and index in each accessor found; wheel() then asks the car afresh on each call, so no wheel
 * pointer is kept that could go stale.
 */
#include "vehicle/scene/WheelAccessor.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/Car.h"

#include <cstdint>

namespace Ruvex {

// The cached transform is not copied: it belongs to the source's object, and OnCreate sets the
// copy's own.
WheelAccessor::WheelAccessor(const WheelAccessor& other)
    : Platform::Component(other), m_car(other.m_car), m_wheelIndex(other.m_wheelIndex)
{
}

Car* WheelAccessor::car() const { return m_car.Get(); }

void WheelAccessor::car(Car* value) { m_car = value; }

IWheel* WheelAccessor::wheel() const
{
    Car* c = m_car.Get();
    return c ? c->GetWheel(static_cast<int>(m_wheelIndex)) : nullptr;
}

bool WheelAccessor::isFront() const
{
    // Unsigned, so that a negative slot is never front.
    return static_cast<std::uint32_t>(m_wheelIndex) <= static_cast<std::uint32_t>(WheelIndex::FrontRight);
}

void WheelAccessor::OnCreate() { m_transform = &GetTransform(); }

void WheelAccessor::RemapReferences(const Platform::CloneMap& map) { m_car = map.Remap(m_car); }

int BindWheelAccessors(Car& car)
{
    int bound = 0;
    for (int i = 0; i < CarRig::maxNumberOfWheels; ++i) {
        Platform::SceneObject* object = car.WheelObject(i).Get();
        // Empty slots are passed over without ending the loop, so later wheels still bind under
        // their own slot number.
        if (!object) continue;
        WheelAccessor* accessor = object->GetComponentInChildren<WheelAccessor>(true);
        if (!accessor) continue;
        accessor->car(&car);
        accessor->index(static_cast<WheelIndex>(i));
        ++bound;
    }
    return bound;
}

} // namespace Ruvex
