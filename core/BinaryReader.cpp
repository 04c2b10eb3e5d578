/*
 * Decodes numbers, varints, strings and byte runs from m_position onward. The fixed-width readers
 * share Get, which checks the bounds, assembles the bytes and advances; the typed methods then
 * narrow or reinterpret the bits. Varints, strings and byte runs do their own bounds checks but
 * keep the same contract: a failure sets m_failed and leaves m_position where the read began.
 */
#include "core/BinaryReader.h"

#include "core/Utf8.h"

#include <bit>

// Byte i lands at bit 8 * i whatever the host's byte order, so 34 12 gives 0x1234. The count must
// not exceed 8, the width of the result.
std::optional<uint64_t> BinaryReader::Get(size_t count)
{
    if (m_failed || Remaining() < count) {
        m_failed = true;
        return std::nullopt;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v |= uint64_t(m_bytes[m_position + i]) << (8 * i);
    m_position += count;
    return v;
}

std::optional<uint8_t> BinaryReader::ReadByte()
{
    auto v = Get(1);
    if (!v)
        return std::nullopt;
    return static_cast<uint8_t>(*v);
}

std::optional<int8_t> BinaryReader::ReadSByte()
{
    auto v = Get(1);
    if (!v)
        return std::nullopt;
    // Going through the unsigned type of the same width turns the top bit into the sign: 0xFF
    // becomes -1.
    return static_cast<int8_t>(static_cast<uint8_t>(*v));
}

std::optional<bool> BinaryReader::ReadBoolean()
{
    auto v = Get(1);
    if (!v)
        return std::nullopt;
    return *v != 0;
}

std::optional<int16_t> BinaryReader::ReadInt16()
{
    auto v = Get(2);
    if (!v)
        return std::nullopt;
    return static_cast<int16_t>(static_cast<uint16_t>(*v));
}

std::optional<uint16_t> BinaryReader::ReadUInt16()
{
    auto v = Get(2);
    if (!v)
        return std::nullopt;
    return static_cast<uint16_t>(*v);
}

std::optional<int32_t> BinaryReader::ReadInt32()
{
    auto v = Get(4);
    if (!v)
        return std::nullopt;
    return static_cast<int32_t>(static_cast<uint32_t>(*v));
}

std::optional<uint32_t> BinaryReader::ReadUInt32()
{
    auto v = Get(4);
    if (!v)
        return std::nullopt;
    return static_cast<uint32_t>(*v);
}

std::optional<int64_t> BinaryReader::ReadInt64()
{
    auto v = Get(8);
    if (!v)
        return std::nullopt;
    return static_cast<int64_t>(*v);
}

std::optional<uint64_t> BinaryReader::ReadUInt64() { return Get(8); }

std::optional<float> BinaryReader::ReadSingle()
{
    auto v = Get(4);
    if (!v)
        return std::nullopt;
    // Reinterprets the bits instead of converting the number: 0x3F800000 is 1.0, not 1065353216.0.
    return std::bit_cast<float>(static_cast<uint32_t>(*v));
}

std::optional<double> BinaryReader::ReadDouble()
{
    auto v = Get(8);
    if (!v)
        return std::nullopt;
    return std::bit_cast<double>(*v);
}

// Advances a local position and commits it only once the last byte is found, so a truncated value
// consumes nothing. The bytes AC 02 give 0x2C + (2 << 7) = 300.
std::optional<int32_t> BinaryReader::Read7BitEncodedInt()
{
    if (m_failed)
        return std::nullopt;
    uint32_t value = 0;
    size_t pos = m_position;
    for (int shift = 0; shift < 35; shift += 7) {
        if (pos >= m_bytes.size())
            break;
        const uint8_t b = m_bytes[pos++];
        // At shift 28 only four bits of the result are left. The test also rejects a set
        // continuation bit, so no sixth byte is ever wanted.
        if (shift == 28 && b > 0x0F)
            break;
        value |= uint32_t(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            m_position = pos;
            return static_cast<int32_t>(value);
        }
    }
    m_failed = true;
    return std::nullopt;
}

std::optional<std::string> BinaryReader::ReadString()
{
    // Remembered because the count has already been consumed when the later checks fail.
    const size_t start = m_position;
    auto count = Read7BitEncodedInt();
    if (!count)
        return std::nullopt;
    // Checked before the string is built, so a corrupt count cannot cause a huge allocation.
    if (*count < 0 || static_cast<size_t>(*count) > Remaining()) {
        m_position = start;
        m_failed = true;
        return std::nullopt;
    }
    std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_position), static_cast<size_t>(*count));
    if (!Utf8::IsValid(text)) {
        m_position = start;
        m_failed = true;
        return std::nullopt;
    }
    m_position += static_cast<size_t>(*count);
    return text;
}

// The result is a view into the source bytes, not a copy, and is valid only as long as they are. A
// count of zero succeeds even at the end.
std::optional<std::span<const uint8_t>> BinaryReader::ReadBytes(size_t count)
{
    if (m_failed || Remaining() < count) {
        m_failed = true;
        return std::nullopt;
    }
    auto out = m_bytes.subspan(m_position, count);
    m_position += count;
    return out;
}
