#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {
class AudioClip;
class AudioSource;
class SceneObject;
} // namespace Platform
namespace Ruvex {
class Car;
}

// What the car's sample-based sounds share: making and releasing their sources, finding their
// car, and the clips under "Sound/Car/".
namespace CarSoundSources {

// A source for `owner`'s object: a copy of `audioTemplate`'s object when set, else a new child
// named `bareName` with a bare source; clip, looping as asked, volume 0, not playing on
// creation, dynamic velocity updates, at the owner's origin, positional (Place).
Platform::AudioSource* Make(Platform::Component& owner, const Platform::AudioSource* audioTemplate,
                            std::shared_ptr<Platform::AudioClip> clip, bool loop, const std::string& bareName);
// Positional: panned by its place around the listener, at full level within kFullLevelWithin
// metres (the chase and cockpit cameras), fading beyond.
inline constexpr float kFullLevelWithin = 10.0f;
void Place(Platform::AudioSource& source);
// Destroys the source's object and clears the reference.
void Release(Platform::Ref<Platform::AudioSource>& source);
// The first kit car from the object up through its parents.
Ruvex::Car* FindCar(Platform::SceneObject& from);
// "Sound/Car/<name>", read once per run; none (with one log line) when missing or unreadable.
std::shared_ptr<Platform::AudioClip> Clip(const std::string& name);

// Plays at `volume` and `pitch`, starting it when it is not playing.
void Sound(Platform::AudioSource& source, float volume, float pitch);
// Volume 0 and stopped.
void Silence(Platform::AudioSource& source);

} // namespace CarSoundSources

// Sets the minimum distance of every source under the chosen objects (scene bindings call it).
class ChangeCarSoundSettings : public Platform::Component {
public:
    PLATFORM_CLONEABLE(ChangeCarSoundSettings)
    ChangeCarSoundSettings() = default;
    ChangeCarSoundSettings(const ChangeCarSoundSettings&) = default;

    std::vector<Platform::Ref<Platform::SceneObject>> objTargets;
    float _fMinDistance = 1.0f;

    void SetSoundDistance();
    void RemapReferences(const Platform::CloneMap& map) override;
};
