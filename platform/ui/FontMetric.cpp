/*
 * Measures and wraps UTF-8 text with one fixed advance per code point. Wrap tests each candidate
 * line with LineWidth, which counts glyphs through GlyphCount, and PrintedSize measures finished
 * lines the same way. Sizes therefore agree only if both get the same font size and spacing.
 */
#include "platform/ui/FontMetric.h"

#include <algorithm>

namespace Platform::UI {
namespace {

// Continuation bytes look like 10xxxxxx. In the pair C3 A9, C3 & C0 is C0 and starts a glyph,
// while A9 & C0 is 80 and continues it.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the code point starting at text[i].
std::size_t CodePointLength(std::string_view text, std::size_t i)
{
    // Starts at 1, so a stray continuation byte still moves the caller forward.
    std::size_t n = 1;
    while (i + n < text.size() && IsContinuation(static_cast<unsigned char>(text[i + n]))) ++n;
    return n;
}

} // namespace

int FontMetric::GlyphCount(std::string_view text)
{
    int count = 0;
    for (char c : text)
        if (!IsContinuation(static_cast<unsigned char>(c))) ++count;
    return count;
}

float FontMetric::LineWidth(std::string_view line, float fontSize, float spacingX) const
{
    int n = GlyphCount(line);
    if (n == 0) return 0.0f;
    // Spacing lies between glyphs only: 4 glyphs at size 20, advance 0.5 and spacing 2 give 40 + 6
    // = 46.
    return n * fontSize * advance + (n - 1) * spacingX;
}

std::vector<std::string> FontMetric::Wrap(std::string_view text, float fontSize, float spacingX,
                                          float maxWidth) const
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (maxWidth <= 0.0f || LineWidth(paragraph, fontSize, spacingX) <= maxWidth) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy fill by code points, breaking at the last blank that fits.
            std::string current;
            std::size_t lastBlank = std::string::npos;
            for (std::size_t i = 0; i < paragraph.size();) {
                std::size_t len = CodePointLength(paragraph, i);
                std::string_view glyph = paragraph.substr(i, len);
                std::string candidate = current + std::string(glyph);
                // An empty line takes its first glyph even if that is too wide; otherwise the
                // retry below would never end.
                if (!current.empty() && LineWidth(candidate, fontSize, spacingX) > maxWidth) {
                    if (glyph == " ") { // a blank at the break point is dropped
                        lines.push_back(current);
                        current.clear();
                        lastBlank = std::string::npos;
                        i += len;
                        continue;
                    }
                    // With room for 5 glyphs, "ab cdef" overflows at "e": "ab" is pushed, "cd" is
                    // carried over, and "e" is tried again, giving "ab" and "cdef".
                    if (lastBlank != std::string::npos) {
                        lines.push_back(current.substr(0, lastBlank));
                        current = current.substr(lastBlank + 1);
                    } else {
                        lines.push_back(current);
                        current.clear();
                    }
                    lastBlank = std::string::npos;
                    for (std::size_t k = 0; k < current.size(); ++k)
                        if (current[k] == ' ') lastBlank = k;
                    continue; // retry the same glyph on the new line
                }
                if (glyph == " ") lastBlank = current.size();
                current = std::move(candidate);
                i += len;
            }
            lines.push_back(current);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

Vec2 FontMetric::PrintedSize(const std::vector<std::string>& lines, float fontSize, float spacingX,
                             float spacingY) const
{
    if (lines.empty()) return Vec2::Zero();
    float width = 0.0f;
    for (const std::string& line : lines) width = std::max(width, LineWidth(line, fontSize, spacingX));
    float lineStep = fontSize * lineHeight + spacingY;
    // The last line has no gap below it: 3 lines of height 20 with spacing 4 give 3 * 24 - 4 = 68.
    float height = lines.size() * lineStep - spacingY;
    return {width, height};
}

} // namespace Platform::UI
