/*
 * Drives wheel smoke with a fake wheel whose slip, spin and skid volume are set by hand, then
 * reads the component's fields after a known number of 0.02 s frames. A shared rig builds the
 * engine, the wheel, an optional surface table and the smoke component; tests change the wheel or
 * the component and step again. What the component remembers between frames, such as its opacity
 * and last surface index, matters to the order of steps inside a test. The last tests cover smoke
 * obstacles and the reset of a surface description, without the rig.
 */
#include "SceneTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/ParticleSystem.h"
#include "vehicle/Material.h"
#include "vehicle/scene/SmokeObstacles.h"
#include "vehicle/scene/SurfaceEffectsDesc.h"
#include "vehicle/scene/WheelSmoke.h"

#include <gtest/gtest.h>

#include <cmath>

using Platform::Color;
using Platform::Vec3;
using Ruvex::RUVEXWheelSmoke;
using SceneTest::FakeWheel;

namespace {

// A wheel on a surface table of three entries: grey smoke, red smoke, no smoke.
struct SmokeRig {
    // Members are built in this order and destroyed in reverse, so the engine exists before the
    // wheel and outlives it.
    Platform::Engine engine;
    FakeWheel wheel;
    RUVEXWheelSmoke* smoke = nullptr;
    Ruvex::RUVEXMaterialDataProvider* provider = nullptr;

    // Without a provider the surface table is left out and `provider` stays null, so such a rig
    // must not touch it.
    explicit SmokeRig(bool withProvider = true)
    {
        if (withProvider) {
            auto holder = Platform::SceneObject::Create("Surfaces");
            provider = holder->AddComponent<Ruvex::RUVEXMaterialDataProvider>().get();
            provider->m_materialsData.resize(3);
            provider->m_materialsData[1].smokeColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
            provider->m_materialsData[2].emitSmoke = false;
        }
        smoke = SceneTest::WheelObjectWith<RUVEXWheelSmoke>(wheel).get();
        smoke->fSmokeMultiplyer = 1.0f;
        // Default load: slip 3 + 2 = 5 and a speed gap of 100, which gives an amount of 1 x 0.02 x
        // 100 = 2.
        Spin(3.0f, 2.0f, 110.0f, 10.0f, 1.0f);
    }
    // Changes only the fake wheel; the smoke component sees the new values on the next Step. The
    // second skid volume is held at 0, so `volume` alone decides how loud the skid is.
    void Spin(float sr, float sa, float w, float w0, float volume)
    {
        wheel.srValue = sr;
        wheel.saValue = sa;
        wheel.wValue = w;
        wheel.w0Value = w0;
        wheel.srVolValue = volume;
        wheel.saVolValue = 0.0f;
    }
    void Step(int n = 1) { engine.RunFrames(n, 0.02f); }
};

} // namespace

