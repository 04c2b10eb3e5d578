#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace Platform::UI {
class Label;
}

// A small panel that shows one text in capitals.
class CalloutPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CalloutPanel)
    CalloutPanel() = default;
    CalloutPanel(const CalloutPanel&) = default;

    Platform::Ref<Platform::UI::Label> myLabel;

    // The type is kept for callers; the panel looks the same for all.
    void Activate(const std::string& text, int type = 0);
    void Deactivate();

    void RemapReferences(const Platform::CloneMap& map) override;
};
