#include "catalogue/Factories.h"

namespace {

template <class M>
const typename M::mapped_type* Find(const M& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

const ProfileCatalogue::AlloyData* TireFactory::GetAlloyData(std::string_view name) const { return Find(Alloys, name); }
const ProfileCatalogue::RubberData* TireFactory::GetRubberData(std::string_view name) const {
    return Find(Rubbers, name);
}

bool TireFactory::Register(TireFactory* factory) {
    if (s_instance && s_instance != factory) return false;
    s_instance = factory;
    return true;
}

void TireFactory::Unregister(TireFactory* factory) {
    if (s_instance == factory) s_instance = nullptr;
}

bool LevelFactory::Register(LevelFactory* factory) {
    if (s_instance && s_instance != factory) return false;
    s_instance = factory;
    return true;
}

void LevelFactory::Unregister(LevelFactory* factory) {
    if (s_instance == factory) s_instance = nullptr;
}
