#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <string>
#include <string_view>

namespace Platform::UI {
class Label;
}

// Lets a label's text name colours: each "[Name]" whose Name is a UIColorType member becomes
// the label markup's colour code "[RRGGBB]" of that colour. Other bracket codes stay as they are.
class UILabelSetColorType : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILabelSetColorType)
    UILabelSetColorType() = default;
    UILabelSetColorType(const UILabelSetColorType&) = default;

    Platform::Ref<Platform::UI::Label> uILabel;
    std::string Text; // the label's text with its colour names

    void UpdateUILabel() { UpdateUILabel(Text); }
    // Shows newText with its names replaced; Text is left as it was.
    void UpdateUILabel(const std::string& newText);
    // After the label was localised: its text becomes Text and is shown with names replaced.
    void OnLocalizeDone();
    Platform::UI::Label* GetUILabel() const { return uILabel.Get(); }

    static std::string InsertColorTypeHexCode(std::string_view text);
    // "RRGGBB", upper case, each channel rounded to 8 bits with halves to even; alpha dropped.
    static std::string ColorToHex(const Platform::Color& color);

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnCreate() override;
};
