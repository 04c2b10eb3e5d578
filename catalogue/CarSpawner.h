#pragma once

#include <memory>
#include <vector>

#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "profile/PartProfiles.h"

class CarProfile;
namespace Platform {
class SceneObject;
}

// The root object of the player's car in the current race.
struct GameResources {
    static inline Platform::Ref<Platform::SceneObject> s_objPlayerCar;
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

    // The height of the car's lowest point above its origin (negative below), from its body box
    // and its hanging wheels.
    static float GetObjectBottom(Platform::SceneObject& car);

private:
    static inline Platform::Ref<CarSpawner> s_instance;
};
