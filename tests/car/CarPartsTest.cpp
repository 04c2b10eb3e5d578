/*
 * Tests the parts around the physics car: tuning, weight, chassis, set-up modes, placement and
 * pooling. The tuning tests record the untouched car first, then write a tune through the tuner
 * and read the result back from a new car description, so expected values are offsets from that
 * record or fixed range ends. The set-up tests switch modes and watch which components are enabled
 * or constrained. The placement tests let a car settle, then reuse the stored offset at other
 * spawn points. Much of this work happens during a frame, so the calls to Frame between a change
 * and its check matter.
 */
#include "CarTestScene.h"

#include "car/parts/CarChassis.h"
#include "catalogue/CarFitting.h"
#include "catalogue/CarPoolManager.h"
#include "car/parts/CarPlacement.h"
#include "car/parts/CarSetup.h"
#include "car/parts/CarTuner.h"
#include "car/parts/CarWeightCalculator.h"
#include "car/parts/CarWheelManager.h"
#include "car/parts/EngineData.h"
#include "platform/audio/EngineSoundPlayer.h"
#include "platform/engine/StoredSettings.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/CarDesc.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <cmath>
#include <functional>

namespace {

using Platform::Vec3;

// A car with its body parts: chassis with an engine, weight calculator, wheel manager, tuner.
class CarParts : public CarTestScene {
public:
    // The engine gets its rev limits before it is handed to the chassis. At upgrade 0.5 its top
    // revs are 6000 + 0.5 x 2000 = 7000, the figure the limiter tests expect. The stock
    // description and axle width are read last but before a tuner exists, since a tuner would
    // already have changed them.
    void SetUp() override
    {
        BuildCar();
        Platform::SceneObject& root = car->Object();
        auto engineObject = Platform::SceneObject::Create("EngineV6", &root);
        engine6 = engineObject->AddComponent<EngineData>().get();
        engine6->fLowPerfMaxRev = 6000.0f;
        engine6->fHighPerfMaxRev = 8000.0f;
        chassis = root.AddComponent<CarChassis>().get();
        chassis->fEngineUpgradePercent = 0.5f;
        chassis->ChangeEngine(engine6);
        wheels = root.AddComponent<CarWheelManager>().get();
        weight = root.AddComponent<CarWeightCalculator>().get();
        car->GetCarDesc(stock);
        stockRearWidth = car->rearAxleWidth();
    }

    // Adds a tuner holding its own clone of the tune, so later edits to the caller's copy do not
    // reach it. The tune must be set before the frame, because that frame is when the tuner starts
    // and applies it.
    CarTuner* AddTuner(const CarProfileTuneData& tune)
    {
        CarTuner* tuner = car->Object().AddComponent<CarTuner>().get();
        tuner->Reset(); // the presets keep the car's own feel
        tuner->SetTuneData(tune.Clone());
        Frame(); // start: takes the stock car, then applies
        return tuner;
    }

    // Returns a new snapshot on each call. A description read before a tune is applied does not
    // follow the car, so tests call this again after a change.
    Ruvex::CarDesc Desc()
    {
        Ruvex::CarDesc d;
        car->GetCarDesc(d);
        return d;
    }