TEST(WheelSmoke, AmountsFollowSlipAndWheelSpeeds)
{
    // Worked rows: the slow car has a gap of 18.5, so 0.02 x 18.5 = 0.37, and 0.37 x 3 = 1.11
    // gives one particle. The last row has a gap of 15, so 0.3 x 3 = 0.9 gives none. A slip of 3 +
    // 1 = 4 does not colour the smoke, while 3 + 2 = 5 does.
    struct Case {
        const char* name;
        float sr, sa, w, w0, volume;
        bool smokes;     // the colour takes the opacity
        int emitCount;
    };
    // Amount = multiplier x 0.02 s x |w - w0|; particles = its integer part x 3, at most 2.
    const Case cases[] = {
        {"hard wheelspin", 3.0f, 2.0f, 110.0f, 10.0f, 1.0f, true, 2},
        {"reverse spin counts by size", -3.0f, -2.0f, -110.0f, -10.0f, 1.0f, true, 2},
        {"slip at the threshold", 3.0f, 1.0f, 110.0f, 10.0f, 1.0f, false, 2},
        {"slow wheel on a slow car", 30.0f, 0.0f, 9.0f, -9.5f, 1.0f, false, 1},
        {"slow wheel on a faster car", 30.0f, 0.0f, 9.0f, -60.0f, 1.0f, true, 2},
        {"no skid volume", 3.0f, 2.0f, 110.0f, 10.0f, 0.05f, false, 2},
        {"too little spin for a particle", 3.0f, 2.0f, 25.0f, 10.0f, 1.0f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row keeps opacity and colour from carrying over from the row
        // before.
        SmokeRig rig;
        rig.Spin(c.sr, c.sa, c.w, c.w0, c.volume);
        rig.Step();
        RUVEXWheelSmoke& s = *rig.smoke;
        EXPECT_FLOAT_EQ(std::fabs(c.sr) + std::fabs(c.sa), s._fWheelSlipRate);
        EXPECT_EQ(Vec3(c.sa, 0.0f, c.sr), s._vecWheelSlip);
        EXPECT_FLOAT_EQ(c.w, s._fWheelTurnSpeed);
        EXPECT_FLOAT_EQ(c.w0, s._fNoSkidTurnSpeed);
        EXPECT_NEAR(0.02f * std::fabs(c.w - c.w0), s.smokeAmount, 1e-5f);
        EXPECT_EQ(c.emitCount, s.emitCount);
        // Opacity rises in the rows without smoke too; what differs there is whether the colour
        // receives it.
        EXPECT_GT(s.smokeOpacity, 0.0f);
        // The grey surface entry has alpha 1, so a colour still at 1 shows that the opacity was
        // not written into it.
        if (c.smokes)
            EXPECT_FLOAT_EQ(s.smokeOpacity, s.m_surfaceWheelSmokeColor.a);
        else
            EXPECT_FLOAT_EQ(1.0f, s.m_surfaceWheelSmokeColor.a);
    }
}

TEST(WheelSmoke, OpacitySmoothlyFollowsTheAmountWithinZeroToOne)
{
    SmokeRig rig;
    rig.smoke->fSmokeMultiplyer = 0.4f;  // amount 0.8
    float last = 0.0f;
    for (int i = 0; i < 10; ++i) {
        rig.Step();
        EXPECT_GT(rig.smoke->smokeOpacity, last);
        last = rig.smoke->smokeOpacity;
    }
    // Ten frames are only 0.2 s, so the opacity must still be well short of its goal of 0.8.
    EXPECT_LT(last, 0.5f) << "a smoothing time of 1 s";
    rig.Step(300);
    EXPECT_NEAR(0.8f, rig.smoke->smokeOpacity, 1e-3f);

    rig.smoke->fSmokeMultiplyer = 20.0f;  // amount 40
    rig.Step(100);
    EXPECT_FLOAT_EQ(1.0f, rig.smoke->smokeOpacity);
    // It falls back once the wheel stops spinning.
    rig.Spin(0.0f, 0.0f, 10.0f, 10.0f, 0.0f);
    // Equal wheel speeds make the amount 0; 250 frames give the opacity 5 s to sink.
    rig.Step(250);
    EXPECT_LT(rig.smoke->smokeOpacity, 0.05f);
    EXPECT_GE(rig.smoke->smokeOpacity, 0.0f);
}

TEST(WheelSmoke, SurfaceColourIsLookedUpWhenTheSurfaceChanges)
{
    SmokeRig rig;
    rig.Step();
    EXPECT_TRUE(rig.smoke->m_surfaceEmitWheelSmoke);
    EXPECT_FLOAT_EQ(0.5f, rig.smoke->m_surfaceWheelSmokeColor.r);

    // Entry 1 is the red one. The index differs from the last frame's, which is what triggers the
    // lookup.
    rig.wheel.userData = 1;
    rig.Step();
    EXPECT_FLOAT_EQ(1.0f, rig.smoke->m_surfaceWheelSmokeColor.r);
    EXPECT_FLOAT_EQ(0.0f, rig.smoke->m_surfaceWheelSmokeColor.g);

    // Same surface: no new lookup, so a changed table is not seen.
    rig.provider->m_materialsData[1].smokeColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    rig.Step();
    EXPECT_FLOAT_EQ(1.0f, rig.smoke->m_surfaceWheelSmokeColor.r);

    // A surface without smoke: the values are left as they were.
    rig.wheel.userData = 2;
    const float amount = rig.smoke->smokeAmount;
    // On a smoking surface this would give a slip of 8 and an amount of 4. The checks below still
    // expect the earlier values, so the update must stop before either is stored.
    rig.Spin(6.0f, 2.0f, 210.0f, 10.0f, 1.0f);
    rig.Step();
    EXPECT_FALSE(rig.smoke->m_surfaceEmitWheelSmoke);
    EXPECT_FLOAT_EQ(amount, rig.smoke->smokeAmount);
    EXPECT_FLOAT_EQ(3.0f + 2.0f, rig.smoke->_fWheelSlipRate);

    // An index outside the table keeps the last surface's values.
    rig.wheel.userData = 7;
    // Index 7 is remembered although the table has three entries, and the flag stays false from
    // entry 2.
    rig.Step();
    EXPECT_EQ(7, rig.smoke->m_prevMaterialDataIndex);
    EXPECT_FALSE(rig.smoke->m_surfaceEmitWheelSmoke);
}

// Each block removes one condition and checks that the amount stays at 0 after three frames.
TEST(WheelSmoke, NothingWithoutProviderContactOrWheel)
{
    {
        SmokeRig rig(false);
        rig.Step(3);
        EXPECT_FALSE(rig.smoke->m_surfaceEmitWheelSmoke);
        EXPECT_FLOAT_EQ(0.0f, rig.smoke->smokeAmount);
        EXPECT_FLOAT_EQ(0.0f, rig.smoke->_fWheelSlipRate);
    }
    {
        SmokeRig rig;
        rig.wheel.contact = false;
        rig.Step(3);
        // The index is still -1, so without ground contact no surface was taken up.
        EXPECT_EQ(-1, rig.smoke->m_prevMaterialDataIndex);
        EXPECT_FLOAT_EQ(0.0f, rig.smoke->smokeAmount);
    }
    {
        SmokeRig rig;
        rig.wheel.isEnabled = false;
        rig.Step(3);
        // A disabled wheel is not even asked for its surface.
        EXPECT_EQ(0, rig.wheel.userDataQueries);
        EXPECT_FLOAT_EQ(0.0f, rig.smoke->smokeAmount);
    }
}

// Surface queries on the fake wheel stand in for the number of times the smoke was worked out.
TEST(WheelSmoke, ChokedSmokeIsWorkedOutAboutOnceASecond)
{
    SmokeRig rig;
    rig.smoke->_bChokeEmitRate = true;
    rig.smoke->m_fEmitRate = 1.0f;
    rig.Step(250);  // 5 s
    // At one update a second, 5 s gives four or five, depending on where the first and last fall.
    // The unchoked rig below asks once a frame, 250 times.
    EXPECT_GE(rig.wheel.userDataQueries, 4);
    EXPECT_LE(rig.wheel.userDataQueries, 5);

    SmokeRig free;
    free.Step(250);
    EXPECT_EQ(250, free.wheel.userDataQueries);
}

TEST(WheelSmoke, DisablingClearsTheParticles)
{
    SmokeRig rig;
    auto particles = rig.smoke->Object().AddComponent<Platform::ParticleSystem>();
    rig.smoke->m_smokeParticles = particles.get();
    particles->Emit(5);
    // Confirms there is something to clear; otherwise the zero below would prove nothing.
    ASSERT_EQ(5, particles->ParticleCount());
    rig.smoke->SetEnabled(false);
    EXPECT_EQ(0, particles->ParticleCount());
}

TEST(SmokeObstacles, CentresFollowTheObjectButNotItsTurn)
{
    Platform::Engine engine;
    auto car = Platform::SceneObject::Create("Car");
    auto child = Platform::SceneObject::Create("Body", car.get());
    auto obstacles = child->AddComponent<Ruvex::RUVEXSmokeObstacles>();
    obstacles->m_obstacles = {{1.5f, Vec3(0.0f, 0.5f, 2.0f)}, {0.75f, Vec3::Zero()}};
    child->GetTransform().SetPosition(Vec3(10.0f, 0.0f, 5.0f));
    // Turning the offset by 90 degrees about y would move its 2 units from z to x. The expected
    // centre is plain addition: (10, 0, 5) + (0, 0.5, 2) = (10, 0.5, 7).
    child->GetTransform().SetRotation(Platform::Quat::Euler(0.0f, 90.0f, 0.0f));
    ASSERT_EQ(2, obstacles->count());
    EXPECT_EQ(Vec3(10.0f, 0.5f, 7.0f), obstacles->GetObstacleCenter(0));
    EXPECT_FLOAT_EQ(0.75f, obstacles->GetObstacleRadius(1));

    Platform::LogCapture log;
    // Index 2 is one past the end and -1 lies below the start; each returns zero and logs one
    // warning.
    EXPECT_EQ(Vec3::Zero(), obstacles->GetObstacleCenter(2));
    EXPECT_FLOAT_EQ(0.0f, obstacles->GetObstacleRadius(-1));
    EXPECT_EQ(2, log.Count(Platform::LogLevel::Warning));

    // A wheel of the car finds them below the car's root.
    FakeWheel wheel;
    auto wheelObject = Platform::SceneObject::Create("Wheel", car.get());
    wheelObject->AddComponent<SceneTest::FakeAccessor>(&wheel);
    auto smoke = wheelObject->AddComponent<RUVEXWheelSmoke>();
    // No frame runs between adding the component and this check, so the search happens while it is
    // being added, and the obstacles must already be in the car.
    EXPECT_EQ(obstacles.get(), smoke->m_obstacles.Get());
}

// The flag and colour are first moved away from the expected values, so the checks on them depend
// on Reset.
TEST(SurfaceEffectsDesc, ResetGivesGreySmoke)
{
    Ruvex::RUVEXSurfaceEffectsDesc desc;
    desc.m_emitWheelSmoke = false;
    desc.m_wheelSmokeColor = Color(1.0f, 0.0f, 0.0f, 0.2f);
    desc.Reset();
    EXPECT_TRUE(desc.emitWheelSmoke());
    EXPECT_EQ(Color(0.5f, 0.5f, 0.5f, 1.0f), desc.wheelSmokeColor());
    EXPECT_EQ(nullptr, desc.skidAudioClip());
}
