#pragma once

#include <cstdint>
#include <memory>
#include <optional>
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
// the bytes left in the enclosing message; nesting is bounded, and so is what the decode builds
// (see WireLimits); the first failure is kept as a text naming the path of messages and fields
// where it happened, and every later call fails.
class WireReader {
public:
    WireReader(const uint8_t* data, size_t size, const WireLimits& limits = {});

    bool Ok() const { return !m_failed; }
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

    // Counts `count` repeated records of a kind about to be built and charges their estimated
    // bytes; false (the decode fails with the reason) beyond the limits.
    bool Build(Built kind, size_t count, size_t bytes) {
        size_t& n = m_builtCount[static_cast<int>(kind)];
        n += count;
        m_builtBytes += bytes;
        if (n <= m_maxCount[static_cast<int>(kind)] && m_builtBytes <= m_maxBuiltBytes) return true;
        return OverBudget(kind);
    }
    // Charges the estimated bytes of a record or text about to be built.
    bool Charge(size_t bytes) {
        m_builtBytes += bytes;
        return m_builtBytes <= m_maxBuiltBytes || OverBudget(std::nullopt);
    }
    // Estimated bytes built so far.
    size_t BuiltBytes() const { return m_builtBytes; }

    // The usual wire type inline; the other encodings the values allow, and failures, out of line.
    bool ReadInt32(const WireField& f, int32_t& out) {
        if (f.type == WireType::Varint) {
            uint32_t v;
            if (m_in.ReadVarint32(&v)) {
                out = static_cast<int32_t>(v);
                return true;
            }
        }
        return ReadInt32Slow(f, out);
    }
    bool ReadBool(const WireField& f, bool& out) {
        if (f.type == WireType::Varint) {
            uint64_t v;
            if (m_in.ReadVarint64(&v)) {
                out = v != 0;
                return true;
            }
        }
        return ReadBoolSlow(f, out);
    }
    bool ReadFloat(const WireField& f, float& out) {
        if (f.type == WireType::Fixed32) {
            uint32_t bits;
            if (m_in.ReadLittleEndian32(&bits)) {
                __builtin_memcpy(&out, &bits, sizeof out);
                return true;
            }
        }
        return ReadFloatSlow(f, out);
    }
    bool ReadSInt64(const WireField& f, int64_t& out);
    bool ReadString(const WireField& f, std::string& out) {
        uint64_t length = 0;
        if (f.type == WireType::LengthDelimited && m_in.ReadVarint64(&length) && Fits(length) && Charge(length) &&
            m_in.ReadString(&out, static_cast<int>(length)))
            return true;
        return StringFailed(f, length);
    }
    // An enumeration number, refused outside 0..max.
    bool ReadEnum(const WireField& f, int32_t& out, int32_t max, const char* enumName) {
        int32_t v = 0;
        if (!ReadInt32(f, v)) return false;
        if (v < 0 || v > max) return OutOfRange(v, enumName);
        out = v;
        return true;
    }
    template <class E>
    bool ReadEnum(const WireField& f, E& out, int32_t max, const char* enumName) {
        int32_t v = 0;
        if (!ReadEnum(f, v, max, enumName)) return false;
        out = static_cast<E>(v);
        return true;
    }
    // One element, or the packed form holding several; add (int32_t) -> bool may refuse one.
    template <class Add>
    bool ReadRepeatedInt32(const WireField& f, Add&& add);
    bool ReadRepeatedFloat(const WireField& f, std::vector<float>& out);
    // The date-time message, or the fixed 64-bit tick difference from 1970-01-01.
    bool ReadDate(const WireField& f, DateTime& out);

private:
    // Ends are checked here rather than with the stream's limits: one comparison per field.
    struct Frame {
        const char* name;
        uint32_t field;      // field being read in this message
        uint32_t groupField; // 0 for a length-delimited message
        int end;             // position just after the message
    };

