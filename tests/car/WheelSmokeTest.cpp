/*
 * Checks tyre smoke in three stages: the colour ranges worked out from a colour profile, one
 * emitter fed by hand, and a whole car fitted with emitters. The emitter tests write slip and spin
 * into a disabled manager and call EmmitParticles themselves, so one call stands for one frame's
 * emission. Particles owed but not yet emitted stay in _fSmokeBuildup between calls, which is why
 * some tests reset or preset it. The car test runs real frames instead, and reads which emitter
 * list the manager of a wheel picks for the ground below it.
 */
#include "SoundTestScene.h"

#include "car/effects/WheelSmoke.h"
#include "car/effects/WheelSmokeKit.h"
#include "platform/render/ParticleSystem.h"
#include "profile/ColorProfile.h"
#include "vehicle/Material.h"

#include <cmath>

using Platform::Color;

namespace {

// Compares channel by channel with a small tolerance, since the colours come out of an HSB to RGB
// conversion in floats. The text names the failing colour.
void ExpectColor(const Color& c, float r, float g, float b, float a, const char* what)
{
    EXPECT_NEAR(c.r, r, 1e-4f) << what;
    EXPECT_NEAR(c.g, g, 1e-4f) << what;
    EXPECT_NEAR(c.b, b, 1e-4f) << what;
    EXPECT_NEAR(c.a, a, 1e-4f) << what;
}

TEST(WheelSmokeColours, FourColoursFromTheChosenOneWithoutItsAlpha)
{
    // Pure red at half alpha: hue 0, saturation 1, brightness 1.
    auto red = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.0f, 1.0f, 1.0f, 0.5f});
    // Index 0 is the colour at density 0 and index 1 at density 1. Their alphas are 0 and 1, so
    // the profile's own 0.5 shows up in neither.
    WheelSmokeManager::MinMaxSmokeColors c = WheelSmokeManager::GetMinMax(red, nullptr);
    ExpectColor(c.InitMinMax[0], 1.0f, 0.0f, 0.0f, 0.0f, "init at density 0");
    ExpectColor(c.InitMinMax[1], 0.9f, 0.0f, 0.0f, 1.0f, "init at density 1: 0.1 darker");
    // Saturation 1 - 0.2 = 0.8 at brightness 1 leaves green and blue at 1 x (1 - 0.8) = 0.2. At
    // brightness 0.9 the same step gives 0.9 x 0.2 = 0.18.
    ExpectColor(c.BaseMinMax[0], 1.0f, 0.2f, 0.2f, 0.0f, "base: 0.2 less saturated");
    ExpectColor(c.BaseMinMax[1], 0.9f, 0.18f, 0.18f, 1.0f, "base at density 1");
    // Without a chosen colour the rubber's default; a dark one cannot go below black.
    auto dark = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.5f, 0.1f, 0.05f, 1.0f});
    c = WheelSmokeManager::GetMinMax(nullptr, dark);
    // Brightness 0.05 - 0.1 is held at 0, so the three channels add up to nothing. Hue 0.5 is
    // cyan, so at density 0 blue is the strongest channel and equals the brightness, 0.05.
    EXPECT_NEAR(c.BaseMinMax[1].r + c.BaseMinMax[1].g + c.BaseMinMax[1].b, 0.0f, 1e-5f);
    EXPECT_NEAR(c.InitMinMax[0].b, 0.05f, 1e-4f);
}

