/*
 * Plays one music track at a time through a small state machine. A request made while a track
 * plays starts a fade, and the wanted type waits in _targetMusicType until FadeOut has finished
 * and calls PlayMusic again. OnStart builds the sources that PlayMusic picks from, and OnUpdate
 * asks for a new car track when the garage's car changes.
 */
#include "ui/audio/MusicManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "core/quality/FPSStabilityMonitor.h"
#include "ui/audio/VelkorAudio.h"
#include "ui/widgets/UIGameLinks.h"

// Copies the settings only. Sources, rotation indexes, state and the fade handle start fresh, so a
// clone builds its own sources in OnStart.
MusicManager::MusicManager(const MusicManager& other)
    : Component(other), debug(other.debug), MusicBaseVolume(other.MusicBaseVolume),
      fadeOutDuration(other.fadeOutDuration), musicPriority(other.musicPriority),
      menuMusicClips(other.menuMusicClips), eventMusicClips(other.eventMusicClips),
      carMusicClips(other.carMusicClips)
{
}

MusicManager* MusicManager::Instance()
{
    if (!s_instance)
        s_instance = Platform::Ref<MusicManager>(Platform::SceneObject::FindObjectOfType<MusicManager>());
    return s_instance->Get();
}

void MusicManager::OnCreate()
{
    // The first manager to get here is kept. A later one does not replace it, finds in OnStart
    // that it is not the instance and destroys its own object.
    if (!s_instance)
        s_instance = Platform::Ref<MusicManager>(this);
}

Platform::AudioSource* MusicManager::AddMusicSource(const std::shared_ptr<Platform::AudioClip>& clip)
{
    auto src = Object().AddComponent<Platform::AudioSource>();
    src->clip = clip;
    src->loop = true;
    src->playOnAwake = false;
    src->priority = musicPriority;
    if (VelkorAudio* audio = VelkorAudio::Get())
        audio->SetOutputMixerGroup(*src, VelkorAudio::Category::Music);
    return src.get();
}

