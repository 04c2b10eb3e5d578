#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "nlohmann/json_fwd.hpp"
#include "platform/engine/Component.h"
#include "progression/levels/RepLevelMap.h"

class CarProfile;

// Car levels, one level map per chassis. Every query takes a car (none: the active car) and
// answers 0 when the car or its map is missing. One manager per engine, kept across loads.
class CarRepLevelManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarRepLevelManager)
    CarRepLevelManager() = default;
    CarRepLevelManager(const CarRepLevelManager& o) : Platform::Component(), _rlmMapOfAllTheRepLevels(o._rlmMapOfAllTheRepLevels) {}

    std::vector<std::shared_ptr<const RepLevelMap>> _rlmMapOfAllTheRepLevels;

    static CarRepLevelManager* Instance();

    const RepLevelMap* GetRepMap(std::string_view name) const;
    const RepLevelMap* GetRepMapForCar(const std::shared_ptr<CarProfile>& car) const;
    int GetCarRepLevel(std::shared_ptr<CarProfile> car = nullptr) const;
    float GetRepInCarLevel(std::shared_ptr<CarProfile> car = nullptr) const;
    float GetRepEarntInLevel(std::shared_ptr<CarProfile> car = nullptr) const;
    float GetPercentThroughLevel(std::shared_ptr<CarProfile> car = nullptr) const;
    int GetMaxRepLevel(std::shared_ptr<CarProfile> car = nullptr) const;

    // {"maps": [...]}: each good map is kept; a bad one is logged and left out.
    int Load(const nlohmann::json& data);
    // "Progression/CarRepLevels".
    int LoadFromResources();

    void OnCreate() override;
    void OnDestroy() override;

private:
    // The car given, or the active one.
    static std::shared_ptr<CarProfile> CarOrActive(std::shared_ptr<CarProfile> car);
};
