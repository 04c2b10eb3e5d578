/*
 * Turns flags, clicks and direct calls on debug components into single calls on the garage, the
 * factories, the work list, a chassis and the driver-car panel. Every action first asks MayAct(),
 * and a refusal leaves the component's fields as they were. Flag-driven tools poll in OnUpdate and
 * take a flag with std::exchange, so one raise gives one attempt, even if the target turns out to
 * be absent. Results such as a loaded asset, a texture or the receipts stay in the component's own
 * fields.
 */
#include "debugtools/StoreDebugTools.h"

#include <utility>

#include "car/parts/CarChassis.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/TemplateAsset.h"
#include "catalogue/Factories.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/driver/UIDriverCarInfo.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TypeNames.h"
#include "platform/render/Texture.h"
#include "profile/WorkManager.h"
#include "profile/WorkReceipt.h"
#include "vehicle/scene/RUVEXCar.h"
#include "vehicle/scene/WheelAccessor.h"

// ---- GarageCarManagerTest ---------------------------------------------------------------

void GarageCarManagerTest::OnClick()
{
    // The click only raises the flag; the work happens in the next OnUpdate that may act, so
    // several clicks before it merge into one.
    if (MayAct())
        bInitaliseGarageCarManager = true;
}

void GarageCarManagerTest::OnUpdate()
{
    // Leaving before the flags are read keeps a request pending until acting is allowed.
    if (!MayAct())
        return;
    if (std::exchange(bInitaliseGarageCarManager, false))
        if (GarageCarManager* manager = GarageCarManager::Instance())
            manager->UpdateTrackedCars();
    if (std::exchange(bResetCarValues, false))
        Platform::Log::Error("[DebugTools] resetting the garage car values is not available", &Object());
}

// ---- MemoryManagementUnitTest -----------------------------------------------------------

Platform::SceneObject* MemoryManagementUnitTest::CarSpawner()
{
    ::CarSpawner* spawner = cpsCarSpawner.Get();
    // The index is tested before it is cast to size_t: with three profiles 0 to 2 pass, while -1
    // and 3 give null.
    if (!MayAct() || spawner == nullptr || iCarToSpawn < 0 ||
        iCarToSpawn >= static_cast<int>(cprCarProfiles.size()))
        return nullptr;
    auto player = spawner->SpawnCar(cprCarProfiles[static_cast<size_t>(iCarToSpawn)]);
    Ruvex::RUVEXCar* car = player ? player->car.Get() : nullptr;
    return car ? &car->Object() : nullptr;
}

bool MemoryManagementUnitTest::LoadTargetAsset()
{
    if (!MayAct())
        return false;
    // Stays null for a target value outside the enumerators, which then counts as a failed load.
    const TemplateResourceManager* factory = nullptr;
    switch (ftgTarget) {
    case FactoryTarget::CAR: factory = CarFactory::Instance(); break;
    case FactoryTarget::ENGINE: factory = EngineFactory::Instance(); break;
    case FactoryTarget::SKIN: factory = SkinFactory::Instance(); break;
    case FactoryTarget::ALLOY:
    case FactoryTarget::TIRE: factory = TireFactory::Instance(); break;
    }
    // A miss also overwrites the previous result, so the field never holds an asset from an
    // earlier request after a failed one.
    objLoadedResource = factory ? factory->GetResource(strTargetAssetName) : nullptr;
    return objLoadedResource != nullptr;
}

void MemoryManagementUnitTest::CallRemoveUnusedAssets()
{
    // objLoadedResource is not reset here, so this component keeps its share of the last loaded
    // asset.
    if (MayAct())
        Platform::Resources::UnloadUnusedAssets();
}

void MemoryManagementUnitTest::RemapReferences(const Platform::CloneMap& map)
{
    cpsCarSpawner = map.Remap(cpsCarSpawner);
}

// ---- ResouceAccessorTest ----------------------------------------------------------------

void ResouceAccessorTest::OnUpdate()
{
    // MayAct() must come first: short-circuiting then leaves the flag raised while acting is
    // refused.
    if (MayAct() && std::exchange(bFetchResource, false))
        texResourceTexture = EditorResourceAccessor::GetAsset<Platform::Texture2D>(strResourceAddress);
}

// ---- WorkReciptUnitTest -----------------------------------------------------------------

void WorkReciptUnitTest::GetWorkReceiptList()
{
    if (MayAct())
        wrtWorkReceipt = WorkManager::GetListOfAllFinishedWork();
}

void WorkReciptUnitTest::ClearWorkReceiptList()
{
    // Receipts already fetched into wrtWorkReceipt stay there until GetWorkReceiptList runs again.
    if (MayAct())
        WorkManager::ClearWorkReceipts();
}

// ---- TestSkinFactory --------------------------------------------------------------------

void TestSkinFactory::OnClick()
{
    CarChassis* chassis = cciCarChassis.Get();
    if (!MayAct() || chassis == nullptr || strSkinCycleList.empty())
        return;
    const int count = static_cast<int>(strSkinCycleList.size());
    // The index and list are public and may change between clicks, so a stale index restarts at 0:
    // index 5 with two skins applies skin 0 and leaves 1.
    if (iCurrentIndex < 0 || iCurrentIndex >= count)
        iCurrentIndex = 0;
    chassis->ChangeSkin(strSkinCycleList[static_cast<size_t>(iCurrentIndex)], nullptr, false);
    iCurrentIndex = (iCurrentIndex + 1) % count;
}

void TestSkinFactory::RemapReferences(const Platform::CloneMap& map) { cciCarChassis = map.Remap(cciCarChassis); }

// ---- RuvexReflectionTest ----------------------------------------------------------------

namespace {

// What the wheel accessor offers its users, as "type name".
constexpr const char* kWheelAccessorProperties[] = {
    "WheelIndex index", "Car car", "IWheel wheel", "bool isFront", "Transform transform",
};

} // namespace

void RuvexReflectionTest::OnUpdate()
{
    if (!MayAct() || !std::exchange(bPerformReflection, false))
        return;
    Platform::Log::Info(Platform::NamesOf(typeid(Ruvex::RUVEXWheelAccessor)).fullName, &Object());
    Platform::Log::Info("Properties", &Object());
    // The names come from the fixed table above, so a change to the accessor's properties has to
    // be repeated there by hand.
    for (const char* property : kWheelAccessorProperties)
        Platform::Log::Info(property, &Object());
}

// ---- UIDriverCarInfoTest ----------------------------------------------------------------

void UIDriverCarInfoTest::OnUpdate()
{
    if (!MayAct())
        return;
    // Both flags are taken before the panel is looked up, so a request made without a panel is
    // dropped rather than kept for later.
    const bool show = std::exchange(UpdateUI, false);
    const bool hide = std::exchange(HideUI, false);
    ::UIDriverCarInfo* panel = UIDriverCarInfo ? UIDriverCarInfo.Get() : ::UIDriverCarInfo::Instance();
    if (panel == nullptr)
        return;
    // With both flags raised the panel is updated first and hidden second.
    if (show)
        panel->UpdateUI(DriverCarUnlockName);
    if (hide)
        panel->HideUI();
}

void UIDriverCarInfoTest::RemapReferences(const Platform::CloneMap& map) { UIDriverCarInfo = map.Remap(UIDriverCarInfo); }
