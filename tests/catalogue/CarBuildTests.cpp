/*
 * Builds cars from profile and catalogue records through the real factories and checks what
 * arrives on them: parts, plates, player slots, engine and tyre figures, and how they drive. A
 * test takes a CarProfile, hands it to the spawner or straight to CarFactory, and gets back a
 * player record whose car carries a CarFitting component naming the fitted parts. The engine and
 * tyre factories then work on a car that is already built, and their figures are read back from
 * it.
 */
#include <cstdio>

#include "ContentFixture.h"
#include "catalogue/CarFitting.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/CarTrial.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Log.h"
#include "profile/CarProfile.h"
#include "profile/PlayerPlateStorage.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

// A flat arena with a spawner at the origin, in the content's running engine.
class CarBuildTest : public ContentTest {
protected:
    // The base set-up runs first because the arena and the spawner are created in the engine it
    // starts. The local spawnPoint pointer ends with this method, so the raw spawner pointer
    // relies on the scene keeping the object.
    void SetUp() override {
        ContentTest::SetUp();
        ASSERT_TRUE(Ruvex::BuildFlatArena(8000.0f));
        auto spawnPoint = Platform::SceneObject::Create("CarSpawner");
        spawner = spawnPoint->AddComponent<CarSpawner>().get();
    }

    // Goes from chassis name to factory id to the item that unlocks the car. The id is
    // dereferenced at once, so chassis has to name a car the content holds; a car without an
    // unlocking item gives null.
    std::shared_ptr<CarProfile> CatalogueCar(const std::string& chassis) {
        auto item = UnlockableItemTracker::Active()->RetrieveCarUnlockByTargetCarFactoryId(*content->Cars.GetID(chassis));
        return item ? item->GetSetupCarProfileForItem() : nullptr;
    }

    int CarsInScene() { return static_cast<int>(Platform::SceneObject::FindObjectsOfType<Ruvex::RUVEXCar>().size()); }

    CarSpawner* spawner = nullptr;
};

TEST_F(CarBuildTest, TheFreshProfilesStarterCarDrives) {
    auto starter = profile->_crpCarProfile[1];
    auto player = spawner->SpawnCar(starter);
    ASSERT_TRUE(player);
    Ruvex::RUVEXCar* car = player->car.Get();
    ASSERT_TRUE(car);
    EXPECT_EQ(player->ID, 0);
    EXPECT_EQ(car->playerID, 0);
    EXPECT_EQ(player->carProfileRef, starter);
    EXPECT_EQ(car->Object().Name(), "03_Hatch(Clone)");
    auto* fitting = car->Object().GetComponent<CarFitting>();
    ASSERT_TRUE(fitting);
    EXPECT_EQ(fitting->EngineName, "03_Hatch_Engine_I4");
    EXPECT_EQ(fitting->SkinName, "03_Hatch_01_Stock");
    EXPECT_EQ(fitting->FrontAlloyName, "Alloy_07");
    EXPECT_EQ(fitting->RearAlloyName, "") << "one rim on all four wheels";
    EXPECT_EQ(fitting->TireRubber, "02_Street");
    EXPECT_EQ(fitting->_setTuneData, starter->TuneData);

    engine->RunFrames(50, 0.02f); // settle on the wheels
    // Taken after one second (50 frames of 0.02 s), so the drop onto the wheels does not count
    // towards the distance driven.
    const Platform::Vec3 start = car->getTransform()->Position();
    EXPECT_NEAR(start.y, 0.0f, 0.3f) << "placed on the ground, not in it";
    car->accelerate(1.0f);
    engine->RunFrames(300, 0.02f);
    EXPECT_GT(car->speedKMH(), 60.0f);
    EXPECT_GT(car->getTransform()->Position().z - start.z, 40.0f) << "it drove forwards";
    EXPECT_GT(car->gear(), 1) << "the gearbox shifted up";
}

TEST_F(CarBuildTest, RearRimsOnTheRearAxleOnly) {
    auto coupe = CatalogueCar("07_Coupe");
    ASSERT_TRUE(coupe);
    // The rim profile joins the car first and is then picked for the rear axle by name. The front
    // keeps Alloy_07, so the axles differ in both name and colour object.
    auto rear = std::make_shared<AlloyProfile>("Alloy_12");
    rear->SetColorProfile(std::make_shared<ColorProfile>(FinishType::Chrome, HSBColor{0.5f, 1, 1, 1}));
    coupe->AddAlloy(rear);
    ASSERT_TRUE(coupe->Set_strCarRearAlloyMesh("Alloy_12"));
    auto player = CarFactory::Instance()->GetCar(coupe);
    ASSERT_TRUE(player);
    auto* fitting = player->car.Get()->Object().GetComponent<CarFitting>();
    EXPECT_EQ(fitting->FrontAlloyName, "Alloy_07");
    EXPECT_EQ(fitting->RearAlloyName, "Alloy_12");
    EXPECT_EQ(fitting->RearAlloyColour->Finish, FinishType::Chrome);
    EXPECT_NE(fitting->FrontAlloyColour, fitting->RearAlloyColour);
}

