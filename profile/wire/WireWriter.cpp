/*
 * Holds the writer's failure texts, buffer growth and the widening of a length. Grow replaces the
 * buffer and resets the three pointers into it, so a place that must outlast a Room call is kept
 * as an offset, as lengthAt is.
 */
#include "profile/wire/WireWriter.h"

#include <cstring>

namespace ProfileWire {

WireWriter::WireWriter(const WireLimits& limits) : m_maxDepth(limits.maxDepth) { Grow(4096); }

void WireWriter::Fail(std::string_view why) {
    if (m_failed) return;
    m_failed = true;
    m_error = std::string(m_current) + ": " + std::string(why);
}

void WireWriter::FailDepth(const char* name) {
    Fail(std::string(name) + " nests deeper than " + std::to_string(m_maxDepth) + " messages");
}

void WireWriter::Grow(size_t n) {
    const size_t used = Size();
    size_t capacity = static_cast<size_t>(m_end - m_begin);
    // The constructor's call starts from nothing; doubling 0 would never end.
    if (capacity == 0) capacity = n;
    while (capacity - used < n) capacity *= 2;
    auto bigger = std::make_unique_for_overwrite<uint8_t[]>(capacity);
    if (used) std::memcpy(bigger.get(), m_begin, used);
    m_buffer = std::move(bigger);
    m_begin = m_buffer.get();
    m_p = m_begin + used;
    m_end = m_begin + capacity;
}

void WireWriter::WideLength(size_t lengthAt, size_t length, const char* name) {
    if (length > kMaxLength) {
        Fail(std::string(name) + " is larger than 2 GB");
        return;
    }
    const size_t extra = Coded::VarintSize32(static_cast<uint32_t>(length)) - 1;
    Room(extra);
    // Taken after Room, which may move the buffer. A 300-byte body needs a two-byte length, so it
    // moves up by one.
    uint8_t* body = m_begin + lengthAt + 1;
    std::memmove(body + extra, body, length);
    Coded::WriteVarint32ToArray(static_cast<uint32_t>(length), m_begin + lengthAt);
    m_p += extra;
}

} // namespace ProfileWire