    // The next field of the current message; false at its end or on a failure (see Ok).
    bool NextField(WireField& f) {
        if (m_failed) return false;
        Frame& frame = m_frames[m_depth];
        const int left = frame.end - m_in.CurrentPosition();
        if (left <= 0) {
            frame.field = 0;
            if (left < 0) return Fail("a value runs past the end of its message");
            return frame.groupField != 0 && Fail("group ended without its end-group key");
        }
        const void* data;
        int available;
        m_in.GetDirectBufferPointerInline(&data, &available);
        if (available <= 0) return Truncated("message"); // cannot happen while ends stay inside the input
        const uint8_t first = *static_cast<const uint8_t*>(data);
        const uint32_t tag = m_in.ReadTag();
        f.number = TagField(tag);
        f.type = TagType(tag);
        frame.field = f.number;
        const uint32_t type = tag & 7u;
        if (f.number == 0 || type == 4 || type > 5) return OddKey(f, tag, first);
        return true;
    }
    // Opens a message that ends at the given position (a group ends where its parent does).
    bool Enter(const char* name, uint32_t groupField, int end) {
        if (m_depth >= m_maxDepth) return TooDeep(name);
        m_frames[++m_depth] = {name, 0, groupField, end};
        return true;
    }
    // Bytes up to the end of the current message; negative when the last value read ran past it.
    int BytesLeft() const { return m_frames[m_depth].end - m_in.CurrentPosition(); }
    // Whether a payload of this length fits before the end of the current message.
    bool Fits(uint64_t length) const {
        const int left = BytesLeft();
        return left >= 0 && length <= static_cast<uint64_t>(left);
    }
    // A length that fits in the bytes left.
    bool ReadLength(uint64_t& length, const char* what) {
        const bool read = m_in.ReadVarint64(&length);
        if (read && Fits(length)) return true;
        return LengthFailed(length, what, read);
    }
    bool LengthFailed(uint64_t length, const char* what, bool read);
    bool OddKey(const WireField& f, uint32_t tag, uint8_t first);
    bool OverBudget(std::optional<Built> kind);
    bool TooDeep(const char* name);
    bool ReadInt32Slow(const WireField& f, int32_t& out);
    bool ReadBoolSlow(const WireField& f, bool& out);
    bool ReadFloatSlow(const WireField& f, float& out);
    bool StringFailed(const WireField& f, uint64_t length);
    bool OutOfRange(int32_t v, const char* enumName);
    bool WrongType(const WireField& f, const char* what);
    bool Truncated(const char* what);

    google::protobuf::io::CodedInputStream m_in;
    // The open messages, root first: in the reader itself for usual limits, else on the heap.
    static constexpr int kInlineFrames = 72;
    Frame m_inlineFrames[kInlineFrames];
    std::unique_ptr<Frame[]> m_heapFrames;
    Frame* m_frames = m_inlineFrames;
    int m_depth = -1; // index of the innermost open message
    std::string m_error;
    int m_size; // bytes accepted
    int m_maxDepth;
    size_t m_builtCount[kBuiltKinds] = {};
    size_t m_maxCount[kBuiltKinds];
    size_t m_builtBytes = 0;
    size_t m_maxBuiltBytes;
    bool m_failed = false;
};

template <class OnField>
bool WireReader::ReadRoot(const char* name, OnField&& onField) {
    m_frames[++m_depth] = {name, 0, 0, m_size};
    WireField f;
    while (NextField(f)) {
        if (!onField(f)) return Ok() ? Fail("field refused") : false;
    }
    if (!Ok()) return false;
    --m_depth;
    return true;
}

template <class OnField>
bool WireReader::ReadMessage(const WireField& f, const char* name, OnField&& onField) {
    if (f.type == WireType::LengthDelimited) {
        uint64_t length = 0;
        if (!ReadLength(length, name)) return false;
        if (!Enter(name, 0, m_in.CurrentPosition() + static_cast<int>(length))) return false;
    } else if (f.type == WireType::StartGroup) {
        if (!Enter(name, f.number, m_frames[m_depth].end)) return false;
    } else {
        return WrongType(f, name);
    }
    WireField g;
    while (NextField(g)) {
        if (!onField(g)) return Ok() ? Fail("field refused") : false;
    }
    if (!Ok()) return false;
    --m_depth;
    return true;
}

template <class Add>
bool WireReader::ReadRepeatedInt32(const WireField& f, Add&& add) {
    if (f.type != WireType::LengthDelimited) {
        int32_t v = 0;
        if (!ReadInt32(f, v)) return false;
        return add(v);
    }
    uint64_t length = 0;
    if (!ReadLength(length, "packed list")) return false;
    const int end = m_in.CurrentPosition() + static_cast<int>(length);
    while (m_in.CurrentPosition() < end) {
        uint32_t v = 0;
        if (!m_in.ReadVarint32(&v)) return Truncated("packed varint");
        if (!add(static_cast<int32_t>(v))) return false;
    }
    if (m_in.CurrentPosition() != end) return Fail("a packed value runs past the end of its list");
    return true;
}

} // namespace ProfileWire
