/*
 * Ties snow, object visibility, the engine's quality profile and a reflection probe to the game's
 * quality level. The first three read the current level, apply it and then subscribe to
 * OnQualityLevelChange; the probe component ignores the value and takes a change as a cue to
 * render again. Subscriptions are made with the component's own pointer, so OnDestroy has to
 * withdraw them or a later change would call into a dead component.
 */
#include "core/quality/QualityFollowers.h"

#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/quality/QualitySettings.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ReflectionProbe.h"

// Copies the reference but no subscription; the copy makes its own in OnStart.
SnowParticleQualitySetter::SnowParticleQualitySetter(const SnowParticleQualitySetter& other)
    : Platform::Component(other), particleSystem(other.particleSystem)
{
}

void SnowParticleQualitySetter::Apply(VelkorQualityLevel level)
{
    Platform::ParticleSystem* particles = particleSystem.Get();
    if (particles == nullptr)
        return;
    // Anything other than Low or Medium plays, including a level number that has no name, such as
    // 75.
    if (level == VelkorQualityLevel::Low || level == VelkorQualityLevel::Medium) {
        particles->Stop();
        particles->Clear();
    } else {
        particles->Play();
    }
}

void SnowParticleQualitySetter::OnStart()
{
    particleSystem = Platform::Ref<Platform::ParticleSystem>(GetComponent<Platform::ParticleSystem>());
    // The first read of the level may itself load it and raise the change event. Subscribing
    // afterwards keeps this component from being called twice for that one level.
    Apply(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &SnowParticleQualitySetter::Apply);
}

void SnowParticleQualitySetter::OnDestroy()
{
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &SnowParticleQualitySetter::Apply);
}

void SnowParticleQualitySetter::RemapReferences(const Platform::CloneMap& map)
{
    // The copy constructor took over the source's reference unchanged, so it goes through the
    // clone map here. OnStart replaces it with the system found on its own object.
    particleSystem = map.Remap(particleSystem);
}

DisableWhenBelowPerf::DisableWhenBelowPerf(const DisableWhenBelowPerf& other)
    : Platform::Component(other), LowestQualityLevel(other.LowestQualityLevel)
{
}

void DisableWhenBelowPerf::Apply(VelkorQualityLevel level)
{
    // Compares the enum's numbers: with Medium (50) as the lowest level, Low (0) hides the object
    // and High (100) shows it. The subscription lasts until OnDestroy, not until the object is
    // hidden, so a later rise can show it again.
    Object().SetActive(static_cast<int>(level) >= static_cast<int>(LowestQualityLevel));
}

void DisableWhenBelowPerf::OnStart()
{
    Apply(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &DisableWhenBelowPerf::Apply);
}

void DisableWhenBelowPerf::OnDestroy()
{
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &DisableWhenBelowPerf::Apply);
}

EngineQualitySettingsSwapper::EngineQualitySettingsSwapper(const EngineQualitySettingsSwapper& other)
    : Platform::Component(other), QualityProfiles(other.QualityProfiles)
{
}

void EngineQualitySettingsSwapper::Apply(VelkorQualityLevel level)
{
    // The first entry for the level wins; without one the engine keeps the profile it has.
    for (const auto& profile : QualityProfiles) {
        if (profile.Quality == level) {
            Platform::QualitySettings::SetQualityLevel(profile.EngineQualityLevelIndex, true);
            return;
        }
    }
}

void EngineQualitySettingsSwapper::OnCreate()
{
    EngineQualitySettingsSwapper* recorded = _currentInstance->Get();
    // A second instance, such as one from a scene loaded again, removes itself here before it
    // applies or subscribes to anything.
    if (recorded != nullptr && recorded != this) {
        Platform::SceneObject::Destroy(this);
        return;
    }
    _currentInstance = Platform::Ref<EngineQualitySettingsSwapper>(this);
    Platform::SceneObject::KeepAcrossLoads(&Object());
    Apply(VelkorQualitySettings::GetQualityLevel());
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &EngineQualitySettingsSwapper::Apply);
}

void EngineQualitySettingsSwapper::OnDestroy()
{
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &EngineQualitySettingsSwapper::Apply);
}

// The probe reference is left out of the copy, because OnCreate looks it up on the new object.
ReflectionProbeUpdater::ReflectionProbeUpdater(const ReflectionProbeUpdater& other) : Platform::Component(other) {}

void ReflectionProbeUpdater::RenderProbe()
{
    if (Platform::ReflectionProbe* probe = _rp.Get())
        probe->RenderProbe();
}

void ReflectionProbeUpdater::OnQualityLevelChange(VelkorQualityLevel level)
{
    (void)level;
    // No routine is started on an inactive object; OnEnable renders the probe when it comes back.
    if (Object().ActiveInHierarchy())
        StartRoutine(RenderLater());
}

void ReflectionProbeUpdater::OnCreate()
{
    _rp = Platform::Ref<Platform::ReflectionProbe>(GetComponent<Platform::ReflectionProbe>());
    RenderProbe();
    VelkorQualitySettings::OnQualityLevelChange.Subscribe(this, &ReflectionProbeUpdater::OnQualityLevelChange);
}

void ReflectionProbeUpdater::OnEnable() { RenderProbe(); }

void ReflectionProbeUpdater::OnPause(bool paused)
{
    if (!paused)
        RenderProbe();
}

void ReflectionProbeUpdater::OnDestroy()
{
    VelkorQualitySettings::OnQualityLevelChange.Unsubscribe(this, &ReflectionProbeUpdater::OnQualityLevelChange);
}

Platform::Routine ReflectionProbeUpdater::RenderLater()
{
    // Changes are not merged: two within the half second start two routines and render twice.
    // RenderProbe fetches the probe again after the wait, so one that has gone by then is skipped.
    co_await Platform::Wait::Seconds(kDelayAfterChange);
    RenderProbe();
}
