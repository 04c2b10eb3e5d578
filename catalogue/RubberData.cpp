/*
 * Turns a tyre's stored size fractions into rim diameter, width and profile for a chassis' wheel
 * limits, and fills those fractions and the compound's other values from a content asset. The size
 * getters all pass through GetTireValues, which picks the axle and calls the static calculation.
 * Results are not cached, so they follow the next Fill.
 */
#include "catalogue/RubberData.h"

#include "catalogue/PartAssets.h"
#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"

RubberData::TireValues RubberData::CalculateTireValues(const WheelConstraints& c, float sizePercent, float widthPercent,
                                                       float alloyRubberRatio)
{
    TireValues values;
    const float d = Platform::Clamp01(sizePercent);
    const float diameter = c._fWheelMinSize + d * (c._fWheelMaxSize - c._fWheelMinSize);
    // The limits are in metres and the rim in inches. With limits 0.5 and 0.7, size 0.5 and ratio
    // 0.25, the diameter is 0.6 and the rim 0.45 m, about 17.7 inches.
    values.discDiameter = diameter * (1.0f - alloyRubberRatio) / 0.0254f;
    // The upper limit is read at the clamped size, so the same width percentage can give another
    // width on a larger wheel.
    values.width = c._fWheelMinThickness + Platform::Clamp01(widthPercent) * (c.MaxThicknesAtSize(d) - c._fWheelMinThickness);
    // Halves the difference in diameter, as it spans two sidewalls, and takes it as a percentage
    // of the width in metres: 0.15 m at 225 mm gives about 33. The width must not be zero.
    values.profile = (diameter - values.discDiameter * 0.0254f) / (values.width * 0.001f * 0.01f * 2.0f);
    return values;
}

RubberData::TireValues RubberData::GetTireValues(const WheelConstraints& constraints, bool bIsFront) const
{
    return bIsFront ? CalculateTireValues(constraints, _fFrontTireDiameterPercent, _fFrontTireWidthPercent, _fFrontAlloyRubberRatio)
                    : CalculateTireValues(constraints, _fRearTireDiameterPercent, _fRearTireWidthPercent, _fRearAlloyRubberRatio);
}

float RubberData::GetAlloyDiameter(const WheelConstraints& constraints, bool bIsFront) const
{
    return GetTireValues(constraints, bIsFront).discDiameter;
}

float RubberData::GetRubberProfile(const WheelConstraints& constraints, bool bIsFront) const
{
    return GetTireValues(constraints, bIsFront).profile;
}

float RubberData::GetTireWidth(const WheelConstraints& constraints, bool bIsFront) const
{
    return GetTireValues(constraints, bIsFront).width;
}

// The donut assist force, brake rotor size and smoke emitters are not taken from the asset and
// keep their values.
void RubberData::Fill(const RubberAsset& asset)
{
    _matTireRubber = asset._matTireRubber;
    _fTireWearRate = asset._fTireWearRate;
    _fTireFriction = asset._fTireFriction;
    _fStaticFriction = asset._fStaticFriction;
    _fTireSmokeRate = asset._fTireSmokeRate;
    _fTireFrictionStatistic = asset._fTireFrictionStatistic;
    _fRep = asset._fRep;
    _sacScoreMultiplyerAtTireSlip = asset._sacScoreMultiplyerAtTireSlip;
    _fFrontTireWidthPercent = asset.Front.WidthPercent;
    _fFrontTireDiameterPercent = asset.Front.DiameterPercent;
    _fFrontAlloyRubberRatio = asset.Front.AlloyRubberRatio;
    _fFrontTirePressure = asset.Front.Pressure;
    _tytFrontTyreType = asset.Front.Type;
    _fFrontTireWeight = asset.Front.Weight;
    _fRearTireWidthPercent = asset.Rear.WidthPercent;
    _fRearTireDiameterPercent = asset.Rear.DiameterPercent;
    _fRearAlloyRubberRatio = asset.Rear.AlloyRubberRatio;
    _fRearTirePressure = asset.Rear.Pressure;
    _tytRearTyreType = asset.Rear.Type;
    _fRearTireWeight = asset.Rear.Weight;
    UserDefinableColor = asset.UserDefinableColor;
    // Cloned so that recolouring this tyre does not alter the asset. An asset without a profile
    // leaves the current one in place.
    if (asset.DefaultColorProfile) DefaultColorProfile = asset.DefaultColorProfile->Clone();
}

void RubberData::RemapReferences(const Platform::CloneMap& map)
{
    // Iterates over pointers to the lists so that the references are replaced in place, not in
    // copies.
    for (auto* list : {&_wseFLSmokeEmitters, &_wseFRSmokeEmitters, &_wseRLSmokeEmitters, &_wseRRSmokeEmitters})
        for (auto& emitter : *list) emitter = map.Remap(emitter);
}
