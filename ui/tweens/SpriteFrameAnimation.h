#pragma once

#include "platform/engine/Component.h"

#include <string>
#include <vector>

// Flips the sprite on its object through the atlas sprites whose names start with a prefix,
// in name order, at a fixed frame rate of unscaled time. Each enable starts from the first
// frame; a one-shot run stops playing on its last frame.
class SpriteFrameAnimation : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SpriteFrameAnimation)
    SpriteFrameAnimation() = default;
    SpriteFrameAnimation(const SpriteFrameAnimation& other)
        : Component(other), framesPerSecond(other.framesPerSecond), namePrefix(other.namePrefix), loop(other.loop)
    {
    }

    int framesPerSecond = 30;
    std::string namePrefix;
    bool loop = true;

    bool IsPlaying() const { return IsActiveAndEnabled() && m_playing; }
    int Frame() const { return m_index; }
    int FrameCount() const { return static_cast<int>(m_names.size()); }
    // Reads the frame names again and shows the first.
    void ResetToBeginning();

    void OnEnable() override;
    void OnUpdate() override;

private:
    void Show();

    std::vector<std::string> m_names;
    int m_index = 0;
    float m_elapsed = 0.0f;
    bool m_playing = false;
};
