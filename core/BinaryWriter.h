#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

// Little-endian writer over a growable buffer. Floats are IEEE 754; strings are UTF-8 with their
// byte count in front as a 7-bit varint (low group first, top bit set on all but the last byte).
class BinaryWriter {
public:
    void WriteByte(uint8_t value) { m_bytes.push_back(value); }
    void WriteSByte(int8_t value) { m_bytes.push_back(static_cast<uint8_t>(value)); }
    void WriteBoolean(bool value) { m_bytes.push_back(value ? 1 : 0); }
    void WriteInt16(int16_t value) { Put(static_cast<uint16_t>(value), 2); }
    void WriteUInt16(uint16_t value) { Put(value, 2); }
    void WriteInt32(int32_t value) { Put(static_cast<uint32_t>(value), 4); }
    void WriteUInt32(uint32_t value) { Put(value, 4); }
    void WriteInt64(int64_t value) { Put(static_cast<uint64_t>(value), 8); }
    void WriteUInt64(uint64_t value) { Put(value, 8); }
    void WriteSingle(float value);
    void WriteDouble(double value);
    void Write7BitEncodedInt(int32_t value);
    void WriteString(std::string_view utf8);
    void WriteBytes(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t> Take() { return std::move(m_bytes); }
    size_t Size() const { return m_bytes.size(); }

private:
    void Put(uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }

    std::vector<uint8_t> m_bytes;
};
