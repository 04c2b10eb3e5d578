#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Little-endian reader over a byte span (which must outlive it); the counterpart of BinaryWriter.
// Every read gives none, without consuming, when the bytes left cannot hold the value; the
// first failure sticks, so a format can read a whole group and test once.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : m_bytes(bytes) {}

    std::optional<uint8_t> ReadByte();
    std::optional<int8_t> ReadSByte();
    std::optional<bool> ReadBoolean(); // any non-zero byte is true
    std::optional<int16_t> ReadInt16();
    std::optional<uint16_t> ReadUInt16();
    std::optional<int32_t> ReadInt32();
    std::optional<uint32_t> ReadUInt32();
    std::optional<int64_t> ReadInt64();
    std::optional<uint64_t> ReadUInt64();
    std::optional<float> ReadSingle();
    std::optional<double> ReadDouble();
    // At most five bytes, the fifth holding only the top four bits.
    std::optional<int32_t> Read7BitEncodedInt();
    // A negative count, a count beyond the bytes left or text that is not UTF-8 gives none.
    std::optional<std::string> ReadString();
    std::optional<std::span<const uint8_t>> ReadBytes(size_t count);

    // The bytes not read yet, without consuming them.
    std::span<const uint8_t> Rest() const { return m_bytes.subspan(m_position); }
    size_t Position() const { return m_position; }
    size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return m_position == m_bytes.size(); }
    bool Failed() const { return m_failed; }
    // For a format that finds a fault of its own in what it read.
    void Fail() { m_failed = true; }

private:
    std::optional<uint64_t> Get(size_t count);

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    bool m_failed = false;
};
