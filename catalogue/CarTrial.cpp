/*
 * Drives catalogue cars one at a time down a flat arena and reports their acceleration and top
 * speed. The catalogue run takes each car's profile from the tracker, spawns it through a
 * temporary spawner, hands it to the trial and destroys it before the next is built. The trial
 * advances the running engine itself, so both the engine and the installed content must exist
 * first.
 */
#include "catalogue/CarTrial.h"

#include <cstdio>
#include <ostream>

#include "catalogue/CarSpawner.h"
#include "catalogue/Factories.h"
#include "catalogue/UnlockableItemTracker.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "vehicle/Car.h"
#include "profile/CarProfile.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/RUVEXCar.h"

CarTrialResult RunCarTrial(Platform::Engine& engine, Ruvex::Car& car) {
    constexpr float kStep = 0.02f;
    // 50 frames of 0.02 s give the car one second to settle before the throttle opens; none of it
    // counts in the figures.
    engine.RunFrames(50, kStep);
    car.accelerate(1.0f);
    CarTrialResult result;
    float time = 0.0f, lastGain = 0.0f;
    // lastGain starts at 0, so a car that never moves stops after 6 s, not 90.
    while (time < 90.0f && time - lastGain < 6.0f) {
        // The driver holds the wheel straight, as a test driver does.
        car.SetSteer(0.0f, true);
        engine.RunFrame(kStep);
        if (car.getTransform()->Position().y < -1.0f) break; // off the edge: no more figures
        time += kStep;
        const float kmh = car.speedKMH();
        if (result.zeroTo100 < 0.0f && kmh >= 100.0f) result.zeroTo100 = time;
        // Compared with the last recorded figure, not the last frame: after 200.0 a reading of
        // 200.4 is ignored and 200.6 is taken, which also restarts the 6 s wait.
        if (kmh > result.topSpeed + 0.5f) {
            result.topSpeed = kmh;
            lastGain = time;
        }
    }
    car.accelerate(0.0f);
    return result;
}

int RunCatalogueCarTrials(Platform::Engine& engine, std::ostream& out) {
    auto* tracker = UnlockableItemTracker::Active();
    auto* factory = CarFactory::Instance();
    if (!tracker || !factory) {
        out << "cars: no content installed\n";
        return 1;
    }
    Platform::SceneObject* arena = Ruvex::BuildFlatArena(8000.0f);
    auto spawnPoint = Platform::SceneObject::Create("CarSpawner");
    spawnPoint->GetTransform().SetPosition({0.0f, 0.0f, -3800.0f});
    auto* spawner = spawnPoint->AddComponent<CarSpawner>().get();
    int failures = 0;
    for (const auto& item : tracker->CarUnlocks()) {
        auto profile = item->GetSetupCarProfileForItem();
        auto player = profile ? spawner->SpawnCar(profile) : nullptr;
        if (!player || player->car == nullptr) {
            out << "cars: " << item->UnlockName << " could not be built\n";
            ++failures;
            continue;
        }
        Ruvex::RUVEXCar* car = player->car.Get();
        const CarTrialResult r = RunCarTrial(engine, *car);
        char line[160];
        std::snprintf(line, sizeof line, "%-10s %-12s 0-100 km/h %5.2f s, top speed %5.1f km/h\n",
                      profile->_strCarChassisName().value_or("?").c_str(), profile->_strGivenCarName.value_or("").c_str(),
                      r.zeroTo100, r.topSpeed);
        out << line;
        // Removed at once, so the next car does not spawn into this one.
        Platform::SceneObject::DestroyImmediate(&car->Object());
    }
    Platform::SceneObject::DestroyImmediate(spawnPoint.get());
    if (arena) Platform::SceneObject::DestroyImmediate(arena);
    return failures == 0 ? 0 : 1;
}
