/*
 * Drives a car by hand behind the moving target of a path-follow challenge and checks how the
 * target is pushed, when a follow starts, and whether it ends completed, failed or with the task
 * finished. The fixture wires car, reward manager and a level built from JSON together, runs one
 * frame and starts the challenge. Tests then alternate Follow, which places the car, with Frame,
 * which lets the monitor react. The results are read from the monitor, the challenge and the
 * reward statistics. The last test checks the smoothing function alone, without a scene.
 */
#include "ScoringTestSupport.h"

#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "scoring/challenges/ChallengeBuilder.h"
#include "scoring/challenges/ChallengeManager.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/paths/PathBase.h"
#include "scoring/paths/PathMonitor.h"

#include <nlohmann/json.hpp>

using Platform::SceneObject;
using Platform::Vec3;

namespace {

// A path-follow challenge along +z (100 m) and a car body that the test moves by hand.
class PathMonitorScene : public ScoringScene {
protected:
    // The car object is assembled while inactive and switched on once its body, collider and crash
    // monitor are there. Manager and challenge are given the car before the challenge starts, and
    // the frame before StartChallenge lets the new level run once.
    PathMonitorScene()
    {
        carObject = SceneObject::Create("Car");
        carObject->SetActive(false);
        body = carObject->AddComponent<Platform::Rigidbody>().get();
        // The scene has no ground, so gravity would pull the car away from the target.
        body->SetUseGravity(false);
        carObject->AddComponent<Platform::BoxCollider>()->SetSize({1.8f, 1.2f, 4.2f});
        crash = carObject->AddComponent<ColliderMonitor>().get();
        {
            Platform::LogCapture quiet;
            car = carObject->AddComponent<Ruvex::RUVEXCar>().get();
            carObject->SetActive(true);
        }
        managerObject = SceneObject::Create("RewardManager");
        stats = managerObject->AddComponent<RewardStatistics>().get();
        scoring = managerObject->AddComponent<RewardScoring>().get();
        manager = managerObject->AddComponent<RewardManager>().get();
        manager->SetCar(car);
        if (auto player = PlayerManager::AddPlayer(carObject.get())) player->rewardManager = Platform::Ref<Platform::Component>(manager);
        level = SceneObject::Create("Level");
        ChallengeBuilder::Build(nlohmann::json::parse(R"([{ "type": "PathFollow",
            "path": { "points": [[0, 0], [0, 25], [0, 50], [0, 75], [0, 100]], "width": 2 } }])"),
                                *level, "PathLevel");
        challenge = level->GetComponentInChildren<ChallengeManager>();
        challenge->SetCar(car);
        monitor = level->GetComponentInChildren<PathMonitor>();
        Frame();
        challenge->StartChallenge();
    }

    // The car dist metres behind the target, moving along the path at kmh.
    void Follow(float behind, float kmh)
    {
        // The target moves, so its position is read anew on every call. Speed is turned from km/h
        // into m/s: 10 km/h is about 2.78 m/s.
        const Vec3 target = monitor->ColliderPosition();
        carObject->GetTransform().SetPosition(target - Vec3(0, 0, behind));
        body->SetVelocity({0, 0, kmh / 3.6f});
    }

    // These own the scene. The raw pointers below refer to components on these objects or their
    // children and are valid no longer than they are.
    std::shared_ptr<SceneObject> carObject, managerObject, level;
    Platform::Rigidbody* body = nullptr;
    ColliderMonitor* crash = nullptr;
    Ruvex::RUVEXCar* car = nullptr;
    RewardManager* manager = nullptr;
    RewardScoring* scoring = nullptr;
    RewardStatistics* stats = nullptr;
    ChallengeManager* challenge = nullptr;
    PathMonitor* monitor = nullptr;
};

TEST_F(PathMonitorScene, TheCarCloseBehindPushesTheTargetByTheFixedPushAndItsOwnTravel)
{
    const float length = monitor->path->pathLength;
    ASSERT_FLOAT_EQ(length, 100.0f);
    ASSERT_TRUE(monitor->EnablePush);
    // Two frame rates: the fixed push is per 1/60 s of frame time, the travel per metre moved.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f}) {
        SCOPED_TRACE(dt);
        Follow(2.5f, 10.0f);
        const float before = monitor->pathProgressTarget;
        Frame(1, dt);
        const float moved = (monitor->pathProgressTarget - before) * length;
        // At 1/60 s the fixed part is 0.05 x 1 x 2 = 0.1 m and the travel 2.78 / 60 = 0.046 m. At
        // 1/30 s both double, so the push per second does not depend on the frame rate.
        const float fixed = 0.05f * (dt * 60.0f) * 10.0f / 5.0f;
        const float travel = car->velocity().Magnitude() * dt;
        EXPECT_NEAR(moved, fixed + travel, 0.01f);
        EXPECT_NEAR(monitor->carDistanceNormalized, 1.0f, 0.05f);
        EXPECT_FLOAT_EQ(monitor->angleMultiplier, 1.0f);
    }
}

