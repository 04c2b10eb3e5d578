#pragma once

#include <cstdint>

namespace Platform {

// Identity and change count of a drawable resource (mesh, texture), so a renderer can keep
// uploaded copies and know when they are stale. A copy is a new resource with its own identity.
class RenderStamp {
public:
    RenderStamp() : m_id(Next()) {}
    RenderStamp(const RenderStamp&) : m_id(Next()) {}
    RenderStamp& operator=(const RenderStamp&)
    {
        ++m_revision;
        return *this;
    }

    std::uint64_t Id() const { return m_id; }
    std::uint64_t Revision() const { return m_revision; }
    void Touch() { ++m_revision; }

private:
    static std::uint64_t Next()
    {
        static std::uint64_t next = 0;
        return ++next;
    }

    std::uint64_t m_id;
    std::uint64_t m_revision = 0;
};

} // namespace Platform
