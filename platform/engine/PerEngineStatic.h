#pragma once

#include <memory>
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
    template <class... A>
    decltype(auto) operator()(A&&... args) const
        requires std::is_invocable_v<T&, A&&...>
    {
        return get()(std::forward<A>(args)...);
    }
    template <class U>
    friend bool operator==(const PerEngineStatic& value, const U& other)
        requires(!std::is_same_v<U, PerEngineStatic>) && requires(const T& t) { t == other; }
    {
        return value.get() == other;
    }
    T& operator++() const { return ++get(); }
    T& operator--() const { return --get(); }
    T operator++(int) const { return get()++; }
    T operator--(int) const { return get()--; }
};

// A class-wide shared pointer kept per engine like PerEngineStatic, that reads like the pointer:
// Data->field, *Data, if (Data), Data.reset().
template <class Tag, class T>
class PerEngineShared : public PerEngineStatic<Tag, std::shared_ptr<T>> {
    using Base = PerEngineStatic<Tag, std::shared_ptr<T>>;

public:
    constexpr PerEngineShared() = default;
    using Base::operator=;
    T* operator->() const { return this->get().get(); }
    T& operator*() const { return *this->get(); }
    explicit operator bool() const { return static_cast<bool>(this->get()); }
    void reset() const { this->get().reset(); }
};
