#pragma once

#include "core/ScaledAnimationCurve.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Curve.h"

#include <memory>
#include <string>

namespace Platform {
class AudioClip;
class SceneObject;
} // namespace Platform

// One engine's model, sound settings and performance between its stock (low) and fully
// upgraded (high) ends. Every operation takes the upgrade percent u, clamped to 0..1.
class EngineData : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EngineData)
    EngineData() = default;
    EngineData(const EngineData&) = default;

    std::string srlCarList; // the selected car name of the engine's car selector
    float fRep = 0.0f;
    Platform::Ref<Platform::SceneObject> objEngine;
    int iBonnetIndex = 0;
    std::string strRevSoundName;
    ScaledAnimationCurve sacEngineVolume, sacPitch;
    Platform::Curve amcUpgradePercentToPertentialMapping;
    std::shared_ptr<Platform::AudioClip> sndTurboSpinSound, sndTurboBlowOffSound;
    Platform::Curve amcHighPerfEngineTorqueCurve, amcLowPerfEngineTorqueCurve;
    float fHighPerfMaxRev = 0.0f, fLowPerfMaxRev = 0.0f;
    float fHighPerfMaxTorque = 0.0f, fLowPerfMaxTorque = 0.0f;
    float fIdleRev = 0.0f, fCutoffRev = 0.0f;
    bool bRevLimiter = false, bHasTurbo = false;
    float fHighPerfTurboPressure = 0.0f, fLowPerfTurboPressure = 0.0f;
    float fHighPerfEngineInertia = 0.0f, fLowPerfEngineInertia = 0.0f;
    float fClutchTorque = 0.0f;
    ScaledAnimationCurve sacSmokeDensityMultiplyer, sacEngineWeight, sacEngineHeatLoss, sacEngienHeatGain;

    float GetTopRevs(float u) const;
    float GetTopTourque(float u) const;
    float GetTurboPressure(float u) const;
    float GetEngineInertia(float u) const;
    float GetClutchTorque(float u) const;
    float GetRevsAtPercent(float fraction, float u) const;
    float GetPercentAtRevs(float revs, float u) const;
    // Peak torque at u times the torque curves' shape at revs, both blended by u.
    float GetTorqueAtRevs(float revs, float u) const;
    float GetWeight(float u) const;
    float GetSmokeDensityMultiplyer(float u) const;
    float GetEngineHeatLoss(float u) const;
    float GetEngienHeatGain(float u) const;
    const std::string& GetTargetCar() const { return srlCarList; }

    void RemapReferences(const Platform::CloneMap& map) override;
};

// A sound record of an engine's rev ranges; carried, read by nothing.
struct EngineSoundData {
    float fMinRevRange = 0.0f, fMaxRevRange = 0.0f, fCurRevRange = 0.0f;
    std::shared_ptr<Platform::AudioClip> sndSoundHighPressure, sndSoundLowPressure;
    EngineSoundData Clone() const { return *this; }
};
