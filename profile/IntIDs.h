#pragma once

#include <cstdint>

// Catalogue items are referred to by integer ids; any negative id is no item.
struct IntIDs {
    static constexpr int32_t NULL_ID = -1; // `IntIDs.NULL`; NULL is a macro in C++
    static constexpr bool IsValid(int32_t id) { return id >= 0; }
    static constexpr bool IsNull(int32_t id) { return id < 0; }
};

// The factory whose id space an id belongs to.
enum class FactoryType : int32_t { Skin = 0, Alloy = 1, Tire = 2, Car = 3, Engine = 4, Level = 5 };

// Marker of the catalogue's editing tools naming the id space of an integer field.
struct FactoryItemID {
    FactoryType factoryType = FactoryType::Skin;
};

// Marker of the catalogue's editing tools; no members.
struct Locked {};
