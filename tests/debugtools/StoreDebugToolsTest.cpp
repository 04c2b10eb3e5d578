/*
 * Exercises the debug components for the garage, work receipts, spawning and loading, skins,
 * reflection and the driver car panel, each added to the fixture's tool object. Some react to a
 * bool during the next engine frame and then clear it; others are plain methods that act at once,
 * and a garage click merely raises the flag. Results are read from the object the tool acts on,
 * such as the garage, the profile or the chassis. The profile, content, starter car and engine
 * come from the StoreTest base, so its setup has to run first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "car/parts/CarChassis.h"
#include "catalogue/CarFitting.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/TemplateAsset.h"
#include "platform/engine/Resources.h"
#include "catalogue/StoreFixture.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/driver/UIDriverCarInfo.h"
#include "core/quality/TextureResources.h"
#include "platform/ui/Label.h"
#include "platform/ui/Widget.h"
#include "debugtools/StoreDebugTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "profile/WorkReceipt.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/RUVEXCar.h"

using namespace Platform;

namespace {

// The shipped content and a fresh profile, in a debug run.
class StoreToolTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        Application::SetDebugBuild(true);
        toolObject = SceneObject::Create("Tools");
    }
    // Takes things down in the opposite order to SetUp: the scene objects go first, while the
    // engine and content of the base are still there, and the base last.
    void TearDown() override
    {
        toolObject.reset();
        garageObject.reset();
        Application::Reset();
        StoreTest::TearDown();
    }
    void Frame() { engine->RunFrame(0.02f); }

    std::shared_ptr<SceneObject> toolObject, garageObject;
};

TEST_F(StoreToolTest, TheGarageFlagOrAClickBuildsTheShownCarAndTheResetFlagOnlyLogs)
{
    garageObject = SceneObject::Create("Garage");
    auto garage = garageObject->AddComponent<GarageCarManager>();
    auto* tool = toolObject->AddComponent<GarageCarManagerTest>().get();
    // Starts from an empty garage, so a tracker found later must come from the tool.
    garage->_primaryCar.reset();
    Frame();
    ASSERT_EQ(garage->GetPrimaryCarTracker(), nullptr) << "without the save system the garage waits";

    tool->bInitaliseGarageCarManager = true;
    Frame();
    EXPECT_FALSE(tool->bInitaliseGarageCarManager);
    ASSERT_NE(garage->GetPrimaryCarTracker(), nullptr);
    EXPECT_EQ(garage->GetPrimaryCarTracker()->_cprSourceCarProfile, starter);

    // Emptied again, as otherwise the car built by the flag would satisfy the check after the
    // click.
    garage->_primaryCar.reset();
    tool->OnClick();
    // The click does not build the car itself; the frame that handles the flag does.
    Frame();
    EXPECT_NE(garage->GetPrimaryCarTracker(), nullptr) << "a click sets the same flag";

    LogCapture log;
    tool->bResetCarValues = true;
    Frame();
    EXPECT_FALSE(tool->bResetCarValues);
    // Counts exactly one error, so the reset flag may neither stay silent nor log again.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(StoreToolTest, WorkReceiptsAreCopiedAndCleared)
{
    auto receipt = std::make_shared<WorkReceipt>();
    receipt->_strItemSprite = "Skin_Icon";
    profile->_wrtWorkReceipts.push_back(receipt);
    auto* tool = toolObject->AddComponent<WorkReciptUnitTest>().get();
    tool->GetWorkReceiptList();
    ASSERT_EQ(tool->wrtWorkReceipt.size(), 1u);
    EXPECT_EQ(*tool->wrtWorkReceipt[0], *receipt);
    tool->ClearWorkReceiptList();
    EXPECT_TRUE(profile->_wrtWorkReceipts.empty());
    EXPECT_EQ(tool->wrtWorkReceipt.size(), 1u) << "the copy stays until read again";
    // Reading replaces the earlier copy. If it appended instead, the old receipt would still be
    // there and the list would not be empty.
    tool->GetWorkReceiptList();
    EXPECT_TRUE(tool->wrtWorkReceipt.empty());
}

TEST_F(StoreToolTest, MemoryToolSpawnsAValidProfileAndLoadsThroughEachFactory)
{
    ASSERT_TRUE(Ruvex::BuildFlatArena(8000.0f));
    auto spawnPoint = SceneObject::Create("CarSpawner");
    auto* tool = toolObject->AddComponent<MemoryManagementUnitTest>().get();
    tool->cpsCarSpawner = Ref<CarSpawner>(spawnPoint->AddComponent<CarSpawner>().get());
    tool->cprCarProfiles = {starter};
    // With one profile the only valid index is 0, so -1 and 1 are the nearest values outside
    // either end. Both have to give null.
    for (int bad : {-1, 1}) {
        tool->iCarToSpawn = bad;
        EXPECT_EQ(tool->CarSpawner(), nullptr) << bad;
    }
    tool->iCarToSpawn = 0;
    SceneObject* car = tool->CarSpawner();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<CarFitting>()->ChassisName, "03_Hatch");

    // The shipped parts are data without objects: one probe object in each part factory shows
    // which factory a target asks.
    for (auto [manager, name] : {std::pair<TemplateResourceManager*, const char*>{&content->Engines, "EngineProbe"},
                                 {&content->Skins, "SkinProbe"},
                                 {&content->Tires, "TyreProbe"}}) {
        auto& asset = manager->Root().AddChild(name).AddComponent<TemplateAsset>();
        asset._sorCurrentResourceState = StateOfResource::RESOURCE_TEMPLATE;
        asset._strResourceAddress = "Assets/Resources/Probes";
        // Registered as "Probes/EngineProbe" and so on, which is the asset's address without the
        // leading "Assets/Resources/", followed by its name. The builder adds nothing, because the
        // test only asks whether an object was loaded.
        Resources::RegisterTemplate(std::string("Probes/") + name, [](SceneObject&) {});
    }
    // The rows with true ask the factory that holds the asset; ALLOY and TIRE both find the probe
    // placed among the tires. The rows with false ask for an asset of another factory, one with
    // data but no object, or a name that does not exist.
    struct Case {
        FactoryTarget target;
        const char* asset;
        bool found;
    } cases[] = {
        {FactoryTarget::CAR, "03_Hatch", true},
        {FactoryTarget::ENGINE, "EngineProbe", true},
        {FactoryTarget::SKIN, "SkinProbe", true},
        {FactoryTarget::ALLOY, "TyreProbe", true},
        {FactoryTarget::TIRE, "TyreProbe", true},
        {FactoryTarget::CAR, "EngineProbe", false},
        {FactoryTarget::SKIN, "EngineProbe", false},
        {FactoryTarget::ENGINE, "03_Hatch", false},
        {FactoryTarget::ENGINE, "03_Hatch_Engine_I4T", false}, // data only
        {FactoryTarget::SKIN, "NoSuchSkin", false},
    };
    for (const auto& c : cases) {
        tool->ftgTarget = c.target;
        tool->strTargetAssetName = c.asset;
        EXPECT_EQ(tool->LoadTargetAsset(), c.found) << static_cast<int>(c.target) << " " << c.asset;
        // A failed load must also clear the result of the one before. The CAR row for EngineProbe
        // follows a successful TIRE row, so a pointer left standing would show up there.
        EXPECT_EQ(tool->objLoadedResource != nullptr, c.found) << static_cast<int>(c.target) << " " << c.asset;
    }
    // Runs while the spawned car is still in the scene, so a cleanup that went too far would take
    // its components with it.
    tool->CallRemoveUnusedAssets();
    EXPECT_NE(car->GetComponent<CarFitting>(), nullptr) << "assets in use stay";
}

TEST_F(StoreToolTest, TheEditorAccessorGivesNoTextureOutsideTheEditor)
{
    auto* tool = toolObject->AddComponent<ResouceAccessorTest>().get();
    tool->strResourceAddress = "Assets/Textures/Any.png";
    // Begins with a texture in the field, so that null after the fetch proves the tool overwrote
    // it.
    tool->texResourceTexture = std::make_shared<Texture2D>(2, 2);
    LogCapture log;
    Frame();
    EXPECT_NE(tool->texResourceTexture, nullptr) << "nothing happens without the flag";
    tool->bFetchResource = true;
    Frame();
    EXPECT_FALSE(tool->bFetchResource);
    EXPECT_EQ(tool->texResourceTexture, nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to access assets that are only available in edditor"));
}

TEST_F(StoreToolTest, EachSkinClickPutsTheNextSkinOnTheChassisAndWraps)
{
    auto carObject = SceneObject::Create("Car");
    auto* chassis = carObject->AddComponent<CarChassis>().get();
    auto* tool = toolObject->AddComponent<TestSkinFactory>().get();
    tool->cciCarChassis = Ref<CarChassis>(chassis);
    tool->strSkinCycleList = {"A", "B", "C"};
    std::vector<std::string> worn;
    // Four clicks on three skins use indices 0, 1, 2 and then 0 again. The index afterwards is 1
    // because it points at the next skin to put on, not at the one worn. No frame is needed, since
    // the click changes the chassis directly.
    for (int i = 0; i < 4; ++i) {
        tool->OnClick();
        worn.push_back(chassis->strCarSkin);
    }
    EXPECT_EQ(worn, (std::vector<std::string>{"A", "B", "C", "A"}));
    EXPECT_EQ(tool->iCurrentIndex, 1);
}

TEST_F(StoreToolTest, ReflectionLogsTheAccessorsNameAndProperties)
{
    auto* tool = toolObject->AddComponent<RuvexReflectionTest>().get();
    LogCapture log;
    Frame();
    // A frame without the flag must log nothing, which also makes the entry positions below count
    // from the reflection output alone.
    EXPECT_TRUE(log.Entries().empty());
    tool->bPerformReflection = true;
    Frame();
    EXPECT_FALSE(tool->bPerformReflection);
    // Guards the two indexed reads that follow and requires at least one more entry after the
    // "Properties" heading.
    ASSERT_GE(log.Entries().size(), 3u);
    EXPECT_EQ(log.Entries()[0].text, "Ruvex.RUVEXWheelAccessor");
    EXPECT_EQ(log.Entries()[1].text, "Properties");
    EXPECT_TRUE(log.Contains("WheelIndex index"));
}

} // namespace

namespace {

TEST_F(StoreToolTest, TheDriverCarFlagsShowAndHideThePanelForTheirCar)
{
    // The path is "UI/Driver/" followed by the texture name given in the panel's list; the two
    // have to agree for the panel to find its picture.
    TextureResources::Register("UI/Driver/29_InfernoFJ_Car_Unlock", std::make_shared<Texture2D>(4, 4));
    auto panelObject = SceneObject::Create("DriverInfo");
    auto* widget = SceneObject::Create("Info", panelObject.get())->AddComponent<UI::Widget>().get();
    auto* name = SceneObject::Create("Name", panelObject.get())->AddComponent<UI::Label>().get();
    // The panel is added and filled while its object is inactive, so the widget, label and list
    // are in place when it wakes.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<UIDriverCarInfo>().get();
    panel->InfoWidget = Ref<UI::Widget>(widget);
    panel->NameLabel = Ref<UI::Label>(name);
    panel->DriverCarInfoList = {{"Inferno", "29_InfernoFJ_Car_Unlock", "", nullptr}};
    panelObject->SetActive(true);
    auto* tool = toolObject->AddComponent<UIDriverCarInfoTest>().get();

    tool->UpdateUI = true;
    // The panel is given three frames to appear before its text and alpha are read; hiding below
    // is checked after two.
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_FALSE(tool->UpdateUI);
    EXPECT_EQ(name->Text(), "Inferno") << "the panel's instance serves when the field is unset";
    EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);
    tool->HideUI = true;
    Frame();
    Frame();
    EXPECT_FALSE(tool->HideUI);
    EXPECT_FLOAT_EQ(widget->Alpha(), 0.0f);
    // The panel goes before its texture is unregistered. The registry is static, so an entry left
    // behind would be visible to later tests.
    panelObject.reset();
    TextureResources::Unregister("UI/Driver/29_InfernoFJ_Car_Unlock");
}

} // namespace
