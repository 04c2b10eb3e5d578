/*
 * Drives a car from a script by writing the controller axes that its car control reads.
 * RunFreshProfile prepares everything the drive depends on, in order: engine, content, live
 * profile, input actions, arena, car, parts and control. It then hands the car to Run, which needs
 * a current engine and a CarControl on the car. Failures print one line and return 1.
 */
#include "car/control/ScriptedDrive.h"

#include "car/control/CarControl.h"
#include "car/control/CarInputMap.h"
#include "car/parts/CarAssembly.h"
#include "car/parts/CarPlacement.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/GameContent.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "vehicle/CarBuilder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "vehicle/DriveDemo.h"
#include "vehicle/scene/RUVEXCar.h"

#include <ostream>

int ScriptedDrive::Run(Ruvex::RUVEXCar& car, std::ostream& out, const std::string& imagePath)
{
    Platform::Engine* engine = Platform::Engine::Current();
    CarControl* control = car.GetComponent<CarControl>();
    if (!engine || !control) {
        out << "drive: the car has no car control\n";
        return 1;
    }
    // Input fed now belongs to the next frame: the control reads it in that frame's routine pass.
    // The controller's steer axis turns the other way from the kit's lock.
    auto axes = [](const Ruvex::DriveDemoControls& c) {
        using Platform::ControllerInput;
        ControllerInput::SetAxis(0, "Steer", -c.steer);
        ControllerInput::SetAxis(0, "Accelerate", c.throttle);
        ControllerInput::SetAxis(0, "Brake", c.brake);
        ControllerInput::SetAxis(0, "HandBrake", c.handbrake);
    };
    return Ruvex::RunDemoDriveOf(*engine, car, out, imagePath, axes, 0.15f);
}

int ScriptedDrive::RunFreshProfile(std::ostream& out, const std::string& imagePath)
{
    // Declared before the content so that it is destroyed after it, and it has to outlive Run,
    // which asks for the current engine.
    Platform::Engine engine;
    engine.SetFixedDeltaTime(0.02f);
    std::unique_ptr<GameContent> content = GameContent::Load();
    // Returns directly because nothing is installed yet; the exits after Install go through
    // finish.
    if (!content) {
        out << "drive: the game's content could not be read\n";
        return 1;
    }
    content->Install();
    PlayerManager::Reset();
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    CarInputMap::Install();
    // Undoes the global setup and passes the result through. In finish(Run(...)) the argument is
    // evaluated first, so the teardown starts only after the drive has ended.
    auto finish = [&](int result) {
        ProfileSave::SetLive(nullptr);
        PlayerManager::Reset();
        content->Uninstall();
        return result;
    };
    Platform::SceneObject* arena = Ruvex::BuildFlatArena(4000.0f);
    if (!arena) {
        out << "drive: no arena\n";
        return finish(1);
    }
    // The road's grip follows the fitted tyres.
    arena->AddComponent<RoadSurfaceControl>();
    auto spawnPoint = Platform::SceneObject::Create("CarSpawner");
    spawnPoint->GetTransform().SetPosition({0.0f, 0.0f, -1900.0f});
    Platform::SceneObject* spawned = spawnPoint->AddComponent<CarSpawner>()->SpawnPlayerCar();
    // A failed spawn and a spawned object without a RUVEXCar both end as null and share one check.
    auto* car = spawned ? spawned->GetComponent<Ruvex::RUVEXCar>() : nullptr;
    if (!car) {
        out << "drive: the profile's car could not be spawned\n";
        return finish(1);
    }
    // The shared pointer stays in this scope because Assemble is given only the raw pointer.
    std::shared_ptr<PlayerManager::Player> player = PlayerManager::GetPlayer(car->playerID, spawned);
    if (!CarAssembly::Assemble(*spawned, player.get())) {
        out << "drive: the car could not be assembled\n";
        return finish(1);
    }
    // Binds the control to the car before Run starts feeding it input.
    car->GetComponent<CarControl>()->SetCar(car, false);
    out << "drive: " << spawned->Name() << " of a fresh profile on a flat arena through its car control, physics step "
        << Platform::Time::FixedDeltaTime() << " s, " << car->integrationSteps() << " sub-steps\n";
    return finish(Run(*car, out, imagePath));
}
