#pragma once

#include "platform/ui/Markup.h"
#include "platform/ui/Widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform::UI {

class Font;

enum class Overflow {
    ShrinkContent, // smaller font until the text fits the rectangle
    ClampContent,  // wrap to the width, drop lines that do not fit the height
    ResizeFreely,  // the rectangle takes the printed size, no wrapping
    ResizeHeight,  // wrap to the width, the height takes the printed height
};

// A widget of text. Inline markup ("[rrggbb]", "[-]", "[b]"...) styles runs of it unless
// encoding is off; the printed size comes from the font's fixed-advance metric.
class Label : public Widget {
public:
    PLATFORM_CLONEABLE(Label)
    Label() = default;
    Label(const Label&) = default;

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size);
    Overflow GetOverflow() const { return m_overflow; }
    void SetOverflow(Overflow overflow);
    std::shared_ptr<Font> GetFont() const { return m_font; }
    void SetFont(std::shared_ptr<Font> font);

    bool SupportEncoding() const { return m_encoding; }
    void SetSupportEncoding(bool encoding);
    int MaxLineCount() const { return m_maxLines; }
    void SetMaxLineCount(int lines); // 0 = no limit
    int SpacingX() const { return m_spacingX; }
    int SpacingY() const { return m_spacingY; }
    void SetSpacing(int x, int y);

    // The text as printed: markup removed, wrapped and clamped by the overflow mode.
    std::string PrintedText() const;
    const std::vector<std::string>& PrintedLines() const;
    // Styled runs of the text (before wrapping).
    std::vector<TextRun> Runs() const;
    // The colour a run prints in: the label's final colour tinted by the run's colour.
    Color RunColor(const TextRun& run) const;
    Vec2 PrintedSize() const;
    // The font size after shrinking to fit.
    int FinalFontSize() const;

    void MakePixelPerfect() override;

protected:
    void OnGeometryChanged() override;

private:
    void MarkTextChanged();
    void Process() const;

    std::string m_text;
    int m_fontSize = 16;
    Overflow m_overflow = Overflow::ShrinkContent;
    std::shared_ptr<Font> m_font;
    bool m_encoding = true;
    int m_maxLines = 0;
    int m_spacingX = 0;
    int m_spacingY = 0;

    mutable bool m_dirty = true;
    mutable bool m_processing = false;
    mutable std::vector<std::string> m_lines;
    mutable Vec2 m_printed;
    mutable int m_finalFontSize = 16;
};

} // namespace Platform::UI
