#pragma once

#include <string>
#include <typeinfo>

namespace Platform {

struct TypeNames {
    std::string shortName; // "Simulator"
    std::string fullName;  // "Ruvex.Simulator"
};

// Demangled, with "::" as "."; an anonymous namespace is left out. Cached per type.
const TypeNames& NamesOf(const std::type_info& type);

} // namespace Platform
