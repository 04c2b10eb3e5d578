/*
 * Lets buttons, enabled objects and animation events trigger sound. Music buttons go through the
 * shared MusicManager, while the other components play audio sources they refer to or create.
 * Those that take "PlaySound" events turn the event's text into an index with a common parser and
 * then check it against their own list. Routines look at their source again after each wait, since
 * it may be gone by then.
 */
#include "ui/audio/SoundComponents.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Scalar.h"
#include "platform/ui/EventCamera.h"

#include <charconv>
#include <optional>
#include <string>

namespace {

// True only for a release with the pointer still over the object, so dragging off before letting
// go cancels the click.
bool ReleasedOver(const Platform::Component& self, bool pressed)
{
    return !pressed && Platform::UI::EventCamera::HoveredObject() == &self.Object();
}

// An animation event's integer argument; none for anything else.
std::optional<int> IndexArgument(std::string_view argument)
{
    // The whole text has to be a number: "2" gives 2, but "2a" stops at the "a" and gives none, as
    // do empty text and a value too big for int. "-1" does parse and is left to the range check in
    // PlaySound.
    int value = 0;
    const char* end = argument.data() + argument.size();
    auto [ptr, ec] = std::from_chars(argument.data(), end, value);
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

// ---- MusicActionOnClick

void MusicActionOnClick::OnPress(bool pressed)
{
    if (!ReleasedOver(*this, pressed))
        return;
    MusicManager* manager = MusicManager::Instance();
    if (manager == nullptr) {
        Platform::Log::Warning("[MusicActionOnClick] No music manager found.", &Object());
        return;
    }
    switch (musicAction) {
    case MusicAction::Play:
        // Passing Null on would fade out a playing track with nothing to follow, so a Play button
        // without a type does nothing.
        if (musicType != MusicManager::MusicType::Null)
            manager->PlayMusic(musicType);
        break;
    case MusicAction::Stop:
        // Zero picks the overload that stops at once and cancels a running fade; the other one
        // lets a running fade finish.
        if (fadeDuration != 0.0f)
            manager->StopMusic(fadeDuration);
        else
            manager->StopMusic();
        break;
    case MusicAction::Resume:
        // Checked here because PlayMusic() logs a warning when nothing is paused.
        if (manager->musicState == MusicManager::MusicState::Paused)
            manager->PlayMusic();
        break;
    }
}

// ---- MusicManagerTest

void MusicManagerTest::OnUpdate()
{
    MusicManager* manager = musicManager.Get();
    if (manager == nullptr)
        return;
    if (playMenuMusic) {
        // Cleared before the call so that a set flag makes one request rather than one every
        // frame.
        playMenuMusic = false;
        manager->PlayMusic(MusicManager::MusicType::MenuMusic);
    }
    if (playEventMusic) {
        playEventMusic = false;
        manager->PlayMusic(MusicManager::MusicType::EventMusic);
    }
    if (playCarMusic) {
        playCarMusic = false;
        manager->PlayMusic(MusicManager::MusicType::CarSpecificMusic);
    }
}

// ---- UIPlaySoundOnEnable

void UIPlaySoundOnEnable::RemapReferences(const Platform::CloneMap& map) { audioSource = map.Remap(audioSource); }

void UIPlaySoundOnEnable::OnEnable()
{
    if (!audioSource) {
        Platform::Log::Warning("[UIPlaySoundOnEnable] No audio source to play on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    StartRoutine(PlayAfterDelay());
}

Platform::Routine UIPlaySoundOnEnable::PlayAfterDelay()
{
    co_await Platform::Wait::Seconds(delay);
    if (audioSource)
        audioSource->Play();
}

// ---- UIPlaySoundOnPress

void UIPlaySoundOnPress::RemapReferences(const Platform::CloneMap& map) { _audioSource = map.Remap(_audioSource); }

void UIPlaySoundOnPress::OnCreate()
{
    // A source assigned beforehand wins over the one on this object. With neither, the component
    // is disabled, which OnPress checks.
    if (!_audioSource)
        _audioSource = Platform::Ref<Platform::AudioSource>(Object().GetComponent<Platform::AudioSource>());
    if (!_audioSource) {
        Platform::Log::Warning("[UIPlaySoundOnPress] No audio source on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
    }
}

void UIPlaySoundOnPress::OnPress(bool pressed)
{
    Platform::AudioSource* source = _audioSource.Get();
    if (source == nullptr || !Enabled())
        return;
    if (pressed) {
        // A fade left from the last release would go on lowering the volume of the new sound. The
        // volume is set again below because that fade may have left it near zero.
        StopRoutine(m_fade);
        source->volume = _volume;
        source->pitch = _pitch;
        source->Play();
        return;
    }
    if (!source->IsPlaying())
        return;
    // Handling zero here also keeps FadeOut from dividing by it.
    if (stopDuration <= 0.0f)
        source->Stop();
    else
        m_fade = StartRoutine(FadeOut(stopDuration));
}

Platform::Routine UIPlaySoundOnPress::FadeOut(float duration)
{
    // The end time is fixed up front and the volume follows from the time left, so the frame rate
    // does not change the length of the fade.
    const double end = Platform::Time::Time() + duration;
    while (true) {
        Platform::AudioSource* source = _audioSource.Get();
        if (source == nullptr)
            co_return;
        // Once the time is up, the clamp below gives volume 0, and the next pass stops the source
        // here. A clip that ends by itself during the fade leaves the same way.
        if (!source->IsPlaying() || source->volume <= 0.0f) {
            source->volume = 0.0f;
            source->Stop();
            co_return;
        }
        const float left = static_cast<float>(end - Platform::Time::Time());
        // With _volume 0.8, a duration of 0.25 and 0.1 s left, left / duration is 0.4 and the
        // volume becomes 0.32.
        source->volume = _volume * (1.0f - Platform::Clamp01(1.0f - left / duration));
        co_await Platform::Wait::NextFrame();
    }
}

// ---- UISoundTrigger

void UISoundTrigger::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& source : audioSources)
        source = map.Remap(source);
}

void UISoundTrigger::PlaySound(int index)
{
    // An empty reference inside the range is reported just like a bad index.
    if (index < 0 || index >= static_cast<int>(audioSources.size()) || !audioSources[static_cast<std::size_t>(index)]) {
        Platform::Log::Warning("[UISoundTrigger] No AudioSource at index " + std::to_string(index) + "!", &Object());
        return;
    }
    audioSources[static_cast<std::size_t>(index)]->Play();
}

bool UISoundTrigger::OnMessage(std::string_view name, std::string_view argument)
{
    if (name != "PlaySound")
        return false;
    if (auto index = IndexArgument(argument))
        PlaySound(*index);
    else
        Platform::Log::Warning("[UISoundTrigger] PlaySound needs an index, not '" + std::string(argument) + "'", &Object());
    // A "PlaySound" with a bad argument still counts as handled; only other names return false.
    return true;
}

// ---- AnimationPlaySoundHelper

void AnimationPlaySoundHelper::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& source : audioSources)
        source = map.Remap(source);
    audioSourceTemplate = map.Remap(audioSourceTemplate);
}

void AnimationPlaySoundHelper::OnCreate()
{
    auto helper = Platform::SceneObject::Create("_SoundHelper", &Object());
    if (!helper)
        return;
    helper->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
    // A clone starts with the copied list of the original's sources, which has to go before its
    // own are added.
    audioSources.clear();
    for (const auto& clip : audioClips) {
        // A missing clip still gets a source, named "None", so the clips after it keep their
        // indexes.
        const std::string name = clip ? clip->Name() : std::string("None");
        Platform::AudioSource* source = nullptr;
        if (Platform::AudioSource* prototype = audioSourceTemplate.Get()) {
            auto copy = Platform::SceneObject::Instantiate(*prototype, helper.get());
            if (copy) {
                copy->Object().SetName(name);
                source = copy.get();
            }
        } else {
            auto object = Platform::SceneObject::Create(name, helper.get());
            auto created = object->AddComponent<Platform::AudioSource>();
            // Keeps the new source silent until PlaySound asks for it.
            created->playOnAwake = false;
            source = created.get();
        }
        if (source == nullptr)
            continue;
        source->GetTransform().SetLocalPosition(Platform::Vec3::Zero());
        // Replaces whatever clip a copied template brought along.
        source->clip = clip;
        audioSources.emplace_back(source);
    }
}

void AnimationPlaySoundHelper::PlaySound(int soundIndex)
{
    // Unlike UISoundTrigger, this ignores a bad index without a warning.
    if (soundIndex < 0 || soundIndex >= static_cast<int>(audioSources.size()))
        return;
    if (Platform::AudioSource* source = audioSources[static_cast<std::size_t>(soundIndex)].Get())
        source->Play();
}

bool AnimationPlaySoundHelper::OnMessage(std::string_view name, std::string_view argument)
{
    if (name != "PlaySound")
        return false;
    if (auto index = IndexArgument(argument))
        PlaySound(*index);
    return true;
}
