/*
 * Filters typed or assigned text into a value and mirrors it on a label. OnUpdate edits a copy of
 * the value with the frame's typed characters and hands it to SetValue, which validates it and
 * raises onChange only on a real change. Selection gates typing and decides whether an empty value
 * shows the default text.
 */
#include "platform/ui/TextInput.h"

#include "platform/engine/CloneMap.h"
#include "platform/input/Input.h"
#include "platform/ui/Label.h"
#include "platform/ui/Markup.h"

#include <cctype>

namespace Platform::UI {

// Selection and listeners are not copied, so a copy starts unselected.
TextInput::TextInput(const TextInput& other)
    : Component(other), label(other.label), defaultText(other.defaultText), characterLimit(other.characterLimit),
      validation(other.validation), m_value(other.m_value)
{
}

std::string TextInput::Validate(const std::string& text) const
{
    std::string out;
    for (char c : text) {
        // The character tests need unsigned values; a plain char may be negative for UTF-8 bytes.
        unsigned char u = static_cast<unsigned char>(c);
        bool ok = true;
        // Position rules look at what was kept so far, not at the input: Integer turns "1-2" into
        // 12, and Float turns "-1.2.3" into -1.23.
        switch (validation) {
        case InputValidation::None: ok = c != '\n' && c != '\b'; break;
        case InputValidation::Integer: ok = std::isdigit(u) || (c == '-' && out.empty()); break;
        case InputValidation::Float:
            ok = std::isdigit(u) || (c == '-' && out.empty()) || (c == '.' && out.find('.') == std::string::npos);
            break;
        case InputValidation::Alphanumeric: ok = std::isalnum(u) != 0; break;
        case InputValidation::Username: ok = std::isalnum(u) || c == '_'; break;
        case InputValidation::Name: ok = std::isalpha(u) || (c == ' ' && !out.empty() && out.back() != ' ') || u >= 0x80; break;
        }
        if (!ok) continue;
        if (validation == InputValidation::Username) c = static_cast<char>(std::tolower(u));
        out += c;
    }
    if (characterLimit > 0) {
        // Cut by characters, never inside a UTF-8 sequence.
        int count = 0;
        std::size_t i = 0;
        // Bytes of the form 10xxxxxx continue a character, so only the others count. With limit 2,
        // "éab" stops at b and keeps three bytes.
        for (; i < out.size(); ++i) {
            if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80) {
                if (count == characterLimit) break;
                ++count;
            }
        }
        out.resize(i);
    }
    return out;
}

void TextInput::SetValue(const std::string& value)
{
    std::string v = Validate(value);
    if (v == m_value) {
        UpdateLabel();
        return;
    }
    m_value = std::move(v);
    UpdateLabel();
    onChange.Raise();
}

void TextInput::SetSelected(bool selected)
{
    m_selected = selected;
    UpdateLabel();
}

void TextInput::Submit()
{
    // Raised while still selected; if a listener empties the value, the deselection that follows
    // brings the default text back.
    onSubmit.Raise();
    SetSelected(false);
}

void TextInput::UpdateLabel()
{
    Label* l = label.Get();
    if (!l) return;
    // What the player typed prints as typed, never as markup.
    l->SetText(m_value.empty() && !m_selected ? defaultText : Markup::Escape(m_value));
}

void TextInput::RemapReferences(const CloneMap& map) { label = map.Remap(label); }

void TextInput::OnStart()
{
    if (!label) label = Ref<Label>(Object().GetComponentInChildren<Label>());
    UpdateLabel();
}

void TextInput::OnUpdate()
{
    if (!m_selected) return;
    std::string typed = Input::InputString();
    if (typed.empty()) return;
    std::string next = m_value;
    bool submit = false;
    for (char c : typed) {
        if (c == '\b') {
            // One character back, whole UTF-8 sequences at a time.
            while (!next.empty() && (static_cast<unsigned char>(next.back()) & 0xC0) == 0x80) next.pop_back();
            if (!next.empty()) next.pop_back();
        } else if (c == '\n') {
            submit = true;
            break;
        } else {
            next += c;
        }
    }
    // Stored before submitting, so onSubmit listeners read the finished value.
    SetValue(next);
    if (submit) Submit();
}

} // namespace Platform::UI
