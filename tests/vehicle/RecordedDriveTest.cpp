#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/WheelLanes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

using namespace Ruvex;
using Platform::Quat;
using Platform::Vec3;

// A scripted drive of four cars on the engine's Bullet physics, its end state pinned to the
// bit. Speed work on the kit and the layers under it (rays, body copy, the world step, wheel
// poses) must leave every number as it was: a change here is a change in how the cars drive.
// The cars: two of the same kind side by side (stepped as a pair where the processor allows),
// one heavier car at more sub-steps (stepped alone), one on the simple model; one drives over a
// tilted box, two meet, one brakes hard with the handbrake on. Recorded on x86-64 with glibc's
// libm; the kit keeps to plain IEEE operations without fused multiply-adds.
namespace {

struct Fnv {
    std::uint64_t h = 1469598103934665603ull;
    void Bits(const void* p, std::size_t n)
    {
        const unsigned char* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    void F(float v) { Bits(&v, sizeof v); }
    void V(const Vec3& v)
    {
        F(v.x);
        F(v.y);
        F(v.z);
    }
    void Q(const Quat& q)
    {
        F(q.x);
        F(q.y);
        F(q.z);
        F(q.w);
    }
    void I(int v) { Bits(&v, sizeof v); }
};

std::uint32_t BitsOf(float v)
{
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

void HashCar(Fnv& f, const Car& car)
{
    const Platform::Transform* t = car.getTransform();
    f.V(t->Position());
    f.Q(t->Rotation());
    f.V(car.getRigidbody()->Velocity());
    f.V(car.getRigidbody()->AngularVelocity());
    f.F(car.rpm());
    f.I(car.gear());
    f.F(car.speedMPS());
    f.F(car.load());
    f.F(car.longAccel());
    f.F(car.sideAccel());
    for (int i = 0; i < 4; ++i) {
        const IWheel* w = car.GetWheel(i);
        f.F(w->w());
        f.F(w->w0());
        f.F(w->sa());
        f.F(w->sr());
        f.F(w->saVol());
        f.F(w->srVol());
        f.F(w->rollAngle());
        f.F(w->bestSlipAngle());
        f.V(w->longForce());
        f.V(w->latForce());
        f.V(w->vertForce());
        f.V(w->smokeVelocity());
        f.I(w->HasPatch() ? 1 : 0);
        Quat rotation;
        Vec3 position;
        w->GetRotationAndPosition(rotation, position);
        f.Q(rotation);
        f.V(position);
    }
}

struct Drive {
    std::uint64_t hash = 0;
    std::vector<Vec3> positions;
};

Drive RecordedDrive()
{
    Platform::Engine engine;
    engine.SetFixedDeltaTime(0.02f);
    BuildFlatArena(4000.0f);
    // A tilted box in the first car's path: rays on a box, a jump and a landing.
    {
        std::shared_ptr<Platform::SceneObject> ramp = Platform::SceneObject::Create("Ramp");
        ramp->GetTransform().SetPositionAndRotation({-4.0f, -0.6f, 14.0f}, Quat::AngleAxis(-8.0f, Vec3{1.0f, 0.0f, 0.0f}));
        ramp->AddComponent<Platform::BoxCollider>()->SetSize({6.0f, 2.0f, 14.0f});
    }
    std::optional<CarLayout> kestrel = LoadCarLayout("vehicle/Cars/Kestrel");
    std::optional<CarLayout> bruiser = LoadCarLayout("vehicle/Cars/Bruiser");
    EXPECT_TRUE(kestrel && bruiser);
    if (!kestrel || !bruiser) return {};
    bruiser->integrationSteps = 12;
    CarLayout simple = *kestrel;
    simple.simpleSimulation = true;
    const std::uint32_t mask = ~(1u << 8);
    std::vector<Car*> cars = {
        BuildCar(*kestrel, {-4.0f, 0.1f, 0.0f}, Quat::Identity(), 8, mask),
        BuildCar(*kestrel, {4.0f, 0.1f, 0.0f}, Quat::AngleAxis(-20.0f, Vec3::Up()), 8, mask),
        BuildCar(*bruiser, {30.0f, 0.1f, 30.0f}, Quat::AngleAxis(-90.0f, Vec3::Up()), 8, mask),
        BuildCar(simple, {-40.0f, 0.1f, -20.0f}, Quat::AngleAxis(45.0f, Vec3::Up()), 8, mask),
    };
    for (Car* car : cars) EXPECT_NE(nullptr, car);
    engine.RunFrames(50, 0.02f);

    for (int frame = 0; frame < 500; ++frame) {
        const float t = 0.02f * static_cast<float>(frame);
        // Car 0: flat out over the ramp, then a slalom and a hard stop without ABS.
        cars[0]->accelerate(t < 6.0f ? 1.0f : 0.0f);
        cars[0]->SetSteer(t < 4.0f ? 0.0f : (t < 6.0f ? 0.4f * ((frame / 25) % 2 ? 1.0f : -1.0f) : 0.0f), false);
        if (frame == 300) cars[0]->useABS(false);
        cars[0]->brake(t >= 6.0f ? 1.0f : 0.0f);
        // Car 1: part throttle, turning into the heavy car's path.
        cars[1]->accelerate(0.6f);
        cars[1]->SetSteer(t < 2.0f ? 0.25f : -0.1f, true);
        // Car 2: towards the others, then the handbrake.
        cars[2]->accelerate(t < 5.0f ? 0.8f : 0.2f);
        cars[2]->SetSteer(0.1f, false);
        cars[2]->handbrake(t >= 5.0f && t < 7.0f ? 1.0f : 0.0f);
        // Car 3: circles on the simple model.
        cars[3]->accelerate(0.5f);
        cars[3]->SetSteer(0.35f, false);
        engine.RunFrame(0.02f);
    }

    Drive drive;
    Fnv f;
    for (Car* car : cars) {
        HashCar(f, *car);
        drive.positions.push_back(car->getTransform()->Position());
    }
    drive.hash = f.h;
    return drive;
}

} // namespace

TEST(RecordedDrive, EndsWhereItWasRecordedToTheBit)
{
    // Where every car ends, as recorded, and a hash of all the cars' and wheels' state.
    const std::uint32_t expected[4][3] = {
        {0x3f0d8a73u, 0x3c79afe0u, 0x421f8f27u},
        {0x409f89f7u, 0x3c371520u, 0x41293fc5u},
        {0xbdca0b87u, 0xbc476f60u, 0x41e03d15u},
        {0xc26dc7e8u, 0x3c90f1c0u, 0x3fb66578u},
    };
    const std::uint64_t expectedHash = 0xacb7ec65dfc9fab2ull;

    for (bool avx : {true, false}) {
        WheelLanes::allowAvx = avx;
        const Drive drive = RecordedDrive();
        WheelLanes::allowAvx = true;
        ASSERT_EQ(4u, drive.positions.size());
        for (int c = 0; c < 4; ++c) {
            const Vec3& p = drive.positions[static_cast<size_t>(c)];
            std::printf("[ RecordedDrive ] avx %d car %d at (%.3f, %.3f, %.3f) {0x%08xu, 0x%08xu, 0x%08xu}\n", avx, c, p.x,
                        p.y, p.z, BitsOf(p.x), BitsOf(p.y), BitsOf(p.z));
            EXPECT_EQ(expected[c][0], BitsOf(p.x)) << "car " << c << " avx " << avx;
            EXPECT_EQ(expected[c][1], BitsOf(p.y)) << "car " << c << " avx " << avx;
            EXPECT_EQ(expected[c][2], BitsOf(p.z)) << "car " << c << " avx " << avx;
        }
        std::printf("[ RecordedDrive ] avx %d hash 0x%016llxull\n", avx, static_cast<unsigned long long>(drive.hash));
        EXPECT_EQ(expectedHash, drive.hash) << "avx " << avx;
    }
}
