#pragma once

#include "platform/engine/Engine.h"

// A class-wide value that belongs to one game client: it reads and writes like a plain static
// member, but each engine keeps its own (the current engine's is seen; one process-wide copy
// without an engine). A component's hooks run with its engine current, so they see their own.
template <class Tag, class T>
class PerEngineStatic {
public:
    constexpr PerEngineStatic() = default;
    PerEngineStatic(const PerEngineStatic&) = delete;
    PerEngineStatic& operator=(const PerEngineStatic&) = delete;

    T& get() const { return Platform::PerEngineValue<Tag, T>(); }

    operator T&() const { return get(); }
    const PerEngineStatic& operator=(const T& value) const
    {
        get() = value;
        return *this;
    }
    T& operator++() const { return ++get(); }
    T& operator--() const { return --get(); }
};
