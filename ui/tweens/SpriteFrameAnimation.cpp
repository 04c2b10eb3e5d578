/*
 * Collects the matching sprite names from the resolved atlas on enable, then steps through them by
 * accumulated time and puts the current name on the sprite. With no sprite, atlas or match the
 * list is empty and nothing plays.
 */
#include "ui/tweens/SpriteFrameAnimation.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Sprite.h"

#include <algorithm>

using namespace Platform;

void SpriteFrameAnimation::ResetToBeginning()
{
    m_names.clear();
    if (auto* sprite = GetComponent<UI::Sprite>())
        if (const UI::Atlas* atlas = sprite->GetAtlas())
            if (const UI::Atlas* resolved = atlas->Resolved()) m_names = resolved->SpriteNames(namePrefix);
    // Plain string order puts "run_10" before "run_2".
    std::sort(m_names.begin(), m_names.end());
    m_index = 0;
    m_elapsed = 0.0f;
    m_playing = !m_names.empty();
    Show();
}

void SpriteFrameAnimation::OnEnable() { ResetToBeginning(); }

void SpriteFrameAnimation::Show()
{
    if (m_names.empty()) return;
    if (auto* sprite = GetComponent<UI::Sprite>()) sprite->SetSpriteName(m_names[static_cast<std::size_t>(m_index)]);
}

void SpriteFrameAnimation::OnUpdate()
{
    if (!m_playing || framesPerSecond <= 0 || m_names.size() < 2) return;
    m_elapsed += Time::UnscaledDeltaTime();
    float step = 1.0f / static_cast<float>(framesPerSecond);
    bool moved = false;
    // Catches up after a slow frame: at 10 frames per second, 0.25 s moves two frames on and
    // carries 0.05 s over.
    while (m_elapsed >= step) {
        m_elapsed -= step;
        int next = m_index + 1;
        if (next >= static_cast<int>(m_names.size())) {
            if (!loop) {
                m_playing = false;
                break;
            }
            next = 0;
        }
        m_index = next;
        moved = true;
    }
    if (moved) Show();
}
