/*
 * Tune values are turned into physical settings and written to the car. OnStart records the stock
 * description and rear axle width first, because several ranges are built around them, and then
 * applies the tune. ApplyTuneData reads the car's present description, overwrites the tuned fields
 * and writes it back, so fields it doesn't touch survive. As the ranges come from the stock record
 * and not from the present values, applying a tune repeatedly does not drift. The feel methods
 * work the other way and copy the car's front suspension into the presets.
 */
#include "car/parts/CarTuner.h"

#include "platform/engine/SceneObject.h"

#include "car/parts/CarChassis.h"
#include "car/parts/EngineData.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

// v − r·w .. v + (1 − r)·w, updated in place.
const MinMaxRange& AroundStock(std::optional<MinMaxRange>& range, float stock, float stockTune, float width)
{
    // The range is laid so that the stock tune lands on the stock value: stock 4.0, stock tune
    // 0.25 and width 2.0 give 3.5 to 5.0, and a quarter of the way along is 4.0 again.
    if (!range) range.emplace();
    range->rangeStart = stock - stockTune * width;
    range->rangeEnd = stock + (1.0f - stockTune) * width;
    return *range;
}

} // namespace

// The set tune is cloned so that the two tuners don't share one object. The cached car and chassis
// and the recorded stock values are not taken over; the copy finds its own, and OnStart records
// them.
CarTuner::CarTuner(const CarTuner& other)
    : Component(other), DefaultCarTuneData(other.DefaultCarTuneData), SpringLengthRange(other.SpringLengthRange),
      LowStiff(other.LowStiff), LowBouncy(other.LowBouncy), HighStiff(other.HighStiff), HighBouncy(other.HighBouncy),
      CamberRange(other.CamberRange), BrakeTorqueRange(other.BrakeTorqueRange), DiffLockRange(other.DiffLockRange),
      gearRatioRange(other.gearRatioRange), tubbingRange(other.tubbingRange),
      frontTyrePressureRange(other.frontTyrePressureRange), rearTyrePressureRange(other.rearTyrePressureRange),
      frontWeightPercentageRange(other.frontWeightPercentageRange), upWeightPercentageRange(other.upWeightPercentageRange),
      ContinuousRefresh(other.ContinuousRefresh), UseTestingTune(other.UseTestingTune), TestingTuneData(other.TestingTuneData),
      setTuneData(other.setTuneData ? other.setTuneData->Clone() : nullptr)
{
}

const CarProfileTuneData& CarTuner::CurrentTuneData() const
{
    // The testing tune wins over a set tune, and the default serves only when neither applies.
    if (UseTestingTune) return TestingTuneData;
    if (setTuneData) return *setTuneData;
    return DefaultCarTuneData;
}

Ruvex::RUVEXCar* CarTuner::Car()
{
    if (!carCache) carCache = GetComponent<Ruvex::RUVEXCar>();
    return carCache.Get();
}

CarChassis* CarTuner::Chassis()
{
    // Searched again for as long as the reference is empty, so a body added later is still found.
    if (!chassisCache) chassisCache = Object().GetComponentInChildren<CarChassis>(true);
    return chassisCache.Get();
}

const MinMaxRange& CarTuner::GearRatioRange()
{
    return AroundStock(m_gearRatio, defaultCarDesc.gearBox.finalDrive, DefaultCarTuneData.GearRatio, gearRatioRange);
}
const MinMaxRange& CarTuner::TubbingRange()
{
    // Tubbing runs backwards, here and where ApplyTuneData reads the range, because more of it
    // means a narrower axle. With stock width 1.6, default tubbing 0 and a width of 0.4 the range
    // is 1.2 to 1.6: tubbing 0 gives 1.6 and tubbing 1 gives 1.2.
    return AroundStock(m_tubbing, defaultRearAxleWidth, 1.0f - DefaultCarTuneData.Tubbing, tubbingRange);
}
const MinMaxRange& CarTuner::FrontTyrePressureRange()
{
    return AroundStock(m_frontPressure, defaultCarDesc.frontTyre.pressure, DefaultCarTuneData.FrontTyrePressure,
                       frontTyrePressureRange);
}
const MinMaxRange& CarTuner::RearTyrePressureRange()
{
    return AroundStock(m_rearPressure, defaultCarDesc.rearTyre.pressure, DefaultCarTuneData.RearTyrePressure,
                       rearTyrePressureRange);
}
const MinMaxRange& CarTuner::FrontWeightPercentageRange()
{
    return AroundStock(m_frontWeight, defaultCarDesc.weight.frontPercent, DefaultCarTuneData.FrontWeightPercentage,
                       frontWeightPercentageRange);
}
const MinMaxRange& CarTuner::UpWeightPercentageRange()
{
    return AroundStock(m_upWeight, defaultCarDesc.weight.upPercent, DefaultCarTuneData.UpWeightPercentage,
                       upWeightPercentageRange);
}

