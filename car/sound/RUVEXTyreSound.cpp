/*
 * Sounds one wheel's skid and roll through two looping sources made on enable and released on
 * disable. Each frame OnUpdate first picks the clips for the surface, from the wheel's material
 * index and then from the material under the patch, and then sets the levels from the wheel's
 * force and slip and the car's speed. The last index and material are remembered so that clips
 * change only with the surface. Without an enabled wheel that has a contact patch, both sounds are
 * silenced.
 */
#include "car/sound/RUVEXTyreSound.h"

#include "car/sound/CarSoundSources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelAccessor.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <algorithm>
#include <cmath>

using CarSoundSources::Silence;
using CarSoundSources::Sound;

// The wheel accessor and the skidmark are left out, so that OnCreate looks them up on the clone's
// own object. The running instances are left out too, since they belong to the original.
RUVEXTyreSound::RUVEXTyreSound(const RUVEXTyreSound& other)
    : Component(other), m_enableSkid(other.m_enableSkid), m_enableRoll(other.m_enableRoll), m_skidVolume(other.m_skidVolume),
      m_rollVolume(other.m_rollVolume), m_skidAudioSource(other.m_skidAudioSource), m_rollAudioSource(other.m_rollAudioSource),
      m_materialDataProvider(other.m_materialDataProvider)
{
}

void RUVEXTyreSound::RemapReferences(const Platform::CloneMap& map)
{
    m_skidAudioSource = map.Remap(m_skidAudioSource);
    m_rollAudioSource = map.Remap(m_rollAudioSource);
    m_wheelAccessor = map.Remap(m_wheelAccessor);
    wheelSkidmark = map.Remap(wheelSkidmark);
}

Ruvex::RUVEXMaterialDataProvider* RUVEXTyreSound::MaterialDataProvider() const
{
    // A provider set on this component wins over the shared instance; the result is null when
    // there is neither.
    if (Ruvex::RUVEXMaterialDataProvider* own = m_materialDataProvider.Get()) return own;
    return Ruvex::RUVEXMaterialDataProvider::s_mdpDataProviderInstance;
}

void RUVEXTyreSound::OnCreate()
{
    if (!m_wheelAccessor) m_wheelAccessor = GetComponent<Ruvex::RUVEXWheelAccessor>();
    if (!wheelSkidmark) wheelSkidmark = GetComponent<Ruvex::RUVEXWheelSkidmark>();
}

void RUVEXTyreSound::OnEnable()
{
    if (m_enableSkid && !m_skidInstance) m_skidInstance = CarSoundSources::Make(*this, m_skidAudioSource.Get(), nullptr, true, "TyreSoundObject");
    if (m_enableRoll && !m_rollInstance) m_rollInstance = CarSoundSources::Make(*this, m_rollAudioSource.Get(), nullptr, true, "TyreSoundObject");
    // The new sources have no clip yet. Forgetting the last surface makes the next update assign
    // clips even if the wheel still stands on the same one.
    m_prevMaterialDataIndex = -1;
    prevPatchMaterial = nullptr;
}

void RUVEXTyreSound::OnDisable()
{
    CarSoundSources::Release(m_skidInstance);
    CarSoundSources::Release(m_rollInstance);
}

void RUVEXTyreSound::SilenceAll()
{
    if (m_enableSkid)
        if (Platform::AudioSource* s = m_skidInstance.Get()) Silence(*s);
    if (m_enableRoll)
        if (Platform::AudioSource* s = m_rollInstance.Get()) Silence(*s);
}

void RUVEXTyreSound::OnUpdate()
{
    float dt = Platform::Time::DeltaTime();
    if (dt == 0.0f) return;
    m_sTime += dt;
    // A sawtooth from 0 to 0.15 s that drives the pulse of the skid volume.
    if (m_sTime > 0.15f) m_sTime = 0.0f;
    Ruvex::RUVEXWheelAccessor* accessor = m_wheelAccessor.Get();
    Ruvex::IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    if (!wheel || !wheel->enabled() || !wheel->HasPatch()) {
        SilenceAll();
        return;
    }
    Platform::AudioSource* skid = m_skidInstance.Get();
    Platform::AudioSource* roll = m_rollInstance.Get();
    int index = 0;
    if (wheel->GetUserData(index) && index != m_prevMaterialDataIndex) {
        // Remembered even if no data is found, so a missing entry is not looked up again each
        // frame.
        m_prevMaterialDataIndex = index;
        if (Ruvex::RUVEXMaterialDataProvider* provider = MaterialDataProvider())
            if (const Ruvex::MaterialData* data = provider->GetMaterialDataByIndex(index)) {
                if (skid) skid->clip = CarSoundSources::Clip(data->tyreSkidClip);
                if (roll) roll->clip = CarSoundSources::Clip(data->tyreRollClip);
            }
    }
    const auto* material = dynamic_cast<const Ruvex::RUVEXMaterial*>(wheel->patchMaterial());
    // Runs after the index lookup, so a provider on the material's own object has the last word on
    // the skid clip. The roll clip stays as the index chose it.
    if (material && material != prevPatchMaterial) {
        prevPatchMaterial = material;
        if (auto* own = material->Object().GetComponent<Ruvex::RUVEXMaterialDataProvider>())
            if (const Ruvex::MaterialData* data = own->GetMaterialDataByIndex(0))
                if (skid) skid->clip = CarSoundSources::Clip(data->tyreSkidClip);
    }
    bool blown = wheelSkidmark && wheelSkidmark->TyresBlown();
    // Until a surface material has been seen, a blown tyre may still sound. The test uses the last
    // known material, which is kept when the patch reports none.
    bool mayPlay = !(blown && prevPatchMaterial && prevPatchMaterial->surfaceType() != Ruvex::SurfaceType::Asphalt);
    if (m_enableSkid && skid) {
        // The load part reaches its cap of 2 at a force of 6000. A force of 3000 with slip volumes
        // adding up to 1 gives s = 0.5; the pulse then moves the level between 0.3 and 0.55 of
        // m_skidVolume, at a pitch of 0.925.
        float s = std::min(wheel->vertForce().Magnitude() / 3000.0f, 2.0f) * (wheel->saVol() + wheel->srVol()) * 0.5f;
        if (s > 0.0f && mayPlay)
            Sound(*skid, Platform::Clamp01((m_sTime / 0.3f + 0.6f) * s) * m_skidVolume, 0.9f + Platform::Clamp(0.05f * s, 0.0f, 1.1f));
        else
            Silence(*skid);
    }
    if (m_enableRoll && roll) {
        Ruvex::Car* car = accessor->car();
        // Full level from a speed of 20 upwards; 10 gives half. At 0.2 or below the roll is
        // silenced.
        float r = car ? std::min(car->velocity().Magnitude() / 20.0f, 1.0f) : 0.0f;
        if (r > 0.01f && mayPlay) {
            roll->volume = r * m_rollVolume;
            // Started only when stopped, so the loop is not restarted each frame.
            if (!roll->IsPlaying()) roll->Play();
        } else {
            Silence(*roll);
        }
    }
}
