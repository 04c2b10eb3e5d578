#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>

namespace Ruvex {
class RUVEXCar;
}
class CarChassis;
class CarProfile;
class CarWheelManager;

// Adds the part weights up and writes the car's mass into the kit, at most once a frame.
class CarWeightCalculator : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarWeightCalculator)
    CarWeightCalculator() = default;
    CarWeightCalculator(const CarWeightCalculator& other) : Component(other) {}

    Platform::Ref<CarWheelManager> cwmWheelManager;
    Platform::Ref<CarChassis> cchChassis;
    Platform::Ref<Ruvex::RUVEXCar> cxcRuvexCar;
    bool bReCalcWeight = true;

    // The car's calculator: on the object or above it, else anywhere below the car's root.
    static CarWeightCalculator* Find(Platform::SceneObject& from);
    // Asks the car's calculator for a new weight next frame; logs `missing` without one.
    static void RequestFor(Platform::SceneObject& from, const char* missing);

    void CalculateWeightNextFrame() { bReCalcWeight = true; }
    void CalculateWeightNow();
    // Rims + tyres + engine + skin + chassis; 10 when the parts are missing or weigh nothing.
    float CalculateCarWeight();
    // The weight the car of a profile (the live profile's active car for none) would have,
    // from the factories' data without building it: rims (the average of front and rear when
    // they differ), both tyre pairs, the engine at its upgrade, skin and body. 0 without a
    // profile, 10 when a part is missing.
    static float CalculateCarWeightFromProfile(const CarProfile* profile = nullptr);

    void OnUpdate() override;

private:
    bool FindParts();
};
