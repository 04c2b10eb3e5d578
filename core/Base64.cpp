/*
 * Converts bytes to Base64 text and back, passing three bytes or four characters at a time through
 * a 24-bit group. Encode indexes kAlphabet with each six-bit value, and Decode uses kValues, the
 * inverse table computed from the same string at compile time. Decode strips white space and
 * settles the padding before it reads any group, and one bad character discards the whole result.
 */
#include "core/Base64.h"

#include <array>

namespace Base64 {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<int8_t, 256> MakeTable()
{
    std::array<int8_t, 256> t{};
    // Unused entries need -1 because zero is the valid value of 'A'.
    for (auto& v : t)
        v = -1;
    for (int i = 0; i < 64; ++i)
        t[static_cast<unsigned char>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr std::array<int8_t, 256> kValues = MakeTable();

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

} // namespace

std::string Encode(std::span<const uint8_t> bytes)
{
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = bytes.size() - i;
    // One byte left over gives two characters and "==", two give three and "=". The single byte
    // 0x4D becomes "TQ==".
    if (rest > 0) {
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2)
            v |= uint32_t(bytes[i + 1]) << 8;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Decode(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (char c : text)
        if (!IsSpace(c))
            compact += c;
    if (compact.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    if (!compact.empty() && compact.back() == '=')
        padding = compact.size() >= 2 && compact[compact.size() - 2] == '=' ? 2 : 1;

    std::vector<uint8_t> out;
    out.reserve(compact.size() / 4 * 3);
    for (size_t i = 0; i < compact.size(); i += 4) {
        const bool last = i + 4 == compact.size();
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) {
            char c = compact[i + k];
            int8_t d;
            if (c == '=') {
                // Padding is accepted only in the last places of the last group. "A=B=" counts one
                // padding character, so the "=" at k = 1 is below 4 - 1 and gives none.
                if (!last || k < 4 - padding)
                    return std::nullopt;
                d = 0;
            } else {
                // The cast matters where char is signed: a byte above 127 would otherwise be a
                // negative index.
                d = kValues[static_cast<unsigned char>(c)];
                if (d < 0)
                    return std::nullopt;
            }
            v = (v << 6) | static_cast<uint32_t>(d);
        }
        out.push_back(static_cast<uint8_t>(v >> 16));
        // Padding characters entered the group as zero bits, so the bytes they stand for are left
        // out: "TQ==" yields just 0x4D.
        if (!last || padding < 2)
            out.push_back(static_cast<uint8_t>(v >> 8));
        if (!last || padding < 1)
            out.push_back(static_cast<uint8_t>(v));
    }
    return out;
}

} // namespace Base64
