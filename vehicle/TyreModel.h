#pragma once

#include "platform/math/Vec3.h"
#include "vehicle/Surface.h"

#include <array>
#include <cstdint>

namespace Ruvex {

enum class TyreType : int32_t { Sport = 0, Racing = 1, Drag = 2, Snow = 3, AllSeason = 4 };

// Coefficients, inputs and results of one tyre. Inputs are in degrees (slip angle, camber),
// percent (slip ratio) and kN (load); forces come out in newtons.
struct TyreState {
    float frictionMultiplier = 1.0f;
    float width = 225.0f;   // mm
    float profile = 45.0f;  // percent of the width
    float latShape = 0.0f;
    float latFrictionLoad = 0.0f;
    float latFriction = 0.0f;
    float latStiffnessMax = 0.0f;
    float latStiffnessLoad = 0.0f;
    float latStiffnessCamber = 0.0f;
    float latCurvatureLoad = 0.0f;
    float latCurvature = 0.0f;
    float latCamberShift = 0.0f;
    float latCamberLiftLoad = 0.0f;
    float latCamberLift = 0.0f;
    float longShape = 0.0f;
    float longFrictionLoad = 0.0f;
    float longFriction = 0.0f;
    float longStiffnessQuad = 0.0f;
    float longStiffnessLin = 0.0f;
    float longStiffnessDecay = 0.0f;
    float longCurvatureQuad = 0.0f;
    float longCurvatureLoad = 0.0f;
    float longCurvature = 0.0f;
    float longShapeLow = 0.0f;
    float longFrictionLow = 0.0f;
    float longShapeHigh = 0.0f;
    float longFrictionHigh = 0.0f;
    float nominalLoad = 0.0f;
    float gamma = 0.0f;
    float alpha = 0.0f;
    float kappa = 0.0f;
    float fz = 0.0f;
    float fx = 0.0f;
    float fy = 0.0f;
    float bestSlipRatio = 10.0f;
    float bestSlipAngle = 10.0f;
    float skidTarget[2] = {0.0f, 0.0f};
    float normSlipAngle = 0.0f;
    float normSlipRatio = 0.0f;

    // Combined slip: rescales the slips onto the slip circle, then evaluates both curves.
    void Solve(float mu, float sf, bool soft);
    float LongitudinalForce(float mu, float sf, bool soft);
    float LateralForce(float mu, float sf, bool soft);
    // Slip at the peak of a curve, by two fixed-point steps from 10; within 0.001 .. 20.
    static float PeakSlip(float B, float C, float E, float Sh);
    // Blends the longitudinal shape by the lateral slip for the next evaluation and, past the
    // combined peak, turns the whole force along the sliding direction. Writes fx, fy.
    void CombinedLimit(float fxIn, float fyIn, const Platform::Vec3& v, const Platform::Vec3& fwd,
                       const Platform::Vec3& lat, float tread);

private:
    friend class TyreBatch;
    friend class WheelLanes;
    float PeakSlipCached(float B, float C, float E, float Sh, float& cachedC, float& cachedPhi);
    float m_latPhiC = -1.0f;
    float m_latPhi = 0.0f;
    float m_longPhiC = -1.0f;
    float m_longPhi = 0.0f;
};

// One tyre compound scaled to its width, profile and radius.
class TyreModel {
public:
    TyreModel();

    // Width in mm, profile in percent, radius in m. Keeps the multiplier, inputs and peaks.
    void Build(TyreType type, float width, float profile, float radius);
    void BuildSport(float width, float profile, float radius);
    void BuildRacing(float width, float profile, float radius);
    void BuildDrag(float width, float profile, float radius);
    void BuildSnow(float width, float profile, float radius);
    void BuildAllSeason(float width, float profile, float radius);

    // One evaluation of the current inputs on a surface; treadSpeed = w x loaded radius.
    void Evaluate(const IMaterial& material, float treadSpeed);

    float SurfaceGrip(SurfaceType type) const;

    std::array<float, kSurfaceTypeCount> surfaceFriction{};
    TyreType tyreType = TyreType::Sport;
    TyreState state;

    // Grip (surface x friction x multiplier), speed factor and softness of a surface.
    void SurfaceTerms(const IMaterial& material, float treadSpeed, float& mu, float& sf, bool& soft) const;

private:
    static float NominalLoad(float width, float radius);
};

} // namespace Ruvex