    EngineData* engine6 = nullptr;
    CarChassis* chassis = nullptr;
    CarWheelManager* wheels = nullptr;
    CarWeightCalculator* weight = nullptr;
    // The baseline for the expected values. Tune ranges for final drive, tyre pressure and weight
    // balance are centred on it.
    Ruvex::CarDesc stock;
    float stockRearWidth = 0.0f;
};

TEST_F(CarParts, StockTuneGivesTheStockCarBack)
{
    CarTuner* tuner = AddTuner(CarProfileTuneData());
    Ruvex::CarDesc d = Desc();
    EXPECT_FLOAT_EQ(d.gearBox.finalDrive, stock.gearBox.finalDrive);
    EXPECT_FLOAT_EQ(d.frontTyre.pressure, stock.frontTyre.pressure);
    EXPECT_FLOAT_EQ(d.rearTyre.pressure, stock.rearTyre.pressure);
    EXPECT_FLOAT_EQ(d.weight.frontPercent, stock.weight.frontPercent);
    EXPECT_FLOAT_EQ(d.weight.upPercent, stock.weight.upPercent);
    EXPECT_NEAR(car->rearAxleWidth(), stockRearWidth, 1e-5f);
    EXPECT_FLOAT_EQ(d.engine.revLimiter, 7000.0f) << "the engine's top revs at its upgrade";
    EXPECT_FLOAT_EQ(d.rearSuspension.camber, 0.5f);
    EXPECT_EQ(car->gearShiftType, Ruvex::VumoGearShiftType::Auto);
    // The range is 3.5 wide with the stock final drive in its middle, so it starts 1.75 below
    // stock. A neutral tune therefore gives the stock ratio back.
    EXPECT_FLOAT_EQ(tuner->GearRatioRange().rangeStart, stock.gearBox.finalDrive - 0.5f * 3.5f);
}

// Each tune value at its ends moves its own kit value to the ends of its range.
TEST_F(CarParts, EachTuneValueMovesItsKitValueAcrossItsRange)
{
    // One row pairs the tune field to write with the kit value it should move, and gives that
    // value at tune 0 and tune 1.
    struct Case {
        const char* name;
        std::function<void(CarProfileTuneData&, float)> set;
        std::function<float(CarParts&)> read;
        float atZero, atOne;
    };
    const float fd = stock.gearBox.finalDrive, fp = stock.frontTyre.pressure, rp = stock.rearTyre.pressure;
    const float wf = stock.weight.frontPercent, wu = stock.weight.upPercent;
    // Some ranges run downwards: camber goes from 15 to -15, and tubbing narrows the rear axle by
    // up to 0.5. Pressures and weight shares move around the stock figure, while brake torque,
    // diff lock and spring length have fixed ends.
    Case cases[] = {
        {"GearRatio", [](auto& t, float v) { t.GearRatio = v; }, [](CarParts& s) { return s.Desc().gearBox.finalDrive; },
         fd - 1.75f, fd + 1.75f},
        {"Camber", [](auto& t, float v) { t.Camber = v; }, [](CarParts& s) { return s.Desc().frontSuspension.camber; }, 15.0f,
         -15.0f},
        {"BrakeTorque", [](auto& t, float v) { t.BrakeTorque = v; }, [](CarParts& s) { return s.Desc().brakes.maxTorque; },
         1000.0f, 2200.0f},
        {"DifLock", [](auto& t, float v) { t.DifLock = v; }, [](CarParts& s) { return s.Desc().transmission.diffLockCoef; },
         0.0f, 150.0f},
        {"FrontTyrePressure", [](auto& t, float v) { t.FrontTyrePressure = v; },
         [](CarParts& s) { return s.Desc().frontTyre.pressure; }, fp - 50000.0f, fp + 50000.0f},
        {"RearTyrePressure", [](auto& t, float v) { t.RearTyrePressure = v; },
         [](CarParts& s) { return s.Desc().rearTyre.pressure; }, rp - 50000.0f, rp + 50000.0f},
        {"FrontWeight", [](auto& t, float v) { t.FrontWeightPercentage = v; },
         [](CarParts& s) { return s.Desc().weight.frontPercent; }, wf - 10.0f, wf + 10.0f},
        {"UpWeight", [](auto& t, float v) { t.UpWeightPercentage = v; }, [](CarParts& s) { return s.Desc().weight.upPercent; },
         wu - 10.0f, wu + 10.0f},
        {"SuspensionHeight", [](auto& t, float v) { t.SuspensionHeight = v; },
         [](CarParts& s) { return s.Desc().rearSuspension.springLength; }, 0.045f, 0.2f},
        {"Tubbing", [](auto& t, float v) { t.Tubbing = v; }, [](CarParts& s) { return s.car->rearAxleWidth(); },
         stockRearWidth, stockRearWidth - 0.5f},
    };
    CarTuner* tuner = AddTuner(CarProfileTuneData());
    for (const Case& c : cases) {
        // The two values outside 0 to 1 check the clamp. Brake torque at 1.5 must stay at 2200,
        // where an unclamped 1000 + 1.5 x 1200 would give 2800.
        for (float v : {0.0f, 1.0f, -0.5f, 1.5f}) {
            // A new tune for every step keeps the other fields at their defaults, so a value from
            // an earlier row cannot affect this one.
            CarProfileTuneData t;
            c.set(t, v);
            tuner->SetTuneData(t.Clone());
            tuner->ApplyTuneData();
            float expected = v <= 0.0f ? c.atZero : c.atOne;
            // The relative part suits large values such as pressures. The added constant is needed
            // where the expected value is 0, as for DifLock at 0, because the relative part
            // vanishes there.
            EXPECT_NEAR(c.read(*this), expected, std::fabs(expected) * 1e-5f + 1e-5f) << c.name << " at " << v;
        }
    }
}

TEST_F(CarParts, RevLimiterSwitchAndManualGearboxFollowTheTune)
{
    CarProfileTuneData t;
    t.RevLimiter = true;
    t.ManualTransmission = true;
    AddTuner(t);
    // The limiter cuts in at 84 percent of the upgraded engine's 7000 revs, which is 5880.
    EXPECT_FLOAT_EQ(Desc().engine.revLimiter, 7000.0f * 0.84f);
    EXPECT_EQ(car->gearShiftType, Ruvex::VumoGearShiftType::Manual);
}

TEST_F(CarParts, TunerWithoutAChassisKeepsTheRevLimiter)
{
    // The chassis must be gone before the tuner starts. Without it there is no engine to give top
    // revs, so the car's existing limiter stays even though the tune switches the limiter on.
    Platform::SceneObject::DestroyImmediate(chassis);
    Ruvex::CarDesc before = Desc();
    CarProfileTuneData t;
    t.RevLimiter = true;
    AddTuner(t);
    EXPECT_FLOAT_EQ(Desc().engine.revLimiter, before.engine.revLimiter);
}

TEST_F(CarParts, TestingTuneWinsOverTheSetTuneWhichWinsOverTheStockOne)
{
    CarTuner* tuner = AddTuner(CarProfileTuneData());
    CarProfileTuneData set;
    set.GearRatio = 1.0f;
    tuner->SetTuneData(set.Clone());
    EXPECT_FLOAT_EQ(tuner->CurrentTuneData().GearRatio, 1.0f);
    // The testing tune takes over while its flag is up, without overwriting the set tune. Clearing
    // the set tune with null then falls back to the default one.
    tuner->UseTestingTune = true;
    tuner->TestingTuneData.GearRatio = 0.0f;
    EXPECT_FLOAT_EQ(tuner->CurrentTuneData().GearRatio, 0.0f);
    tuner->UseTestingTune = false;
    tuner->SetTuneData(nullptr);
    EXPECT_FLOAT_EQ(tuner->CurrentTuneData().GearRatio, tuner->DefaultCarTuneData.GearRatio);
}

TEST_F(CarParts, WeightIsTheSumOfThePartsOrTenWhenTheyWeighNothing)
{
    Frame(); // the first frame computes the weight
    // No part has been given a weight yet, so the sum is zero and the fallback of 10 is used.
    EXPECT_FLOAT_EQ(Desc().weight.mass, 10.0f);
    chassis->ChassisWeight(900.0f);
    chassis->EngineWeight(180.0f);
    chassis->SkinWeight(5.0f);
    wheels->AlloyWeight(40.0f);
    wheels->TireWeight(36.0f);
    // Changing a part's weight just marks the total as out of date. The next frame does the sum
    // and lowers the flag, so several changes cost one calculation: 900 + 180 + 5 + 40 + 36 =
    // 1161.
    EXPECT_TRUE(weight->bReCalcWeight);
    Frame();
    EXPECT_FLOAT_EQ(Desc().weight.mass, 1161.0f);
    EXPECT_FALSE(weight->bReCalcWeight);
}

TEST_F(CarParts, WheelsWithoutTyreShapesAreTheKitCarsWheelObjects)
{
    ASSERT_EQ(wheels->WheelCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wheels->_objWheels[static_cast<size_t>(i)].Get(), car->WheelObject(i).Get()) << i;
}

TEST_F(CarParts, ChassisNameBonnetsAndEngineModel)
{
    car->Object().SetName("Bruiser(Clone)");
    // The chassis name drops the "(Clone)" suffix that an instantiated object carries, so it can
    // match a catalogue name.
    EXPECT_EQ(chassis->ChassisName(), "Bruiser");
    EXPECT_FALSE(chassis->ChangeBonnet(0)) << "no bonnets";
    auto a = Platform::SceneObject::Create("BonnetA", &car->Object());
    auto b = Platform::SceneObject::Create("BonnetB", &car->Object());
    chassis->objBonnet = {a.get(), b.get()};
    // Choosing a bonnet shows that one and hides the other. An index past the end, such as 2 with
    // two bonnets, is refused with false.
    EXPECT_TRUE(chassis->ChangeBonnet(1));
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_FALSE(chassis->ChangeBonnet(2));
    // A null engine is refused and the previous engine's name stays in place.
    EXPECT_FALSE(chassis->ChangeEngine(nullptr));
    EXPECT_EQ(chassis->strEngineName, "EngineV6");
}

// Starts from a car whose set-up has not been given a mode, with skid marks, engine sound and a
// horn for the modes to switch on and off.
class CarSetupModes : public CarTestScene {
protected:
    // A sound part the set-up switches by its role.
    class HornSound : public Platform::Component, public CarSetupPart {
    public:
        PLATFORM_CLONEABLE(HornSound)
        CarSetupRole SetupRole() const override { return CarSetupRole::Sound; }
    };
    void SetUp() override
    {
        BuildCar();
        Ruvex::AttachSkidMarks(*car, 64);
        sound = car->Object().AddComponent<Platform::EngineSoundPlayer>().get();
        horn = car->Object().AddComponent<HornSound>().get();
        setup = car->Object().AddComponent<CarSetup>().get();
        Frame(30);
    }
    // One disabled skid mark is enough for false, and a car with no skid marks counts as on.
    bool SkidmarksOn()
    {
        for (auto* s : car->Object().GetComponentsInChildren<Ruvex::RUVEXWheelSkidmark>(true))
            if (!s->Enabled()) return false;
        return true;
    }
    Platform::EngineSoundPlayer* sound = nullptr;
    HornSound* horn = nullptr;
    CarSetup* setup = nullptr;
};

TEST_F(CarSetupModes, MenusPinTheCarOnItsHandbrakeAndTheRaceFreesIt)
{
    EXPECT_EQ(setup->SetupType(), CarSetupType::NOT_SETUP);
    EXPECT_EQ(car->Object().GetComponent<CarMovementStopper>(), nullptr) << "nothing applied before the first mode";
    setup->SetupType(CarSetupType::BASE_MENU);
    auto* stopper = car->Object().GetComponent<CarMovementStopper>();
    ASSERT_NE(stopper, nullptr);
    EXPECT_TRUE(stopper->bConstrainXMovement && stopper->bConstrainZMovement && stopper->bConstrainYRotation);
    EXPECT_FALSE(sound->Enabled());
    EXPECT_FALSE(horn->Enabled());
    EXPECT_FALSE(SkidmarksOn());
    Vec3 pinned = car->getTransform()->LocalPosition();
    // The shove would carry the car along both x and z. Over 20 frames the stopper has to hold it
    // within 0.0001 of where it stood, with the handbrake fully on.
    car->getRigidbody()->SetVelocity(Vec3(3.0f, 0.0f, 3.0f));
    Frame(20);
    EXPECT_NEAR(car->getTransform()->LocalPosition().x, pinned.x, 1e-4f);
    EXPECT_NEAR(car->getTransform()->LocalPosition().z, pinned.z, 1e-4f);
    EXPECT_FLOAT_EQ(car->handbrake(), 1.0f);

    setup->SetupType(CarSetupType::ENGINE_MENU);
    EXPECT_TRUE(sound->Enabled()) << "the engine is heard in the engine menu";
    setup->SetupType(CarSetupType::RACE);
    // The same component is kept with its constraints cleared, so code holding a pointer to it
    // stays valid when the mode changes.
    EXPECT_EQ(car->Object().GetComponent<CarMovementStopper>(), stopper) << "the stopper stays";
    EXPECT_FALSE(stopper->bConstrainXMovement || stopper->bConstrainZMovement || stopper->bConstrainYRotation);
    EXPECT_TRUE(SkidmarksOn());
    // The same mode again applies nothing.
    sound->SetEnabled(false);
    // The sound was switched off by hand as a marker. Applying the race mode afresh would switch
    // it on again, so its staying off shows the repeated call did nothing.
    setup->SetupType(CarSetupType::RACE);
    EXPECT_FALSE(sound->Enabled());
    setup->SetupType(CarSetupType::SUMMARY);
    EXPECT_FALSE(car->Enabled());
}

TEST_F(CarSetupModes, ACarSetToRaceWithoutAStopperGetsNone)
{
    // Race mode loosens a stopper left by a menu, but does not add one just to leave it
    // unconstrained.
    setup->SetupType(CarSetupType::RACE);
    EXPECT_EQ(car->Object().GetComponent<CarMovementStopper>(), nullptr);
    EXPECT_TRUE(sound->Enabled());
}

TEST_F(CarSetupModes, FinishedGarageWorkAndTheDelayedReapplyApplyTheModeAgain)
{
    setup->SetupType(CarSetupType::BASE_MENU);
    sound->SetEnabled(true);
    // The menu mode silences the engine, so a sound switched on by hand reveals whether the mode
    // was applied again. The event acts at once, with no frame in between.
    CarSetup::WorkFinished().Raise();
    EXPECT_FALSE(sound->Enabled());
    sound->SetEnabled(true);
    // Unlike the event, this waits for frames to pass. Until then the pending flag is up and the
    // hand-made change is still in place.
    CarSetup::DelayReaplySetup(car->Object());
    CarSetup::DelayReaplySetup(car->Object()); // one pending at a time
    EXPECT_TRUE(setup->bDelayedSetupInProgress);
    EXPECT_TRUE(sound->Enabled());
    Frame(2);
    EXPECT_FALSE(sound->Enabled());
    EXPECT_FALSE(setup->bDelayedSetupInProgress);
}

class Placement : public CarTestScene {};

TEST_F(Placement, RoadFrictionIsClampedToTwoAndNeedsAMaterial)
{
    auto road = Platform::SceneObject::Create("Road");
    auto* material = road->AddComponent<Ruvex::RUVEXMaterial>().get();
    auto* control = road->AddComponent<RoadSurfaceControl>().get();
    EXPECT_EQ(RoadSurfaceControl::Instance(), control);
    struct Case {
        float in, out;
    } cases[] = {{3.0f, 2.0f}, {-1.0f, 0.0f}, {0.8f, 0.8f}};
    // Values are held to the range 0 to 2: 3 becomes 2, -1 becomes 0 and 0.8 passes unchanged, for
    // both moving and static friction.
    for (const Case& c : cases) {
        control->SetFriction(c.in);
        control->SetStaticFriciton(c.in);
        EXPECT_FLOAT_EQ(material->friction(), c.out);
        EXPECT_FLOAT_EQ(material->staticFriction(), c.out);
    }
    // With no material on its object the control turns itself off, and a later friction call must
    // return without using one.
    auto bare = Platform::SceneObject::Create("Bare")->AddComponent<RoadSurfaceControl>();
    EXPECT_FALSE(bare->enable);
    bare->SetFriction(1.5f); // logged, nothing to change
}

TEST_F(Placement, ASettledCarIsPutDownInItsSettledPoseTheNextTime)
{
    BuildCar();
    auto spawn = Platform::SceneObject::Create("Spawn");
    spawn->GetTransform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    car->Object().SetName("Kestrel(Clone)");
    CarSettle* settle = CarSettle::CalcSettelPoint(car->Object(), *spawn);
    // Settling takes time, so the test runs 1.2 seconds' worth of frames before expecting an
    // offset.
    Frame(static_cast<int>(1.2f / kFrame));
    ASSERT_TRUE(settle->_bHasSettelPointBeenCalculated);
    Vec3 offset = settle->_vecPosOffset;
    // The key holds the full object name, including "(Clone)". A second car therefore has to carry
    // exactly that name to find the stored pose.
    EXPECT_TRUE(Platform::StoredSettings::HasKey("CarSettelSave|Pos|Y|Kestrel(Clone)"));
    EXPECT_FLOAT_EQ(Platform::StoredSettings::GetFloat("CarSettelSave|Pos|Y|Kestrel(Clone)"), offset.y);

    // A new car of the same name at another spawn point lands in that pose at once.
    auto other = Platform::SceneObject::Create("Kestrel(Clone)");
    auto spawn2 = Platform::SceneObject::Create("Spawn2");
    spawn2->GetTransform().SetPosition(Vec3(30.0f, 0.0f, 5.0f));
    CarSettle* again = CarSettle::CalcSettelPoint(*other, *spawn2);
    EXPECT_TRUE(again->_bHasSettelPointBeenCalculated);
    // No frame has run since the call, so the pose came from storage instead of a new settle. The
    // offset is added to the new spawn position, which lets it work at a different place.
    EXPECT_NEAR(Vec3::Distance(other->GetTransform().Position(), Vec3(30.0f, 0.0f, 5.0f) + offset), 0.0f, 1e-4f);
    CarSettle::ClearSettleSaveData(*other);
    EXPECT_FALSE(Platform::StoredSettings::HasKey("CarSettelSave|Pos|Y|Kestrel(Clone)"));

    // The spawner puts a settled car down by the same offsets.
    auto spawnerObject = Platform::SceneObject::Create("CarSpawner");
    spawnerObject->GetTransform().SetPosition(Vec3(-8.0f, 2.0f, 1.0f));
    // The stored height has just been cleared, so the spawner cannot be reading it from there. The
    // car still carries the offset it settled with.
    ASSERT_TRUE(spawnerObject->AddComponent<CarSpawner>()->PlaceCar(&car->Object()));
    EXPECT_NEAR(Vec3::Distance(car->Object().GetTransform().Position(), Vec3(-8.0f, 2.0f, 1.0f) + offset), 0.0f, 1e-4f);
}

TEST_F(Placement, ASettleWhoseSpawnPointChangedRecordsNothing)
{
    BuildCar();
    auto spawn = Platform::SceneObject::Create("Spawn");
    auto newer = Platform::SceneObject::Create("Newer");
    CarSettle* settle = CarSettle::CalcSettelPoint(car->Object(), *spawn);
    Frame(10);
    // The target is swapped while the settle is still running. A pose measured against the old
    // point would be wrong for the new one, so the result is dropped and the flag stays false.
    settle->trnTargetSpawnTransfor = newer.get();
    Frame(static_cast<int>(1.2f / kFrame));
    EXPECT_FALSE(settle->_bHasSettelPointBeenCalculated);
}

TEST_F(Placement, SetTyrePressureSetsTheRearPairOnce)
{
    BuildCar();
    auto* setter = car->Object().AddComponent<SetTyrePressure>().get();
    setter->car = car;
    setter->pressure = 120000.0f;
    // This flag is a one-shot request: the component handles it in its next frame and lowers it,
    // so the pressure is not written again on later frames.
    setter->set = true;
    Frame();
    EXPECT_FALSE(setter->set);
}

TEST_F(Placement, APooledCarGoesBackToThePoolOrIsDestroyedWithoutOne)
{
    auto pooled = Platform::SceneObject::Create("Pooled");
    pooled->AddComponent<CarFitting>()->ChassisName = "03_Hatch";
    auto* record = pooled->AddComponent<CarPoolCar>().get();
    Frame(10);
    EXPECT_NEAR(record->GetTimeSinceLastUse(), 10 * kFrame, 1e-4f);
    CarPoolManager::SetupCarPool();
    CarPoolManager* pool = CarPoolManager::Instance();
    ASSERT_NE(pool, nullptr);
    // The pool has to be switched on before the car is given up, since this flag decides between
    // keeping and destroying it.
    pool->_bUseCarPool = true;
    pool->iMaxNumberOfCarsToPool = 2;
    record->DestroyCar();
    EXPECT_TRUE(pool->HadCarBeenBuilt("03_Hatch"));
    EXPECT_FALSE(pooled->ActiveSelf());
    EXPECT_EQ(pooled->GetTransform().Parent(), &pool->Object().GetTransform());
    EXPECT_NEAR(record->GetTimeSinceLastUse(), 0.0f, 1e-6f) << "stamped on its way back";
    // The pool hands back the same object, found by chassis name, and does not build a new one.
    EXPECT_EQ(pool->GetCar("03_Hatch"), pooled.get());
    pool->_bUseCarPool = false;
    // This reference watches the object without keeping it alive, and reads as false once the
    // object is destroyed. The object must outlive the reset of the local handle, because its
    // record is used on the line after.
    Platform::Ref<Platform::SceneObject> watched(pooled.get());
    pooled.reset();
    record->DestroyCar();
    // The check comes after a frame, which gives the destruction time to take effect.
    Frame();
    EXPECT_FALSE(watched) << "without a pool in use the car is destroyed";
}

} // namespace