TEST_F(PathMonitorScene, ACarAcrossThePathNeverPushesNorFollows)
{
    const Vec3 target = monitor->ColliderPosition();
    carObject->GetTransform().SetPosition(target - Vec3(0, 0, 2));
    const float before = monitor->pathProgressTarget;
    for (int i = 0; i < 180; ++i) {
        body->SetVelocity({10.0f / 3.6f, 0, 0});
        // The sideways speed would carry the car off the spot, so it is put back before each
        // frame. This leaves the direction of travel as the reason why nothing happens, not the
        // distance.
        carObject->GetTransform().SetPosition(target - Vec3(0, 0, 2));
        Frame();
    }
    EXPECT_FLOAT_EQ(monitor->pathProgressTarget, before);
    EXPECT_FALSE(monitor->monitoringPathFollow);
}

TEST_F(PathMonitorScene, AFollowLongerThanTheBufferIsCompletedAndOneEndedByACrashFails)
{
    auto follow = [&](float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            Follow(2.0f, 8.0f);
            Frame();
        }
    };
    follow(1.5f);
    ASSERT_TRUE(monitor->monitoringPathFollow); // begun once a second had passed
    follow(3.0f);
    // By now the car has followed for about 4.5 s, long enough for the reward to be handed over
    // while the follow is still running.
    EXPECT_TRUE(monitor->FollowPathRewarded);
    // Leaving the target: after the grace time the follow ends, completed.
    for (int i = 0; i < 120; ++i) {
        carObject->GetTransform().SetPosition(monitor->ColliderPosition() + Vec3(30, 0, 0));
        body->SetVelocity(Vec3::Zero());
        Frame();
    }
    EXPECT_FALSE(monitor->monitoringPathFollow);
    EXPECT_EQ(stats->pathFollowCount, 1);
    EXPECT_GT(stats->pathFollowDistance, 5.0f);
    // The second follow needs some path left, so a finished path here would make the rest of the
    // test meaningless.
    ASSERT_FALSE(monitor->pathFinished);

    // A second follow that crashes after its reward was handed over earns nothing.
    follow(4.0f);
    ASSERT_TRUE(monitor->FollowPathRewarded);
    // The crash state is set by hand instead of by a real collision, held for 0.1 s of following
    // and then cleared. The count must stay at the 1 earned by the first follow.
    crash->colliderState = ColliderState::Colliding;
    follow(0.1f);
    crash->colliderState = ColliderState::Null;
    Frame(3);
    EXPECT_FALSE(monitor->monitoringPathFollow);
    EXPECT_EQ(stats->pathFollowCount, 1);
}

TEST_F(PathMonitorScene, TheTaskFinishesWhenTheTargetReachesTheEnd)
{
    // 30 km/h is about 8.33 m/s, so the car's travel alone moves the target over the 100 m in some
    // 12 s. The limit of 2400 frames merely stops the loop if the task never finishes.
    for (int i = 0; i < 60 * 40 && challenge->challengeState != ChallengeState::Finished; ++i) {
        Follow(2.0f, 30.0f);
        Frame();
    }
    EXPECT_EQ(challenge->challengeState, ChallengeState::Finished);
    EXPECT_TRUE(monitor->pathFinished);
    EXPECT_FALSE(monitor->EnablePush);
    EXPECT_GE(monitor->pathProgress, monitor->pathProgressFinish);
}

TEST(PathMonitorSmoothing, CriticallyDampedStepsNeverOvershoot)
{
    float velocity = 0.0f;
    float value = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // The velocity is passed by reference and carries the motion from one step to the next, so
        // it must survive between calls and start at 0 for a new motion.
        value = PathMonitor::SmoothStep(value, 1.0f, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_LE(value, 1.0f);
    }
    EXPECT_NEAR(value, 1.0f, 1e-3f);
    // One step by hand: w = 2 / 0.3, x = w / 60, e = 1 / (1 + x + 0.48 x^2 + 0.235 x^3).
    velocity = 0.0f;
    const float w = 2.0f / 0.3f, x = w / 60.0f, e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float tmp = (w * -1.0f) / 60.0f;
    // In numbers: x = 0.1111, e = 0.8950 and tmp = -0.1111, so the first step gives 1 - 1.1111 x
    // 0.8950, about 0.0056. The start is slow because the velocity begins at 0.
    EXPECT_NEAR(PathMonitor::SmoothStep(0.0f, 1.0f, velocity, 0.3f, 1.0f / 60.0f), 1.0f + (-1.0f + tmp) * e, 1e-6f);
}

} // namespace
