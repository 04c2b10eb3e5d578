#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/io/coded_stream.h>

#include "profile/wire/WireFormat.h"

// Message writers are templates over one of two sinks with the same calls: WireSizer measures
// every nested message (and refuses what cannot be written), WireEmitter then writes the bytes
// into a buffer of exactly that size, taking the measured lengths in the same order.
namespace ProfileWire {

using Coded = google::protobuf::io::CodedOutputStream;

class WireSizer {
public:
    explicit WireSizer(const WireLimits& limits = {}) : m_maxDepth(limits.maxDepth) {
        m_lengths.reserve(256); // a full profile has about 250 nested messages
    }

    bool Ok() const { return !m_failed; }
    const std::string& Error() const { return m_error; }
    size_t Size() const { return m_size; }
    const std::vector<uint32_t>& Lengths() const { return m_lengths; }

    void Fail(std::string_view why);

    void Int32(uint32_t field, int32_t v) {
        m_size += TagSize(field) + Coded::VarintSize32SignExtended(v);
    }
    void UInt32(uint32_t field, uint32_t v) { m_size += TagSize(field) + Coded::VarintSize32(v); }
    void SInt64(uint32_t field, int64_t v) {
        m_size += TagSize(field) + Coded::VarintSize64(ZigZagEncode64(v));
    }
    void Float(uint32_t field, float) { m_size += TagSize(field) + 4; }
    void Bool(uint32_t field, bool) { m_size += TagSize(field) + 1; }
    void Enum(uint32_t field, int32_t v, int32_t max, const char* enumName) {
        if (v < 0 || v > max) {
            FailEnum(enumName, v);
            return;
        }
        Int32(field, v);
    }
    void String(uint32_t field, std::string_view s) {
        m_size += TagSize(field) + Coded::VarintSize32(static_cast<uint32_t>(s.size())) + s.size();
    }

    template <class Body>
    void Message(uint32_t field, const char* name, Body&& body) {
        if (!Ok()) return;
        if (m_depth >= m_maxDepth) {
            FailDepth(name);
            return;
        }
        const size_t slot = m_lengths.size();
        m_lengths.push_back(0);
        const size_t start = m_size;
        const char* outer = m_current;
        m_current = name;
        ++m_depth;
        body();
        --m_depth;
        m_current = outer;
        const size_t length = m_size - start;
        if (length > kMaxLength) {
            FailSize(name);
            return;
        }
        m_lengths[slot] = static_cast<uint32_t>(length);
        m_size += TagSize(field) + Coded::VarintSize32(static_cast<uint32_t>(length));
    }

private:
    static constexpr size_t kMaxLength = 0x7fffffffu;
    static size_t TagSize(uint32_t field) { return Coded::VarintSize32(field << 3); }
    void FailEnum(const char* enumName, int32_t v);
    void FailDepth(const char* name);
    void FailSize(const char* name);

    size_t m_size = 0;
    std::vector<uint32_t> m_lengths;
    std::string m_error;
    bool m_failed = false;
    const char* m_current = "root";
    int m_depth = 0;
    int m_maxDepth;
};

class WireEmitter {
public:
    WireEmitter(uint8_t* out, const std::vector<uint32_t>& lengths) : m_p(out), m_lengths(lengths) {}

    bool Ok() const { return true; }
    void Fail(std::string_view) {}
    uint8_t* Cursor() const { return m_p; }

    void Int32(uint32_t field, int32_t v) {
        Tag(field, WireType::Varint);
        m_p = Coded::WriteVarint32SignExtendedToArray(v, m_p);
    }
    void UInt32(uint32_t field, uint32_t v) {
        Tag(field, WireType::Varint);
        m_p = Coded::WriteVarint32ToArray(v, m_p);
    }
    void SInt64(uint32_t field, int64_t v) {
        Tag(field, WireType::Varint);
        m_p = Coded::WriteVarint64ToArray(ZigZagEncode64(v), m_p);
    }
    void Float(uint32_t field, float v) {
        Tag(field, WireType::Fixed32);
        uint32_t bits;
        static_assert(sizeof bits == sizeof v);
        __builtin_memcpy(&bits, &v, sizeof bits);
        m_p = Coded::WriteLittleEndian32ToArray(bits, m_p);
    }
    void Bool(uint32_t field, bool v) {
        Tag(field, WireType::Varint);
        *m_p++ = v ? 1 : 0;
    }
    void Enum(uint32_t field, int32_t v, int32_t, const char*) { Int32(field, v); }
    void String(uint32_t field, std::string_view s) {
        Tag(field, WireType::LengthDelimited);
        m_p = Coded::WriteVarint32ToArray(static_cast<uint32_t>(s.size()), m_p);
        if (!s.empty()) m_p = Coded::WriteRawToArray(s.data(), static_cast<int>(s.size()), m_p);
    }

    template <class Body>
    void Message(uint32_t field, const char*, Body&& body) {
        Tag(field, WireType::LengthDelimited);
        m_p = Coded::WriteVarint32ToArray(m_lengths[m_next++], m_p);
        body();
    }

private:
    void Tag(uint32_t field, WireType type) { m_p = Coded::WriteTagToArray(MakeTag(field, type), m_p); }

    uint8_t* m_p;
    const std::vector<uint32_t>& m_lengths;
    size_t m_next = 0;
};

} // namespace ProfileWire
