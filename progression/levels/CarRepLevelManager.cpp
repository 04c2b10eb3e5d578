/*
 * Answers questions about a car's reputation level by finding the level map named after its
 * chassis and passing it the car's reputation. Each query settles which car is meant, then looks
 * up the map, then asks it; a missing piece is logged and gives 0. The maps are appended by the
 * load methods, so queries find nothing until one of them has run. The instance is held in a
 * per-engine slot that creation claims and destruction releases.
 */
#include "progression/levels/CarRepLevelManager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"

namespace {

constexpr const char* kTag = "[CarRepLevelManager] ";

void Error(const std::string& text) { Platform::Log::Error(kTag + text); }

Platform::Ref<CarRepLevelManager>& Slot() {
    return Platform::PerEngineValue<CarRepLevelManager, Platform::Ref<CarRepLevelManager>>();
}

} // namespace

// Uses the slot while its object lives and otherwise searches the scene, which allows a call
// before OnCreate has claimed the slot. The result can be null, with no engine or no manager, so
// callers must check it.
CarRepLevelManager* CarRepLevelManager::Instance() {
    auto& slot = Slot();
    if (slot) return slot.Get();
    if (!Platform::Engine::Current()) return nullptr;
    if (auto* found = Platform::SceneObject::FindObjectOfType<CarRepLevelManager>(false)) slot = found;
    return slot.Get();
}

// The pointer belongs to the list of maps, so it must not be kept beyond the map's entry there.
// Null entries are skipped, and among maps with the same name the first one wins.
const RepLevelMap* CarRepLevelManager::GetRepMap(std::string_view name) const {
    if (_rlmMapOfAllTheRepLevels.empty()) {
        Error("rep levels not set up");
        return nullptr;
    }
    if (name.empty()) {
        Error("target name not passed");
        return nullptr;
    }
    for (const auto& map : _rlmMapOfAllTheRepLevels)
        if (map && map->name == name) return map.get();
    Error("Rep level map for target " + std::string(name) + " not found");
    return nullptr;
}

const RepLevelMap* CarRepLevelManager::GetRepMapForCar(const std::shared_ptr<CarProfile>& car) const {
    if (!car) {
        Error("target car is null");
        return nullptr;
    }
    // A car without a chassis name is looked up as an empty name, which GetRepMap refuses with its
    // own error.
    return GetRepMap(car->_strCarChassisName().value_or(""));
}

std::shared_ptr<CarProfile> CarRepLevelManager::CarOrActive(std::shared_ptr<CarProfile> car) {
    if (car) return car;
    const auto& profile = ProfileSave::Live();
    return profile ? profile->ActiveCarProfile() : nullptr;
}

// The car is dereferenced only when a map was found, and GetRepMapForCar returns no map for a null
// car, so the one check covers both. The queries below rely on the same order.
int CarRepLevelManager::GetCarRepLevel(std::shared_ptr<CarProfile> car) const {
    car = CarOrActive(std::move(car));
    const RepLevelMap* map = GetRepMapForCar(car);
    return map ? map->GetLevelFromRep(car->_fCarReputation) : 0;
}

float CarRepLevelManager::GetRepInCarLevel(std::shared_ptr<CarProfile> car) const {
    car = CarOrActive(std::move(car));
    const RepLevelMap* map = GetRepMapForCar(car);
    return map ? map->GetRepInLevel(car->_fCarReputation) : 0.0f;
}

float CarRepLevelManager::GetRepEarntInLevel(std::shared_ptr<CarProfile> car) const {
    car = CarOrActive(std::move(car));
    const RepLevelMap* map = GetRepMapForCar(car);
    return map ? map->GetRepEarntInLevel(car->_fCarReputation) : 0.0f;
}

float CarRepLevelManager::GetPercentThroughLevel(std::shared_ptr<CarProfile> car) const {
    car = CarOrActive(std::move(car));
    const RepLevelMap* map = GetRepMapForCar(car);
    return map ? map->GetRepLevelProgress(car->_fCarReputation) : 0.0f;
}

// Depends on the chassis map alone, not on how much reputation the car has.
int CarRepLevelManager::GetMaxRepLevel(std::shared_ptr<CarProfile> car) const {
    car = CarOrActive(std::move(car));
    const RepLevelMap* map = GetRepMapForCar(car);
    return map ? map->_iRepLevels : 0;
}

// The lookup is made only on an object, and the test for an object comes first in the condition
// too, so other kinds of JSON end in the error. Maps are added to those already loaded: with the
// first match winning, a second load cannot replace a map of the same name. The result counts the
// maps added by this call.
int CarRepLevelManager::Load(const nlohmann::json& data) {
    auto maps = data.is_object() ? data.find("maps") : data.end();
    if (!data.is_object() || maps == data.end() || !maps->is_array()) {
        Error("car level maps are not a list; no car levels");
        return 0;
    }
    int kept = 0;
    for (const auto& entry : *maps)
        if (auto map = RepLevelMap::FromJson(entry)) {
            _rlmMapOfAllTheRepLevels.push_back(std::make_shared<const RepLevelMap>(std::move(*map)));
            ++kept;
        }
    return kept;
}

int CarRepLevelManager::LoadFromResources() {
    auto data = Platform::Resources::LoadJson("Progression/CarRepLevels");
    if (!data) {
        Error("rep levels not set up");
        return 0;
    }
    return Load(*data);
}

// A second manager destroys its own object and leaves the first in place. The slot may already
// hold this very instance if Instance() found it earlier, which is why the pointers are compared.
void CarRepLevelManager::OnCreate() {
    auto& slot = Slot();
    if (slot && slot.Get() != this) {
        Platform::SceneObject::Destroy(&Object());
        return;
    }
    slot = this;
    Platform::SceneObject::KeepAcrossLoads(&Object());
}

void CarRepLevelManager::OnDestroy() {
    auto& slot = Slot();
    // A rejected duplicate is destroyed as well; without this test it would empty the slot of the
    // manager still in use.
    if (slot.Get() == this) slot = nullptr;
}
