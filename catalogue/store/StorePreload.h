#pragma once

#include <cstdint>
#include <string_view>

// Prefetch requests of the stores while they scroll. The factories hold their parts in memory
// once the content is loaded, so a request only checks that the part is there (a miss is logged)
// and leaves the priority to a loader that streams parts, should one come.
namespace StorePreload {

bool Car(std::string_view chassis, int32_t priority);
bool Skin(std::string_view skin, int32_t priority);
// Rims and tyre rubbers, which share the tyre factory.
bool Tyre(std::string_view part, int32_t priority);
bool Engine(std::string_view engine, int32_t priority);

} // namespace StorePreload