void MusicManager::OnStart()
{
    if (Instance() != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    Platform::SceneObject::KeepAcrossLoads(&Object());
    for (const auto& clip : menuMusicClips)
        menuMusicSources.emplace_back(AddMusicSource(clip));
    for (const auto& clip : eventMusicClips)
        eventMusicSources.emplace_back(AddMusicSource(clip));
    // One source serves every car; it starts without a clip and PlayMusic swaps in the right one.
    carAudioSource = Platform::Ref<Platform::AudioSource>(AddMusicSource(nullptr));
    for (const CarMusicClip& car : carMusicClips)
        carMusicClipDictionary[car.CarName] = car.MusicClip;
}

void MusicManager::OnUpdate()
{
    // Rewritten each frame so that a change to MusicBaseVolume is heard at once, but only while
    // Playing, since it would otherwise undo the falling volume of a fade.
    if (musicState == MusicState::Playing && currentAudioSource)
        currentAudioSource->volume = MusicBaseVolume;
    if (_activeMusicType != MusicType::CarSpecificMusic)
        return;
    const UIGameLinks::GarageCar car = UIGameLinks::GetGarageCar();
    if (!car.hasPrimaryCar) {
        // Forgetting the name makes the same car count as a change when it is shown again.
        lastCarName.clear();
        return;
    }
    if (car.hasCarObject && car.chassisName != lastCarName) {
        lastCarName = car.chassisName;
        PlayMusic(MusicType::CarSpecificMusic);
    }
}

void MusicManager::PlayMusic(MusicType type)
{
    if (debug)
        Platform::Log::Info("[MusicManager] play " + std::to_string(static_cast<int>(type)), &Object());
    // Only the latest request survives a fade: asking for menu and then event music during one
    // fade plays just the event music.
    if (musicState == MusicState::Stopping) {
        _targetMusicType = type;
        return;
    }
    if (musicState == MusicState::Playing) {
        StartFade(fadeOutDuration, type);
        return;
    }
    // Recorded even when no track is found below. Car music requested before a car name is known
    // plays nothing yet, but OnUpdate then sees the active type and starts the track once the car
    // appears.
    _activeMusicType = type;
    Platform::AudioSource* source = nullptr;
    switch (type) {
    case MusicType::MenuMusic:
        // The index is raised before use, so with three sources the first call plays number 1,
        // then 2, then 3 % 3 = 0.
        if (!menuMusicSources.empty())
            source = menuMusicSources[static_cast<std::size_t>(++menuMusicIndex) % menuMusicSources.size()].Get();
        break;
    case MusicType::EventMusic:
        if (!eventMusicSources.empty())
            source = eventMusicSources[static_cast<std::size_t>(++eventMusicIndex) % eventMusicSources.size()].Get();
        break;
    case MusicType::CarSpecificMusic:
        if (auto it = carMusicClipDictionary.find(lastCarName); !lastCarName.empty() && it != carMusicClipDictionary.end() && carAudioSource) {
            carAudioSource->clip = it->second;
            source = carAudioSource.Get();
        }
        break;
    default: break;
    }
    if (source == nullptr)
        return;
    currentAudioSource = Platform::Ref<Platform::AudioSource>(source);
    source->volume = MusicBaseVolume;
    source->Play();
    musicState = MusicState::Playing;
}

void MusicManager::PlayMusic()
{
    if (musicState == MusicState::Paused && currentAudioSource) {
        currentAudioSource->volume = MusicBaseVolume;
        currentAudioSource->UnPause();
        musicState = MusicState::Playing;
        return;
    }
    Platform::Log::Warning("[MusicManager] No music type designated or no music paused.", &Object());
}

void MusicManager::StopMusic()
{
    // The fade is ended first so that it cannot change the volume or state after this stop.
    StopRoutine(m_fade);
    stoppingMusic = false;
    _targetMusicType = MusicType::Null;
    if (currentAudioSource)
        currentAudioSource->Stop();
    musicState = MusicState::Stopped;
}

void MusicManager::StopMusic(float fadeDuration)
{
    // A running fade keeps its own pace; clearing the target only makes sure that nothing follows
    // it.
    if (musicState == MusicState::Stopping) {
        _targetMusicType = MusicType::Null;
        return;
    }
    StartFade(fadeDuration, MusicType::Null);
}

void MusicManager::StopCarMusic()
{
    if (musicState == MusicState::Stopping) {
        _targetMusicType = MusicType::CarSpecificMusic;
        return;
    }
    // A zero-length fade silences the source on its first pass, and FadeOut then starts the car
    // track one frame later.
    StartFade(0.0f, MusicType::CarSpecificMusic);
}

void MusicManager::PauseMusic()
{
    if (currentAudioSource && currentAudioSource->IsPlaying()) {
        currentAudioSource->Pause();
        musicState = MusicState::Paused;
    }
}

void MusicManager::StartFade(float duration, MusicType next) { m_fade = StartRoutine(FadeOut(duration, next)); }

Platform::Routine MusicManager::FadeOut(float duration, MusicType next)
{
    musicState = MusicState::Stopping;
    stoppingMusic = true;
    _targetMusicType = next;
    Platform::Ref<Platform::AudioSource> source = currentAudioSource;
    const float start = source ? source->volume : 0.0f;
    float t = 0.0f;
    while (true) {
        // Adds each frame's share of the duration: at 0.25 s a frame and a duration of 1 s, t goes
        // 0.25, 0.5, 0.75, 1. A duration of zero or less goes straight to 1, which also avoids
        // dividing by zero.
        t = duration > 0.0f ? t + Platform::Time::DeltaTime() / duration : 1.0f;
        if (source)
            source->volume = Platform::SmoothStep(start, 0.0f, t);
        if (t >= 1.0f)
            break;
        co_await Platform::Wait::NextFrame();
    }
    if (source)
        source->Stop();
    // Must be set before PlayMusic is called below, which in the Stopping state would only note
    // the target again and play nothing.
    musicState = MusicState::Stopped;
    stoppingMusic = false;
    if (_targetMusicType != MusicType::Null) {
        co_await Platform::Wait::NextFrame();
        const MusicType target = _targetMusicType;
        _targetMusicType = MusicType::Null;
        PlayMusic(target);
    }
}

void MusicManager::PlayMusicAfterFPSStabilisation(MusicType type) { StartRoutine(PlayWhenStable(type)); }

Platform::Routine MusicManager::PlayWhenStable(MusicType type)
{
    // PlayMusic looks at the state when the wait ends, not when the request was made, so a track
    // started in the meantime is faded out first.
    co_await FPSStabilityMonitor::WaitForStableFPS(3.0f);
    PlayMusic(type);
}
