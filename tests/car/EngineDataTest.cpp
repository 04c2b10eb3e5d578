/*
 * Checks how an EngineData component mixes its stock and fully upgraded figures by an upgrade
 * fraction u, and how it turns revs into a share of the top revs and into torque. The fixture
 * fills one component with round numbers so that the expected values can be worked out by hand.
 * The tests then ask the getters directly and run no frame.
 */
#include "car/parts/EngineData.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <gtest/gtest.h>

namespace {

class EngineDataTest : public ::testing::Test {
protected:
    EngineDataTest()
    {
        data = Platform::SceneObject::Create("EngineV6")->AddComponent<EngineData>().get();
        data->fLowPerfMaxRev = 6000.0f;
        data->fHighPerfMaxRev = 8000.0f;
        data->fLowPerfMaxTorque = 300.0f;
        data->fHighPerfMaxTorque = 500.0f;
        data->fLowPerfTurboPressure = 0.5f;
        data->fHighPerfTurboPressure = 1.5f;
        data->fLowPerfEngineInertia = 1.0f;
        data->fHighPerfEngineInertia = 0.6f;
        data->fClutchTorque = 700.0f;
        // Straight lines over the rev share 0 to 1: at half revs the stock curve reads 0.6 and the
        // upgraded one 1.0.
        data->amcLowPerfEngineTorqueCurve = Platform::Curve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
        data->amcHighPerfEngineTorqueCurve = Platform::Curve::Linear(0.0f, 0.6f, 1.0f, 1.4f); // rises above 1
        data->sacEngineWeight = ScaledAnimationCurve(150.0f, 210.0f);
    }
    // Members are built before the constructor body runs, so the engine exists when the object is
    // created there.
    Platform::Engine engine;
    EngineData* data = nullptr;
};

TEST_F(EngineDataTest, ValuesBlendFromStockToUpgradedAndClampTheUpgrade)
{
    // At u = 0.5 the revs are 6000 + 0.5 × 2000 = 7000, and the inertia, which falls with
    // upgrading, is 1.0 − 0.5 × 0.4 = 0.8. The rows 1.5 and −0.2 must read like 1 and 0.
    struct Case {
        float u, revs, torque, turbo, inertia, weight;
    } cases[] = {
        {0.0f, 6000.0f, 300.0f, 0.5f, 1.0f, 150.0f}, {0.5f, 7000.0f, 400.0f, 1.0f, 0.8f, 180.0f},
        {1.0f, 8000.0f, 500.0f, 1.5f, 0.6f, 210.0f}, {1.5f, 8000.0f, 500.0f, 1.5f, 0.6f, 210.0f},
        {-0.2f, 6000.0f, 300.0f, 0.5f, 1.0f, 150.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(data->GetTopRevs(c.u), c.revs) << c.u;
        EXPECT_FLOAT_EQ(data->GetTopTourque(c.u), c.torque) << c.u;
        EXPECT_FLOAT_EQ(data->GetTurboPressure(c.u), c.turbo) << c.u;
        EXPECT_FLOAT_EQ(data->GetEngineInertia(c.u), c.inertia) << c.u;
        EXPECT_FLOAT_EQ(data->GetWeight(c.u), c.weight) << c.u;
        EXPECT_FLOAT_EQ(data->GetClutchTorque(c.u), 700.0f);
    }
    // The blended top at u = 0.5 is 7000 revs, so a quarter is 1750 and 3500 is one half.
    EXPECT_FLOAT_EQ(data->GetRevsAtPercent(0.25f, 0.5f), 1750.0f);
    EXPECT_FLOAT_EQ(data->GetPercentAtRevs(3500.0f, 0.5f), 0.5f);
}

TEST_F(EngineDataTest, TorqueBlendsBothPeakAndShapeAndCutsTheCurvesAtOne)
{
    // u = 0.5 at half revs: peak 400, lo 0.6, hi 1.0 → 400 × 0.8.
    EXPECT_NEAR(data->GetTorqueAtRevs(3500.0f, 0.5f), 320.0f, 1e-3f);
    // At the top the upgraded curve reads 1.4 and is cut to 1.
    EXPECT_NEAR(data->GetTorqueAtRevs(8000.0f, 1.0f), 500.0f, 1e-3f);
    EXPECT_NEAR(data->GetTorqueAtRevs(0.0f, 0.0f), 300.0f * 0.2f, 1e-3f);
}

TEST_F(EngineDataTest, AnEngineWithoutTopRevsGivesZeroRevsAndReadsItsCurvesAtZero)
{
    // With a top of 0 the share revs / top has no value; the getters must answer 0, which puts the
    // torque curves at their left end.
    data->fLowPerfMaxRev = data->fHighPerfMaxRev = 0.0f;
    EXPECT_EQ(data->GetRevsAtPercent(0.7f, 0.3f), 0.0f);
    EXPECT_EQ(data->GetPercentAtRevs(5000.0f, 0.3f), 0.0f);
    // x = 0: lo 0.2, hi 0.6, u 0 → 300 × 0.2.
    EXPECT_NEAR(data->GetTorqueAtRevs(5000.0f, 0.0f), 60.0f, 1e-4f);
}

} // namespace
