/*
 * Looks up rims and rubbers by name in the tyre factory's maps, with an empty name standing for
 * the configured default and a miss logged by the data getters.
 */
#include "catalogue/Factories.h"

#include "platform/engine/Log.h"

namespace {

template <class M>
const typename M::mapped_type* Find(const M& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

const AlloyAsset* TireFactory::GetAlloyData(std::string_view name) const {
    const auto* alloy = Find(Alloys, name.empty() ? std::string_view(_pfaDefaultAlloy) : name);
    if (!alloy) Platform::Log::Warning("[TireFactory] Alloy " + std::string(name) + " was not found");
    return alloy;
}

const RubberAsset* TireFactory::GetRubberData(std::string_view name) const {
    const auto* rubber = Find(Rubbers, name.empty() ? std::string_view(_pfaDefaultRubber) : name);
    if (!rubber) Platform::Log::Warning("[TireFactory] Rubber " + std::string(name) + " was not found");
    return rubber;
}

bool TireFactory::ContainsAlloy(std::string_view name) const {
    // An empty name counts only when a default is set and is also among the loaded rims; unlike
    // the getters, nothing is logged.
    if (name.empty()) return !_pfaDefaultAlloy.empty() && Alloys.count(_pfaDefaultAlloy) > 0;
    return Alloys.find(name) != Alloys.end();
}
