/*
 * Keeps an on/off value, mirrors it in the active widget's alpha and reports changes. Enabled
 * toggles sit in a shared registry, where groups are looked up by number, so a disabled toggle is
 * neither found nor switched off by its group. Clicks pass through OnClick's checks into Set,
 * which does the switching.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

#include <algorithm>

namespace Platform::UI {
namespace {
Toggle* g_current = nullptr;
} // namespace

Toggle::Toggle(const Toggle& other)
    : Component(other), group(other.group), startsActive(other.startsActive), optionCanBeNone(other.optionCanBeNone),
      activeWidget(other.activeWidget)
{
}

Toggle* Toggle::Current() { return g_current; }

std::vector<Toggle*> Toggle::GroupMembers(int groupNumber)
{
    std::vector<Toggle*> out;
    for (Toggle* t : ComponentRegistry<Toggle>::Current())
        if (t->group == groupNumber) out.push_back(t);
    return out;
}

Toggle* Toggle::GetActiveToggle(int groupNumber)
{
    for (Toggle* t : GroupMembers(groupNumber))
        if (t->m_value) return t;
    return nullptr;
}

void Toggle::Set(bool value, bool notify)
{
    m_initialised = true; // an explicit value wins over startsActive
    if (value == m_value) {
        Show();
        return;
    }
    // The others go off first, so their listeners run before this one turns on. They are set to
    // false, which skips this branch and ends the recursion.
    if (value && group != 0)
        for (Toggle* other : GroupMembers(group))
            if (other != this && other->m_value) other->Set(false, notify);
    m_value = value;
    Show();
    if (notify) {
        // Current() names this toggle only while its listeners run; restoring the previous one
        // keeps nested changes right.
        Toggle* previous = g_current;
        g_current = this;
        onChange.Raise(value);
        g_current = previous;
    }
}

void Toggle::Show()
{
    if (Widget* w = activeWidget.Get()) w->SetAlpha(m_value ? 1.0f : 0.0f);
}

void Toggle::RemapReferences(const CloneMap& map) { activeWidget = map.Remap(activeWidget); }

void Toggle::OnCreate()
{
    // A value set before creation is kept; otherwise startsActive is taken without raising
    // onChange.
    if (!m_initialised) {
        m_initialised = true;
        m_value = startsActive;
    }
}

void Toggle::OnEnable()
{
    ComponentRegistry<Toggle>::Add(*this);
    Show();
}

void Toggle::OnDisable() { ComponentRegistry<Toggle>::Remove(*this); }

void Toggle::OnClick()
{
    if (!IsActiveAndEnabled()) return;
    if (group != 0 && m_value && !optionCanBeNone) return; // a radio button stays on
    Set(!m_value, true);
}

} // namespace Platform::UI
