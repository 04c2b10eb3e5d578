/*
 * Feeds NaN and infinity to a car by two routes and checks that it goes on carrying its weight.
 * The first test uses the wheel setters and SetAxleTyre, which must log a refusal and leave the
 * stored value alone. The second writes bad values straight into the core's wheels, past those
 * checks, and follows the fall and the recovery. Both judge the car by the same measure, the
 * wheels' vertical forces over its weight.
 */
#include "ArenaTestSupport.h"
#include "VehicleTestSupport.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace Ruvex;
using Platform::Vec3;
using VehicleTest::FlatCar;

// Values that are not numbers must not reach a car: one spreads through every force of it.
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// The sum of the wheels' vertical forces as a share of the car's weight.
float CarriedShare(const CarRig& rig, float weight)
{
    // Near 1 for a car at rest and 0 for a weightless one. A single NaN force makes the whole sum
    // NaN, which fails EXPECT_NEAR too.
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) sum += rig.GetWheel(i)->vertForce().y;
    return sum / weight;
}

} // namespace

TEST(NonFinite, WheelSettersRefuseAndTheCarStillRests)
{
    struct Case {
        const char* name;
        std::function<void(IWheel&, float)> write;
        // Reads the simulated wheel's own field, so the check does not lean on a getter.
        std::function<float(const WheelSim&)> read;
    };
    // The top position row spoils y alone, between a good x and z. The tyre width row reads the
    // sum of two widths, so a bad value in either one shows.
    const Case cases[] = {
        {"friction multiplier", [](IWheel& w, float v) { w.frictionMultiplier(v); },
         [](const WheelSim& w) { return w.m_tyre.state.frictionMultiplier; }},
        {"toe-in", [](IWheel& w, float v) { w.toeIn(v); }, [](const WheelSim& w) { return w.m_toeIn; }},
        {"camber", [](IWheel& w, float v) { w.camber(v); }, [](const WheelSim& w) { return w.m_camber; }},
        {"caster", [](IWheel& w, float v) { w.caster(v); }, [](const WheelSim& w) { return w.m_caster; }},
        {"top position", [](IWheel& w, float v) { w.topPos(Vec3(0.78f, v, 1.3f)); },
         [](const WheelSim& w) { return w.m_topPos.y; }},
        {"radius", [](IWheel& w, float v) { w.radius(v); }, [](const WheelSim& w) { return w.m_radius; }},
        {"mass", [](IWheel& w, float v) { w.mass(v); }, [](const WheelSim& w) { return w.m_mass; }},
        {"tyre pressure", [](IWheel& w, float v) { w.tyrePressure(v); }, [](const WheelSim& w) { return w.m_tyrePressure; }},
        {"spring travel", [](IWheel& w, float v) { w.maxSpringLen(v); }, [](const WheelSim& w) { return w.m_maxSpringLen; }},
        {"spring", [](IWheel& w, float v) { w.springCoef(v); }, [](const WheelSim& w) { return w.m_springCoef; }},
        {"slow bump", [](IWheel& w, float v) { w.slowBump(v); }, [](const WheelSim& w) { return w.m_slowBump; }},
        {"fast bump", [](IWheel& w, float v) { w.fastBump(v); }, [](const WheelSim& w) { return w.m_fastBump; }},
        {"slow rebound", [](IWheel& w, float v) { w.slowRebound(v); }, [](const WheelSim& w) { return w.m_slowRebound; }},
        {"fast rebound", [](IWheel& w, float v) { w.fastRebound(v); }, [](const WheelSim& w) { return w.m_fastRebound; }},
        {"tyre width (axle)", [](IWheel& w, float v) { static_cast<WheelSim&>(w).m_car->SetAxleTyre(Axle::Front, TyreType::Sport, v, 60.0f); },
         [](const WheelSim& w) { return w.m_tyre.state.width + w.m_width; }},
    };
    for (const Case& c : cases) {
        for (float bad : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bad));
            // A new car for each pair of setter and value, so one case cannot spoil the next.
            FlatCar car;
            car.Run(1.0f);
            const float weight = car.body.Mass() * 9.81f;
            WheelSim& wheel = car.rig.Core().wheels[1];
            const float before = c.read(wheel);
            // Opened after the car has settled, just before the write, so the refusal found below
            // belongs to this setter.
            Platform::LogCapture log;
            c.write(wheel, bad);
            EXPECT_TRUE(log.Contains("Refused")) << "no log line";
            // Exact equality is right for a value that must stay untouched. A stored NaN fails as
            // well, since NaN equals nothing.
            EXPECT_EQ(before, c.read(wheel));
            car.Run(1.0f);
            EXPECT_NEAR(1.0f, CarriedShare(car.rig, weight), 0.02f);
            EXPECT_FALSE(log.Contains("non-finite impulse"));
        }
    }
}

