#pragma once

#include <memory>
#include <string>
#include <vector>

#include "debugtools/DebugTool.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {
class SceneObject;
class Texture2D;
} // namespace Platform
class CarChassis;
class CarProfile;
class CarSpawner;
class UIDriverCarInfo;
class WorkReceipt;

// Builds the garage's shown car on the flag or a click; the reset flag is not available.
class GarageCarManagerTest : public DebugTool, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(GarageCarManagerTest)
    GarageCarManagerTest() = default;
    GarageCarManagerTest(const GarageCarManagerTest&) = default;

    bool bInitaliseGarageCarManager = false;
    bool bResetCarValues = false;

    void OnClick() override;
    void OnUpdate() override;
};

// Which factory LoadTargetAsset asks; ALLOY and TIRE both ask the tyre factory.
enum class FactoryTarget { CAR = 0, ENGINE = 1, SKIN = 2, ALLOY = 3, TIRE = 4 };

// Spawns one of its car profiles, loads one asset through a factory, releases unused assets.
class MemoryManagementUnitTest : public DebugTool {
public:
    PLATFORM_CLONEABLE(MemoryManagementUnitTest)
    MemoryManagementUnitTest() = default;
    MemoryManagementUnitTest(const MemoryManagementUnitTest&) = default;

    int iCarToSpawn = 0;
    std::vector<std::shared_ptr<CarProfile>> cprCarProfiles;
    Platform::Ref<::CarSpawner> cpsCarSpawner;
    FactoryTarget ftgTarget = FactoryTarget::CAR;
    std::string strTargetAssetName;
    std::shared_ptr<Platform::SceneObject> objLoadedResource;

    // The spawned car's root, none for an index outside the list or without a spawner.
    Platform::SceneObject* CarSpawner();
    // The named asset of the target factory into objLoadedResource; false when there is none.
    bool LoadTargetAsset();
    void CallRemoveUnusedAssets();

    void RemapReferences(const Platform::CloneMap& map) override;
};

// Loads the texture at the address through the editor resource accessor.
class ResouceAccessorTest : public DebugTool {
public:
    PLATFORM_CLONEABLE(ResouceAccessorTest)
    ResouceAccessorTest() = default;
    ResouceAccessorTest(const ResouceAccessorTest&) = default;

    bool bFetchResource = false;
    std::string strResourceAddress;
    std::shared_ptr<Platform::Texture2D> texResourceTexture;

    void OnUpdate() override;
};

// Reads or clears the list of finished work.
class WorkReciptUnitTest : public DebugTool {
public:
    PLATFORM_CLONEABLE(WorkReciptUnitTest)
    WorkReciptUnitTest() = default;
    WorkReciptUnitTest(const WorkReciptUnitTest&) = default;

    std::vector<std::shared_ptr<WorkReceipt>> wrtWorkReceipt;

    void GetWorkReceiptList();
    void ClearWorkReceiptList();
};

// Each click puts the next skin of the list on the chassis, wrapping at the end.
class TestSkinFactory : public DebugTool, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(TestSkinFactory)
    TestSkinFactory() = default;
    TestSkinFactory(const TestSkinFactory&) = default;

    Platform::Ref<CarChassis> cciCarChassis;
    std::vector<std::string> strSkinCycleList;
    int iCurrentIndex = 0;

    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Logs the wheel accessor's full type name and its properties.
class RuvexReflectionTest : public DebugTool {
public:
    PLATFORM_CLONEABLE(RuvexReflectionTest)
    RuvexReflectionTest() = default;
    RuvexReflectionTest(const RuvexReflectionTest&) = default;

    bool bPerformReflection = false;

    void OnUpdate() override;
};

// Shows or hides the driver-car info panel for one driver car.
class UIDriverCarInfoTest : public DebugTool {
public:
    PLATFORM_CLONEABLE(UIDriverCarInfoTest)
    UIDriverCarInfoTest() = default;
    UIDriverCarInfoTest(const UIDriverCarInfoTest&) = default;

    Platform::Ref<::UIDriverCarInfo> UIDriverCarInfo; // the panel's instance when unset
    bool UpdateUI = false;
    bool HideUI = false;
    std::string DriverCarUnlockName = "29_InfernoFJ_Car_Unlock";

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
