#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <google/protobuf/io/coded_stream.h>

#include "core/DateTime.h"
#include "profile/wire/WireFormat.h"

namespace ProfileWire {

struct WireField {
    uint32_t number = 0;
    WireType type = WireType::Varint;
};

// Reads the profile's wire form from one flat buffer. Every read checks what it takes against
// the bytes left in the enclosing message; nesting is bounded; the first failure is kept as a
// text naming the path of messages and fields where it happened, and every later call fails.
class WireReader {
public:
    WireReader(const uint8_t* data, size_t size, const WireLimits& limits = {});

    bool Ok() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }
    // Records the failure (the first one wins) and returns false.
    bool Fail(std::string_view why);

    // Runs onField (const WireField&) -> bool for every field until the end of the input.
    template <class OnField>
    bool ReadRoot(const char* name, OnField&& onField);
    // Reads a nested message, length-delimited or written as a group, field by field.
    template <class OnField>
    bool ReadMessage(const WireField& f, const char* name, OnField&& onField);

    bool Skip(const WireField& f);

    bool ReadInt32(const WireField& f, int32_t& out);
    bool ReadBool(const WireField& f, bool& out);
    bool ReadFloat(const WireField& f, float& out);
    bool ReadSInt64(const WireField& f, int64_t& out);
    bool ReadString(const WireField& f, std::string& out);
    // An enumeration number, refused outside 0..max.
    bool ReadEnum(const WireField& f, int32_t& out, int32_t max, const char* enumName);
    template <class E>
    bool ReadEnum(const WireField& f, E& out, int32_t max, const char* enumName) {
        int32_t v = 0;
        if (!ReadEnum(f, v, max, enumName)) return false;
        out = static_cast<E>(v);
        return true;
    }
    // One element, or the packed form holding several.
    template <class Add>
    bool ReadRepeatedInt32(const WireField& f, Add&& add);
    bool ReadRepeatedFloat(const WireField& f, std::vector<float>& out);
    // The date-time message, or the fixed 64-bit tick difference from 1970-01-01.
    bool ReadDate(const WireField& f, DateTime& out);

private:
    struct Frame {
        const char* name;
        uint32_t field;      // field being read in this message
        uint32_t groupField; // 0 for a length-delimited message
    };

    bool NextField(WireField& f);
    bool Enter(const WireField& f, const char* name, uint32_t groupField);
    int BytesLeft() const { return m_in.BytesUntilLimit(); }
    bool WrongType(const WireField& f, const char* what);
    bool Truncated(const char* what);

    google::protobuf::io::CodedInputStream m_in;
    std::vector<Frame> m_frames;
    std::string m_error;
    int m_maxDepth;
};

template <class OnField>
bool WireReader::ReadRoot(const char* name, OnField&& onField) {
    m_frames.push_back({name, 0, 0});
    WireField f;
    while (NextField(f)) {
        if (!onField(f)) return Ok() ? Fail("field refused") : false;
    }
    if (!Ok()) return false;
    m_frames.pop_back();
    return true;
}

template <class OnField>
bool WireReader::ReadMessage(const WireField& f, const char* name, OnField&& onField) {
    if (f.type == WireType::LengthDelimited) {
        uint64_t length = 0;
        if (!m_in.ReadVarint64(&length)) return Truncated("message length");
        if (length > static_cast<uint64_t>(BytesLeft()))
            return Fail("length " + std::to_string(length) + " of " + name + " exceeds the " +
                        std::to_string(BytesLeft()) + " bytes left");
        if (!Enter(f, name, 0)) return false;
        const auto limit = m_in.PushLimit(static_cast<int>(length));
        WireField g;
        while (NextField(g)) {
            if (!onField(g)) return Ok() ? Fail("field refused") : false;
        }
        if (!Ok()) return false;
        m_in.PopLimit(limit);
        m_frames.pop_back();
        return true;
    }
    if (f.type == WireType::StartGroup) {
        if (!Enter(f, name, f.number)) return false;
        WireField g;
        while (NextField(g)) {
            if (!onField(g)) return Ok() ? Fail("field refused") : false;
        }
        if (!Ok()) return false;
        m_frames.pop_back();
        return true;
    }
    return WrongType(f, name);
}

template <class Add>
bool WireReader::ReadRepeatedInt32(const WireField& f, Add&& add) {
    if (f.type != WireType::LengthDelimited) {
        int32_t v = 0;
        if (!ReadInt32(f, v)) return false;
        add(v);
        return true;
    }
    uint64_t length = 0;
    if (!m_in.ReadVarint64(&length)) return Truncated("packed length");
    if (length > static_cast<uint64_t>(BytesLeft()))
        return Fail("packed length " + std::to_string(length) + " exceeds the " +
                    std::to_string(BytesLeft()) + " bytes left");
    const auto limit = m_in.PushLimit(static_cast<int>(length));
    while (BytesLeft() > 0) {
        uint64_t v = 0;
        if (!m_in.ReadVarint64(&v)) return Truncated("packed varint");
        add(static_cast<int32_t>(static_cast<uint32_t>(v)));
    }
    m_in.PopLimit(limit);
    return true;
}

} // namespace ProfileWire