// One emitter and its manager on their own, fed the wheel values a test chooses.
class SmokeEmitter : public testing::Test {
protected:
    void SetUp() override
    {
        engine.RunFrame(kFrame); // the frame time the emitter reads
        auto holder = Platform::SceneObject::Create("WheelSmoke");
        manager = holder->AddComponent<WheelSmokeManager>().get();
        manager->SetEnabled(false);
        auto object = Platform::SceneObject::Create("Emitter");
        system = object->AddComponent<Platform::ParticleSystem>().get();
        // With no play on awake and a rate of 0 the system emits nothing by itself, so
        // ParticleCount() counts just what EmmitParticles added.
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        system->maxParticles = 5000;
        system->startLifetime = 3.0f;
        system->startSize = 1.5f;
        smoke = object->AddComponent<BasicWheelSmoke>().get();
        smoke->_parWheelSmoke = system;
        // The limits span 40, which keeps the slip shares round: a spin difference of 20.5 gives
        // (20.5 - 0.5) / 40 = 0.5.
        smoke->_fMinWheelSlippage = 0.5f;
        smoke->_fMaxWheelSlippage = 40.5f;
        smoke->_fMaxEmmittionRate = 120.0f;
        smoke->_fSmokeDensityMultiplyer = 1.0f;
        // Running from clear white to opaque black makes the colour a gauge of the density: alpha
        // equals it and red is 1 minus it.
        smoke->_colMinDensityColor = Color(1, 1, 1, 0);
        smoke->_colMaxDensityColor = Color(0, 0, 0, 1);
        manager->_fDistanceFromCamera = 3.0f;
    }
    // In these tests the slippage decides whether there is smoke, by its minimum, while the gap
    // between the two spins decides how much.
    void Wheel(float slippage, float spin, float noSkidSpin)
    {
        manager->_fTireSlippage = slippage;
        manager->_fWheelSpinRate = spin;
        manager->_fNoSkidWheelSpinRate = noSkidSpin;
    }

    // At 60 frames a second the top rate of 120 comes to 2 particles a frame.
    static constexpr float kFrame = 1.0f / 60.0f;
    Platform::Engine engine;
    // These pointers own nothing. They are used after the shared pointers in SetUp are gone, so
    // they rely on the scene keeping the objects alive.
    WheelSmokeManager* manager = nullptr;
    BasicWheelSmoke* smoke = nullptr;
    Platform::ParticleSystem* system = nullptr;
};

TEST_F(SmokeEmitter, RateDensityAndColourFollowTheSlip)
{
    // The share p cancels out of the density: p / (120 p / 60) is 0.5 in each of the four rows.
    // What varies from row to row is the slip share and the rate.
    struct Case {
        float spinDifference, slipPercent, rate, density;
    } cases[] = {
        // p = (difference − 0.5) / 40; rate = 120 p a second; density = p / (rate × dt), capped at 1.
        {20.5f, 0.5f, 60.0f, 0.5f / 1.0f},
        {40.5f, 1.0f, 120.0f, 1.0f / 2.0f},
        {10.5f, 0.25f, 30.0f, 0.25f / 0.5f},
        {4.5f, 0.1f, 12.0f, 0.1f / 0.2f},
    };
    for (const Case& c : cases) {
        // Cleared so that no row starts with particles still owed from the one before.
        smoke->_fSmokeBuildup = 0.0f;
        Wheel(2.0f, 30.0f + c.spinDifference, 30.0f);
        smoke->EmmitParticles(*manager);
        EXPECT_NEAR(smoke->_fSlipPercent, c.slipPercent, 1e-4f) << c.spinDifference;
        // fEmissionRate is the amount for this frame, not for a second: 60 a second is stored as
        // 1.
        EXPECT_NEAR(smoke->fEmissionRate, c.rate * kFrame, 1e-4f) << c.spinDifference;
        EXPECT_NEAR(smoke->fDensity, c.density, 1e-3f) << c.spinDifference;
        EXPECT_NEAR(smoke->colLast.a, c.density, 1e-3f) << "alpha from the density";
        EXPECT_NEAR(smoke->colLast.r, 1.0f - c.density, 1e-3f);
    }
    // A thin stream is denser, never past the cap.
    smoke->_fMaxDensity = 0.3f;
    // A difference of 4.5 gave density 0.5 in the last row above, so 0.3 here can come only from
    // the cap.
    Wheel(2.0f, 34.5f, 30.0f);
    smoke->EmmitParticles(*manager);
    EXPECT_FLOAT_EQ(smoke->fDensity, 0.3f);
}

