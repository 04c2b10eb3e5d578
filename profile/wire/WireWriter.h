#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/io/coded_stream.h>

#include "profile/wire/WireFormat.h"

namespace ProfileWire {

using Coded = google::protobuf::io::CodedOutputStream;

// Writes the wire form in one pass into a growing buffer, with the runtime's array writers. A
// nested message gets one byte for its length up front (almost every message of a profile is
// shorter than 128 bytes); a longer one moves its body up to make room for the longer varint.
// Refuses what cannot be written (the first reason wins) and nesting beyond the reader's limit,
// so that everything written can be read back.
class WireWriter {
public:
    explicit WireWriter(const WireLimits& limits = {});

    bool Ok() const { return !m_failed; }
    const std::string& Error() const { return m_error; }
    void Fail(std::string_view why);

    size_t Size() const { return static_cast<size_t>(m_p - m_begin); }
    std::vector<uint8_t> Bytes() const { return {m_begin, m_p}; }

    void Int32(uint32_t field, int32_t v) {
        Room(kMaxScalar);
        Tag(field, WireType::Varint);
        m_p = Coded::WriteVarint32SignExtendedToArray(v, m_p);
    }
    void SInt64(uint32_t field, int64_t v) {
        Room(kMaxScalar);
        Tag(field, WireType::Varint);
        m_p = Coded::WriteVarint64ToArray(ZigZagEncode64(v), m_p);
    }
    void Float(uint32_t field, float v) {
        Room(kMaxScalar);
        Tag(field, WireType::Fixed32);
        uint32_t bits;
        static_assert(sizeof bits == sizeof v);
        __builtin_memcpy(&bits, &v, sizeof bits);
        m_p = Coded::WriteLittleEndian32ToArray(bits, m_p);
    }
    void Bool(uint32_t field, bool v) {
        Room(kMaxScalar);
        Tag(field, WireType::Varint);
        *m_p++ = v ? 1 : 0;
    }
    void String(uint32_t field, std::string_view s) {
        if (s.size() > kMaxLength) {
            Fail("a text of more than 2 GB cannot be written");
            return;
        }
        Room(kMaxScalar + s.size());
        Tag(field, WireType::LengthDelimited);
        m_p = Coded::WriteVarint32ToArray(static_cast<uint32_t>(s.size()), m_p);
        if (!s.empty()) m_p = Coded::WriteRawToArray(s.data(), static_cast<int>(s.size()), m_p);
    }

    template <class Body>
    void Message(uint32_t field, const char* name, Body&& body) {
        if (m_failed) return;
        if (m_depth >= m_maxDepth) {
            FailDepth(name);
            return;
        }
        Room(kMaxScalar);
        Tag(field, WireType::LengthDelimited);
        const size_t lengthAt = Size();
        ++m_p;
        const char* outer = m_current;
        m_current = name;
        ++m_depth;
        body();
        --m_depth;
        m_current = outer;
        if (m_failed) return;
        const size_t length = Size() - lengthAt - 1;
        if (length < 0x80) {
            m_begin[lengthAt] = static_cast<uint8_t>(length);
            return;
        }
        WideLength(lengthAt, length, name);
    }

private:
    static constexpr size_t kMaxScalar = 16; // a key and a ten-byte varint, rounded up
    static constexpr size_t kMaxLength = 0x7fffffffu;

    void Tag(uint32_t field, WireType type) { m_p = Coded::WriteTagToArray(MakeTag(field, type), m_p); }
    void Room(size_t n) {
        if (static_cast<size_t>(m_end - m_p) < n) Grow(n);
    }
    void Grow(size_t n);
    void WideLength(size_t lengthAt, size_t length, const char* name);
    void FailDepth(const char* name);

    std::unique_ptr<uint8_t[]> m_buffer;
    uint8_t* m_begin = nullptr;
    uint8_t* m_p = nullptr;
    uint8_t* m_end = nullptr;
    std::string m_error;
    bool m_failed = false;
    const char* m_current = "root";
    int m_depth = 0;
    int m_maxDepth;
};

} // namespace ProfileWire
