/*
 * Carries the reader's setup, its failure texts, the less usual encodings, skipping and dates. The
 * inline readers in the header handle the common wire type and drop into the Slow and Failed
 * methods here, which find out whether the value has another allowed encoding or must be reported.
 * Failures end in Fail, whose false result travels up through the field callbacks and stops each
 * NextField loop. A frame is popped only when its message was read to the end.
 */
#include "profile/wire/WireReader.h"

#include <algorithm>
#include <cstring>

#include "profile/wire/WireDate.h"

namespace ProfileWire {
namespace {

const char* TypeName(WireType t) {
    switch (t) {
    case WireType::Varint: return "varint";
    case WireType::Fixed64: return "fixed 64-bit";
    case WireType::LengthDelimited: return "length-delimited";
    case WireType::StartGroup: return "start-group";
    case WireType::EndGroup: return "end-group";
    case WireType::Fixed32: return "fixed 32-bit";
    }
    return "unknown";
}

// A refused input counts as 0 bytes, so the stream gets nothing to read and the casts to int
// cannot overflow.
size_t Accepted(size_t size, const WireLimits& limits) {
    return size <= limits.maxBytes && size < 0x7fffffffu ? size : 0;
}

} // namespace

WireReader::WireReader(const uint8_t* data, size_t size, const WireLimits& limits)
    : m_in(data, static_cast<int>(Accepted(size, limits))),
      m_size(static_cast<int>(Accepted(size, limits))),
      m_maxDepth(limits.maxDepth),
      m_maxBuiltBytes(limits.maxBuiltBytes) {
    for (int k = 0; k < kBuiltKinds; ++k) m_maxCount[k] = limits.MaxCount(static_cast<Built>(k));
    if (m_maxDepth < 0) m_maxDepth = 0;
    // The root takes a frame besides the m_maxDepth nested messages: the default 64 needs 65 and
    // stays inline, while 72 needs 73 and goes to the heap.
    if (m_maxDepth + 1 > kInlineFrames) {
        m_heapFrames = std::make_unique<Frame[]>(static_cast<size_t>(m_maxDepth) + 1);
        m_frames = m_heapFrames.get();
    }
    // Zero accepted from a non-empty input means refusal; an empty input is valid and reads as a
    // message without fields.
    if (size > 0 && Accepted(size, limits) == 0) {
        const size_t limit = limits.maxBytes < 0x7fffffffu ? limits.maxBytes : 0x7ffffffeu;
        Fail("input of " + std::to_string(size) + " bytes exceeds the limit of " + std::to_string(limit) + " bytes");
    }
}

// Joins the open frames into a path: a frame named A at field 4 and one named B at field 7 put
// "A.4 > B.7: " before the reason. A frame whose field is 0 is between fields and shows its name
// alone.
bool WireReader::Fail(std::string_view why) {
    if (m_failed) return false;
    m_failed = true;
    std::string path;
    for (int i = 0; i <= m_depth; ++i) {
        if (!*m_frames[i].name) continue; // the frame around a single message
        if (!path.empty()) path += " > ";
        path += m_frames[i].name;
        if (m_frames[i].field != 0) {
            path += '.';
            path += std::to_string(m_frames[i].field);
        }
    }
    m_error = path.empty() ? std::string(why) : path + ": " + std::string(why);
    if (m_error.empty()) m_error = "decode failed";
    return false;
}

bool WireReader::Truncated(const char* what) { return Fail(std::string("truncated or malformed ") + what); }

bool WireReader::WrongType(const WireField& f, const char* what) {
    return Fail(std::string("wire type ") + TypeName(f.type) + " is not allowed for " + what + " field " +
                std::to_string(f.number));
}

bool WireReader::OutOfRange(int32_t v, const char* enumName) {
    return Fail(std::to_string(v) + " is not a value of " + enumName);
}

bool WireReader::TooDeep(const char* name) {
    return Fail(std::string(name) + " nests deeper than " + std::to_string(m_maxDepth) + " messages");
}

bool WireReader::OddKey(const WireField& f, uint32_t tag, uint8_t first) {
    // ReadTag returns 0 on failure as well as for a zero key; the first byte, taken before the
    // read, tells them apart.
    if (tag == 0 && first != 0) return Truncated("field key");
    if (f.number == 0) return Fail("field number 0");
    if (f.type == WireType::EndGroup) {
        Frame& frame = m_frames[m_depth];
        // NextField passes on this false without a recorded failure, so the group's loop ends as
        // at any message end. A length-delimited message has groupField 0 and cannot match, as
        // field number 0 was refused above.
        if (frame.groupField == f.number) {
            frame.field = 0;
            return false; // the group's own end
        }
        return Fail("unexpected end-group key");
    }
    return Fail("wire type " + std::to_string(tag & 7u) + " is invalid");
}

// Build fails on either the count or the bytes; the count is looked at first, and if it is within
// its limit the bytes were the cause. kNames follows the order of Built.
bool WireReader::OverBudget(std::optional<Built> kind) {
    static constexpr const char* kNames[kBuiltKinds] = {"cars", "part profiles", "work items",
                                                        "receipts", "statistics", "list entries"};
    if (kind) {
        const int k = static_cast<int>(*kind);
        if (m_builtCount[k] > m_maxCount[k])
            return Fail(std::string("more than ") + std::to_string(m_maxCount[k]) + " " + kNames[k] +
                        ", beyond what a profile can hold");
    }
    return Fail("the decode would build more than " + std::to_string(m_maxBuiltBytes) + " bytes");
}

bool WireReader::LengthFailed(uint64_t length, const char* what, bool read) {
    if (!read) return Fail(std::string("truncated or malformed length of ") + what);
    // BytesLeft is negative when the length varint itself ran past the message, hence the floor of
    // 0.
    return Fail("length " + std::to_string(length) + " of " + what + " exceeds the " +
                std::to_string(std::max(BytesLeft(), 0)) + " bytes left");
}

// Must consume the whole value, since the next read takes a key from where it stops. A varint or
// fixed value that crosses the message end is caught by the following NextField.
bool WireReader::Skip(const WireField& f) {
    switch (f.type) {
    case WireType::Varint: {
        uint64_t v;
        return m_in.ReadVarint64(&v) || Truncated("varint");
    }
    case WireType::Fixed64: return m_in.Skip(8) || Truncated("fixed 64-bit value");
    case WireType::Fixed32: return m_in.Skip(4) || Truncated("fixed 32-bit value");
    case WireType::LengthDelimited: {
        uint64_t length = 0;
        if (!ReadLength(length, "unknown field")) return false;
        return m_in.Skip(static_cast<int>(length)) || Truncated("length-delimited value");
    }
    case WireType::StartGroup:
        // A group has no length, so its fields are skipped one by one until the end key; nested
        // groups recurse and count against the depth limit.
        return ReadMessage(f, "(unknown group)", [this](const WireField& g) { return Skip(g); });
    case WireType::EndGroup: break;
    }
    return Fail("unexpected end-group key");
}

bool WireReader::ReadInt32Slow(const WireField& f, int32_t& out) {
    switch (f.type) {
    case WireType::Varint: return Truncated("varint"); // the inline read failed
    case WireType::Fixed32: {
        uint32_t v;
        if (!m_in.ReadLittleEndian32(&v)) return Truncated("fixed 32-bit value");
        out = static_cast<int32_t>(v);
        return true;
    }
    case WireType::Fixed64: {
        uint64_t v;
        if (!m_in.ReadLittleEndian64(&v)) return Truncated("fixed 64-bit value");
        // The upper half is dropped: 0x100000005 becomes 5, and -1 in 64 bits stays -1.
        out = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    default: return WrongType(f, "integer");
    }
}

bool WireReader::ReadBoolSlow(const WireField& f, bool& out) {
    switch (f.type) {
    case WireType::Varint: return Truncated("varint");
    case WireType::Fixed32: {
        uint32_t v;
        if (!m_in.ReadLittleEndian32(&v)) return Truncated("fixed 32-bit value");
        out = v != 0;
        return true;
    }
    case WireType::Fixed64: {
        uint64_t v;
        if (!m_in.ReadLittleEndian64(&v)) return Truncated("fixed 64-bit value");
        // All 64 bits count, so 0x100000000 is true though its low half is 0.
        out = v != 0;
        return true;
    }
    default: return WrongType(f, "boolean");
    }
}

bool WireReader::ReadFloatSlow(const WireField& f, float& out) {
    if (f.type == WireType::Fixed32) return Truncated("float");
    if (f.type == WireType::Fixed64) {
        uint64_t bits;
        if (!m_in.ReadLittleEndian64(&bits)) return Truncated("double");
        double d;
        std::memcpy(&d, &bits, sizeof d);
        out = static_cast<float>(d);
        return true;
    }
    return WrongType(f, "float");
}

// ReadString chains its steps with &&, so the step that stopped it is found again here. A refused
// Charge has already recorded its reason, which is why Ok comes first.
bool WireReader::StringFailed(const WireField& f, uint64_t length) {
    if (!Ok()) return false;
    if (f.type != WireType::LengthDelimited) return WrongType(f, "string");
    if (!Fits(length))
        return Fail("string length " + std::to_string(length) + " exceeds the " + std::to_string(std::max(BytesLeft(), 0)) +
                    " bytes left");
    return Truncated("string");
}

bool WireReader::ReadSInt64(const WireField& f, int64_t& out) {
    switch (f.type) {
    case WireType::Varint: {
        uint64_t v;
        if (!m_in.ReadVarint64(&v)) return Truncated("varint");
        // ZigZag applies to the varint alone, where 3 means -2; the fixed forms hold the signed
        // number itself.
        out = ZigZagDecode64(v);
        return true;
    }
    case WireType::Fixed64: {
        uint64_t v;
        if (!m_in.ReadLittleEndian64(&v)) return Truncated("fixed 64-bit value");
        out = static_cast<int64_t>(v);
        return true;
    }
    case WireType::Fixed32: {
        uint32_t v;
        if (!m_in.ReadLittleEndian32(&v)) return Truncated("fixed 32-bit value");
        // Goes through int32_t to extend the sign: 0xffffffff becomes -1, not 4294967295.
        out = static_cast<int32_t>(v);
        return true;
    }
    default: return WrongType(f, "integer");
    }
}

bool WireReader::ReadRepeatedFloat(const WireField& f, std::vector<float>& out) {
    if (f.type != WireType::LengthDelimited) {
        float v = 0;
        if (!ReadFloat(f, v) || !Build(Built::Statistic, 1, 2 * sizeof v)) return false;
        out.push_back(v);
        return true;
    }
    uint64_t length = 0;
    if (!ReadLength(length, "packed list")) return false;
    if (length % 4 != 0) return Fail("packed floats of " + std::to_string(length) + " bytes");
    // The count is bounded by the bytes the input really has.
    const size_t count = static_cast<size_t>(length / 4);
    // Charged before the resize, so an oversized list fails before memory is taken for it. A
    // packed float costs 4 bytes here, a lone one 8.
    if (!Build(Built::Statistic, count, count * sizeof(float))) return false;
    // Appends, because a repeated field may arrive in several pieces.
    const size_t start = out.size();
    out.resize(start + count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        if (!m_in.ReadLittleEndian32(&bits)) return Truncated("packed float");
        std::memcpy(&out[start + i], &bits, sizeof bits);
    }
    return true;
}

bool WireReader::ReadDate(const WireField& f, DateTime& out) {
    if (f.type == WireType::Fixed64) {
        uint64_t v;
        if (!m_in.ReadLittleEndian64(&v)) return Truncated("fixed 64-bit date");
        const auto date = FromEpochTicks(static_cast<int64_t>(v));
        if (!date)
            return Fail("date of " + std::to_string(static_cast<int64_t>(v)) + " ticks from 1970 is out of range");
        out = *date;
        return true;
    }
    if (f.type != WireType::LengthDelimited && f.type != WireType::StartGroup) return WrongType(f, "date");
    // A missing field keeps its zero, so an empty message is day 0, 1970-01-01.
    int64_t value = 0;
    int32_t scale = 0;
    const bool read = ReadMessage(f, "DateTime", [&](const WireField& g) {
        switch (g.number) {
        case 1: return ReadSInt64(g, value);
        case 2: return ReadInt32(g, scale);
        default: return Skip(g);
        }
    });
    if (!read) return false;
    const auto date = FromWireDate(value, scale);
    // The DateTime frame is closed by now, so the path ends at the enclosing message's date field.
    if (!date)
        return Fail("date value " + std::to_string(value) + " with scale " + std::to_string(scale) +
                    " is not a representable date");
    out = *date;
    return true;
}

} // namespace ProfileWire
