#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <vector>

namespace Platform::UI {

class Widget;

// A checkbox or, with a group number, one of a set of radio buttons: turning one on turns the
// others of its group off. The active widget shows at full alpha while on, hidden while off.
class Toggle : public Component, public PointerHandler {
public:
    PLATFORM_CLONEABLE(Toggle)
    Toggle() = default;
    Toggle(const Toggle& other);

    int group = 0; // 0: no group
    bool startsActive = false;
    bool optionCanBeNone = false; // a grouped toggle may be clicked off
    Ref<Widget> activeWidget;

    // Raised with the new value after a notified change.
    Event<bool> onChange;

    bool Value() const { return m_value; }
    void SetValue(bool value) { Set(value, true); }
    // With notify false the value changes silently.
    void Set(bool value, bool notify);

    static Toggle* Current();
    // Live toggles of a group (active and enabled ones first seen).
    static std::vector<Toggle*> GroupMembers(int group);
    static Toggle* GetActiveToggle(int group);

    void RemapReferences(const CloneMap& map) override;
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override;

private:
    void Show();
    bool m_value = false;
    bool m_initialised = false;
};

} // namespace Platform::UI
