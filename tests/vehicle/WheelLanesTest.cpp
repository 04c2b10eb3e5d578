#include "vehicle/CarCore.h"
#include "vehicle/CarRig.h"
#include "vehicle/PlaneRayTracer.h"
#include "vehicle/VehicleBody.h"
#include "vehicle/VehicleWorld.h"
#include "vehicle/WheelLanes.h"

#include "VehicleTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace Ruvex;
using Platform::Vec3;
using VehicleTest::TestMaterial;

// The four-lane wheel step against the wheels stepped one by one: every step of a drive leaves
// the same state to the bit, in the plain build and in the AVX build.
namespace {

enum class Path { OneByOne, Lanes, LanesAvx };

struct Case {
    const char* name;
    int wheels;
    float startHeight;  // a drop makes wheels leave and meet the ground
    GearType layout;
    SurfaceType surface;
    float bumps;  // half the bump field's height range
    int subSteps;
    bool abs;
};

struct Rig {
    StandaloneBody body;
    CarRig rig;
    TestMaterial ground;

    explicit Rig(const Case& c)
        : body(Vec3(0.0f, c.startHeight, 0.0f), Platform::Quat::Identity()),
          ground(c.surface, 0.9f, 0.03f, -c.bumps, c.bumps, 8.0f)
    {
        rig.SetRayTracer(std::make_shared<PlaneRayTracer>(Vec3::Zero(), Vec3(0.05f, 1.0f, 0.0f).Normalized(), &ground));
        CarRig::WheelMount mounts[8];
        const float z[4] = {1.5f, -0.5f, -1.5f, -2.5f};
        for (int i = 0; i < c.wheels; ++i) mounts[i] = {true, {i % 2 ? 0.8f : -0.8f, 0.4f, z[i / 2]}, i % 2 == 1};
        CarDesc d = VehicleTest::FlatCar::Description();
        d.transmission.gearType = c.layout;
        d.brakes.useABS = c.abs;
        d.frontSuspension.camber = -1.5f;
        d.rearTyre.tyreType = TyreType::Racing;
        rig.SetCarDesc(d, false);
        rig.Create(&body, mounts);
        rig.integrationSteps(c.subSteps);
    }

    void Step(Path path)
    {
        CarCore::batchTyres = path != Path::OneByOne;
        WheelLanes::allowAvx = path == Path::LanesAvx;
        const Vec3 g{0.0f, -9.81f, 0.0f};
        rig.SetupRigidbody();
        CarCore& core = rig.Core();
        const int n = core.SubStepsFor(0.02f);  // as the world steps it
        core.PreStep(g, 0.02f, 50.0f, n);
        core.SubStep(g, 0.02f, n);
        core.PostStep(g, 0.02f, 50.0f);
        rig.ApplyForces();
        body.Integrate(0.02f, g);
    }
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const Vec3& a, const Vec3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

// The first field that differs, or empty.
std::string Differs(const CarCore& a, const CarCore& b)
{
    if (!Same(a.body.velocity(), b.body.velocity())) return "body velocity";
    if (!Same(a.body.angularVelocity(), b.body.angularVelocity())) return "body angular velocity";
    if (!Same(a.engineSpeed, b.engineSpeed)) return "engine speed";
    for (int i = 0; i < CarCore::kMaxWheels; ++i) {
        const WheelSim& x = a.wheels[static_cast<size_t>(i)];
        const WheelSim& y = b.wheels[static_cast<size_t>(i)];
        if (!x.m_enabled) continue;
        if (a.contactSubSteps[static_cast<size_t>(i)] != b.contactSubSteps[static_cast<size_t>(i)]) return "contact count";
        const std::pair<const char*, float WheelSim::*> fields[] = {
            {"w", &WheelSim::m_w},
            {"w0", &WheelSim::m_w0},
            {"spring", &WheelSim::m_springLength},
            {"hub", &WheelSim::m_hubVelocity},
            {"ray distance", &WheelSim::m_rayDistance},
            {"loaded radius", &WheelSim::m_loadedRadius},
            {"roll", &WheelSim::m_rollAngle},
            {"roll anchor", &WheelSim::m_rollAnchor},
            {"deflection", &WheelSim::m_lateralDeflection},
            {"lateral anchor", &WheelSim::m_lateralAnchor},
            {"sr", &WheelSim::m_sr},
            {"sa", &WheelSim::m_sa},
            {"sr volume", &WheelSim::m_srVol},
            {"sa volume", &WheelSim::m_saVol},
            {"align", &WheelSim::m_alignMom},
            {"long force value", &WheelSim::m_longForceValue},
            {"roll resistance", &WheelSim::m_rollResistance},
            {"brake", &WheelSim::m_brakeTorque},
        };
        for (const auto& [name, field] : fields)
            if (!Same(x.*field, y.*field)) return std::string(name) + " of wheel " + std::to_string(i);
        const std::pair<const char*, Vec3 WheelSim::*> vectors[] = {
            {"long force", &WheelSim::m_longForce},   {"lat force", &WheelSim::m_latForce},
            {"vert force", &WheelSim::m_vertForce},   {"vertical impulse", &WheelSim::m_verticalImpulse},
            {"smoke", &WheelSim::m_smokeVelocity},    {"patch velocity", &WheelSim::m_patchVelocity},
        };
        for (const auto& [name, field] : vectors)
            if (!Same(x.*field, y.*field)) return std::string(name) + " of wheel " + std::to_string(i);
        const TyreState& s = x.m_tyre.state;
        const TyreState& t = y.m_tyre.state;
        if (!Same(s.fx, t.fx) || !Same(s.fy, t.fy) || !Same(s.bestSlipAngle, t.bestSlipAngle) ||
            !Same(s.bestSlipRatio, t.bestSlipRatio) || !Same(s.longShape, t.longShape) ||
            !Same(s.longFriction, t.longFriction) || !Same(s.kappa, t.kappa) || !Same(s.alpha, t.alpha))
            return "tyre state of wheel " + std::to_string(i);
        if (x.m_hasContact != y.m_hasContact || x.m_stickyGrip != y.m_stickyGrip) return "flags of wheel " + std::to_string(i);
    }
    return {};
}

class WheelLanesTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override
    {
        CarCore::batchTyres = true;
        WheelLanes::allowAvx = true;
    }
};

} // namespace

