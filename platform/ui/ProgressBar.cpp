/*
 * Set is the path by which a new value enters: it clamps, snaps, stores and redraws before anyone
 * is told, so listeners see the bar already up to date.
 */
#include "platform/ui/ProgressBar.h"

#include "platform/engine/CloneMap.h"
#include "platform/math/Scalar.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"

#include <cmath>

namespace Platform::UI {
namespace {
ProgressBar* g_current = nullptr;
} // namespace

ProgressBar::ProgressBar(const ProgressBar& other)
    : Component(other), foreground(other.foreground), fillDirection(other.fillDirection),
      numberOfSteps(other.numberOfSteps), m_value(other.m_value)
{
}

ProgressBar* ProgressBar::Current() { return g_current; }

void ProgressBar::Set(float value, bool notify)
{
    float v = Clamp01(value);
    // Snapping works on the gaps between stops: with 5 steps, 0.6 * 4 = 2.4 rounds to 2, giving
    // 0.5. Requiring more than 1 step also avoids dividing by zero.
    if (numberOfSteps > 1) v = std::round(v * (numberOfSteps - 1)) / (numberOfSteps - 1);
    bool changed = v != m_value;
    m_value = v;
    ForceUpdate();
    if (changed) OnValueChanged();
    if (changed && notify) {
        ProgressBar* previous = g_current;
        // The previous bar is restored afterwards, so a listener that sets another bar still finds
        // this one current when that nested call returns.
        g_current = this;
        onChange.Raise();
        g_current = previous;
    }
}

void ProgressBar::ForceUpdate()
{
    Widget* fg = foreground.Get();
    if (!fg) return;
    if (auto* sprite = dynamic_cast<Sprite*>(fg); sprite && sprite->type == SpriteType::Filled) {
        sprite->SetFillAmount(m_value);
        return;
    }
    // Measured once, because the code below overwrites the size: 200 at value 0.5 becomes 100, and
    // measuring again would give 50.
    if (m_fullWidth < 0) {
        m_fullWidth = fg->Width();
        m_fullHeight = fg->Height();
    }
    bool horizontal = fillDirection == FillDirection::LeftToRight || fillDirection == FillDirection::RightToLeft;
    if (horizontal) fg->SetWidth(RoundToInt(m_fullWidth * m_value));
    else fg->SetHeight(RoundToInt(m_fullHeight * m_value));
}

void ProgressBar::RemapReferences(const CloneMap& map) { foreground = map.Remap(foreground); }

void ProgressBar::OnStart() { ForceUpdate(); }

} // namespace Platform::UI
