/*
 * Sits between the profile, the mixer and the audio sources. OnCreate registers the instance and
 * looks up the mixer groups, which later calls use to route sources. OnUpdate then pushes the
 * profile volumes and the master fade into the mixer every frame, so setters such as SetVolume and
 * Mute only change stored state and are heard from a following update. Without a mixer the volumes
 * are still computed but go nowhere, and the groups stay null.
 */
#include "ui/audio/VelkorAudio.h"

#include "core/services/ServiceManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "ui/audio/StoreSoundManager.h"
#include "ui/widgets/UIGameLinks.h"
#include "ui/widgets/UIProfileLink.h"

#include <cmath>

namespace {

Platform::AudioMixerGroup* FirstGroup(const Platform::AudioMixer* mixer, const char* path)
{
    if (mixer == nullptr)
        return nullptr;
    auto groups = mixer->FindMatchingGroups(path);
    return groups.empty() ? nullptr : groups.front();
}

// Any value other than Music and SFX falls through to the UI field, so callers check IsKnown first
// to keep a stray value from touching the UI volume.
UIProfileLink::FloatField FieldOf(VelkorAudio::Category category)
{
    switch (category) {
    case VelkorAudio::Category::Music: return UIProfileLink::FloatField::MusicVolume;
    case VelkorAudio::Category::SFX: return UIProfileLink::FloatField::EffectsVolume;
    default: return UIProfileLink::FloatField::UIVolume;
    }
}

bool IsKnown(VelkorAudio::Category category)
{
    return category == VelkorAudio::Category::UI || category == VelkorAudio::Category::Music ||
           category == VelkorAudio::Category::SFX;
}

} // namespace

// Only settings are copied. The mute count, fade timers, mixer groups and UI source start at their
// defaults, so a clone never shares the original's source or inherits its mute requests.
VelkorAudio::VelkorAudio(const VelkorAudio& other)
    : Component(other), VelkorMixer(other.VelkorMixer), DebugMode(other.DebugMode),
      OverrideSFXVol(other.OverrideSFXVol), OverrideMusicVol(other.OverrideMusicVol),
      OverrideUIVol(other.OverrideUIVol)
{
}

VelkorAudio* VelkorAudio::Get() { return Vumo::Services::ServiceManager::Get<VelkorAudio>(); }

std::shared_ptr<Platform::AudioMixer> VelkorAudio::DefaultMixer()
{
    // Sources keep plain pointers to the groups, so the asset stays loaded for the run.
    static std::shared_ptr<Platform::AudioMixer> mixer = Platform::AudioMixer::Load(kDefaultMixerPath);
    return mixer;
}

