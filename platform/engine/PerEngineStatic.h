#pragma once

#include <type_traits>
#include <utility>

#include "platform/engine/Engine.h"

namespace Platform::detail {
template <class Tag, class T, auto... Initial>
struct PerEngineStaticValue {
    T value{Initial...};
};
} // namespace Platform::detail

// A class-wide value that belongs to one game client: it reads and writes like a plain static
// member, but each engine keeps its own (the current engine's is seen; one process-wide copy
// without an engine). A component's hooks run with its engine current, so they see their own.
// Tag tells the values apart (declare it in place: PerEngineStatic<struct OwnerValueTag, int>);
// Initial, if given, is what a new engine starts with.
template <class Tag, class T, auto... Initial>
class PerEngineStatic {
public:
    constexpr PerEngineStatic() = default;
    PerEngineStatic(const PerEngineStatic&) = delete;
    PerEngineStatic& operator=(const PerEngineStatic&) = delete;

    T& get() const { return Platform::PerEngine<Platform::detail::PerEngineStaticValue<Tag, T, Initial...>>().value; }

    operator T&() const { return get(); }
    T* operator->() const { return &get(); }
    explicit operator bool() const
        requires(!std::is_same_v<T, bool> && std::is_constructible_v<bool, const T&>)
    {
        return static_cast<bool>(get());
    }
    template <class U>
    const PerEngineStatic& operator=(U&& value) const
        requires std::is_assignable_v<T&, U&&>
    {
        get() = std::forward<U>(value);
        return *this;
    }
    template <class U>
    T& operator+=(const U& value) const { return get() += value; }
    template <class U>
    T& operator-=(const U& value) const { return get() -= value; }
    template <class U>
    T& operator*=(const U& value) const { return get() *= value; }
    T& operator++() const { return ++get(); }
    T& operator--() const { return --get(); }
    T operator++(int) const { return get()++; }
    T operator--(int) const { return get()--; }
};
