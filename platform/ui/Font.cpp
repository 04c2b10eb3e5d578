/*
 * Links fonts into replacement chains. SetReplacement refuses a chain that already contains this
 * font, which is why Resolved can follow the links to their end without a loop check.
 */
#include "platform/ui/Font.h"

#include "platform/engine/Log.h"

namespace Platform::UI {

bool Font::SetReplacement(std::shared_ptr<Font> font)
{
    for (const Font* f = font.get(); f; f = f->m_replacement.get()) {
        if (f == this) {
            Log::Error("[Font] Replacing '" + m_name + "' would make a loop of fonts; ignored");
            return false;
        }
    }
    m_replacement = std::move(font);
    return true;
}

const Font& Font::Resolved() const
{
    const Font* f = this;
    while (f->m_replacement) f = f->m_replacement.get();
    return *f;
}

} // namespace Platform::UI
