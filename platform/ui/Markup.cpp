/*
 * Splits text with inline tags into styled runs, and derives the plain text from those same runs.
 * Parse walks the text once, passing each '[' to ApplyTag, which changes the running Style or
 * reports that the bracket is ordinary text. Escape and ColorTag go the other way and write markup
 * that Parse reads back.
 */
#include "platform/ui/Markup.h"

#include <cctype>
#include <cstdio>

namespace Platform::UI {
namespace {

// True for an empty string as well, so the caller checks the length first. The cast matters
// because isxdigit is undefined for negative char values.
bool IsHex(std::string_view s)
{
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Colours form a stack so that "[-]" returns to the previous one. ignoreColors counts depth, so
// nested "[c]" blocks end only at the outermost "[/c]".
struct Style {
    std::vector<Color> colors;
    int ignoreColors = 0;
    bool bold = false, italic = false, underline = false, strike = false;
};

// Reads one tag at text[i] == '['; returns its length when it is markup, else 0.
std::size_t ApplyTag(std::string_view text, std::size_t i, Style& style, std::string& literal)
{
    std::size_t close = text.find(']', i + 1);
    if (close == std::string_view::npos) return 0;
    std::string_view tag = text.substr(i + 1, close - i - 1);
    std::size_t length = close - i + 1;
    if (tag == "[") { literal = "["; return length; }
    // With no colour pushed the tag changes nothing, but it is still removed from the text.
    if (tag == "-") { if (!style.colors.empty()) style.colors.pop_back(); return length; }
    if (tag == "b") { style.bold = true; return length; }
    if (tag == "/b") { style.bold = false; return length; }
    if (tag == "i") { style.italic = true; return length; }
    if (tag == "/i") { style.italic = false; return length; }
    if (tag == "u") { style.underline = true; return length; }
    if (tag == "/u") { style.underline = false; return length; }
    if (tag == "s") { style.strike = true; return length; }
    if (tag == "/s") { style.strike = false; return length; }
    if (tag == "c") { ++style.ignoreColors; return length; }
    if (tag == "/c") { if (style.ignoreColors > 0) --style.ignoreColors; return length; }
    if ((tag.size() == 6 || tag.size() == 8) && IsHex(tag)) {
        auto parsed = ParseHexColor(tag);
        if (!parsed) return 0;
        Color c = parsed->ToColor();
        if (tag.size() == 6) c.a = 1.0f;
        style.colors.push_back(c);
        return length;
    }
    return 0;
}

} // namespace

std::vector<TextRun> Markup::Parse(std::string_view text)
{
    std::vector<TextRun> runs;
    Style style;
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        TextRun run;
        // Inside "[c]" colours are still pushed and popped, only not shown; the top one applies
        // again after "[/c]".
        run.color = (style.colors.empty() || style.ignoreColors > 0) ? Color::White() : style.colors.back();
        run.bold = style.bold;
        run.italic = style.italic;
        run.underline = style.underline;
        run.strike = style.strike;
        // Tags without a visible effect do not split the text: "a[b][/b]c" gives one run, "ac".
        if (!runs.empty()) {
            TextRun& last = runs.back();
            if (last.color == run.color && last.bold == run.bold && last.italic == run.italic &&
                last.underline == run.underline && last.strike == run.strike) {
                last.text.append(piece);
                return;
            }
        }
        run.text.assign(piece);
        runs.push_back(std::move(run));
    };
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '[') { ++i; continue; }
        std::string literal;
        // ApplyTag changes the style before the text ahead of the tag has been added, so the old
        // style is kept to be put back for that text.
        Style before = style;
        std::size_t length = ApplyTag(text, i, style, literal);
        // Not a tag: start stays put, so the bracket remains in the pending text. In "[[b]x" the
        // first bracket prints and the second opens the tag.
        if (length == 0) { ++i; continue; }
        // The text before the tag keeps the style it was written in.
        Style after = style;
        style = before;
        append(text.substr(start, i - start));
        style = after;
        append(literal);
        i += length;
        start = i;
    }
    append(text.substr(start));
    return runs;
}

std::string Markup::Strip(std::string_view text)
{
    std::string out;
    for (const TextRun& run : Parse(text)) out += run.text;
    return out;
}

std::string Markup::Escape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Only the opening bracket needs replacing: "[b]" becomes "[[]b]", which prints as "[b]".
        if (c == '[') out += "[[]";
        else out += c;
    }
    return out;
}

std::string Markup::ColorTag(const Color& color, bool withAlpha)
{
    Color32 c = Color32::FromColor(color);
    char buffer[16];
    if (withAlpha) std::snprintf(buffer, sizeof buffer, "[%02x%02x%02x%02x]", c.r, c.g, c.b, c.a);
    else std::snprintf(buffer, sizeof buffer, "[%02x%02x%02x]", c.r, c.g, c.b);
    return buffer;
}

} // namespace Platform::UI
