/*
 * Runs one four-second race and counts the rear wheels' playing flame systems twice: just before
 * the tyre heat is forced up, and again as the race finishes. The three hooks share captured
 * locals, so onSetUp has to collect the flame managers before the later hooks can count anything.
 * What needs the live session is checked inside onFinish; the counts are asserted after RunRace
 * returns.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"

#include "car/effects/WheelFlames.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/ParticleSystem.h"
#include "scoring/monitor/CarMonitor.h"
#include "vehicle/scene/RUVEXCar.h"

#include <sstream>

namespace {

class RaceFlames : public StartedGameTest {};

// The race's car has an arch fire on each rear wheel, bound to its car monitor: dark while the
// tyres are cool, burning once they are hot enough to catch fire.
TEST_F(RaceFlames, TheRearArchesBurnWhenTheTyresCatchFire)
{
    RaceOptions options;
    options.seconds = 4.0f;
    options.printMoves = false;
    std::vector<WheelFlameManager*> fires;
    int burningBeforeHeat = 0, burningAfter = 0, particles = 0;
    bool heated = false;
    options.onSetUp = [&](RaceSession& session) {
        fires = session.car->Object().GetComponentsInChildren<WheelFlameManager>(true);
        return true;
    };
    // Counts playing particle systems, not managers, so two arches with two flames each give 4. An
    // empty entry adds nothing.
    auto burning = [&] {
        int n = 0;
        for (WheelFlameManager* fire : fires)
            for (const auto& system : fire->flameParticleSystems) n += system && system->IsPlaying() ? 1 : 0;
        return n;
    };
    options.onFrame = [&](RaceSession& session) {
        // The flag makes this happen once, on the first frame past 2 s. The count has to come
        // before the heat is set, and the remaining two seconds give the flames time to emit
        // particles.
        if (!heated && Platform::Time::TimeSinceLevelLoad() > 2.0f) {
            burningBeforeHeat = burning();
            session.carMonitor->tyreHeat = 1.0f; // hot enough to catch fire
            heated = true;
        }
    };
    options.onFinish = [&](RaceSession& session, RaceReport&) {
        EXPECT_TRUE(session.carMonitor->isTyreOnFire());
        burningAfter = burning();
        for (WheelFlameManager* fire : fires) {
            EXPECT_TRUE(fire->Object().ActiveInHierarchy()) << "it found the car's monitor";
            EXPECT_EQ(fire->carMoniter(), session.carMonitor);
            for (const auto& system : fire->flameParticleSystems) particles += system->ParticleCount();
        }
    };
    std::ostringstream out;
    Platform::LogCapture quiet;
    RaceReport report = RunRace(out, options);
    ASSERT_TRUE(report.ran) << out.str();
    ASSERT_EQ(fires.size(), 2u) << "one on each rear wheel";
    EXPECT_TRUE(heated);
    EXPECT_EQ(burningBeforeHeat, 0);
    EXPECT_EQ(burningAfter, 4) << "both flames of both arches";
    EXPECT_GT(particles, 0);
}

} // namespace
