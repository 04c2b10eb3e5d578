/*
 * Builds cars from profiles through the car factory and stands them on the ground at this object's
 * transform. The player and tutorial routes pick a profile, go through SpawnCar, and record the
 * resulting root object in GameResources. PlaceCar then sets the height, from a stored settle
 * point if the car has one and otherwise from its measured lowest point.
 */
#include "catalogue/CarSpawner.h"

#include <algorithm>

#include "catalogue/Factories.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "vehicle/scene/RUVEXCar.h"

using Platform::Log;

void CarSpawner::OnCreate() { s_instance = this; }

void CarSpawner::OnDestroy() {
    if (s_instance == this) s_instance = nullptr;
}

CarSpawner* CarSpawner::Instance() {
    // Falls back to a scene search when no spawner is registered, and keeps what it finds for
    // later calls.
    if (s_instance == nullptr) s_instance = Platform::SceneObject::FindObjectOfType<CarSpawner>();
    return s_instance->Get();
}

void CarSpawner::VerifySpawnLocation() {
    // The challenge rules move the spawner to their override through its transform.
}

std::shared_ptr<PlayerManager::Player> CarSpawner::SpawnCar(const std::shared_ptr<CarProfile>& profile) {
    VerifySpawnLocation();
    if (!profile) {
        Log::Error("[CarSpawner] passed car profile is null");
        return nullptr;
    }
    auto* factory = CarFactory::Instance();
    auto player = factory ? factory->GetCar(profile) : nullptr;
    if (!player || player->car == nullptr) return nullptr;
    Platform::SceneObject& car = player->car.Get()->Object();
    // The rotation has to be set here, because PlaceCar changes only the position when the car has
    // no settle point.
    car.GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
    PlaceCar(&car);
    return player;
}

Platform::SceneObject* CarSpawner::SpawnPlayerCar() {
    VerifySpawnLocation();
    const auto& live = ProfileSave::Live();
    auto profile = live ? live->ActiveCarProfile() : nullptr;
    if (!profile) return nullptr;
    auto player = SpawnCar(profile);
    Platform::SceneObject* car = player && player->car != nullptr ? &player->car.Get()->Object() : nullptr;
    // A failed build clears the recorded player car, whereas a missing profile returns earlier and
    // leaves the old one in place.
    GameResources::s_objPlayerCar = car;
    return car;
}

Platform::SceneObject* CarSpawner::SpawnTutorialCar() {
    VerifySpawnLocation();
    Log::Info("[CarSpawner] Spawning Tutorial car --------------------");
    if (!TutorialCar) return nullptr;
    // The starting parts go into the shared tutorial profile itself, before the build that reads
    // it, and are added again on each call.
    for (const auto& engine : TutorialCarStartingEngines) TutorialCar->AddEngineProfile(engine);
    for (const auto& alloy : TutorialCarStartingAlloys) TutorialCar->AddAlloy(alloy);
    for (const auto& tyre : TutorialCarStartingTires) TutorialCar->AddTyreProfile(tyre);
    for (const auto& skin : TutorialCarStartingSkins)
        if (skin) TutorialCar->AddSkin(skin->_strSkinName());
    Log::Info("[CarSpawner] Target tire profile " + TutorialCar->_strActiveTire().value_or(""));
    auto player = SpawnCar(TutorialCar);
    Platform::SceneObject* car = player && player->car != nullptr ? &player->car.Get()->Object() : nullptr;
    GameResources::s_objPlayerCar = car;
    return car;
}

// Returns the lowest height in the car's local space, taking the lower of the box's underside and
// the wheels' lowest points.
float CarSpawner::GetObjectBottom(Platform::SceneObject& car) {
    float bottom = 0.0f;
    bool found = false;
    if (auto* box = car.GetComponent<Platform::BoxCollider>()) {
        bottom = box->Center().y - box->Size().y * 0.5f;
        found = true;
    }
    if (auto* kit = car.GetComponent<Ruvex::RUVEXCar>()) {
        const Ruvex::CarDesc& desc = kit->Desc();
        for (int i = 0; i < Ruvex::CarRig::maxNumberOfWheels; ++i) {
            auto* wheel = kit->WheelObject(i).Get();
            if (!wheel) continue;
            const bool front = i < 2;
            const Ruvex::Tyre& tyre = front ? desc.frontTyre : desc.rearTyre;
            // Rim diameter is in inches, width in millimetres and profile in percent of width. A
            // 17 inch rim with a 225 mm, 45 percent tyre gives 0.2159 + 0.10125, about 0.317 m.
            const float radius = tyre.discDiam * 0.0254f * 0.5f + tyre.width * 0.001f * tyre.profile * 0.01f;
            const float spring = front ? desc.frontSuspension.springLength : desc.rearSuspension.springLength;
            const float low = wheel->GetTransform().LocalPosition().y - spring - radius;
            bottom = found ? std::min(bottom, low) : low;
            found = true;
        }
    }
    if (!found) Log::Error("[CarSpawner] Car Bottom Was Not Found");
    // With nothing to measure, -1 makes PlaceCar lift the car by one unit.
    return found ? bottom : -1.0f;
}

bool CarSpawner::PlaceCar(Platform::SceneObject* car) {
    VerifySpawnLocation();
    if (!car) {
        Log::Error("[CarSpawner] Target Car is null ");
        return false;
    }
    auto* settled = car->GetComponent<ISettledCar>();
    if (settled && settled->HasSettlePoint()) {
        car->GetTransform().SetPosition(GetTransform().Position() + settled->SettlePositionOffset());
        car->GetTransform().SetLocalEulerAngles(GetTransform().LocalEulerAngles() + settled->SettleRotationOffset());
        return true;
    }
    Platform::Vec3 position = GetTransform().Position();
    // The bottom is usually negative, so subtracting it raises the car: a bottom of -0.2 puts the
    // origin 0.2 above the spawner.
    position.y -= GetObjectBottom(*car);
    car->GetTransform().SetPosition(position);
    return true;
}
