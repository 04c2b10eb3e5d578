/*
 * Computes tyre forces from slip, load and camber with the Magic Formula and fills in the
 * coefficients of each compound. A builder sets coefficients and grip table; Evaluate turns a
 * surface into grip terms and calls Solve, which measures the slips against the last peaks, runs
 * both curves and stores new peaks. CombinedLimit, a separate call, redirects the forces and
 * prepares the longitudinal shape and friction for the next Solve. The state therefore carries
 * over from step to step, and the order of calls matters.
 */
#include "vehicle/TyreModel.h"

#include "vehicle/VehicleMath.h"

#include <cmath>

namespace Ruvex {

using VehicleMath::Clamp;

namespace {

// Bilinear blend of four values: u weighs a over b and c over d, p weighs the first pair over the
// second. In the builders u runs from 0 at width 165 to 1 at 345, and p from 0 at profile 30 to 1
// at 60; sizes beyond that extrapolate. Width 255 with profile 45 gives the plain mean.
struct Corners {
    float u;
    float p;
    float operator()(float a, float b, float c, float d) const
    {
        return p * (u * a + (1.0f - u) * b) + (1.0f - p) * (u * c + (1.0f - u) * d);
    }
};

// Asphalt, Grass, Sand, Earth, Snow, Ice.
constexpr std::array<float, kSurfaceTypeCount> kGripSport{1.0f, 0.6f, 0.6f, 0.6f, 0.25f, 0.1f};
constexpr std::array<float, kSurfaceTypeCount> kGripRacing{1.0f, 0.5f, 0.4f, 0.4f, 0.2f, 0.1f};
constexpr std::array<float, kSurfaceTypeCount> kGripDrag{1.0f, 0.5f, 0.4f, 0.4f, 0.2f, 0.1f};
constexpr std::array<float, kSurfaceTypeCount> kGripAllSeason{0.8f, 0.7f, 0.7f, 0.7f, 0.3f, 0.1f};
constexpr std::array<float, kSurfaceTypeCount> kGripSnow{0.7f, 0.7f, 0.7f, 0.7f, 0.3f, 0.25f};

} // namespace

// ---------------------------------------------------------------------------------------------
// TyreState

void TyreState::Solve(float mu, float sf, bool soft)
{
    // These peaks come from the previous call, since the force methods below replace them. They
    // are kept at 0.001 or more, so the division holds.
    float kn = kappa / bestSlipRatio;
    float an = alpha / bestSlipAngle;
    float c = std::sqrt(kn * kn + an * an);

    // Skid starts at 0.9 of the combined peak: c = 1.9 gives 0.7, and from about 3.04 on it stays
    // at 1.5.
    float skid = c <= 0.9f ? 0.0f : VehicleMath::Min((c - 0.9f) * 0.7f, 1.5f);
    skidTarget[0] = skid;
    skidTarget[1] = skid;

    // Past the peak each curve is read at the total slip, and its force is then cut to its share.
    // With kn 1.2 and an 1.6, c is 2: both slips become twice their peak, fx keeps 0.6 of its
    // curve value and fy 0.8.
    if (c > 1.0f) {
        alpha = std::copysign(c * bestSlipAngle, an);
        kappa = std::copysign(c * bestSlipRatio, kn);
    }
    // Must be set before the forces, because LongitudinalForce reads normSlipAngle.
    normSlipAngle = an;
    normSlipRatio = kn;

    fx = LongitudinalForce(mu, sf, soft);
    fy = LateralForce(mu, sf, soft);

    if (c > 1.0f) {
        fx *= std::fabs(kn) / c;
        fy *= std::fabs(an) / c;
    }
}

float TyreState::LongitudinalForce(float mu, float sf, bool soft)
{
    float m;
    if (soft) {
        m = longFriction;
    } else {
        float idealCamber = -2.0f * Clamp(normSlipAngle, -1.0f, 1.0f);
        // The builders give a negative longFrictionLoad, so friction falls above 1.5 times the
        // nominal load. Camber 10 degrees or more away from idealCamber makes that loss 25 percent
        // larger.
        if (fz >= 1.5f * nominalLoad)
            m = longFriction + longFrictionLoad * (fz - 1.5f * nominalLoad) *
                                   (1.0f + 0.025f * VehicleMath::Min(std::fabs(gamma - idealCamber), 10.0f));
        else
            m = longFriction;
        m = VehicleMath::Max(m, 0.5f * longFriction);
    }

    // m is in newtons per kilonewton of load, so 1300 means a friction coefficient of 1.3.
    float D = m * mu * sf * fz;
    float C = longShape;
    // When C * D is near zero the quotient is undefined or huge; the force is then close to zero
    // whatever B is, so a fixed value serves.
    float B;
    if (std::fabs(C * D) > 0.001f)
        B = (longStiffnessQuad * fz * fz + longStiffnessLin * fz) *
            (longStiffnessDecay == 0.0f ? 1.0f : std::exp(-longStiffnessDecay * fz)) / (C * D);
    else
        B = 100000.0f;
    float E = longCurvatureQuad * fz * fz + longCurvatureLoad * fz + longCurvature;

    float k = Clamp(kappa, -100.0f, 100.0f);
    float Bk = B * k;
    float result = D * VehicleMath::Sin(C * VehicleMath::Atan(Bk * (1.0f - E) + E * VehicleMath::Atan(Bk)));

    bestSlipRatio = PeakSlipCached(B, C, E, 0.0f, m_longPhiC, m_longPhi);
    return result;
}

float TyreState::LateralForce(float mu, float sf, bool soft)
{
    float m;
    if (soft) {
        // With the builders' negative latFrictionLoad this makes friction grow with load on soft
        // ground, while on firm ground it falls past 1.5 times the nominal load.
        m = latFriction - latFrictionLoad * fz;
    } else {
        if (fz < 1.5f * nominalLoad)
            m = latFriction;
        else
            m = latFriction + latFrictionLoad * (fz - 1.5f * nominalLoad);
        m = VehicleMath::Max(m, 0.5f * latFriction);
    }

    float D = m * mu * sf * fz;
    float C = latShape;
    float B = 100000.0f;
    if (std::fabs(C * D) > 0.001f && std::fabs(latStiffnessLoad) > 0.001f) {
        // sin(2 atan(q)) = 2q / (1 + q^2)
        float q = fz / latStiffnessLoad;
        // Stiffness is greatest at fz = latStiffnessLoad, where q is 1; at half that load the
        // factor is 0.8.
        B = latStiffnessMax * (2.0f * q / (1.0f + q * q)) * (1.0f - latStiffnessCamber * std::fabs(gamma)) / (C * D);
    }

    float g = gamma;
    // Camber of the same sign as the slip counts half. Camber of the opposite sign folds back at 2
    // degrees: with positive alpha, -3 becomes -1 and -5 becomes 1. Only Sv uses g; Sh takes the
    // full gamma.
    if (gamma > 0.0f && alpha > 0.0f) g = gamma / 2.0f;
    if (g < 0.0f && alpha < 0.0f) g = g / 2.0f;
    if (g < -2.0f && alpha > 0.0f) g = -4.0f - g;
    if (alpha < 0.0f && g > 2.0f) g = 4.0f - g;

    float Sh = latCamberShift * gamma;
    float x = alpha + Sh;
    float E = latCurvatureLoad * fz + latCurvature;
    float Sv = fz * g * (latCamberLiftLoad * fz + latCamberLift);

    float Bx = B * x;
    float result = D * VehicleMath::Sin(C * VehicleMath::Atan(Bx * (1.0f - E) + E * VehicleMath::Atan(Bx))) + Sv;

    bestSlipAngle = PeakSlipCached(B, C, E, Sh, m_latPhiC, m_latPhi);
    return result;
}

// The curve peaks where its inner term equals tan(pi / 2C). That term holds the slip twice, so the
// arctangent part is taken at a guess and the rest solved for the slip. With E 0, Sh 0, B 0.2 and
// C 1.5 both steps give 1.732 / 0.2 = 8.66.
float TyreState::PeakSlip(float B, float C, float E, float Sh)
{
    float phi = std::tan(1.5707964f / C);
    float x1 = (phi - E * VehicleMath::Atan(B * (Sh + 10.0f)) - (1.0f - E) * B * Sh) / ((1.0f - E) * B);
    float x2 = (phi - E * VehicleMath::Atan(B * (x1 + Sh)) - (1.0f - E) * B * Sh) / ((1.0f - E) * B);
    // A shape of 0 gives NaN here; the smallest peak replaces it, since Solve divides by the
    // result.
    if (std::isnan(x2)) return 0.001f;
    return Clamp(x2, 0.001f, 20.0f);
}

// Same as PeakSlip; the tangent depends on the shape alone, which rarely changes.
float TyreState::PeakSlipCached(float B, float C, float E, float Sh, float& cachedC, float& cachedPhi)
{
    if (C != cachedC) {
        cachedC = C;
        cachedPhi = std::tan(1.5707964f / C);
    }
    float phi = cachedPhi;
    float scale = (1.0f - E) * B;
    float inverse = 1.0f / scale;
    float shift = scale * Sh;
    float x1 = (phi - E * VehicleMath::Atan(B * (Sh + 10.0f)) - shift) * inverse;
    float x2 = (phi - E * VehicleMath::Atan(B * (x1 + Sh)) - shift) * inverse;
    if (std::isnan(x2)) return 0.001f;
    return Clamp(x2, 0.001f, 20.0f);
}

void TyreState::CombinedLimit(float fxIn, float fyIn, const Platform::Vec3& v, const Platform::Vec3& fwd,
                              const Platform::Vec3& lat, float tread)
{
    // t is 0 up to a normalised slip angle of 1, 0.5 at 1.5 and 1 from 2 on.
    float t = VehicleMath::FMax(VehicleMath::FMin(std::fabs(normSlipAngle), 2.0f) - 1.0f, 0.0f);
    longShape = longShapeHigh * t + longShapeLow * (1.0f - t);
    longFriction = longFrictionHigh * t + longFrictionLow * (1.0f - t);

    float dx = VehicleMath::Dot(v, fwd) - tread;
    float dy = VehicleMath::Dot(v, lat);
    float j = std::sqrt(dx * dx + dy * dy);
    if (j >= 0.001f && std::sqrt(normSlipRatio * normSlipRatio + normSlipAngle * normSlipAngle) > 1.0f) {
        // Keeps the size of the force and splits it by sliding speed, with the signs of the
        // inputs. For dx 3, dy 4 and F 5000, fx gets 3000 and fy 4000.
        float F = std::sqrt(fxIn * fxIn + fyIn * fyIn);
        fx = VehicleMath::SignOrZero(fxIn) * F * std::fabs(dx) / j;
        fy = VehicleMath::SignOrZero(fyIn) * F * std::fabs(dy) / j;
    } else {
        fx = fxIn;
        fy = fyIn;
    }
}

// ---------------------------------------------------------------------------------------------
// TyreModel

TyreModel::TyreModel()
{
    state = TyreState{};
    state.frictionMultiplier = 1.0f;
    state.width = 225.0f;
    state.profile = 45.0f;
    state.bestSlipRatio = 10.0f;
    state.bestSlipAngle = 10.0f;
    state.skidTarget[0] = state.skidTarget[1] = 0.0f;
    BuildSport(225.0f, 45.0f, 0.3f);
}

// Gives 1 for width 225 and radius 0.27, and about 1.23 for radius 0.3. A radius under 0.01 counts
// as 0.27, so it cannot bring the result, a divisor in the builders, to zero.
float TyreModel::NominalLoad(float width, float radius)
{
    float q = std::fabs(radius) < 0.01f ? 1.0f : radius / 0.27f;
    return width / 225.0f * q * q;
}

void TyreModel::Build(TyreType type, float width, float profile, float radius)
{
    // The builders do not set tyreType, so calling one directly leaves the old type in place.
    tyreType = type;
    switch (type) {
    case TyreType::Sport: BuildSport(width, profile, radius); break;
    case TyreType::Racing: BuildRacing(width, profile, radius); break;
    case TyreType::Drag: BuildDrag(width, profile, radius); break;
    case TyreType::Snow: BuildSnow(width, profile, radius); break;
    case TyreType::AllSeason: BuildAllSeason(width, profile, radius); break;
    }
}

void TyreModel::BuildSport(float width, float profile, float radius)
{
    TyreState& t = state;
    Corners bilinear{(width - 165.0f) / 180.0f, (profile - 30.0f) / 30.0f};
    float s = NominalLoad(width, radius);
    t.width = width;
    t.profile = profile;
    // Friction and curvature slopes are divided by s and the quadratic curvature by s * s, so a
    // tyre with twice the nominal load has the same friction at twice the load.
    t.nominalLoad = s;
    surfaceFriction = kGripSport;
    t.latShape = 1.5f;
    t.latFrictionLoad = -109.0f / s * 0.99f;
    t.latFriction = 1280.0f;
    t.latStiffnessMax = 1910.0f * s;
    t.latStiffnessLoad = 9.0f * s;
    t.latStiffnessCamber = 0.013f;
    t.latCurvatureLoad = -0.1f / s;
    t.latCurvature = -0.1f;
    t.latCamberShift = 0.019f;
    t.latCamberLiftLoad = -11.0f / s;
    t.latCamberLift = -0.021f;
    t.longShape = 0.0f;
    t.longFrictionLoad = -105.0f / s * 0.99f;
    t.longFriction = bilinear(1500.0f, 1300.0f, 1550.0f, 1350.0f);
    t.longStiffnessQuad = 23.3f / (s * s);
    t.longStiffnessLin = bilinear(600.0f, 350.0f, 800.0f, 550.0f);
    t.longStiffnessDecay = 0.0f;
    t.longCurvatureQuad = 0.0034f / (s * s);
    t.longCurvatureLoad = -0.008f / s;
    t.longCurvature = -0.024f;
    // CombinedLimit overwrites longShape and longFriction from these pairs, so the values set
    // above last only until its first call.
    t.longShapeLow = t.longShapeHigh = 1.45f;
    t.longFrictionLow = t.longFrictionHigh = 1300.0f;
}

void TyreModel::BuildRacing(float width, float profile, float radius)
{
    TyreState& t = state;
    Corners bilinear{(width - 165.0f) / 180.0f, (profile - 30.0f) / 30.0f};
    float s = NominalLoad(width, radius);
    t.width = width;
    t.profile = profile;
    t.nominalLoad = s;
    surfaceFriction = kGripRacing;
    t.latShape = 1.6f;
    t.latFrictionLoad = -85.0f / s;
    t.latFriction = 1550.0f;
    t.latStiffnessMax = 1675.0f * s;
    t.latStiffnessLoad = 7.5f * s;
    t.latStiffnessCamber = 0.013f;
    t.latCurvatureLoad = -0.14f / s;
    t.latCurvature = 0.14f;
    t.latCamberShift = 0.019f;
    t.latCamberLiftLoad = -11.0f / s;
    t.latCamberLift = -0.021f;
    t.longShape = 1.4f;
    t.longFrictionLoad = -80.0f / s;
    t.longFriction = 1700.0f;
    t.longStiffnessQuad = 23.3f / (s * s);
    t.longStiffnessLin = bilinear(400.0f, 250.0f, 600.0f, 400.0f);
    t.longStiffnessDecay = 0.0f;
    t.longCurvatureQuad = 0.007f / (s * s);
    t.longCurvatureLoad = 0.055f / s;
    t.longCurvature = -0.024f;
    t.longShapeLow = t.longShapeHigh = 1.55f;
    t.longFrictionLow = t.longFrictionHigh = 1600.0f;
}

void TyreModel::BuildDrag(float width, float profile, float radius)
{
    TyreState& t = state;
    Corners bilinear{(width - 165.0f) / 180.0f, (profile - 30.0f) / 30.0f};
    float s = NominalLoad(width, radius);
    t.width = width;
    t.profile = profile;
    t.nominalLoad = s;
    surfaceFriction = kGripDrag;
    t.latShape = 1.8f;
    t.latFrictionLoad = -80.0f / s;
    t.latFriction = 1900.0f;
    t.latStiffnessMax = 1675.0f * s;
    t.latStiffnessLoad = 7.5f * s;
    t.latStiffnessCamber = 0.013f;
    t.latCurvatureLoad = -0.14f / s;
    t.latCurvature = 0.14f;
    t.latCamberShift = 0.019f;
    t.latCamberLiftLoad = -11.0f / s;
    t.latCamberLift = -0.021f;
    t.longShape = 1.9f;
    t.longFrictionLoad = -180.0f / s;
    t.longFriction = 1700.0f;
    t.longStiffnessQuad = 23.3f / (s * s);
    t.longStiffnessLin = bilinear(400.0f, 250.0f, 600.0f, 400.0f);
    t.longStiffnessDecay = 0.0f;
    t.longCurvatureQuad = 0.007f / (s * s);
    t.longCurvatureLoad = 0.055f / s;
    t.longCurvature = -0.024f;
    t.longShapeLow = t.longShapeHigh = 1.8f;
    t.longFrictionLow = t.longFrictionHigh = 3000.0f;
}

void TyreModel::BuildSnow(float width, float profile, float radius)
{
    BuildSport(width, profile, radius);
    // Must follow BuildSport, which writes its own grip table.
    surfaceFriction = kGripSnow;
}

void TyreModel::BuildAllSeason(float width, float profile, float radius)
{
    BuildSport(width, profile, radius);
    surfaceFriction = kGripAllSeason;
}

float TyreModel::SurfaceGrip(SurfaceType type) const
{
    int i = static_cast<int>(type);
    // A material may hold a value outside the six types; it grips like asphalt.
    if (i < 0 || i >= kSurfaceTypeCount) i = 0;
    return surfaceFriction[static_cast<size_t>(i)];
}

void TyreModel::SurfaceTerms(const IMaterial& material, float treadSpeed, float& mu, float& sf, bool& soft) const
{
    SurfaceType type = material.surfaceType();
    mu = SurfaceGrip(type) * material.friction() * state.frictionMultiplier;
    // The factor is 1.02 at standstill, 1 at a tread speed of 10 and 0.9 from 60 on.
    sf = VehicleMath::FMax(1.02f - 0.002f * std::fabs(treadSpeed), 0.9f);
    // Soft ground makes both force methods skip the 1.5 times nominal load threshold and the floor
    // of half the base friction.
    soft = type == SurfaceType::Sand || type == SurfaceType::Grass;
}

void TyreModel::Evaluate(const IMaterial& material, float treadSpeed)
{
    float mu, sf;
    bool soft;
    SurfaceTerms(material, treadSpeed, mu, sf, soft);
    state.Solve(mu, sf, soft);
}

} // namespace Ruvex
