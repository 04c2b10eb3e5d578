/*
 * Works out part figures from tuning inputs: engine values blend between low and high performance
 * by u, and wheel and tyre sizes follow from the chassis' constraints.
 */
#include "catalogue/PartAssets.h"

#include "catalogue/RubberData.h"

#include "platform/math/Scalar.h"

// With limits 100 and 300, a curve value of 0.5 gives 200; without a curve the maximum applies.
float WheelConstraints::MaxThicknesAtSize(float s) const {
    const float shape = _amcMaxRearWheelThicknessAtSizePercent ? Platform::Clamp01(_amcMaxRearWheelThicknessAtSizePercent->Evaluate(s)) : 1.0f;
    return _fWheelMinThickness + (_fWheelMaxThickness - _fWheelMinThickness) * shape;
}

namespace {
float Blend(float low, float high, float u) { return low + Platform::Clamp01(u) * (high - low); }
} // namespace

float EngineAsset::GetTurboPressure(float u) const { return Blend(_fLowPerfTurboPressure, _fHighPerfTurboPressure, u); }
float EngineAsset::GetEngineInertia(float u) const { return Blend(_fLowPerfEngineInertia, _fHighPerfEngineInertia, u); }
float EngineAsset::GetMaxRevs(float u) const { return Blend(_fLowPerfMaxRev, _fHighPerfMaxRev, u); }
float EngineAsset::GetMaxTorque(float u) const { return Blend(_fLowPerfMaxTorque, _fHighPerfMaxTorque, u); }

// With u = 0.5, curve values a = 1 and b = 0.6 blend to 0.8, which scales a maximum torque of 300
// to 240.
float EngineAsset::GetTorqueAtFraction(float x, float u) const {
    const float a = Platform::Clamp01(_amcHighPerfEngineTorqueCurve.Evaluate(x));
    const float b = Platform::Clamp01(_amcLowPerfEngineTorqueCurve.Evaluate(x));
    return GetMaxTorque(u) * (b + Platform::Clamp01(u) * (a - b));
}

void EngineAsset::BindProfileView() {
    // Copied so the stored functions don't depend on this asset's lifetime; later curve edits need
    // another call.
    const ScaledAnimationCurve weight = _sacEngineWeight, heat = _sacEngineHeatLoss;
    EngineWeightAt = [weight](float u) { return weight.Evaluate(u); };
    EngineWeightMin = weight._MinValue;
    EngineHeatLossAt = [heat](float u) { return heat.Evaluate(u); };
}

TyreSize ComputeTyreSize(const RubberAxle& axle, const WheelConstraints& c) {
    const RubberData::TireValues v = RubberData::CalculateTireValues(c, axle.DiameterPercent, axle.WidthPercent, axle.AlloyRubberRatio);
    return TyreSize{v.discDiameter, v.profile, v.width};
}
