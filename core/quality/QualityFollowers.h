#pragma once

#include "platform/engine/PerEngineStatic.h"
#include <vector>

#include "core/quality/VelkorQualityLevel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform {
class ParticleSystem;
class ReflectionProbe;
} // namespace Platform

// Components that follow the quality level: they apply it when they start and on every
// change, until they are destroyed.

// Snow falls at High only.
class SnowParticleQualitySetter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SnowParticleQualitySetter)
    SnowParticleQualitySetter() = default;
    SnowParticleQualitySetter(const SnowParticleQualitySetter& other);

    Platform::Ref<Platform::ParticleSystem> particleSystem;

    void Apply(VelkorQualityLevel level);
    void OnStart() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Its object is shown only from a given level up.
class DisableWhenBelowPerf : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DisableWhenBelowPerf)
    DisableWhenBelowPerf() = default;
    DisableWhenBelowPerf(const DisableWhenBelowPerf& other);

    VelkorQualityLevel LowestQualityLevel = VelkorQualityLevel::Low;

    void Apply(VelkorQualityLevel level);
    void OnStart() override;
    void OnDestroy() override;
};

// Picks the engine's own quality profile for the level. One lives across scene loads.
class EngineQualitySettingsSwapper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(EngineQualitySettingsSwapper)
    EngineQualitySettingsSwapper() = default;
    EngineQualitySettingsSwapper(const EngineQualitySettingsSwapper& other);

    struct EngineQualityLevelProfile {
        int EngineQualityLevelIndex = 0;
        VelkorQualityLevel Quality = VelkorQualityLevel::Low;
    };
    std::vector<EngineQualityLevelProfile> QualityProfiles;

    static EngineQualitySettingsSwapper* CurrentInstance() { return _currentInstance->Get(); }

    void Apply(VelkorQualityLevel level);
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerEngineStatic<struct EngineQualityLevelProfileCurrentInstanceTag, Platform::Ref<EngineQualitySettingsSwapper>> _currentInstance;
};

// Re-renders the reflection probe on its object when enabled, on resume and half a second
// after a level change.
class ReflectionProbeUpdater : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ReflectionProbeUpdater)
    ReflectionProbeUpdater() = default;
    ReflectionProbeUpdater(const ReflectionProbeUpdater& other);

    static constexpr double kDelayAfterChange = 0.5;

    void RenderProbe();
    void OnQualityLevelChange(VelkorQualityLevel level);
    void OnCreate() override;
    void OnEnable() override;
    void OnPause(bool paused) override;
    void OnDestroy() override;

private:
    Platform::Routine RenderLater();

    Platform::Ref<Platform::ReflectionProbe> _rp;
};
