#include "ArenaTestSupport.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Ruvex;
using Platform::Vec3;

// Sub-step counts on the engine's physics at its 0.02 s step. The tyre's vertical spring on the
// hub is stepped explicitly: a sub-step much past 7 ms makes the hub ring up until one wheel
// carries the car and the car drops through the floor. A count too low for the car is raised.
namespace {

struct Arena : VehicleTest::Arena {
    Arena(const char* layoutPath, int subSteps) : VehicleTest::Arena(layoutPath, subSteps) {}
    // The heaviest wheel load as a share of the car's weight, and how many wheels touch.
    float HeaviestShare(int& touching) const
    {
        float most = 0.0f;
        touching = 0;
        for (int i = 0; i < 4; ++i) {
            const IWheel* w = car->GetWheel(i);
            most = std::fmax(most, w->vertForce().Magnitude());
            if (w->HasPatch()) ++touching;
        }
        return most / Weight();
    }
};

int Lines(const Platform::LogCapture& log, const std::string& fragment)
{
    int n = 0;
    for (const Platform::LogEntry& e : log.Entries())
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

} // namespace

TEST(SubSteps, EveryCountGivesACarThatRestsAndLaunches)
{
    for (const char* layout : {"vehicle/Cars/Bruiser", "vehicle/Cars/Kestrel"}) {
        // Where the car rests and how fast it launches at the default count.
        float restHeight = 0.0f;
        float launched = 0.0f;
        {
            Arena reference(layout, 10);
            ASSERT_NE(nullptr, reference.car);
            reference.Run(2.0f);
            restHeight = reference.Height();
            reference.car->accelerate(1.0f);
            reference.Run(3.0f);
            launched = reference.car->speedKMH();
        }

        for (int asked = 1; asked <= 20; ++asked) {
            SCOPED_TRACE(std::string(layout) + ", " + std::to_string(asked) + " sub-steps asked");
            Platform::LogCapture log;
            Arena a(layout, asked);
            ASSERT_NE(nullptr, a.car);
            a.Run(2.0f);
            const int used = a.car->Core().lastSubSteps;
            EXPECT_GE(used, asked);
            // A count is only ever raised to what the car's hubs need, never past it.
            EXPECT_LE(0.02f / static_cast<float>(used), a.car->Core().MaxStableSubStep());
            if (used > asked) {
                EXPECT_GT(0.02f / static_cast<float>(used - 1), a.car->Core().MaxStableSubStep());
                EXPECT_TRUE(log.Contains("[Car] " + std::to_string(asked) + " sub-steps of the 0.02 s physics step are too long"));
                EXPECT_TRUE(log.Contains("stepping " + std::to_string(used)));
            } else {
                EXPECT_FALSE(log.Contains("physics step are too long"));
            }

            // At rest: on all four wheels, none carrying more than its share, at the same height.
            int touching = 0;
            EXPECT_LT(a.HeaviestShare(touching), 0.4f);
            EXPECT_EQ(4, touching);
            EXPECT_NEAR(restHeight, a.Height(), 0.01f);
            EXPECT_LT(std::fabs(a.car->getRigidbody()->Velocity().y), 0.02f);

            // After a launch: still on its wheels and as quick as at the default count.
            a.car->accelerate(1.0f);
            a.Run(3.0f);
            EXPECT_LT(a.HeaviestShare(touching), 0.6f);
            EXPECT_EQ(4, touching);
            EXPECT_NEAR(restHeight, a.Height(), 0.04f);
            EXPECT_NEAR(launched, a.car->speedKMH(), 0.1f * launched);
        }
    }
}

TEST(SubSteps, TheStableLengthFollowsTheHubAndTheRaiseIsLoggedOnce)
{
    VehicleTest::Arena arena("vehicle/Cars/Bruiser");
    Car* car = arena.car;
    ASSERT_NE(nullptr, car);
    CarCore& core = car->Core();

    // Worked out by hand for the front hub (245/45 R18: 28.1 kg, tyre 222 kN/m and 2.2 kN s/m,
    // spring 52 kN/m, steepest damper slope 5 kN s/m): h^2 K + 2 h C = 4 m at 6.9 ms, taken at 90 %.
    const WheelSim& front = core.wheels[0];
    const float K = 200000.0f * 0.5f * front.m_width / front.m_sidewallHeight + front.m_springCoef;
    const float C = 0.01f * (K - front.m_springCoef) + 5000.0f;
    const float m = 0.9f * front.m_mass;
    const float h = core.MaxStableSubStep();
    EXPECT_NEAR(4.0f * m, h * h * K + 2.0f * h * C, 1e-3f * m);
    EXPECT_GT(h, 0.005f);
    EXPECT_LT(h, 0.007f);

    {
        Platform::LogCapture log;
        core.integrationSteps = 1;
        const int first = core.SubStepsFor(0.02f);
        EXPECT_EQ(static_cast<int>(std::ceil(0.02f / h)), first);
        EXPECT_EQ(first, core.SubStepsFor(0.02f));
        EXPECT_EQ(1, Lines(log, "physics step are too long"));
        // A longer physics step needs more; enough asked for is taken as it is.
        EXPECT_GT(core.SubStepsFor(0.04f), first);
        EXPECT_EQ(2, Lines(log, "physics step are too long"));
        core.integrationSteps = first;
        EXPECT_EQ(first, core.SubStepsFor(0.02f));
        EXPECT_EQ(2, Lines(log, "physics step are too long"));
    }

    // Simple-model wheels have no hub to ring.
    car->simpleSimulationMode(true);
    EXPECT_TRUE(std::isinf(core.MaxStableSubStep()));
    core.integrationSteps = 1;
    EXPECT_EQ(1, core.SubStepsFor(0.02f));
    car->simpleSimulationMode(false);

    // A heavier hub is steadier; a stiffer tyre (more pressure) is not.
    for (int i = 0; i < 4; ++i) core.wheels[static_cast<size_t>(i)].mass(4.0f * core.wheels[static_cast<size_t>(i)].m_mass);
    EXPECT_GT(core.MaxStableSubStep(), 1.5f * h);
    for (int i = 0; i < 4; ++i) core.wheels[static_cast<size_t>(i)].mass(0.25f * core.wheels[static_cast<size_t>(i)].m_mass);
    for (int i = 0; i < 4; ++i) core.wheels[static_cast<size_t>(i)].tyrePressure(4.0f * core.wheels[static_cast<size_t>(i)].m_tyrePressure);
    EXPECT_LT(core.MaxStableSubStep(), h);
}
