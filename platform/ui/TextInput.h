#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <string>

namespace Platform::UI {

class Label;

enum class InputValidation { None, Integer, Float, Alphanumeric, Username, Name };

// An editable text: a click selects it, typed characters go in while selected (backspace
// removes one, enter submits and lets go), and its label shows the value (or the default
// text while empty).
class TextInput : public Component, public PointerHandler {
public:
    PLATFORM_CLONEABLE(TextInput)
    TextInput() = default;
    TextInput(const TextInput& other);

    Ref<Label> label;
    std::string defaultText;
    int characterLimit = 0; // 0: none
    InputValidation validation = InputValidation::None;

    Event<> onChange;
    Event<> onSubmit;

    const std::string& Value() const { return m_value; }
    // Validated and cut to the limit; raises onChange when it changed.
    void SetValue(const std::string& value);
    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected);
    void Submit();

    void RemapReferences(const CloneMap& map) override;
    void OnStart() override;
    void OnUpdate() override;
    void OnSelect(bool selected) override { SetSelected(selected); }

private:
    std::string Validate(const std::string& text) const;
    void UpdateLabel();

    std::string m_value;
    bool m_selected = false;
};

} // namespace Platform::UI
