/*
 * Reads and writes UTF-8 one code point at a time. Validation, UTF-16 counting and sanitizing all
 * loop over DecodeNext, so they agree on what counts as valid. They rely on it leaving the
 * position alone when it fails.
 */
#include "core/Utf8.h"

namespace Utf8 {

bool DecodeNext(std::string_view text, size_t& pos, char32_t& codePoint)
{
    if (pos >= text.size())
        return false;
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    size_t length;
    char32_t cp;
    char32_t minimum;
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return false;
    }
    // pos is below the size here, so this subtraction cannot wrap as pos + length could.
    if (text.size() - pos < length)
        return false;
    // Each continuation byte adds six bits: for E2 82 AC, cp goes from 2 to 0x82 to 0x20AC.
    for (size_t i = 1; i < length; ++i) {
        const unsigned char b = byte(pos + i);
        if ((b & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, which is below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    codePoint = cp;
    pos += length;
    return true;
}

// Encodes whatever it is given, so the caller must keep out surrogates and values above 0x10FFFF.
void Append(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsValid(std::string_view text) { return Utf16Length(text).has_value(); }

std::optional<size_t> Utf16Length(std::string_view text)
{
    size_t units = 0;
    size_t pos = 0;
    char32_t cp;
    while (pos < text.size()) {
        if (!DecodeNext(text, pos, cp))
            return std::nullopt;
        // Code points from 0x10000 up take a surrogate pair.
        units += cp >= 0x10000 ? 2 : 1;
    }
    return units;
}

std::string Sanitize(std::string_view text, std::string_view replacement)
{
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        char32_t cp;
        if (DecodeNext(text, pos, cp)) {
            out.append(text.substr(start, pos - start));
        } else {
            out.append(replacement);
            // Skips one byte only, so a good character after a broken lead byte survives: C3 41
            // becomes the replacement and then A.
            pos = start + 1;
        }
    }
    return out;
}

} // namespace Utf8
