/*
 * Replaces global operator new and delete so that a Scope can measure what its own thread
 * allocates. The replaced forms of new go through Allocate, which adds to per-thread running
 * totals only while counting is on. A Scope notes the totals when it opens and reports the
 * difference, so the totals are never reset and scopes can nest.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local std::size_t t_bytes = 0;
thread_local std::size_t t_calls = 0;

void* Allocate(std::size_t size)
{
    if (t_counting) {
        t_bytes += size;
        ++t_calls;
    }
    // malloc(0) may return null, which operator new would take for a failure, so a request for
    // zero bytes asks for one.
    return std::malloc(size ? size : 1);
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace AllocationCounter {

Scope::Scope() : m_bytesAtStart(t_bytes), m_callsAtStart(t_calls), m_wasCounting(t_counting) { t_counting = true; }
// Restoring the earlier flag, not clearing it, keeps an enclosing scope counting after an inner
// one closes.
Scope::~Scope() { t_counting = m_wasCounting; }
std::size_t Scope::Bytes() const { return t_bytes - m_bytesAtStart; }
std::size_t Scope::Calls() const { return t_calls - m_callsAtStart; }

} // namespace AllocationCounter