TEST_F(CarBuildTest, PlatesComeFromTheProfileTheStorageOrTheirByteRecord) {
    auto& storage = *profile->PlayerPlates;
    auto own = std::make_shared<CustomPlateInfo>();
    own->ID = storage.GetNewID();
    own->PrimaryText = "MINE";
    storage.AddPlate(own);
    auto car = profile->_crpCarProfile[1];
    std::vector<std::string> steps;
    // Builds a new car and returns its plate, or null when the build is refused. The cars are not
    // destroyed, so a call uses up a player slot; the four builds in this test stay below the
    // limit of ten.
    auto plateOf = [&](const std::shared_ptr<CarProfile>& p) -> std::shared_ptr<CustomPlateInfo> {
        auto player = CarFactory::Instance()->GetCar(p);
        if (!player) return nullptr;
        return player->car.Get()->Object().GetComponent<CarFitting>()->Plate;
    };
    {
        Platform::LogCapture log;
        car->CustomPlateID = own->ID;
        auto plate = plateOf(car);
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->PrimaryText, "MINE");
        EXPECT_NE(plate, own) << "the car carries a copy, so editing the stored plate leaves it";
        EXPECT_FALSE(log.Contains("nonexistent CustomPlateID"));
    }
    {
        Platform::LogCapture log;
        // An id the storage does not know. The build falls back to the default plate and writes
        // that plate's id into the profile as well.
        car->CustomPlateID = 9999;
        auto plate = plateOf(car);
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->ID, storage.Default()->ID);
        EXPECT_EQ(car->CustomPlateID, storage.Default()->ID) << "the profile's plate id is repaired";
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "nonexistent CustomPlateID and had to be reverted to default"));
    }
    {
        auto streamed = car->Clone();
        // An override plate wins over CustomPlateID, so the unknown id is left alone and still
        // reads 9999 afterwards. Working on a clone keeps these changes away from car, which is
        // built again below.
        streamed->m_overridePlate = own->Clone();
        streamed->m_overridePlate->PrimaryText = "PEER";
        streamed->CustomPlateID = 9999;
        auto plate = plateOf(streamed);
        ASSERT_TRUE(plate);
        EXPECT_EQ(plate->PrimaryText, "PEER") << "a car read from a byte stream keeps its own plate";
        EXPECT_EQ(streamed->CustomPlateID, 9999);
    }

    auto player = CarFactory::Instance()->GetCar(car);
    ASSERT_TRUE(player);
    Platform::SceneObject& root = player->car.Get()->Object();
    auto* fitting = root.GetComponent<CarFitting>();
    // Subscribing after the build leaves the build's own steps out, so the list gets one entry for
    // each of the three plate changes that follow.
    fitting->Fitted.Subscribe(this, [&](const std::string& step) { steps.push_back(step); });
    auto bytes = own->Serialize();
    ASSERT_TRUE(bytes);
    CarFactory::Instance()->CreatePlatesFromSerialized(&root, *bytes);
    ASSERT_TRUE(fitting->Plate);
    EXPECT_EQ(fitting->Plate->PrimaryText, "MINE");
    EXPECT_EQ(fitting->Plate->ID, own->ID);
    {
        Platform::LogCapture log;
        const std::vector<uint8_t> cut(bytes->begin(), bytes->begin() + 3);
        CarFactory::Instance()->CreatePlatesFromSerialized(&root, cut);
        EXPECT_FALSE(fitting->Plate) << "an unreadable record gives the chassis' default plate";
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "could not be read"));
    }
    auto edited = own->Clone();
    edited->PrimaryText = "EDIT";
    CarFactory::Instance()->ReplacePlates(&root, edited);
    ASSERT_TRUE(fitting->Plate);
    EXPECT_EQ(fitting->Plate->PrimaryText, "EDIT");
    EXPECT_NE(fitting->Plate, edited);
    EXPECT_EQ(steps, (std::vector<std::string>{"Plates", "Plates", "Plates"}));
    CarFactory::Instance()->ReplacePlates(nullptr, edited); // nothing to replace on
}

