#pragma once

#include "platform/math/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace Platform::UI {

// A stretch of printed text with one style.
struct TextRun {
    std::string text;
    Color color = Color::White(); // tint applied on top of the label's own colour
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};

// The label's inline markup: "[rrggbb]" and "[rrggbbaa]" push a colour, "[-]" pops it,
// "[b]" "[i]" "[u]" "[s]" and their "[/x]" closers switch styles, "[c]" … "[/c]" ignores the
// colours inside (the label's own colour shows). "[[]" prints a literal "[". Anything else in
// brackets is ordinary text.
class Markup {
public:
    // Runs in order; adjacent text with the same style is merged.
    static std::vector<TextRun> Parse(std::string_view text);
    // The text without its markup, as printed.
    static std::string Strip(std::string_view text);
    // Makes outside text (player names, server strings) print as typed.
    static std::string Escape(std::string_view text);
    // "[rrggbb]" in lower-case hexadecimal, or "[rrggbbaa]" when withAlpha.
    static std::string ColorTag(const Color& color, bool withAlpha = false);
};

} // namespace Platform::UI
