/*
 * Turns elapsed time into an index into a sorted list of sprite names and sets that name on the
 * object's sprite. The names are read from the sprite's atlas when the prefix is set, or on
 * enabling if there are none yet, so the atlas has to be in place by then. Advance moves the index
 * and Show applies it.
 */
#include "platform/ui/SpriteAnimation.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Sprite.h"

#include <algorithm>

namespace Platform::UI {

// The frame index and the leftover time are not copied, so a copy starts at the first frame.
SpriteAnimation::SpriteAnimation(const SpriteAnimation& other)
    : Component(other), framesPerSecond(other.framesPerSecond), loop(other.loop),
      ignoreTimeScale(other.ignoreTimeScale), m_prefix(other.m_prefix), m_frames(other.m_frames),
      m_playing(other.m_playing)
{
}

void SpriteAnimation::SetNamePrefix(std::string prefix)
{
    m_prefix = std::move(prefix);
    RebuildFrames();
    m_index = 0;
    m_playing = true;
    Show();
}

void SpriteAnimation::RebuildFrames()
{
    m_frames.clear();
    Sprite* sprite = Object().GetComponent<Sprite>();
    Atlas* atlas = sprite ? sprite->GetAtlas() : nullptr;
    if (!atlas) return;
    m_frames = atlas->SpriteNames(m_prefix);
    // Plain string order puts walk10 before walk2, so numbers need leading zeros.
    std::sort(m_frames.begin(), m_frames.end());
}

void SpriteAnimation::Show()
{
    if (m_frames.empty()) return;
    if (Sprite* sprite = Object().GetComponent<Sprite>()) sprite->SetSpriteName(m_frames[static_cast<std::size_t>(m_index)]);
}

void SpriteAnimation::ResetToBeginning()
{
    m_playing = true;
    m_delta = 0.0f;
    m_index = 0;
    Show();
}

void SpriteAnimation::OnEnable()
{
    if (m_frames.empty()) RebuildFrames();
}

void SpriteAnimation::OnUpdate() { Advance(ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

void SpriteAnimation::Advance(float deltaTime)
{
    if (!m_playing || m_frames.size() < 2 || framesPerSecond <= 0) return;
    m_delta += deltaTime;
    // One update may pass several frames: at 30 per second, 0.1 s passes three, so with four
    // looping frames index 2 goes to 3, 0, 1.
    float rate = 1.0f / static_cast<float>(framesPerSecond);
    // A frame boundary counts when reached, so equal frame times never drift.
    while (m_delta >= rate - 1e-6f) {
        m_delta -= rate;
        int next = m_index + 1;
        if (next >= static_cast<int>(m_frames.size())) {
            if (!loop) {
                // The index is left alone, so a single run rests on its last frame.
                m_playing = false;
                m_delta = 0.0f;
                break;
            }
            next = 0;
        }
        m_index = next;
    }
    Show();
}

} // namespace Platform::UI