// Two lookups of one name give the same object, so a caller must treat the result as shared and
// not as a car of its own.
TEST_F(CarBuildTest, TheChassisBaseIsTheTemplateItself) {
    auto first = CarFactory::GetCarChassisBase("03_Hatch");
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->GetComponent<Ruvex::RUVEXCar>());
    EXPECT_EQ(CarFactory::GetCarChassisBase("03_Hatch"), first) << "not a copy";
    EXPECT_EQ(CarsInScene(), 0) << "templates are never in the scene";
    Platform::LogCapture log;
    EXPECT_FALSE(CarFactory::GetCarChassisBase("NoSuchCar"));
    EXPECT_FALSE(CarFactory::GetCarChassisBase(""));
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("target car does not exist on this car"));
    // Without installed content the lookup fails with a different message, even for a chassis
    // found a moment ago. Installing again restores the content for what runs after the test body.
    content->Uninstall();
    EXPECT_FALSE(CarFactory::GetCarChassisBase("03_Hatch"));
    EXPECT_TRUE(log.Contains("Car factory not setup"));
    content->Install();
}

TEST_F(CarBuildTest, PlayerSlotsAreReusedAndAnEleventhCarIsNeverBuilt) {
    std::vector<std::shared_ptr<PlayerManager::Player>> players;
    for (int i = 0; i < PlayerManager::kMaxPlayers; ++i) {
        players.push_back(CarFactory::Instance()->GetCar(CatalogueCar("03_Hatch")));
        ASSERT_TRUE(players.back());
        EXPECT_EQ(players.back()->ID, i);
    }
    EXPECT_EQ(PlayerManager::playerCount(), 10);
    Platform::LogCapture log;
    EXPECT_FALSE(CarFactory::Instance()->GetCar(CatalogueCar("03_Hatch")));
    EXPECT_TRUE(log.Contains("We have too many players! stop now!"));
    EXPECT_EQ(CarsInScene(), 10) << "refused before it was built";

    // Destroying the car is enough to free its slot, although the test still holds the player
    // record. No frame runs before the next build, so the object has to go at once.
    Platform::SceneObject::DestroyImmediate(&players[3]->car.Get()->Object());
    auto again = CarFactory::Instance()->GetCar(CatalogueCar("11_Rally"));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ID, 3) << "the destroyed car's slot";
    EXPECT_EQ(again->car.Get()->playerID, 3);
    EXPECT_EQ(PlayerManager::playerCount(), 10);
}

TEST(PlayerManagerList, EmptySlotsReadAsFreshRecords) {
    // The player list is static state that earlier tests may have filled, so it is emptied first.
    // An id of -1 marks a record that stands for no player.
    PlayerManager::Reset();
    auto local = PlayerManager::LocalPlayer();
    EXPECT_EQ(local->ID, -1);
    EXPECT_NE(PlayerManager::UIFocus(), local) << "a fresh record each time, never stored";
    EXPECT_EQ(PlayerManager::playerCount(), 0);
    PlayerManager::Player ghost;
    ghost.ID = 4;
    // Focus is chosen by the ID in the record, and slot 4 is empty here, so nothing changes.
    PlayerManager::SetUIFocus(ghost);
    EXPECT_EQ(PlayerManager::uIFocusID, 0) << "an empty slot keeps the previous focus";
}

