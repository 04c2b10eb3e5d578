/*
 * Builds, plays, mutes and destroys the audio sources behind the car's sounds, and keeps loaded
 * clips in a cache. A source from Make stays at volume 0 until its owner raises it, directly or
 * through Sound, and Release ends it. The component at the end replaces the near distance that
 * Place sets, for sources under a list of objects.
 */
#include "car/sound/CarSoundSources.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/Car.h"

#include <map>

namespace CarSoundSources {

Platform::AudioSource* Make(Platform::Component& owner, const Platform::AudioSource* audioTemplate,
                            std::shared_ptr<Platform::AudioClip> clip, bool loop, const std::string& bareName)
{
    Platform::AudioSource* source = nullptr;
    if (audioTemplate) {
        auto copy = Platform::SceneObject::Instantiate(audioTemplate->Object(), &owner.Object());
        source = copy ? copy->GetComponent<Platform::AudioSource>() : nullptr;
    }
    // No template, a failed copy and a copy without a source all end here, so callers get a source
    // in each case.
    if (!source) {
        auto object = Platform::SceneObject::Create(bareName, &owner.Object());
        source = object->AddComponent<Platform::AudioSource>().get();
    }
    // Set after the copy, so these values win over the template's.
    source->clip = std::move(clip);
    source->loop = loop;
    source->volume = 0.0f;
    source->playOnAwake = false;
    source->velocityUpdateMode = Platform::AudioVelocityUpdateMode::Dynamic;
    Platform::Transform& t = source->GetTransform();
    t.SetLocalPosition(Platform::Vec3::Zero());
    t.SetLocalRotation(Platform::Quat::Identity());
    Place(*source);
    return source;
}

void Place(Platform::AudioSource& source)
{
    source.spatialBlend = 1.0f;
    source.minDistance = kFullLevelWithin;
}

void Release(Platform::Ref<Platform::AudioSource>& source)
{
    // The reference is cleared below even if the source is already gone, so a later Make can fill
    // it again.
    if (Platform::AudioSource* s = source.Get()) Platform::SceneObject::Destroy(&s->Object());
    source = nullptr;
}

Ruvex::Car* FindCar(Platform::SceneObject& from) { return from.GetComponentInParent<Ruvex::Car>(); }

std::shared_ptr<Platform::AudioClip> Clip(const std::string& name)
{
    static std::map<std::string, std::shared_ptr<Platform::AudioClip>, std::less<>> clips;
    if (name.empty()) return nullptr;
    auto it = clips.find(name);
    // Whatever Load returns is stored, null included, so a missing clip is not loaded again on
    // each request.
    if (it == clips.end()) it = clips.emplace(name, Platform::AudioClip::Load("Sound/Car/" + name)).first;
    return it->second;
}

void Sound(Platform::AudioSource& source, float volume, float pitch)
{
    source.volume = volume;
    source.pitch = pitch;
    // Suits a call every frame: volume and pitch follow while a playing source is left to run on.
    if (!source.IsPlaying()) source.Play();
}

void Silence(Platform::AudioSource& source)
{
    source.volume = 0.0f;
    if (source.IsPlaying()) source.Stop();
}

} // namespace CarSoundSources

void ChangeCarSoundSettings::SetSoundDistance()
{
    // Targets that are unset or no longer exist are skipped.
    for (auto& target : objTargets)
        if (Platform::SceneObject* object = target.Get())
            for (Platform::AudioSource* s : object->GetComponentsInChildren<Platform::AudioSource>(true)) s->minDistance = _fMinDistance;
}

void ChangeCarSoundSettings::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& target : objTargets) target = map.Remap(target);
}
