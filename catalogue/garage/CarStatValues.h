#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

class CarProfile;
class UnlockablePurchaseableItem;

// The statistics bars' values of the garage: the active car (current) next to the car the
// garage shows with the player's pending choice (selected). Refreshed when enabled and one frame
// after each store selection; a custom panel is refreshed by its owner only.
class CarStatValues : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarStatValues)
    CarStatValues() = default;
    CarStatValues(const CarStatValues& other);

    bool m_custom = false;
    bool _bUpdateDynamicly = true;
    std::shared_ptr<CarProfile> _cprCurrentProfile;
    std::shared_ptr<CarProfile> _cprSelectionProfile;
    float _fCurrentTourque = 0, _fSelectedTourque = 0;
    float _fCurrentMaxTourque = 0, _fSelectedMaxTourque = 0;
    float _fCurrentHorsePower = 0, _fSelectedHorsePower = 0;
    float _fCurrentMaxHorsePower = 0, _fSelectedMaxHorsePower = 0;
    float _fCurrentTireWearRate = 0, _fSelectedTireWearRate = 0; // 1 - wear rate: higher wears less
    float _fCurrentTireGrip = 0, _fSelectedTireGrip = 0;
    float _fCurrentSmokeOutput = 0, _fSelectedSmokeOutput = 0;
    float _fCurrentCarWeight = 0, _fSelectedCarWeight = 0;
    float _fCurrentCarCooling = 0, _fSelectedCarCoolign = 0;
    float _fCurrentMaxCooling = 0, _fSelectedMaxCooling = 0;
    float _fCurrentCarRep = 0, _fSelectedCarRep = 0;

    void UpdateCarStats();
    void UpdateCarSelection();
    void UpdateCurrentCar();
    void UpdateCarTorqueValues();
    void UpdateCarHorsePowerValues();
    void UpdateCarWeightValues();
    void UpdateCarCoolingValues();
    void UpdateCarWearRateValues();
    void UpdateCarGripValues();
    void UpdateCarSmokeValues();
    void UpdateCarRepValues();
    void OnStoreSelectionChange(const UnlockablePurchaseableItem* item);

    // Extremes over the catalogue's engines and tyres; largest from 0, smallest from the largest
    // float, which they also give without the factory.
    static float MaxTorqueValue();
    static float MinTorqueValue();
    static float MaxCarCoolingValue();
    static float MinCarCoolingValue();
    static float MaxTireWearValue();
    static float MinTireWearValue();
    static float MaxSmokeOutputValue();
    static float MinSmokeOutputValue();
    static float MaxTireGripValue();
    static float MinTireGripValue();

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;

private:
    Platform::Routine DelayedValueUpdate();
    bool Subscribes() const;
    // The selection stands in for the current car only when it has a chassis.
    bool SelectionCounts() const;
};
