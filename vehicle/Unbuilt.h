#pragma once

#include <type_traits>

namespace Ruvex {

// Room for N values, each built (placement new) only when it is used: a plain local array of a
// type with member initialisers is cleared whole, a string store, even when a car uses a few.
template <typename T, int N>
union Unbuilt {
    static_assert(std::is_trivially_destructible_v<T>);
    Unbuilt() {}
    T at[N];
};

} // namespace Ruvex
