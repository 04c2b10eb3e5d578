/*
 * Holds the writes that need more than a plain call to Put: floats go out as their bit patterns,
 * strings behind a varint count.
 */
#include "core/BinaryWriter.h"

#include <bit>

void BinaryWriter::WriteSingle(float value) { Put(std::bit_cast<uint32_t>(value), 4); }

void BinaryWriter::WriteDouble(double value) { Put(std::bit_cast<uint64_t>(value), 8); }

void BinaryWriter::Write7BitEncodedInt(int32_t value)
{
    // Unsigned, so the shift brings in zeros and a negative value ends after five bytes. 300
    // becomes AC 02.
    uint32_t v = static_cast<uint32_t>(value);
    while (v >= 0x80) {
        m_bytes.push_back(static_cast<uint8_t>(v | 0x80));
        v >>= 7;
    }
    m_bytes.push_back(static_cast<uint8_t>(v));
}

void BinaryWriter::WriteString(std::string_view utf8)
{
    Write7BitEncodedInt(static_cast<int32_t>(utf8.size()));
    m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
}