TEST_F(SmokeEmitter, ParticlesCarryBuildUpColourAndAreCapped)
{
    Wheel(2.0f, 70.5f, 30.0f); // full slip: 2 particles a frame
    for (int i = 0; i < 3; ++i) smoke->EmmitParticles(*manager);
    // Traced by call: 2 owed, one emitted, 1 left; then 3 owed, two emitted, 1 left; then the same
    // again. That is 1 + 2 + 2 = 5, with 1 still owed.
    EXPECT_EQ(system->ParticleCount(), 5) << "build-up 6, emitted while above 1";
    EXPECT_NEAR(smoke->_fSmokeBuildup, 1.0f, 1e-4f);
    const Platform::Particle& p = system->Particles()[0];
    EXPECT_EQ(p.startColor.a, 128) << "density 0.5 as 8 bits, half to even";
    EXPECT_FLOAT_EQ(p.startSize, 1.5f);
    EXPECT_FLOAT_EQ(p.startLifetime, 3.0f);
    EXPECT_LT(p.randomSeed, 100000u);

    smoke->_fSmokeBuildup = 500.0f;
    smoke->EmmitParticles(*manager);
    // No engine frame runs in this test, so the first 5 particles have not aged and still count.
    EXPECT_EQ(system->ParticleCount(), 5 + 100) << "at most 100 a frame";
}

TEST_F(SmokeEmitter, NothingBelowTheSpinOrSlipLimitsOrInAStoppedFrame)
{
    smoke->forceSmoke = true;
    // The limit looks at the size of each spin, not at the gap. The gap here is 18.5, which would
    // be a slip share of 0.45 if the wheel were turning fast enough.
    Wheel(5.0f, 9.0f, -9.5f); // both spins below 10 rad/s
    smoke->EmmitParticles(*manager);
    EXPECT_FLOAT_EQ(smoke->_fSmokeBuildup, 0.0f) << "even with forceSmoke";
    smoke->forceSmoke = false;
    Wheel(0.4f, 60.0f, 30.0f); // below the minimum slippage
    smoke->EmmitParticles(*manager);
    EXPECT_FLOAT_EQ(smoke->_fSmokeBuildup, 0.0f);
    smoke->forceSmoke = true;
    // Same wheel values as the call before, so forceSmoke alone makes the difference.
    smoke->EmmitParticles(*manager);
    EXPECT_GT(smoke->_fSmokeBuildup, 0.0f) << "forceSmoke lifts the slippage limit";
    float before = smoke->_fSmokeBuildup;
    Platform::Time::SetTimeScale(0.0f);
    engine.RunFrame(kFrame);
    engine.RunFrame(kFrame);
    // With a frame time of 0 the density formula p / (rate x dt) would have a zero divisor, so
    // such a frame has to leave the build-up as it was.
    smoke->EmmitParticles(*manager);
    Platform::Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(smoke->_fSmokeBuildup, before) << "no frame time, no build-up";
}

TEST_F(SmokeEmitter, CameraDistanceAndQualityScaleTheEmission)
{
    // The curve falls from 1 to 0 between 3 m and 20 m and is held flat outside. At 11.5 m, (11.5
    // - 3) / 17 = 0.5, so the 60 a second of this slip drops to 30.
    smoke->_sacProximityEmmitMultiplyer = ScaledAnimationCurve(1.0f, 0.0f);
    Wheel(2.0f, 50.5f, 30.0f);
    struct Case {
        float metres, rate;
    } cases[] = {{1.0f, 60.0f}, {3.0f, 60.0f}, {11.5f, 30.0f}, {20.0f, 0.0f}, {50.0f, 0.0f}};
    for (const Case& c : cases) {
        manager->_fDistanceFromCamera = c.metres;
        smoke->EmmitParticles(*manager);
        EXPECT_NEAR(smoke->fEmissionRate, c.rate * kFrame, 1e-4f) << c.metres << " m";
    }
}

class SmokeOnTheCar : public HeldCar {};