void VelkorAudio::OnCreate()
{
    // This must come before the registration below: a duplicate leaves here without replacing the
    // registered service or being kept across scene loads.
    if (VelkorAudio* registered = Get(); registered != nullptr && registered != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    Vumo::Services::ServiceManager::Add(this);
    Platform::SceneObject::KeepAcrossLoads(&Object());
    if (!VelkorMixer)
        VelkorMixer = DefaultMixer();
    if (!VelkorMixer)
        Platform::Log::Error("[VelkorAudio] no mixer; volumes and groups are not applied", &Object());
    _UIMixerGroup = FirstGroup(VelkorMixer.get(), "Master/UI");
    _MusicMixerGroup = FirstGroup(VelkorMixer.get(), "Master/TimescaleDistortion/Music");
    _SFXMixerGroup = FirstGroup(VelkorMixer.get(), "Master/TimescaleDistortion/SFX");
    _MasterMixerGroup = FirstGroup(VelkorMixer.get(), "Master");
}

void VelkorAudio::OnDestroy()
{
    // Off the registry before the object goes; a second copy that destroyed itself never registered.
    if (auto* registry = Vumo::Services::ServiceManager::Existing(); registry && registry->GetService<VelkorAudio>() == this)
        registry->RemoveService(this);
}

void VelkorAudio::SetOutputMixerGroup(Platform::AudioSource& src, Category category) const
{
    switch (category) {
    case Category::UI: src.outputAudioMixerGroup = _UIMixerGroup; break;
    case Category::Music: src.outputAudioMixerGroup = _MusicMixerGroup; break;
    case Category::SFX: src.outputAudioMixerGroup = _SFXMixerGroup; break;
    default: break;
    }
}

float VelkorAudio::GetVolume(Category category) const
{
    // An unknown category counts as full volume here, while SetVolume ignores it.
    if (!IsKnown(category))
        return 1.0f;
    return UIProfileLink::GetFloat(FieldOf(category)).value_or(1.0f);
}

void VelkorAudio::SetVolume(Category category, float desired)
{
    if (!IsKnown(category))
        return;
    // Not a number counts as silence, as a negative value does.
    const float value = std::isnan(desired) ? 0.0f : Platform::Clamp01(desired);
    UIProfileLink::SetFloat(FieldOf(category), value);
}

void VelkorAudio::ResetVolumeSettings()
{
    SetVolume(Category::Music, 1.0f);
    SetVolume(Category::SFX, 1.0f);
    SetVolume(Category::UI, 1.0f);
}

// Volume 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. Zero has no logarithm, so it and
// negative values map to -80 dB. DBToVolume turns that floor back into 0.0001, not 0.
float VelkorAudio::VolumeToDB(float volume) { return volume > 0.0f ? 20.0f * std::log10(volume) : -80.0f; }

float VelkorAudio::DBToVolume(float dB) { return std::pow(10.0f, dB / 20.0f); }

void VelkorAudio::Mute(float duration)
{
    // Only the first request starts the fade; further ones raise the count and their duration is
    // ignored. Two calls to Mute therefore need two calls to Unmute before the sound returns.
    if (_muteRequests++ == 0) {
        _timeSpentLerpingListenerVolume = 0.0f;
        _currentMuteUnmuteTime = duration;
    }
}

void VelkorAudio::Unmute(float duration)
{
    if (--_muteRequests > 0)
        return;
    // The count is set back to 0 so that an extra Unmute cannot leave it negative and swallow the
    // next Mute.
    _muteRequests = 0;
    _timeSpentLerpingListenerVolume = 0.0f;
    _currentMuteUnmuteTime = duration;
}

void VelkorAudio::MuteIngameAndMusic()
{
    // The isMuted guard matters: a second call would read back the -80 dB written by the first and
    // save that as the level to restore.
    if (isMuted || !VelkorMixer)
        return;
    VelkorMixer->GetFloat("TimescaleVolume", TimescaleVol);
    VelkorMixer->SetFloat("TimescaleVolume", -80.0f);
    isMuted = true;
}

void VelkorAudio::UnmuteIngameAndMusic()
{
    if (!isMuted || !VelkorMixer)
        return;
    VelkorMixer->SetFloat("TimescaleVolume", TimescaleVol);
    isMuted = false;
}

float VelkorAudio::GetTimescalePitchShift() const
{
    // The mixer overwrites this when it has the parameter; otherwise the neutral pitch 1 is
    // returned.
    float pitch = 1.0f;
    if (VelkorMixer)
        VelkorMixer->GetFloat("TimescalePitchShift", pitch);
    return pitch;
}

void VelkorAudio::PlayUIAudio(const std::shared_ptr<Platform::AudioClip>& clip, float volume)
{
    // The source is made on the first sound and reused. Playing as one-shots leaves its clip
    // untouched, so UI sounds can overlap.
    if (!_UISrc) {
        auto src = Object().AddComponent<Platform::AudioSource>();
        if (!src)
            return;
        src->playOnAwake = false;
        src->priority = 50;
        SetOutputMixerGroup(*src, Category::UI);
        _UISrc = Platform::Ref<Platform::AudioSource>(src.get());
    }
    _UISrc->PlayOneShot(clip, volume);
}

// The source is fully positional, with a distance range of 5 to 50, and does not play by itself.
// No mixer group is set here.
Platform::AudioSource* VelkorAudio::CreateAudioSourceAt(const Platform::Vec3& position)
{
    auto object = Platform::SceneObject::Create("[Dynamic Audio Src]");
    if (!object)
        return nullptr;
    object->GetTransform().SetPosition(position);
    auto src = object->AddComponent<Platform::AudioSource>();
    src->playOnAwake = false;
    src->spatialBlend = 1.0f;
    src->minDistance = 5.0f;
    src->maxDistance = 50.0f;
    return src.get();
}

float VelkorAudio::SetMixerVolume(const char* parameter, float volume)
{
    const float dB = VolumeToDB(volume);
    if (VelkorMixer)
        VelkorMixer->SetFloat(parameter, dB);
    return dB;
}

void VelkorAudio::OnUpdate()
{
    // Until a profile is loaded nothing is written to the mixer, and a running mute fade stands
    // still too, because its timer is advanced further down.
    if (UIProfileLink::Loaded() == nullptr)
        return;
    SetMixerVolume("MusicVolume", GetVolume(Category::Music));
    SetMixerVolume("UIVolume", GetVolume(Category::UI));
    SetMixerVolume("SFXVolume", GetVolume(Category::SFX));
    // This writes the fade value computed at the end of the previous update, so a fade step
    // reaches the mixer one frame later.
    SetMixerVolume("MasterVolume", _masterVolumeOverride);

    // During a race the pitch drops by the distance of the time scale from 1: a scale of 0.5 gives
    // 0.5, and 1.25 gives 0.75. Without a race timer it stays 1.
    const float pitch = UIGameLinks::RaceTimerExists() ? 1.0f - std::fabs(1.0f - Platform::Time::TimeScale()) : 1.0f;
    if (VelkorMixer)
        VelkorMixer->SetFloat("TimescalePitchShift", pitch);

    // Unscaled time lets the fade go on while the game's time scale is 0.
    _timeSpentLerpingListenerVolume += Platform::Time::UnscaledDeltaTime();
    const float duration = _currentMuteUnmuteTime;
    // A duration of 0 or less ends the fade at once. This also gives the initial state, with no
    // request and no duration, a master volume of 1.
    const float t = duration > 0.0f ? Platform::Clamp01(_timeSpentLerpingListenerVolume / duration) : 1.0f;
    // For Mute(0.5), 0.25 s in, t is 0.5 and the master is 0.5, about -6 dB; from 0.5 s on it is
    // 0.
    _masterVolumeOverride = _muteRequests > 0 ? 1.0f - t : t;
}
