#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
class Transform;
} // namespace Platform
class EngineData;
class SkinProfile;
class CarSkin;

// The car body's root component: swaps engines, bonnets and skins and keeps the part weights.
class CarChassis : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarChassis)
    CarChassis() = default;
    CarChassis(const CarChassis& other);

    bool bAutoUpdateCarValues = false;
    float fTimeBetweenSettingsRefresh = 5.0f;
    float fTimeSinceLastSettingsRefresh = 0.0f;
    std::string strChassisName;
    std::vector<Platform::Ref<Platform::SceneObject>> objBonnet;
    Platform::Ref<Platform::SceneObject> objBonnetFallback;
    Platform::Ref<Platform::SceneObject> trnEnginePlacement;
    bool bChangeSkin = false;
    std::string strTestSkin;
    std::shared_ptr<SkinProfile> ActiveSkinProfile;
    bool bChangeEngine = false;
    std::string strEngineName;
    float fEngineUpgradePercent = 0.0f;
    bool bIsEngineBlown = false;
    Platform::Ref<EngineData> ActiveEngineData;
    float fEngineWeight = 0.0f, fSkinWeight = 0.0f, fChassisWeight = 0.0f;
    std::string strCarSkin;
    float fCarMaxTorque = 0.0f, fCarMinWeight = 0.0f, fCarMaxCooling = 0.0f, fCarMaxRep = 0.0f, fRep = 0.0f;

    // The skin of a name from the skin factory (the default skin for ""); none when unknown.
    static inline std::function<CarSkin*(const std::string&)> skinSource;

    // The object's name up to "(Clone)", kept once taken.
    const std::string& ChassisName();
    float EngineWeight() const { return fEngineWeight; }
    void EngineWeight(float value);
    float SkinWeight() const { return fSkinWeight; }
    void SkinWeight(float value);
    float ChassisWeight() const { return fChassisWeight; }
    void ChassisWeight(float value);

    bool ChangeSkin(const std::string& skinName, std::shared_ptr<SkinProfile> profile, bool forceUpdateColor);
    bool ChangeEngine(const std::string& engineName, float upgradePercent, bool blown);
    bool ChangeEngine(EngineData* data);
    bool ChangeBonnet(int index);

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void WeightChanged();
};