TEST_P(WheelLanesTest, StepsTheWheelsAsOneByOne)
{
    const Case& c = GetParam();
    std::vector<Path> paths = {Path::Lanes, Path::LanesAvx};
    Rig reference(c);
    Rig plain(c);
    Rig avx(c);
    Rig* rigs[2] = {&plain, &avx};
    auto drive = [&](int steps) {
        if (HasFatalFailure()) return;
        for (int s = 0; s < steps; ++s) {
            reference.Step(Path::OneByOne);
            for (int k = 0; k < 2; ++k) {
                rigs[k]->Step(paths[static_cast<size_t>(k)]);
                std::string d = Differs(reference.rig.Core(), rigs[k]->rig.Core());
                ASSERT_TRUE(d.empty()) << d << " at step " << s << (k ? " (AVX)" : " (plain)");
            }
        }
    };
    auto all = [&](auto f) {
        f(reference.rig);
        f(plain.rig);
        f(avx.rig);
    };
    drive(40);  // settle, slow: the tyres stick
    all([](CarRig& r) { r.accelerate(1.0f); });
    drive(120);
    all([](CarRig& r) {
        r.SetSteer(0.7f, false, 0.02f);
        r.handbrake(1.0f);
    });
    drive(50);
    all([](CarRig& r) {
        r.handbrake(0.0f);
        r.accelerate(0.0f);
        r.brake(1.0f);
    });
    drive(80);
    EXPECT_GT(reference.body.Position().Magnitude(), 1.0f);  // the car went somewhere
}

