#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace Platform::UI {
class Label;
}

// Keeps a label's left edge just after another label's printed text.
class UIOffsetLabel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIOffsetLabel)
    UIOffsetLabel() = default;
    UIOffsetLabel(const UIOffsetLabel&) = default;

    Platform::Ref<Platform::UI::Label> uILabel;
    Platform::Ref<Platform::UI::Label> otherUILabel;
    int padding = 15;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
