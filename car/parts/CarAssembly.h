#pragma once

#include "catalogue/PlayerManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

class CarFitting;
class CarChassis;
class CarControl;
class CarTuner;
class CarWheelManager;
class EngineData;
namespace Platform {
class SceneObject;
}

// Puts the car-side components on a car the factories built (forces, control, set-up, wheel
// manager, chassis, weight calculator, tuner) and keeps them in step with what the factories
// fit: each fitting step the factories report ("Engine", "Skin", "Alloy", "Tyre", "Tune") is
// applied to the components it concerns.
class CarAssembly : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarAssembly)
    CarAssembly() = default;
    CarAssembly(const CarAssembly& other) : Component(other) {}

    // Adds what the car lacks, applies everything fitted so far and follows later fittings;
    // the car's player record, when given, gets the control and the wheel manager. None when
    // the object is not a built car (no kit car or no fitting).
    static CarAssembly* Assemble(Platform::SceneObject& car, PlayerManager::Player* player = nullptr);

    // Applies one fitting step; "" applies them all.
    void Apply(const std::string& step);

    void OnDestroy() override;

private:
    void ApplyChassis(CarFitting& fitting);
    void ApplyEngine(CarFitting& fitting);
    void ApplySkin(CarFitting& fitting);
    void ApplyAlloy(CarFitting& fitting);
    void ApplyTyre(CarFitting& fitting);
    void ApplyTune(CarFitting& fitting);
    void ApplyDressing(CarFitting& fitting);
    void Follow(CarFitting& fitting);
    Platform::Ref<CarFitting> m_fitting;
};

// Fills an engine's data component from the engine factory's record of that name; false
// (unchanged) for an unknown engine.
bool FillEngineData(EngineData& data, const std::string& engineName);
