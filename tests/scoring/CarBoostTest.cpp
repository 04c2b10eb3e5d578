/*
 * Drives a car's timed boosts frame by frame and checks their effect on the torque curve, the push
 * on the car, the scored nitro move, and the flame and sound. A boost enters through AddBoost,
 * acts while its time runs, and ends by running out or by a collision read from the
 * ColliderMonitor. A nitro also opens a move in the reward manager, which completes or fails
 * depending on how boosting ended. The fixture notes the unboosted curve first, since tests
 * compare against it.
 */
#include "ScoringTestSupport.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "car/control/CarPhysics.h"
#include "scoring/boosts/CarBoost.h"
#include "scoring/moves/ColliderMonitor.h"
#include "vehicle/CarDesc.h"

#include <vector>

using namespace Platform;

namespace {

// A kit car with a five-sample torque curve, its boosts and its scoring.
class Boosts : public ScoringScene {
protected:
    Boosts() : car("Car", 0)
    {
        Ruvex::CarDesc desc;
        car.car->GetCarDesc(desc);
        // The kit's own curve is replaced before CarBoost is added, so the boost finds exactly
        // five samples, from 200 at 1000 to 280 at 7000. That leaves three inner samples between
        // two ends that must not move.
        desc.engine.torqueCurveSamples.clear();
        for (int i = 0; i < 5; ++i)
            desc.engine.torqueCurveSamples.push_back(
                std::make_shared<Ruvex::TorqueCurveSample>(200.0f + 20.0f * i, 1000.0f + 1500.0f * i));
        {
            LogCapture quiet;
            car.car->SetCarDesc(desc, true);
        }
        boost = car.carObject->AddComponent<CarBoost>().get();
        monitor = car.carObject->AddComponent<ColliderMonitor>().get();
        boost->colliderMonitor = Ref<ColliderMonitor>(monitor);
        {
            LogCapture quiet;
            physics = car.carObject->AddComponent<CarPhysics>().get();
        }
        car.manager->SetCar(car.car);
        Frame();
        // Read before a boost is added: these are the values each torque must return to.
        for (int i = 0; i < 5; ++i) saved.push_back(Torque(i));
    }
    // Reads the curve held by the engine core, so a test sees the effect on the car and not the
    // boost's own records.
    float Torque(int i) const { return car.car->Core().curveTorque[static_cast<size_t>(i)]; }

    ScoredCar car;
    CarBoost* boost = nullptr;
    ColliderMonitor* monitor = nullptr;
    CarPhysics* physics = nullptr;
    std::vector<float> saved;
};

TEST_F(Boosts, NitroLiftsOnlyTheInnerSamplesAndGivesThemBack)
{
    ASSERT_EQ(boost->torqueCurveSamples.size(), 5u);
    EXPECT_EQ(boost->carRewardManager.Get(), car.manager);
    boost->AddBoost(3.0f, 100.0f, BoostTypeEnum::Nitro);
    Frame();
    EXPECT_TRUE(boost->isBoosting);
    EXPECT_EQ(Torque(0), saved[0]);
    EXPECT_EQ(Torque(4), saved[4]);
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(Torque(i), saved[i] + 100.0f) << i;
    // By 3.1 s the 3 s boost has run out. The comparison below is exact, so even a rounding
    // remainder from adding and taking away 100 would fail.
    RunFor(3.1f);
    EXPECT_FALSE(boost->isBoosting);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Torque(i), saved[i]) << i;
}

TEST_F(Boosts, ThePushFollowsTheThrottleAndTheGear)
{
    boost->AddBoost(2.0f, 850.0f, BoostTypeEnum::Push);
    EXPECT_EQ(boost->carPhysics.Get(), physics);
    // The push is the boost's strength times the throttle, negative in reverse: 0 without
    // throttle, 850 * 0.5 = 425 at half, and -425 in gear -1.
    car.car->accelerate(0.0f);
    Frame();
    EXPECT_EQ(physics->pushBoost, 0.0f);
    car.car->accelerate(0.5f);
    Frame();
    EXPECT_FLOAT_EQ(physics->pushBoost, 425.0f);
    car.car->gear(-1);
    RunFor(1.0f); // the shift takes its time
    ASSERT_EQ(car.car->gear(), -1);
    EXPECT_FLOAT_EQ(physics->pushBoost, -425.0f);
    RunFor(1.5f);
    EXPECT_EQ(physics->pushBoost, 0.0f);
}