// A value that is not a number got past the setters (written into the kit directly): the car
// is never weightless while it lasts, and its forces come back once it is gone.
TEST(NonFinite, ACarRecoversOnTheEnginesPhysics)
{
    VehicleTest::Arena arena;
    Car* car = arena.car;
    ASSERT_NE(nullptr, car);
    auto run = [&](float seconds) { arena.Run(seconds); };
    run(2.0f);
    const float rest = arena.Height();
    const float weight = arena.Weight();
    ASSERT_NEAR(1.0f, CarriedShare(*car, weight), 0.02f);

    struct Fault {
        const char* name;
        std::function<void(CarCore&)> plant;
        std::function<void(CarCore&)> clear;  // the parameter put right again, if one was planted
    };
    // Taken before any fault is planted; the clear function below captures it by value.
    const float spring = car->Core().wheels[0].m_springCoef;
    const Fault faults[] = {
        {"wheel spin", [](CarCore& c) { c.wheels[2].m_w = kNaN; }, [](CarCore&) {}},
        {"hub speed", [](CarCore& c) { c.wheels[0].m_hubVelocity = kInf; }, [](CarCore&) {}},
        {"spring length", [](CarCore& c) { c.wheels[1].m_springLength = kNaN; }, [](CarCore&) {}},
        {"steer angle", [](CarCore& c) { c.wheels[0].m_steerAngle = kNaN; }, [](CarCore&) {}},
        {"spring parameter", [](CarCore& c) { c.wheels[0].m_springCoef = kNaN; },
         [spring](CarCore& c) { c.wheels[0].m_springCoef = spring; }},
    };
    // One capture spans all the faults, because the count at the end is for the whole loop.
    Platform::LogCapture log;
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        f.plant(car->Core());
        // Read after planting but before the step, as the next check measures that single step.
        const float vy = car->getRigidbody()->Velocity().y;
        arena.Frame();
        // The dropped step still pulls the car down by its weight.
        EXPECT_NEAR(vy - 9.81f * 0.02f, car->getRigidbody()->Velocity().y, 0.02f);
        // The planted spring parameter stays bad for this half second. The other faults have an
        // empty clear, so the car must replace those values by itself.
        run(0.5f);
        f.clear(car->Core());
        run(2.0f);
        // Back on its wheels: they carry it at its resting height.
        EXPECT_NEAR(1.0f, CarriedShare(*car, weight), 0.02f);
        EXPECT_NEAR(rest, car->getTransform()->Position().y, 0.01f);
        EXPECT_TRUE(VehicleMath::IsFinite(car->getRigidbody()->Velocity()));
    }

    // Entries are counted one by one, since Contains could not tell one line from many.
    int dropped = 0;
    for (const Platform::LogEntry& e : log.Entries())
        if (e.level == Platform::LogLevel::Error && e.text.find("[Car] Dropped a non-finite impulse") != std::string::npos)
            ++dropped;
    EXPECT_EQ(1, dropped) << "one line for the car, not one a step";

    // And it still drives.
    car->accelerate(1.0f);
    run(2.0f);
    EXPECT_GT(car->speedKMH(), 30.0f);
}