INSTANTIATE_TEST_SUITE_P(
    Drives, WheelLanesTest,
    ::testing::Values(Case{"FourOnAsphalt", 4, 0.05f, GearType::GEAR_RWD, SurfaceType::Asphalt, 0.0f, 10, true},
                      Case{"FourBumpyEarth", 4, 0.05f, GearType::GEAR_FWD, SurfaceType::Earth, 0.04f, 10, true},
                      Case{"FourOnSand", 4, 0.05f, GearType::GEAR_AWD, SurfaceType::Sand, 0.03f, 10, false},
                      Case{"FourDroppedOnGrass", 4, 1.5f, GearType::GEAR_4WD, SurfaceType::Grass, 0.0f, 3, true},
                      Case{"TwoDropped", 2, 0.8f, GearType::GEAR_FWD, SurfaceType::Asphalt, 0.0f, 1, true},
                      Case{"SixOnIce", 6, 0.05f, GearType::GEAR_4WDR1, SurfaceType::Ice, 0.0f, 20, true},
                      Case{"EightDropped", 8, 1.2f, GearType::GEAR_RWD, SurfaceType::Snow, 0.01f, 10, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Puts the kit's batching switches back as the other tests expect them, whatever a test set.
struct LaneSwitchesRestored {
    ~LaneSwitchesRestored()
    {
        CarCore::batchTyres = true;
        WheelLanes::allowAvx = true;
    }
};

// Cars stepped together by the world (side by side in the lanes where they fit, else one after
// the other) against each stepped alone one wheel at a time.
TEST(WheelLanesPairs, CarsSteppedSideBySideStepAsAlone)
{
    const LaneSwitchesRestored restore;
    const Case cases[] = {
        {"A", 4, 0.05f, GearType::GEAR_RWD, SurfaceType::Asphalt, 0.0f, 10, true},
        {"B", 4, 0.6f, GearType::GEAR_AWD, SurfaceType::Sand, 0.03f, 10, false},
        {"C", 8, 0.05f, GearType::GEAR_4WDR2, SurfaceType::Earth, 0.02f, 10, true},  // too many wheels to pair
        {"D", 2, 0.05f, GearType::GEAR_FWD, SurfaceType::Grass, 0.0f, 10, true},
        {"E", 3, 0.4f, GearType::GEAR_FWD, SurfaceType::Asphalt, 0.01f, 10, true},
        {"G", 4, 0.3f, GearType::GEAR_AWD, SurfaceType::Earth, 0.02f, 10, true},  // paired with three wheels
        {"F", 4, 0.05f, GearType::GEAR_RWD, SurfaceType::Ice, 0.0f, 3, true},  // other sub-steps: alone
    };
    std::vector<std::unique_ptr<Rig>> alone, together;
    VehicleWorld world;
    for (const Case& c : cases) {
        alone.push_back(std::make_unique<Rig>(c));
        together.push_back(std::make_unique<Rig>(c));
        world.AddCar(&together.back()->rig.Core());
    }
    const Vec3 g{0.0f, -9.81f, 0.0f};
    auto drive = [&](int steps) {
        if (::testing::Test::HasFatalFailure()) return;
        for (int s = 0; s < steps; ++s) {
            for (auto& r : alone) r->Step(Path::OneByOne);
            CarCore::batchTyres = true;
            WheelLanes::allowAvx = true;
            for (auto& r : together) r->rig.SetupRigidbody();
            world.Step(g, 0.02f);
            for (auto& r : together) {
                r->rig.ApplyForces();
                r->body.Integrate(0.02f, g);
            }
            for (size_t i = 0; i < alone.size(); ++i) {
                std::string d = Differs(alone[i]->rig.Core(), together[i]->rig.Core());
                ASSERT_TRUE(d.empty()) << d << " of car " << cases[i].name << " at step " << s;
            }
        }
    };
    auto all = [&](auto f) {
        for (auto& r : alone) f(r->rig);
        for (auto& r : together) f(r->rig);
    };
    drive(40);
    all([](CarRig& r) { r.accelerate(1.0f); });
    drive(100);
    all([](CarRig& r) {
        r.SetSteer(-0.5f, false, 0.02f);
        r.brake(0.6f);
    });
    drive(60);
}

namespace {

// The plane, but the first wheels' hits face almost along the car's forward, as the face of a
// kerb: those wheels touch without ground axes, so their tyres do not work (while the others'
// may).
class KerbFaceTracer final : public IRayTracer {
public:
    KerbFaceTracer(std::shared_ptr<IRayTracer> plane, int faces) : m_plane(std::move(plane)), m_faces(faces) {}
    bool RayTrace(const Vec3& from, const Vec3& to, RayTraceInfo& info) override { return m_plane->RayTrace(from, to, info); }
    void RayTraceAll(const Vec3* from, const Vec3* to, int count, RayTraceInfo* infos, bool* hits) override
    {
        for (int i = 0; i < count; ++i) hits[i] = RayTrace(from[i], to[i], infos[i]);
        for (int i = 0; i < count && i < m_faces; ++i)
            if (hits[i]) infos[i].normal = Vec3(0.0f, 0.0005f, 1.0f).Normalized();
    }

private:
    std::shared_ptr<IRayTracer> m_plane;
    int m_faces;
};

} // namespace

// One wheel without ground axes among working tyres, and every wheel without them.
TEST_F(WheelLanesTest, WheelsTouchingWithoutGroundAxesStepAsOneByOne)
{
    for (int faces : {1, 4}) {
        SCOPED_TRACE(faces);
        const Case c{"Kerb", 4, 0.05f, GearType::GEAR_RWD, SurfaceType::Asphalt, 0.0f, 10, true};
        Rig reference(c), plain(c), avx(c);
        for (Rig* r : {&reference, &plain, &avx})
            r->rig.SetRayTracer(std::make_shared<KerbFaceTracer>(
                std::make_shared<PlaneRayTracer>(Vec3::Zero(), Vec3(0.05f, 1.0f, 0.0f).Normalized(), &r->ground), faces));
        int without = 0;
        for (int s = 0; s < 60; ++s) {
            if (s == 20)
                for (Rig* r : {&reference, &plain, &avx}) r->rig.accelerate(1.0f);
            reference.Step(Path::OneByOne);
            plain.Step(Path::Lanes);
            avx.Step(Path::LanesAvx);
            const WheelSim& w = reference.rig.Core().wheels[0];
            if (w.m_hasContact && !w.m_groundAxesValid) ++without;
            for (Rig* r : {&plain, &avx}) {
                std::string d = Differs(reference.rig.Core(), r->rig.Core());
                ASSERT_TRUE(d.empty()) << d << " at step " << s << (r == &avx ? " (AVX)" : " (plain)");
            }
        }
        EXPECT_GT(without, 1);  // the case this is about was reached
    }
}

// What is written into the wheels or the body between steps (a teleport, the reset after a
// non-finite result, a set-up change) reaches the lanes at the next step: the lanes keep nothing of their own across steps.
TEST(WheelLanesBetweenSteps, WheelStateWrittenBetweenStepsIsWhatTheLanesStepFrom)
{
    const LaneSwitchesRestored restore;
    const Case c{"Sliding", 4, 0.05f, GearType::GEAR_RWD, SurfaceType::Asphalt, 0.0f, 10, true};
    Rig reference(c);
    Rig lanes(c);
    auto drive = [&](int steps) {
        if (::testing::Test::HasFatalFailure()) return;
        for (int s = 0; s < steps; ++s) {
            reference.Step(Path::OneByOne);
            lanes.Step(Path::LanesAvx);
            std::string d = Differs(reference.rig.Core(), lanes.rig.Core());
            ASSERT_TRUE(d.empty()) << d << " at step " << s;
        }
    };
    auto both = [&](auto f) {
        f(reference.rig);
        f(lanes.rig);
    };
    drive(40);
    both([](CarRig& r) {
        r.accelerate(1.0f);
        r.SetSteer(0.6f, false, 0.02f);
    });
    drive(60);  // the tyres slide: anchors, skid volumes and the best slips move away from rest
    both([](CarRig& r) {
        r.accelerate(0.0f);
        r.brake(1.0f);
        r.handbrake(1.0f);
    });
    drive(1);  // the wheels lock: the skid volumes' targets jump
    // Lifted while sliding (a teleport): in the air the skid volumes go on towards the targets
    // the last sub-step on the ground left.
    for (Rig* r : {&reference, &lanes}) r->body.SetPosition(r->body.Position() + Vec3(0.0f, 1.0f, 0.0f));
    drive(15);
    both([](CarRig& r) { r.Core().ResetDynamics(); });
    drive(20);
    both([](CarRig& r) {
        for (int i = 0; i < 4; ++i) {
            IWheel* w = r.Core().GetWheel(i);
            w->springCoef(14000.0f);
            w->slowRebound(5200.0f);
            w->tyrePressure(170000.0f);
        }
    });
    drive(40);
}

// Springs that reach their full travel while their tyres still touch (a hub thrown down with its
// spring near full travel): the spring lets go of the tyre's load in that sub-step, and the
// lanes' tyres work from the load it leaves, as the one-by-one step does.
TEST(WheelLanesFullTravel, SpringsFullyExtendedWhileTouchingStepAsOneByOne)
{
    const LaneSwitchesRestored restore;
    for (int subSteps : {4, 10}) {
        SCOPED_TRACE(subSteps);
        const Case c{"Thrown", 4, 0.05f, GearType::GEAR_RWD, SurfaceType::Asphalt, 0.0f, subSteps, true};
        Rig reference(c), plain(c), avx(c);
        for (int s = 0; s < 50; ++s) {
            if (s == 40)
                for (Rig* r : {&reference, &plain, &avx})
                    for (int i : {0, 3}) {
                        WheelSim& w = r->rig.Core().wheels[static_cast<size_t>(i)];
                        w.m_springLength = w.m_maxSpringLen - 0.002f;
                        w.m_hubVelocity = -4.0f;
                    }
            reference.Step(Path::OneByOne);
            plain.Step(Path::Lanes);
            avx.Step(Path::LanesAvx);
            for (Rig* r : {&plain, &avx}) {
                std::string d = Differs(reference.rig.Core(), r->rig.Core());
                ASSERT_TRUE(d.empty()) << d << " at step " << s << (r == &avx ? " (AVX)" : " (plain)");
            }
        }
    }
}
