#pragma once

#include <functional>
#include <optional>

class CarProfile;

// What the catalogue asks of the subsystems above it. Empty hooks mean the subsystem is absent:
// the car-level rule then never holds.
struct CatalogueHooks {
    // The car's level on its chassis' reputation map; none without the car level manager.
    std::function<std::optional<int>(const CarProfile&)> carRepLevel;

    static CatalogueHooks& Get();
};
