#pragma once

#include "platform/math/Vec2.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// The headless font: every glyph (one UTF-8 code point) advances by the same fraction of the
// font size, so printed sizes are exact and the same on every machine.
struct FontMetric {
    float advance = 0.5f;    // glyph advance as a fraction of the font size
    float lineHeight = 1.0f; // line height as a fraction of the font size

    // Code points in the text (line breaks included).
    static int GlyphCount(std::string_view text);

    // Breaks plain text into lines: at line breaks, and (when maxWidth > 0) at the last blank
    // before a line would grow past maxWidth; a single word longer than the width is split.
    std::vector<std::string> Wrap(std::string_view text, float fontSize, float spacingX,
                                  float maxWidth) const;

    float LineWidth(std::string_view line, float fontSize, float spacingX) const;
    // Width of the widest line and height of all lines; no lines give zero.
    Vec2 PrintedSize(const std::vector<std::string>& lines, float fontSize, float spacingX,
                     float spacingY) const;
};

} // namespace Platform::UI