TEST_F(CarBuildTest, TheEngineFactoryWritesEightTorqueSamples) {
    EngineAsset engine;
    engine._fLowPerfMaxRev = 6000;
    engine._fHighPerfMaxRev = 8000;
    engine._fLowPerfMaxTorque = 200;
    engine._fHighPerfMaxTorque = 400;
    engine._amcLowPerfEngineTorqueCurve = Platform::Curve::Linear(0, 0, 1, 1);
    engine._amcHighPerfEngineTorqueCurve = Platform::Curve::Constant(0, 1, 1);
    engine._fIdleRev = 900;
    engine._fCutoffRev = 250;
    engine._bHasTurbo = true;
    engine._fLowPerfTurboPressure = 0.5f;
    engine._fHighPerfTurboPressure = 1.5f;
    engine._fClutchTorque = 777;
    auto player = CarFactory::Instance()->GetCar(CatalogueCar("03_Hatch"));
    ASSERT_TRUE(player);
    Ruvex::RUVEXCar* car = player->car.Get();
    // Expected values by blend factor u. At 0.5 the top rev is halfway between 6000 and 8000, and
    // the first of eight even steps is 7000 / 8 = 875. Peak torque is 300; at one eighth of the
    // rev range the curves give 0.125 and 1, halfway 0.5625, so the first sample is 300 x 0.5625 =
    // 168.75. Turbo pressure is halfway between 0.5 and 1.5.
    struct Case {
        float u, rpm0, rpm7, torque0, turbo;
    } cases[] = {
        {0.5f, 875, 7000, 300 * (0.125f + 0.5f * (1 - 0.125f)), 1.0f},
        {0.0f, 750, 6000, 200 * 0.125f, 0.5f},
        {2.0f, 1000, 8000, 400, 1.5f}, // above 1 is 1
    };
    // The same car is set again for each case, so still finding eight samples shows that a call
    // replaces the old ones and does not add to them.
    for (const auto& c : cases) {
        ASSERT_TRUE(EngineFactory::SetCarPerformence(car, &engine, c.u));
        Ruvex::CarDesc desc;
        car->GetCarDesc(desc);
        ASSERT_EQ(desc.engine.torqueCurveSamples.size(), 8u);
        EXPECT_FLOAT_EQ(desc.engine.torqueCurveSamples[0]->rpm, c.rpm0) << c.u;
        EXPECT_FLOAT_EQ(desc.engine.torqueCurveSamples[1]->rpm, c.rpm0 * 2) << c.u;
        EXPECT_FLOAT_EQ(desc.engine.torqueCurveSamples[7]->rpm, c.rpm7) << c.u;
        EXPECT_NEAR(desc.engine.torqueCurveSamples[0]->torque, c.torque0, 1e-3) << c.u;
        EXPECT_FLOAT_EQ(desc.engine.turboPressure, c.turbo) << c.u;
        EXPECT_TRUE(desc.engine.turboCharged);
        EXPECT_FLOAT_EQ(desc.engine.idleRPM, 900);
        EXPECT_FLOAT_EQ(desc.engine.cutRPM, 250);
        EXPECT_FLOAT_EQ(desc.transmission.clutchMaxTorque, 777);
    }
    Platform::LogCapture log;
    EXPECT_FALSE(EngineFactory::ChangeCarEngine(&car->Object(), "No_Such_Engine", 0, false));
    EXPECT_TRUE(log.Contains("Engine called No_Such_Engine Does not exist on this factory"));
}

TEST_F(CarBuildTest, TheTyreFactoryWritesSizesAndCompoundsPerAxle) {
    // The axle at half size has an outer diameter of 0.65. A rubber ratio of 0.4 leaves 0.65 x 0.6
    // = 0.39 for the rim, or 15.35 inches at 0.0254 per inch.
    WheelConstraints defaults;
    RubberAxle axle;
    axle.WidthPercent = 0.5f;
    axle.DiameterPercent = 0.5f;
    axle.AlloyRubberRatio = 0.4f;
    const TyreSize size = ComputeTyreSize(axle, defaults);
    EXPECT_NEAR(size.RimDiameter, 0.65f * 0.6f / 0.0254f, 1e-3);
    EXPECT_NEAR(size.Width, 185.0f, 1e-3);
    // The profile is sidewall height as a percentage of width. The rubber takes 0.65 - 0.39 = 0.26
    // m over two sidewalls, 130 mm each, and 130 / 185 is about 70.3 percent. The factor 0.00002
    // combines both sidewalls, millimetres and percent.
    EXPECT_NEAR(size.Profile, (0.65f - 0.39f) / (185.0f * 0.00002f), 1e-2);
    WheelConstraints narrow = defaults;
    // A curve held at 0.5 lowers the widest tyre allowed, so the same axle comes out at 120 + 32.5
    // = 152.5 and not 185.
    narrow._amcMaxRearWheelThicknessAtSizePercent = Platform::Curve::Constant(0, 1, 0.5f);
    EXPECT_NEAR(ComputeTyreSize(axle, narrow).Width, 120.0f + 0.5f * 65.0f, 1e-3) << "the widest tyre at that size";
    // A percentage above 1 counts as 1, which gives an outer diameter of 0.8 and a rim of 0.48 /
    // 0.0254 = 18.9 inches.
    axle.DiameterPercent = 1.7f;
    EXPECT_NEAR(ComputeTyreSize(axle, defaults).RimDiameter, 0.8f * 0.6f / 0.0254f, 1e-3) << "clamped";

    auto player = CarFactory::Instance()->GetCar(CatalogueCar("07_Coupe"));
    ASSERT_TRUE(player);
    Ruvex::RUVEXCar* car = player->car.Get();
    ASSERT_TRUE(TireFactory::SetTyre(car->Object(), "04_Drag", nullptr));
    const RubberAsset& drag = content->Tires.Rubbers.at("04_Drag");
    const ChassisAsset& coupe = content->Cars.Parts.at("07_Coupe");
    // The expected sizes come from the same function, so this part checks that the factory pairs
    // the right axle of the rubber with the right limits of the car's own chassis.
    const TyreSize front = ComputeTyreSize(drag.Front, coupe._whcFrontWheelConstraints);
    const TyreSize rear = ComputeTyreSize(drag.Rear, coupe._whcRearWheelConstraints);
    EXPECT_FLOAT_EQ(car->frontTyreDiscDiam(), front.RimDiameter);
    EXPECT_FLOAT_EQ(car->frontTyreWidth(), front.Width);
    EXPECT_NEAR(car->frontTyreProfile(), front.Profile, 1e-3);
    EXPECT_FLOAT_EQ(car->rearTyreDiscDiam(), rear.RimDiameter);
    EXPECT_FLOAT_EQ(car->rearTyreWidth(), rear.Width);
    EXPECT_GT(car->rearTyreWidth(), car->frontTyreWidth());
    EXPECT_EQ(car->frontTyreType(), Ruvex::TyreType::Sport);
    EXPECT_EQ(car->rearTyreType(), Ruvex::TyreType::Drag);
    auto* fitting = car->Object().GetComponent<CarFitting>();
    EXPECT_EQ(fitting->TireRubber, "04_Drag");
    EXPECT_FLOAT_EQ(fitting->TireWeight, drag.Front.Weight + drag.Rear.Weight);
    EXPECT_FLOAT_EQ(fitting->tyreWearRate, drag._fTireWearRate);
    EXPECT_FLOAT_EQ(fitting->RoadStaticFriction, 1.2f);
    Platform::LogCapture log;
    EXPECT_FALSE(TireFactory::SetTyre(car->Object(), "99_Slick", nullptr));
    EXPECT_TRUE(log.Contains("Rubber 99_Slick Not Found"));
    EXPECT_EQ(fitting->TireRubber, "04_Drag") << "the fitted rubber stays";
}

