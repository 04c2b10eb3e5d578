#pragma once

#include <memory>
#include <vector>

#include "catalogue/PlayerManager.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"
#include "profile/PartProfiles.h"

class CarProfile;
namespace Platform {
class SceneObject;
}

// The root object of the player's car in the current race.
struct GameResources {
    static inline PerEngineStatic<struct PlayerCarTag, Platform::Ref<Platform::SceneObject>> s_objPlayerCar;
};

// A car that has worked out where it rests relative to a spot (the car's settle component):
// placed by those offsets instead of by its lowest point.
class ISettledCar {
public:
    virtual ~ISettledCar() = default;
    virtual bool HasSettlePoint() const = 0;
    virtual Platform::Vec3 SettlePositionOffset() const = 0;
    virtual Platform::Vec3 SettleRotationOffset() const = 0; // local Euler angles, degrees
};

// The scene's spawn point: builds a car from a profile and places it here, wheels on the ground.
class CarSpawner : public Platform::Component {
public:
    CarSpawner() = default;
    CarSpawner(const CarSpawner&) = default;
    PLATFORM_CLONEABLE(CarSpawner)

    void OnCreate() override;
    void OnDestroy() override;

    static CarSpawner* Instance();

    // In a challenge with a spawn override, moves the spawner there (challenge rules fill it).
    void VerifySpawnLocation();
    std::shared_ptr<PlayerManager::Player> SpawnCar(const std::shared_ptr<CarProfile>& profile);
    // The live profile's active car; stored as the player's car.
    Platform::SceneObject* SpawnPlayerCar();
    Platform::SceneObject* SpawnTutorialCar();
    bool PlaceCar(Platform::SceneObject* car);

    std::shared_ptr<CarProfile> TutorialCar;
    std::vector<std::shared_ptr<EngineProfile>> TutorialCarStartingEngines;
    std::vector<std::shared_ptr<AlloyProfile>> TutorialCarStartingAlloys;
    std::vector<std::shared_ptr<TireProfile>> TutorialCarStartingTires;
    std::vector<std::shared_ptr<SkinProfile>> TutorialCarStartingSkins;
    // Head-to-head spawn points: player n of a room starts at entry n - 1.
    std::vector<Platform::Ref<Platform::SceneObject>> multiPlayerSpawnPoints;

    void RemapReferences(const Platform::CloneMap& map) override {
        for (auto& point : multiPlayerSpawnPoints) point = map.Remap(point);
    }

    // The height of the car's lowest point above its origin (negative below), from its body box
    // and its hanging wheels.
    static float GetObjectBottom(Platform::SceneObject& car);

private:
    static inline PerEngineStatic<struct CarSpawnerInstanceTag, Platform::Ref<CarSpawner>> s_instance;
};
