#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipTimeline.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The play state of one clip on a player.
struct ClipState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    float weight = 1.0f;
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false; // playing
    bool startedInPass = false; // played by a handler: first step in the next pass
    ClipTimeline timeline;

    float Length() const { return clip ? clip->length : 0.0f; }
    float Time() const { return timeline.time; }
    void SetTime(float t) { timeline.time = t; }
    float NormalizedTime() const { return Length() > 0.0f ? timeline.time / Length() : 0.0f; }
    void SetNormalizedTime(float t) { timeline.time = t * Length(); }
};

// Plays clips by name on its object: advances the playing clip each frame (scaled time unless
// marked unscaled), samples its curves and fires its events on the object's components.
class ClipPlayer : public Component {
public:
    PLATFORM_CLONEABLE(ClipPlayer)
    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer& other);

    // The default clip; also reachable by its name.
    std::shared_ptr<AnimationClip> clip;
    bool playAutomatically = true;
    bool ignoreTimeScale = false;
    WrapMode wrapMode = WrapMode::Default;

    // Adds (or replaces) a clip under a name (its own name when empty).
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string_view name = {});
    void RemoveClip(std::string_view name);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name) const;
    int ClipCount() const { return static_cast<int>(m_states.size()); }
    ClipState* State(std::string_view name);
    const ClipState* State(std::string_view name) const;

    // Starts the clip from its beginning, stopping any other. False (nothing plays) when there
    // is no such clip or the object is inactive.
    bool Play();
    bool Play(std::string_view name);
    bool CrossFade(std::string_view name) { return Play(name); }
    void Stop();
    void Stop(std::string_view name);
    void Rewind(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // The clip playing (or played last) and its time.
    std::string CurrentClipName() const;
    float CurrentTime() const;
    // Writes the curves of every playing clip at their current times.
    void Sample();

    int ExecutionOrder() const override { return -50; }
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // One step of playback; the loop calls it once per frame.
    void Advance(float deltaTime);

private:
    ClipState* EnsureState(std::string_view name);

    std::vector<std::unique_ptr<ClipState>> m_states;
    std::string m_current;
    unsigned m_generation = 0; // bumps on every play and stop, so handlers can end a step
    bool m_advancing = false;
};

} // namespace Platform
