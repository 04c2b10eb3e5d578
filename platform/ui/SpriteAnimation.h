#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace Platform::UI {

// Flips the sprite on its object through the atlas sprites whose names start with a prefix
// (in name order), at a frame rate, looping or once. Runs on unscaled time unless told not to.
class SpriteAnimation : public Component {
public:
    PLATFORM_CLONEABLE(SpriteAnimation)
    SpriteAnimation() = default;
    SpriteAnimation(const SpriteAnimation& other);

    int framesPerSecond = 30;
    bool loop = true;
    bool ignoreTimeScale = true;

    const std::string& NamePrefix() const { return m_prefix; }
    // Re-reads the frames from the sprite's atlas.
    void SetNamePrefix(std::string prefix);
    const std::vector<std::string>& Frames() const { return m_frames; }
    int FrameIndex() const { return m_index; }

    bool IsPlaying() const { return IsActiveAndEnabled() && m_playing; }
    void Play() { m_playing = true; }
    void Pause() { m_playing = false; }
    // Back to the first frame, shown now.
    void ResetToBeginning();

    void OnEnable() override;
    void OnUpdate() override;
    void Advance(float deltaTime);

private:
    void RebuildFrames();
    void Show();

    std::string m_prefix;
    std::vector<std::string> m_frames;
    int m_index = 0;
    float m_delta = 0.0f;
    bool m_playing = true;
};

} // namespace Platform::UI
