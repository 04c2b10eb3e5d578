#pragma once

#include <array>
#include <memory>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/WheelConstraints.h"
#include "catalogue/WheelParts.h"
#include "core/ScaledAnimationCurve.h"
#include "platform/math/Curve.h"
#include "profile/ProfileServices.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/TyreModel.h"

namespace Platform {
class Material;
}

// The catalogue's data of each part, read from the content files. Each extends the part data
// the profile reads with what the factories put on a car.

struct ChassisAsset : ProfileCatalogue::ChassisData {
    std::string Name;
    int32_t ID = -1;
    std::string GivenName;
    Ruvex::CarLayout Layout; // body, wheels and the kit description before any part is fitted
    WheelConstraints _whcFrontWheelConstraints;
    WheelConstraints _whcRearWheelConstraints;
    std::string DefaultSkin, DefaultAlloy, DefaultTire, DefaultEngine;
    float DefaultEngineLevel = 0.0f;
};

struct EngineAsset : ProfileCatalogue::EngineData {
    std::string Name;
    int32_t ID = -1;
    int32_t _iBonnetIndex = 0;
    std::string _strRevSoundName;
    ScaledAnimationCurve _sacEngineVolume{1.0f, 1.0f};
    ScaledAnimationCurve _sacPitch{1.0f, 1.0f};
    Platform::Curve _amcHighPerfEngineTorqueCurve = Platform::Curve::Constant(0, 1, 1);
    Platform::Curve _amcLowPerfEngineTorqueCurve = Platform::Curve::Constant(0, 1, 1);
    float _fIdleRev = 800.0f;
    float _fCutoffRev = 300.0f;
    bool _bHasTurbo = false;
    float _fHighPerfTurboPressure = 0.0f, _fLowPerfTurboPressure = 0.0f;
    float _fHighPerfEngineInertia = 1.0f, _fLowPerfEngineInertia = 1.0f;
    float _fClutchTorque = 500.0f;
    bool _bRevLimiter = false;
    ScaledAnimationCurve _sacSmokeDensityMultiplyer{1.0f, 1.0f};
    ScaledAnimationCurve _sacEngineWeight;
    ScaledAnimationCurve _sacEngineHeatLoss{1.0f, 1.0f};
    ScaledAnimationCurve _sacEngienHeatGain{1.0f, 1.0f};

    // Blends low + clamp01(u) x (high - low); curves take u as it is and clamp it themselves.
    float GetWeight(float u) const { return _sacEngineWeight.Evaluate(u); }
    float GetTurboPressure(float u) const;
    float GetEngineInertia(float u) const;
    float GetMaxRevs(float u) const;
    float GetMaxTorque(float u) const;
    // Torque at a fraction x of the maximum revs, with both curves clamped to 0..1.
    float GetTorqueAtFraction(float x, float u) const;
    // Fills the profile's view (weight and heat curves) from the fields above.
    void BindProfileView();
};

struct AlloyAsset : ProfileCatalogue::AlloyData {
    std::string Name;
    int32_t ID = -1;
    std::string _mshAlloyMesh;
    std::string _texAlloyBaseTexture;
};

// One axle's share of a tyre rubber: size inputs (fractions of the chassis' ranges), pressure.
struct RubberAxle {
    float WidthPercent = 0.5f, DiameterPercent = 0.5f, AlloyRubberRatio = 0.4f;
    float Pressure = 50000.0f;
    float Weight = 0.0f;
    Ruvex::TyreType Type = Ruvex::TyreType::Sport;
};

struct RubberAsset : ProfileCatalogue::RubberData {
    std::string Name;
    int32_t ID = -1;
    float _fTireFriction = 1.0f;
    float _fStaticFriction = 1.0f;
    ScaledAnimationCurve _sacScoreMultiplyerAtTireSlip{1.0f, 1.0f};
    RubberAxle Front, Rear;
    // The tyre's material (a wheel renderer's slot 1) and its smoke emitter templates per corner.
    std::shared_ptr<Platform::Material> _matTireRubber;
    std::vector<std::string> _wseFLSmokeEmitters{WheelEmitterPaths::kInitSmoke, WheelEmitterPaths::kTyreSmoke};
    std::vector<std::string> _wseFRSmokeEmitters = _wseFLSmokeEmitters;
    std::vector<std::string> _wseRLSmokeEmitters = _wseFLSmokeEmitters;
    std::vector<std::string> _wseRRSmokeEmitters = _wseFLSmokeEmitters;
    const std::vector<std::string>& SmokeEmittersFor(bool front, bool right) const {
        return front ? (right ? _wseFRSmokeEmitters : _wseFLSmokeEmitters) : (right ? _wseRRSmokeEmitters : _wseRLSmokeEmitters);
    }
};

struct SkinAsset : ProfileCatalogue::SkinData {
    std::string Name;
    int32_t ID = -1;
};

// Tyre sizes of one axle from a rubber's inputs and the axle's constraints.
struct TyreSize {
    float RimDiameter = 0; // inches
    float Profile = 0;     // sidewall height, percent of the width
    float Width = 0;       // millimetres
};
TyreSize ComputeTyreSize(const RubberAxle& axle, const WheelConstraints& constraints);