TEST_F(SmokeOnTheCar, FourWheelsShareASystemAndPickEmittersBySurface)
{
    auto colour = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.6f, 0.8f, 0.9f, 1.0f});
    // The result is in wheel order: entry i is compared with GetWheel(i) below. In the smoke list
    // entry 0 is the Init emitter and entry 1 the main one.
    std::array<WheelSmokeManager*, 4> managers = WheelSmokeKit::Fit(car->Object(), colour);
    for (WheelSmokeManager* m : managers) {
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->_wseWheelSmokeEmmitters.size(), 2u);
        ASSERT_EQ(m->wheelGrassEmmitters.size(), 1u);
    }
    Frames(150); // settle on the ground
    Platform::ParticleSystem* shared = nullptr;
    for (WheelSmokeManager* m : managers) {
        auto* main = dynamic_cast<BasicWheelSmoke*>(m->_wseWheelSmokeEmmitters[1].Get());
        ASSERT_NE(main, nullptr);
        // The first wheel's system becomes the reference for the other three.
        if (!shared) shared = main->_parSharedWheelSmoke.Get();
        EXPECT_EQ(main->_parSharedWheelSmoke.Get(), shared) << "one system for the four wheels";
        auto* init = dynamic_cast<BasicWheelSmoke*>(m->_wseWheelSmokeEmmitters[0].Get());
        WheelSmokeManager::MinMaxSmokeColors c = WheelSmokeManager::GetMinMax(colour, nullptr);
        EXPECT_EQ(init->_colMaxDensityColor, c.InitMinMax[1]) << "the Init emitter keeps the full colour";
        EXPECT_EQ(main->_colMaxDensityColor, c.BaseMinMax[1]);
    }
    ASSERT_NE(shared, nullptr);

    auto* ground = Platform::SceneObject::FindObjectOfType<Ruvex::RUVEXMaterial>();
    struct Case {
        Ruvex::SurfaceType surface;
        WheelSmokeManager::ActiveList list;
    } cases[] = {{Ruvex::SurfaceType::Grass, WheelSmokeManager::ActiveList::Grass},
                 {Ruvex::SurfaceType::Earth, WheelSmokeManager::ActiveList::Grass},
                 {Ruvex::SurfaceType::Sand, WheelSmokeManager::ActiveList::Smoke},
                 {Ruvex::SurfaceType::Snow, WheelSmokeManager::ActiveList::Smoke},
                 {Ruvex::SurfaceType::Ice, WheelSmokeManager::ActiveList::Smoke},
                 {Ruvex::SurfaceType::Asphalt, WheelSmokeManager::ActiveList::Smoke}};
    for (const Case& c : cases) {
        ground->surfaceType(c.surface);
        int touching = 0;
        for (int frame = 0; frame < 12; ++frame) {
            Frames(1);
            for (int i = 0; i < 4; ++i) {
                if (!car->GetWheel(i)->HasPatch()) continue; // a wheel in the air keeps its last choice
                ++touching;
                EXPECT_EQ(managers[static_cast<std::size_t>(i)]->_activeWheelEmitters, c.list) << static_cast<int>(c.surface);
            }
        }
        // Wheels in the air are skipped, so without this minimum, out of 48 samples, a car off the
        // ground would pass with nothing checked.
        EXPECT_GE(touching, 8);
    }

    // Full throttle with the handbrake off: the driven wheels spin up and smoke.
    car->accelerate(1.0f);
    car->brake(0.0f);
    car->handbrake(0.0f);
    Frames(60);
    EXPECT_GT(shared->ParticleCount(), 0) << "spinning tyres smoke";
    // The emitters sit at their tyre.
    for (int i = 0; i < 4; ++i) {
        auto* e = managers[static_cast<std::size_t>(i)]->_wseWheelSmokeEmmitters[1].Get();
        float d = Platform::Vec3::Distance(e->GetTransform().Position(), car->WheelObject(i)->GetTransform().Position());
        EXPECT_LT(d, 1.0f) << "wheel " << i;
    }
}

} // namespace