void CarTuner::ApplyTuneData()
{
    Ruvex::RUVEXCar* car = Car();
    if (!car) {
        Platform::Log::Warning("[CarTuner] no car to tune", &Object());
        return;
    }
    const CarProfileTuneData& t = CurrentTuneData();
    car->GetCarDesc(carDescCache);
    Ruvex::CarDesc& desc = carDescCache;

    SuspensionFeelPreset low = SuspensionFeelPreset::Lerp(LowStiff, LowBouncy, t.SuspensionFeel);
    SuspensionFeelPreset high = SuspensionFeelPreset::Lerp(HighStiff, HighBouncy, t.SuspensionFeel);
    // Blends four corner presets, first by feel and then by height. With stiffness 100 and 60 for
    // low, 80 and 40 for high, feel 0.5 gives 80 and 60, and height 0.25 then gives 75.
    SuspensionFeelPreset::Lerp(low, high, t.SuspensionHeight).ApplyToCarDesc(desc);
    // Spring length, camber, brake torque and differential lock use their ranges as authored, not
    // centred on the stock car.
    desc.frontSuspension.springLength = desc.rearSuspension.springLength = SpringLengthRange.GetValue(t.SuspensionHeight);
    // Inverted, so a higher camber tune moves towards the start of the range.
    desc.frontSuspension.camber = CamberRange.GetValue(1.0f - t.Camber);
    desc.rearSuspension.camber = 0.5f;
    desc.frontTyre.pressure = FrontTyrePressureRange().GetValue(t.FrontTyrePressure);
    desc.rearTyre.pressure = RearTyrePressureRange().GetValue(t.RearTyrePressure);
    desc.weight.frontPercent = FrontWeightPercentageRange().GetValue(t.FrontWeightPercentage);
    desc.weight.upPercent = UpWeightPercentageRange().GetValue(t.UpWeightPercentage);
    desc.brakes.maxTorque = BrakeTorqueRange.GetValue(t.BrakeTorque);

    // Without a body or engine the limiter stays as the description has it.
    if (CarChassis* chassis = Chassis()) {
        // Worked out from the engine's top revs each time, so the factor never compounds: 7000
        // revs with the limiter on give 5880.
        if (const EngineData* engine = chassis->ActiveEngineData.Get())
            desc.engine.revLimiter = engine->GetTopRevs(chassis->fEngineUpgradePercent) * (t.RevLimiter ? 0.84f : 1.0f);
        else
            Platform::Log::Warning("its the active engine thats null", &Object());
    } else {
        Platform::Log::Warning("its the chassis thats null", &Object());
    }
    desc.transmission.diffLockCoef = DiffLockRange.GetValue(t.DifLock);
    desc.gearBox.finalDrive = GearRatioRange().GetValue(t.GearRatio);
    car->SetCarDesc(desc, true);
    // Axle width and shift type are set on the car itself, not through the description.
    car->rearAxleWidth(TubbingRange().GetValue(1.0f - t.Tubbing));
    car->gearShiftType = t.ManualTransmission ? Ruvex::VumoGearShiftType::Manual : Ruvex::VumoGearShiftType::Auto;
}

SuspensionFeelPreset CarTuner::CurrentFrontFeel()
{
    SuspensionFeelPreset p;
    Ruvex::RUVEXCar* car = Car();
    // Without a car a default preset comes back, and the copy methods then store that over the
    // corner they fill.
    if (!car) return p;
    car->GetCarDesc(carDescCache);
    const Ruvex::Suspension& s = carDescCache.frontSuspension;
    // The values are given by position, so their order must match the preset's. They include
    // whatever the last ApplyTuneData put on the car.
    return {s.stabilizer, s.stiffness, s.slowBump, s.fastBump, s.slowRebound, s.fastRebound};
}

// With all four corners equal, feel and height no longer change the preset until a corner is
// captured again.
void CarTuner::Reset() { LowStiff = LowBouncy = HighStiff = HighBouncy = CurrentFrontFeel(); }
void CarTuner::CopyCurrentToLowStiff() { LowStiff = CurrentFrontFeel(); }
void CarTuner::CopyCurrentToLowBouncy() { LowBouncy = CurrentFrontFeel(); }
void CarTuner::CopyCurrentToHighStiff() { HighStiff = CurrentFrontFeel(); }
void CarTuner::CopyCurrentToHighBouncy() { HighBouncy = CurrentFrontFeel(); }

void CarTuner::OnStart()
{
    Ruvex::RUVEXCar* car = Car();
    if (!car) return;
    // This must come before the first ApplyTuneData, or the ranges would be centred on something
    // other than the untuned car.
    car->GetCarDesc(defaultCarDesc);
    defaultRearAxleWidth = car->rearAxleWidth();
    m_started = true;
    ApplyTuneData();
}

void CarTuner::OnUpdate()
{
    // Reapplies the whole tune each frame, so edits to the tune or its ranges show at once.
    if (ContinuousRefresh) ApplyTuneData();
}