TEST_F(Boosts, BothBoostsOfANitroEndTogetherAndCompleteTheMove)
{
    std::vector<BoostTypeEnum> ended;
    boost->OnBoostEnded.Subscribe(this, [&](BoostTypeEnum t) { ended.push_back(t); });
    int finished = 0;
    boost->onFinish.Subscribe(this, [&] { ++finished; });
    Frame(5); // the move's length is measured from the frame boosting began
    boost->AddBoost(2.0f, 300.0f, BoostTypeEnum::Nitro);
    boost->AddBoost(2.0f, 500.0f, BoostTypeEnum::Push);
    Frame();
    ASSERT_EQ(car.manager->ongoingRewards.size(), 1u);
    auto nitro = car.manager->ongoingRewards[0];
    EXPECT_EQ(nitro->rewardType, RewardType::Nitro);
    EXPECT_EQ(nitro->name, "Nitro");
    int frames = 0;
    // The cap turns a boost that does not end into a failed check instead of an endless loop.
    while (boost->isBoosting && frames < 400) {
        Frame();
        ++frames;
    }
    EXPECT_EQ(ended, (std::vector<BoostTypeEnum>{BoostTypeEnum::Nitro, BoostTypeEnum::Push}));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(nitro->GetRewardState(), RewardState::Completed);
    EXPECT_NEAR(nitro->duration, 2.0f, 2 * kFrame);
    EXPECT_EQ(car.stats->nitroCount, 1);
    EXPECT_EQ(boost->boostProgress, 1.0f);
}

TEST_F(Boosts, ACollisionEndsEveryBoostAndFailsTheMove)
{
    boost->AddBoost(5.0f, 300.0f, BoostTypeEnum::Nitro);
    boost->AddBoost(5.0f, 500.0f, BoostTypeEnum::Push);
    car.manager->powerUpState = PowerUp::Nitro;
    car.manager->powerUpLevel = 2.0f;
    Frame();
    auto nitro = car.manager->ongoingRewards.at(0);
    monitor->colliderState = ColliderState::Colliding;
    Frame();
    EXPECT_FALSE(boost->isBoosting);
    EXPECT_TRUE(boost->boostList.empty());
    EXPECT_EQ(nitro->GetRewardState(), RewardState::Failed);
    EXPECT_EQ(car.stats->nitroCount, 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Torque(i), saved[i]);
    // The end of boosting empties the power-up meter.
    EXPECT_EQ(car.manager->powerUpState, PowerUp::Null);
    EXPECT_EQ(car.manager->powerUpLevel, 0.0f);
    // Time passes here so that a late payout for the failed move would show in the score.
    RunFor(2.0f);
    EXPECT_EQ(car.manager->score, 0.0f);

    // The crash failed that nitro only: the next one, clear of the wall, completes.
    monitor->colliderState = ColliderState::Null;
    for (int round = 1; round <= 2; ++round) {
        boost->AddBoost(1.0f, 300.0f, BoostTypeEnum::Nitro);
        Frame();
        ASSERT_TRUE(boost->isBoosting);
        auto next = car.manager->ongoingRewards.back();
        // The new nitro has its own reward object, so the earlier failure does not carry over. The
        // nitro count equals the round because the failed one added nothing.
        ASSERT_NE(next, nitro);
        RunFor(1.2f);
        EXPECT_FALSE(boost->isBoosting);
        EXPECT_EQ(next->GetRewardState(), RewardState::Completed) << round;
        EXPECT_EQ(car.stats->nitroCount, round);
    }
}

TEST_F(Boosts, EffectsFadeAfterBoostingEnds)
{
    auto flame = SceneObject::Create("NitroFlame", car.carObject.get());
    boost->nitroFlame.push_back(Ref<SceneObject>(flame.get()));
    auto* sound = flame->AddComponent<AudioSource>().get();
    sound->clip = std::make_shared<AudioClip>("Nitro", 1.0f);
    // The clip lasts 1 s. Looping keeps it from ending by itself, so silence later shows that it
    // was stopped.
    sound->loop = true;
    boost->nitroSound = Ref<AudioSource>(sound);
    car.car->accelerate(1.0f);
    car.car->rpm(7000.0f);
    boost->AddBoost(1.0f, 300.0f, BoostTypeEnum::Nitro);
    RunFor(0.5f);
    EXPECT_TRUE(boost->isShowingEffects);
    EXPECT_GT(boost->engineBoostPitch, 1.0f);
    EXPECT_GT(flame->GetTransform().LocalScale().x, 0.1f);
    EXPECT_TRUE(sound->IsPlaying());
    RunFor(3.0f);
    // The boost ended about 2.5 s ago. Scale, pitch and smoothing are compared exactly: the fade
    // has to arrive at its end values, not just come close.
    EXPECT_FALSE(boost->isShowingEffects);
    EXPECT_EQ(flame->GetTransform().LocalScale().x, 0.0f);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(boost->engineBoostPitch, 1.0f);
    EXPECT_EQ(boost->boostEffectSmooth, 0.0f);
}

} // namespace
