#pragma once

#include <cstddef>

namespace AllocationCounter {

// Counts what operator new hands out on this thread while it is open (the test program
// replaces the global operator new to count; the memory itself comes from malloc as usual).
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    // Bytes asked for and number of calls since the scope opened, freed or not.
    std::size_t Bytes() const;
    std::size_t Calls() const;

private:
    std::size_t m_bytesAtStart;
    std::size_t m_callsAtStart;
    bool m_wasCounting;
};

} // namespace AllocationCounter
