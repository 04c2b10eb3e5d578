#pragma once

#include "car/parts/SuspensionFeelPreset.h"
#include "core/MinMaxRange.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/CarProfileTuneData.h"
#include "vehicle/CarDesc.h"

#include <memory>
#include <optional>

namespace Ruvex {
class RUVEXCar;
}
class CarChassis;

// Turns the player's thirteen tune values into the kit car's description. Each slider covers
// a range around the car's stock value, so the stock tune gives the stock car back.
class CarTuner : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarTuner)
    CarTuner() = default;
    CarTuner(const CarTuner& other);

    CarProfileTuneData DefaultCarTuneData;
    float defaultRearAxleWidth = 0.0f;
    Ruvex::CarDesc defaultCarDesc;
    MinMaxRange SpringLengthRange{0.045f, 0.2f};
    SuspensionFeelPreset LowStiff, LowBouncy, HighStiff, HighBouncy;
    MinMaxRange CamberRange{-15.0f, 15.0f};
    MinMaxRange BrakeTorqueRange{1000.0f, 2200.0f};
    MinMaxRange DiffLockRange{0.0f, 150.0f};
    float gearRatioRange = 3.5f;
    float tubbingRange = 0.5f;
    float frontTyrePressureRange = 100000.0f, rearTyrePressureRange = 100000.0f;
    float frontWeightPercentageRange = 20.0f, upWeightPercentageRange = 20.0f;
    bool ContinuousRefresh = false;
    bool UseTestingTune = false;
    CarProfileTuneData TestingTuneData;
    std::shared_ptr<CarProfileTuneData> setTuneData;

    const CarProfileTuneData& CurrentTuneData() const;
    void SetTuneData(std::shared_ptr<CarProfileTuneData> data) { setTuneData = std::move(data); }
    const std::shared_ptr<CarProfileTuneData>& GetSetTuneData() const { return setTuneData; }

    // Ranges around the stock values: v − r·w .. v + (1 − r)·w, so the stock tune value r gives v.
    const MinMaxRange& GearRatioRange();
    const MinMaxRange& TubbingRange();
    const MinMaxRange& FrontTyrePressureRange();
    const MinMaxRange& RearTyrePressureRange();
    const MinMaxRange& FrontWeightPercentageRange();
    const MinMaxRange& UpWeightPercentageRange();

    void ApplyTuneData();
    // Copy the car's current front suspension into the presets.
    void Reset();
    void CopyCurrentToLowStiff();
    void CopyCurrentToLowBouncy();
    void CopyCurrentToHighStiff();
    void CopyCurrentToHighBouncy();

    // The stock car has been taken (the tuner has started).
    bool IsStarted() const { return m_started; }

    void OnStart() override;
    void OnUpdate() override;

private:
    Ruvex::RUVEXCar* Car();
    CarChassis* Chassis();
    SuspensionFeelPreset CurrentFrontFeel();
    bool m_started = false;
    Platform::Ref<Ruvex::RUVEXCar> carCache;
    Ruvex::CarDesc carDescCache;
    Platform::Ref<CarChassis> chassisCache;
    std::optional<MinMaxRange> m_gearRatio, m_tubbing, m_frontPressure, m_rearPressure, m_frontWeight, m_upWeight;
};
