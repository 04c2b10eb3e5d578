/*
 * Checks a fully spawned content car, comparing what the factories fitted with what its car-side
 * components ended up using. CarFitting serves as the expected side: its names, weights and
 * upgrade level are looked up in the engine, tyre and car factories and compared with the chassis,
 * wheel manager, tuner and finished car description. Frames must run before the description is
 * read, because weight reaches the car during a frame. The last test changes a rubber asset and
 * raises the fitting event to carry the change to the wheels.
 */
#include "CarTestScene.h"

#include "car/effects/WheelSmoke.h"
#include "car/parts/CarChassis.h"
#include "car/parts/CarTuner.h"
#include "car/parts/CarWheelManager.h"
#include "car/parts/EngineData.h"
#include "catalogue/CarFitting.h"
#include "catalogue/Factories.h"
#include "platform/engine/Transform.h"
#include "profile/CarProfile.h"
#include "vehicle/CarDesc.h"

#include <array>
#include <string>

namespace {

class ContentCar : public CarTestScene {
protected:
    void SetUp() override { SpawnContentCar(); }
};

// The car-side components of a spawned car follow what the factories fitted.
TEST_F(ContentCar, AssemblyAppliesTheFittedEngineWheelsTyresAndTune)
{
    CarFitting* fitting = car->Object().GetComponent<CarFitting>();
    ASSERT_NE(fitting, nullptr);
    auto* chassis = car->Object().GetComponent<CarChassis>();
    auto* wheels = car->Object().GetComponent<CarWheelManager>();
    auto* tuner = car->Object().GetComponent<CarTuner>();
    ASSERT_TRUE(chassis && wheels && tuner);
    // An engine must be active before its revs are read below, so a missing one ends the test here
    // instead of being dereferenced.
    ASSERT_TRUE(chassis->ActiveEngineData);
    EXPECT_EQ(chassis->strEngineName, fitting->EngineName);
    const EngineAsset* asset = EngineFactory::Instance()->Get(fitting->EngineName);
    ASSERT_NE(asset, nullptr);
    EXPECT_FLOAT_EQ(chassis->ActiveEngineData->GetTopRevs(fitting->_fEngineUpgradePercent),
                    asset->GetMaxRevs(fitting->_fEngineUpgradePercent));
    EXPECT_EQ(wheels->_strAlloyName(), fitting->FrontAlloyName);
    EXPECT_EQ(wheels->_strTireRubber, fitting->TireRubber);
    EXPECT_FLOAT_EQ(wheels->tyreWearRate, fitting->tyreWearRate);
    EXPECT_EQ(wheels->WheelCount(), 4) << "the content car's wheel objects";
    EXPECT_EQ(tuner->GetSetTuneData(), fitting->_setTuneData);
    // The record of the car's slot knows its control and wheel manager.
    ASSERT_TRUE(player);
    EXPECT_EQ(player->carControl.Get(), control);
    EXPECT_EQ(player->carWheelManager.Get(), wheels);
    EXPECT_EQ(control->playerID, player->ID);
    EXPECT_EQ(control->myPlayer(), player);
    // The weight is the sum of the fitted parts and the body.
    EXPECT_FLOAT_EQ(chassis->ChassisWeight(), CarFactory::Instance()->Get(fitting->ChassisName)->_fChassisWeight);
    EXPECT_GT(chassis->ChassisWeight(), 500.0f);
    Frame(2);
    Ruvex::CarDesc desc;
    car->GetCarDesc(desc);
    // Five weights make up the mass. A sum of zero falls back to 10, so the physics body is not
    // left without mass.
    float parts = fitting->AlloyWeight + fitting->TireWeight + fitting->EngineWeight + fitting->SkinWeight + chassis->ChassisWeight();
    EXPECT_FLOAT_EQ(desc.weight.mass, parts > 0.0f ? parts : 10.0f);
}

TEST_F(ContentCar, ARefittedEngineReachesTheTunersRevLimiter)
{
    Frame(2);
    CarFitting* fitting = car->Object().GetComponent<CarFitting>();
    CarProfileTuneData tune;
    tune.RevLimiter = true;
    car->Object().GetComponent<CarTuner>()->SetTuneData(tune.Clone());
    car->Object().GetComponent<CarTuner>()->ApplyTuneData();
    const EngineAsset* asset = EngineFactory::Instance()->Get(fitting->EngineName);
    Ruvex::CarDesc desc;
    car->GetCarDesc(desc);
    // With the limiter switched on, the cut-in point is 84 percent of the engine's top revs at its
    // fitted upgrade: an engine reaching 7000 would be limited at 5880.
    EXPECT_NEAR(desc.engine.revLimiter, asset->GetMaxRevs(fitting->_fEngineUpgradePercent) * 0.84f, 0.5f);
}

// The tyre smoke comes from the fitted rubber's emitter sets, corner by corner.
TEST_F(ContentCar, TheFittedRubbersSmokeReachesEachWheel)
{
    CarFitting* fitting = car->Object().GetComponent<CarFitting>();
    ASSERT_TRUE(fitting && !fitting->TireRubber.empty());
    RubberAsset& rubber = TireFactory::Instance()->Rubbers.at(fitting->TireRubber);
    rubber._wseFLSmokeEmitters = {WheelEmitterPaths::kTyreSmoke};
    rubber._wseRRSmokeEmitters.clear(); // that wheel keeps the kit's own
    // The emitter lists were edited after the car was built, so the tyre event has to be raised
    // again before the wheels show them.
    fitting->Fitted.Raise("Tyre");
    std::array<std::size_t, 4> counts{};
    for (int i = 0; i < 4; ++i) {
        auto* manager = car->Object().GetTransform().Find("WheelSmoke_" + std::to_string(i));
        ASSERT_TRUE(manager) << i;
        counts[static_cast<std::size_t>(i)] = manager->Object().GetComponent<WheelSmokeManager>()->_wseWheelSmokeEmmitters.size();
    }
    // Wheel 0 takes the one-entry front-left list. Wheel 3 has an empty list, which leaves its two
    // existing emitters in place instead of removing its smoke.
    EXPECT_EQ(counts, (std::array<std::size_t, 4>{1, 2, 2, 2}));
}

} // namespace