// Each content car, stock, through the kit on a flat arena: the time to 100 km/h and the top
// speed must be those of a road car of its kind.
TEST_F(CarBuildTest, EveryContentCarAcceleratesAndTopsOutLikeItsKind) {
    // Both ends of a band are checked, so a car that becomes too quick fails just like one that
    // becomes too slow.
    struct Case {
        const char* chassis;
        const char* kind;
        float minTo100, maxTo100, minTop, maxTop;
    } cases[] = {
        {"03_Hatch", "front-drive hatchback", 8.0f, 13.0f, 170.0f, 215.0f},
        {"15_Taxi", "rear-drive V8 saloon", 7.0f, 12.0f, 170.0f, 230.0f},
        {"07_Coupe", "rear-drive sports coupe", 4.5f, 7.0f, 220.0f, 290.0f},
        {"11_Rally", "four-wheel-drive turbo rally car", 4.0f, 7.0f, 200.0f, 260.0f},
        {"22_Muscle", "rear-drive muscle car", 4.0f, 6.5f, 220.0f, 300.0f},
        {"31_Pickup", "four-wheel-drive pickup", 6.5f, 11.0f, 160.0f, 215.0f},
    };
    // Moves the start far back along z, the way the cars drive, to leave a long run ahead for the
    // top speed.
    spawner->GetTransform().SetPosition({0, 0, -3800});
    for (const auto& c : cases) {
        auto player = spawner->SpawnCar(CatalogueCar(c.chassis));
        ASSERT_TRUE(player) << c.chassis;
        Ruvex::RUVEXCar* car = player->car.Get();
        const CarTrialResult trial = RunCarTrial(*engine, *car);
        const float to100 = trial.zeroTo100, top = trial.topSpeed;
        std::printf("[ car ] %-10s %-34s 0-100 km/h %5.2f s, top speed %5.1f km/h\n", c.chassis, c.kind, to100, top);
        EXPECT_GE(to100, c.minTo100) << c.chassis;
        EXPECT_LE(to100, c.maxTo100) << c.chassis;
        EXPECT_GE(top, c.minTop) << c.chassis;
        EXPECT_LE(top, c.maxTop) << c.chassis;
        // The car goes at once, so the next one finds the spawn point free and a player slot open.
        Platform::SceneObject::DestroyImmediate(&car->Object());
    }
}

} // namespace
