#pragma once

#include "car/parts/CarWheelManager.h"
#include "catalogue/WheelParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform {
class Light;
class Renderer;
} // namespace Platform
namespace Ruvex {
class Car;
class RUVEXWheelAccessor;
} // namespace Ruvex

enum class CarSide : int { Left = 0, Right = 1 };
class CarBrakeRotor;

// A brake caliper: turns against the wheel's roll so it stays put while the wheel spins.
class CarBrakeCaliper : public Platform::Component, public IWheelBrakePart {
public:
    PLATFORM_CLONEABLE(CarBrakeCaliper)
    CarBrakeCaliper() = default;
    CarBrakeCaliper(const CarBrakeCaliper& other);

    Platform::Ref<Ruvex::RUVEXWheelAccessor> wheelAccessor;
    Platform::Ref<CarBrakeRotor> carBrakeRotor;
    float caliperRotationOffset = 0.0f;
    CarSide carSide = CarSide::Left;
    bool _bIsOnFrontWheel = true;

    float CaliperRotationOffset() const { return caliperRotationOffset; }
    void CaliperRotationOffset(float degrees) { caliperRotationOffset = degrees; }
    CarSide Side() const { return carSide; }
    void Side(CarSide side) { carSide = side; }
    // The placement without a wheel turning (set-up and the wheel manager's size changes).
    void PlaceAtRest();
    void Initialize();
    bool IsBrakeCaliper() const override { return true; }

    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// A brake rotor whose size follows the fitted brake upgrade, at once or over 20 frames.
class CarBrakeRotor : public Platform::Component, public IWheelBrakePart {
public:
    PLATFORM_CLONEABLE(CarBrakeRotor)
    CarBrakeRotor() = default;
    CarBrakeRotor(const CarBrakeRotor& other);

    BrakeRotorSize rotorSize = BrakeRotorSize::Stock;
    BrakeRotorSize oldRotorSize = BrakeRotorSize::Stock;
    Platform::Vec3 rotorScale{1.0f, 1.0f, 1.0f};
    float rotorScaleOld = 0.0f;
    float rotorScaleMin = 1.0f, rotorScaleMax = 2.0f;
    bool instantSizeChange = true;
    bool IsBrakeCaliper() const override { return false; }
    float rotorResizeRate = 0.05f;
    float rotorScaleFactor = 1.0f;
    float interpolation = 0.0f;
    bool changingRotorSize = false;

    BrakeRotorSize RotorSize() const { return rotorSize; }
    void RotorSize(BrakeRotorSize size);
    const Platform::Vec3& RotorScale() const { return rotorScale; }
    bool InstantSizeChange() const { return instantSizeChange; }
    void InstantSizeChange(bool value) { instantSizeChange = value; }
    float SizeFactor(BrakeRotorSize size) const;
    void InstantRotorSizeChange();

    void OnUpdate() override;

private:
    Platform::Routine ChangeSize(float from, float to);
};

// Brake lights (and the stop lights, which behave the same): they fade in with the brake pedal
// over a tenth of a second.
class CarBrakeLights : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarBrakeLights)
    CarBrakeLights() = default;
    CarBrakeLights(const CarBrakeLights& other);

    Platform::Ref<Ruvex::Car> m_car;
    std::vector<Platform::Ref<Platform::Renderer>> renderers;
    std::vector<Platform::Ref<Platform::Light>> brakeLights;
    float m_intensity = 0.0f;
    std::vector<float> m_lightIntensityStore;

    // Fills the car, renderers and lights from the hierarchy.
    void Reset();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    void Apply();
};

class StopLightFx : public CarBrakeLights {
public:
    PLATFORM_CLONEABLE(StopLightFx)
    StopLightFx() = default;
    StopLightFx(const StopLightFx&) = default;
    float lightChangeRate = 10.0f; // kept; the fade runs at the brake lights' rate
};
