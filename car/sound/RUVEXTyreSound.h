#pragma once

#include "car/parts/CarSetup.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include "platform/audio/AudioSource.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelAccessor.h"
#include "vehicle/scene/WheelSkidmark.h"

// One wheel's skid and roll, with the recordings of the surface under it: the skid grows with
// the tyre's load and slip and pulses a little, the roll with the car's speed. A blown tyre is
// silent off asphalt.
class RUVEXTyreSound : public Platform::Component, public CarSetupPart {
public:
    PLATFORM_CLONEABLE(RUVEXTyreSound)
    RUVEXTyreSound() = default;
    RUVEXTyreSound(const RUVEXTyreSound& other);

    bool m_enableSkid = true, m_enableRoll = true;
    float m_skidVolume = 1.0f, m_rollVolume = 1.0f;
    Platform::Ref<Platform::AudioSource> m_skidAudioSource, m_rollAudioSource; // templates
    Platform::Ref<Ruvex::RUVEXWheelAccessor> m_wheelAccessor;
    Platform::Ref<Platform::AudioSource> m_skidInstance, m_rollInstance;
    int m_prevMaterialDataIndex = -1;
    Platform::Ref<Ruvex::RUVEXWheelSkidmark> wheelSkidmark;
    const Ruvex::RUVEXMaterial* prevPatchMaterial = nullptr;
    Platform::Ref<Ruvex::RUVEXMaterialDataProvider> m_materialDataProvider;
    float m_sTime = 0.0f;

    bool EnableSkid() const { return m_enableSkid; }
    void EnableSkid(bool value) { m_enableSkid = value; }
    bool EnableRoll() const { return m_enableRoll; }
    void EnableRoll(bool value) { m_enableRoll = value; }
    // Its own, else the scene's last one.
    Ruvex::RUVEXMaterialDataProvider* MaterialDataProvider() const;
    void MaterialDataProvider(Ruvex::RUVEXMaterialDataProvider* provider) { m_materialDataProvider = provider; }

    CarSetupRole SetupRole() const override { return CarSetupRole::Sound; }
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void SilenceAll();
};
