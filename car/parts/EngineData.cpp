/*
 * Answers performance questions about one engine at an upgrade level u. Peak figures are
 * straight-line blends between the low and high fields, and torque at given revs scales the
 * blended peak by two curves read at the revs' share of the top revs. Weight, smoke and heat
 * figures come straight from their own curves.
 */
#include "car/parts/EngineData.h"

#include "platform/engine/SceneObject.h"

#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"

namespace {

// A u outside 0..1 gives the nearer end: from 6000 to 8000, u 0.5 gives 7000 and u 1.5 gives 8000.
float Blend(float low, float high, float u) { return low + Platform::Clamp01(u) * (high - low); }

} // namespace

void EngineData::RemapReferences(const Platform::CloneMap& map) { objEngine = map.Remap(objEngine); }

float EngineData::GetTopRevs(float u) const { return Blend(fLowPerfMaxRev, fHighPerfMaxRev, u); }
float EngineData::GetTopTourque(float u) const { return Blend(fLowPerfMaxTorque, fHighPerfMaxTorque, u); }
float EngineData::GetTurboPressure(float u) const { return Blend(fLowPerfTurboPressure, fHighPerfTurboPressure, u); }
float EngineData::GetEngineInertia(float u) const { return Blend(fLowPerfEngineInertia, fHighPerfEngineInertia, u); }
float EngineData::GetClutchTorque(float) const { return fClutchTorque; }

float EngineData::GetRevsAtPercent(float fraction, float u) const
{
    float top = GetTopRevs(u);
    return top == 0.0f ? 0.0f : top * fraction;
}

float EngineData::GetPercentAtRevs(float revs, float u) const
{
    float top = GetTopRevs(u);
    // Zero top revs give 0 instead of a division by zero. Revs above the top give more than 1, as
    // nothing caps the ratio.
    return top == 0.0f ? 0.0f : revs / top;
}

float EngineData::GetTorqueAtRevs(float revs, float u) const
{
    float x = GetPercentAtRevs(revs, u);
    // Each curve gives a share of the peak, held to 0..1. Shares of 0.6 and 0.8 at u 0.5 blend to
    // 0.7, so a peak of 400 gives 280.
    float lo = Platform::Clamp01(amcLowPerfEngineTorqueCurve.Evaluate(x));
    float hi = Platform::Clamp01(amcHighPerfEngineTorqueCurve.Evaluate(x));
    return GetTopTourque(u) * Blend(lo, hi, u);
}

float EngineData::GetWeight(float u) const { return sacEngineWeight.Evaluate(u); }
float EngineData::GetSmokeDensityMultiplyer(float u) const { return sacSmokeDensityMultiplyer.Evaluate(u); }
float EngineData::GetEngineHeatLoss(float u) const { return sacEngineHeatLoss.Evaluate(u); }
float EngineData::GetEngienHeatGain(float u) const { return sacEngienHeatGain.Evaluate(u); }
