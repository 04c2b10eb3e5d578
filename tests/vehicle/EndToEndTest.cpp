#include "ArenaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

using namespace Ruvex;
using Platform::Vec3;

// The kit on the engine's Bullet physics in a flat arena, driven as a player would, one
// physics step (0.02 s) per frame.
namespace {

struct Arena : VehicleTest::Arena {
    explicit Arena(const char* layoutPath = nullptr) : VehicleTest::Arena(layoutPath)
    {
        Run(1.0f);  // settle
    }
    float Heading() const
    {
        Vec3 f = car->getTransform()->Forward();
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    // Drives flat out to 100 km/h; the time it took, or a negative value.
    float LaunchToHundred(float limit)
    {
        car->accelerate(1.0f);
        float start = time;
        while (time - start < limit) {
            Frame();
            if (car->speedKMH() >= 100.0f) return time - start;
        }
        return -1.0f;
    }
};

} // namespace

TEST(EndToEnd, DefaultCarReachesHundredAndStopsWithoutLocking)
{
    Arena a;
    ASSERT_NE(nullptr, a.car);
    float t = a.LaunchToHundred(30.0f);
    std::printf("[ EndToEnd ] default car 0-100 km/h in %.2f s (physics step 0.02 s)\n", t);
    ::testing::Test::RecordProperty("zero_to_hundred_s", std::to_string(t));
    // The car does it in 5.4 s; a tenth either way is a change in how it drives.
    ASSERT_GT(t, 0.0f);
    EXPECT_GT(t, 4.9f);
    EXPECT_LT(t, 5.9f);
    EXPECT_GT(a.car->gear(), 1);  // it shifted on the way

    // Full brake with ABS: the wheels keep turning while the car slows.
    a.car->accelerate(0.0f);
    a.car->brake(1.0f);
    float start = a.time;
    Vec3 from = a.car->getTransform()->Position();
    float slowest = 1e9f;
    while (a.car->speedMPS() > 0.3f && a.time - start < 10.0f) {
        a.Frame();
        if (a.car->speedMPS() < 3.0f) continue;
        for (int i = 0; i < 4; ++i) {
            const IWheel* w = a.car->GetWheel(i);
            slowest = std::fmin(slowest, std::fabs(w->w()) / std::fmax(std::fabs(w->w0()), 1.0f));
        }
    }
    float distance = Vec3::Distance(from, a.car->getTransform()->Position());
    std::printf("[ EndToEnd ] stop from 100 km/h in %.2f s over %.1f m; slowest wheel at %.0f %% of rolling\n",
                a.time - start, distance, slowest * 100.0f);
    EXPECT_LT(a.car->speedMPS(), 0.3f);
    EXPECT_GT(slowest, 0.3f);  // never locked
    // 34.4 m: about 1.15 g, what these tyres give with the wheels kept turning.
    EXPECT_LT(distance, 37.5f);
    EXPECT_GT(distance, 31.5f);
}

TEST(EndToEnd, WithoutAbsTheSameStopLocksTheWheels)
{
    Arena a;
    ASSERT_NE(nullptr, a.car);
    a.car->useABS(false);
    ASSERT_GT(a.LaunchToHundred(30.0f), 0.0f);
    a.car->accelerate(0.0f);
    a.car->brake(1.0f);
    int lockedSteps = 0;
    while (a.car->speedMPS() > 3.0f) {
        a.Frame();
        for (int i = 0; i < 4; ++i)
            if (std::fabs(a.car->GetWheel(i)->w()) < 0.5f) ++lockedSteps;
    }
    EXPECT_GT(lockedSteps, 20);
}

TEST(EndToEnd, HandbrakeAndSteeringAtSpeedSpinTheCarRound)
{
    Arena a;
    ASSERT_NE(nullptr, a.car);
    // Up to about 50 km/h in first and second.
    a.car->accelerate(1.0f);
    while (a.car->speedKMH() < 50.0f && a.time < 20.0f) a.Frame();
    // Pull the handbrake with full lock, then power round on the lock.
    float previous = a.Heading();
    float turned = 0.0f;
    for (int i = 0; i < 150; ++i) {
        bool pulling = i < 25;
        a.car->accelerate(pulling ? 0.0f : 1.0f);
        a.car->handbrake(pulling ? 1.0f : 0.0f);
        a.car->SetSteer(1.0f, false);
        a.Frame();
        float heading = a.Heading();
        float step = heading - previous;
        if (step > 180.0f) step -= 360.0f;
        if (step < -180.0f) step += 360.0f;
        turned += step;
        previous = heading;
    }
    std::printf("[ EndToEnd ] handbrake turn: %.0f degrees in 3 s\n", std::fabs(turned));
    // About three quarters of a turn; positive steer turns left, toward smaller headings.
    EXPECT_LT(turned, -230.0f);
    EXPECT_GT(turned, -310.0f);
}

TEST(EndToEnd, RearDrivenCarBurnsOutStandingStill)
{
    Arena a;
    ASSERT_NE(nullptr, a.car);
    ASSERT_EQ(GearType::GEAR_RWD, a.car->gearType());
    Vec3 from = a.car->getTransform()->Position();
    a.car->brake(1.0f);
    a.car->accelerate(1.0f);
    a.Run(1.0f);
    float spinning = 0.0f;
    for (int i = 0; i < 100; ++i) {
        a.Frame();
        spinning = std::fmin(std::fabs(a.car->GetWheel(2)->w()), std::fabs(a.car->GetWheel(3)->w()));
        EXPECT_GT(spinning, 20.0f) << "at " << a.time;
        EXPECT_LT(std::fabs(a.car->GetWheel(0)->w()), 0.5f);
        EXPECT_LT(a.car->speedMPS(), 0.5f);
    }
    EXPECT_LT(Vec3::Distance(from, a.car->getTransform()->Position()), 0.5f);
    EXPECT_GT(a.car->GetWheel(2)->srVol(), 0.5f);  // the tyres smoke
    std::printf("[ EndToEnd ] burnout: rear wheels at %.0f rad/s, car moved %.2f m\n", spinning,
                Vec3::Distance(from, a.car->getTransform()->Position()));
}

TEST(EndToEnd, DefaultDescriptionCarStillReachesHundred)
{
    // The description's own defaults: a 120 N m front-driven car.
    Arena a("vehicle/Cars/Kestrel");
    ASSERT_NE(nullptr, a.car);
    float t = a.LaunchToHundred(80.0f);
    std::printf("[ EndToEnd ] default description 0-100 km/h in %.2f s\n", t);
    EXPECT_GT(t, 40.0f);  // 46 s
    EXPECT_LT(t, 53.0f);
}
