/*
 * Checks small visual parts on a held car: steering wheel and gauge needles, a cutout material,
 * headlights, a flag and an antenna. Each test builds the part as a scene object, most of them as
 * children of the car, sets the car's or the part's values and runs frames. It then reads the
 * resulting transform, material or active flag. Parts that need references when they wake are put
 * on inactive objects and activated once those are in place.
 */
#include "SoundTestScene.h"

#include "car/parts/CarBodyDetails.h"
#include "platform/engine/Scenes.h"
#include "platform/math/Vec4.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "vehicle/CarCore.h"

namespace {

class BodyDetails : public HeldCar {
protected:
    void SetUp() override
    {
        HeldCar::SetUp();
        Hold();
    }
    // The angle of a local rotation about an axis, in degrees (signed by the axis).
    static float AngleAbout(const Platform::Quat& q, const Platform::Vec3& axis)
    {
        float angle;
        Platform::Vec3 a;
        q.ToAngleAxis(angle, a);
        // The same turn can be reported in two ways, and both must give one signed result. 260
        // degrees about +z folds to -100, and 100 degrees about -z becomes -100 through the sign
        // of the dot product.
        if (angle > 180.0f) angle -= 360.0f;
        return Platform::Vec3::Dot(a, axis) < 0.0f ? -angle : angle;
    }
};

TEST_F(BodyDetails, SteeringWheelAndNeedlesFollowTheCar)
{
    auto wheelObject = Platform::SceneObject::Create("SteeringWheel", &car->Object());
    auto* rudder = wheelObject->AddComponent<Rudder>().get();
    rudder->m_angleMax = 90.0f; // one full lock reads as a quarter turn here
    auto speedoObject = Platform::SceneObject::Create("Speedo", &car->Object());
    auto* speedo = speedoObject->AddComponent<SpeedoArrow>().get();
    auto tachoObject = Platform::SceneObject::Create("Tacho", &car->Object());
    tachoObject->AddComponent<TahoArrow>();
    // No frame has run yet, so the needle must find its car through its parent as soon as it is
    // added.
    ASSERT_EQ(speedo->m_car.Get(), car);
    // The lock is given in degrees and the steering angle in radians, hence the conversion. Full
    // lock then turns the wheel by the whole m_angleMax, in the negative direction about z.
    car->Core().steerAngle = car->Desc().frontSuspension.frontLock * Platform::kDeg2Rad; // steering fraction 1
    car->rpm(2000.0f);
    Frames(1);
    EXPECT_NEAR(AngleAbout(wheelObject->GetTransform().LocalRotation(), {0, 0, 1}), -90.0f, 0.05f);
    // 2000 rpm gives a quarter of the 260 degree sweep, which is 65. At that rate 12000 rpm would
    // ask for 390 degrees, so the next check needs the needle to be stopped at its end.
    EXPECT_NEAR(AngleAbout(tachoObject->GetTransform().LocalRotation(), {0, 0, 1}), 260.0f * 0.25f, 0.05f);
    car->rpm(12000.0f);
    Frames(1);
    EXPECT_NEAR(std::fabs(AngleAbout(tachoObject->GetTransform().LocalRotation(), {0, 0, 1})), 100.0f, 0.05f)
        << "stops at 260 degrees (shown as -100)";
    EXPECT_NEAR(AngleAbout(speedoObject->GetTransform().LocalRotation(), {0, 0, 1}), 0.0f, 0.05f) << "standing";
    // Read from a fresh instance because the one above was set to 90. The default of 450 is one
    // and a quarter turns.
    EXPECT_FLOAT_EQ(Rudder().m_angleMax, 450.0f);
}

TEST_F(BodyDetails, CutoutPlacementAndItsOwnMaterial)
{
    auto body = Platform::SceneObject::Create("Body", &car->Object());
    auto* renderer = body->AddComponent<Platform::MeshRenderer>().get();
    auto paint = std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Paint");
    renderer->SetSharedMaterial(paint);
    auto* kit = body->AddComponent<KitCutoutPlacement>().get();
    kit->TargetRenderer = renderer;
    kit->Place();
    // The placement is written to a copy, so other renderers that share the paint keep theirs
    // unchanged. The part holds on to the material it replaced in _original.
    ASSERT_NE(renderer->SharedMaterial(), paint) << "a copy of its own";
    EXPECT_EQ(kit->_original, paint);
    Platform::Vec4 v = renderer->SharedMaterial()->GetVector("_CutoutPlacement");
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(v.y, 1.0f);
    EXPECT_FLOAT_EQ(v.z, 0.0f);
    EXPECT_FLOAT_EQ(v.w, 0.0f);
    kit->ExtendsPercentage = {-20.0f, 40.0f};
    kit->CenterPercentage = {30.0f, 60.0f};
    // Place is not called again: a frame is enough for changed percentages to reach the material.
    // They are stored as fractions, so a centre of 30 becomes 0.3.
    Frames(1);
    v = renderer->SharedMaterial()->GetVector("_CutoutPlacement");
    EXPECT_FLOAT_EQ(v.x, 0.0f) << "negative extents are raised to 0";
    EXPECT_FLOAT_EQ(v.w, 0.4f);
    EXPECT_FLOAT_EQ(v.z, 0.3f);
}

TEST_F(BodyDetails, HeadlightsShowInNightArenasWhateverTheCase)
{
    for (auto [scene, shown] : {std::pair{"ShippingYard", false}, std::pair{"ShippingYard_NIGHT", true}}) {
        // The scene is registered with an empty loader because just its name matters. It is loaded
        // before the lamps are made, so they wake with that name current.
        Platform::Scenes::Register(scene, [] {});
        Platform::Scenes::Load(scene);
        Frames(1);
        auto lamps = Platform::SceneObject::Create("Lamps");
        auto beam = Platform::SceneObject::Create("Beam", lamps.get());
        // The beam starts off in both cases: by day it must stay off, and at night waking the
        // lamps must switch it on. No frame runs in between, so the choice is made on activation.
        beam->SetActive(false);
        lamps->SetActive(false);
        auto* lights = lamps->AddComponent<Headlights>().get();
        lights->HeadlightProjector = beam.get();
        lamps->SetActive(true);
        EXPECT_EQ(beam->ActiveSelf(), shown) << scene;
    }
}

TEST_F(BodyDetails, AFlagOnAStandingCarKeepsItsHeading)
{
    auto flagObject = Platform::SceneObject::Create("Flag", &car->Object());
    flagObject->GetTransform().SetLocalRotation(Platform::Quat::Euler(0, 40, 0));
    auto* flag = flagObject->AddComponent<FlagRotate>().get();
    // Three frames let the flag settle before its rotation is recorded. A standing car has no
    // direction of travel to turn towards, so the next 30 frames must not move it.
    Frames(3);
    Platform::Quat held = flagObject->GetTransform().Rotation();
    Frames(30);
    EXPECT_LT(Platform::Quat::Angle(held, flagObject->GetTransform().Rotation()), 0.01f);
    EXPECT_NEAR(flag->_flagSpeed, 0.0f, 1e-6f);
}

TEST_F(BodyDetails, AntennaTipIsPulledBackToItsRest)
{
    auto mast = Platform::SceneObject::Create("Antenna", &car->Object());
    auto rod = Platform::SceneObject::Create("Rod", mast.get());
    rod->AddComponent<Platform::MeshRenderer>();
    mast->SetActive(false);
    auto* wobble = mast->AddComponent<AntenaWobble>().get();
    // With automatic helpers the part creates its target, rest point and rigid body itself when
    // the mast is activated. It must also choose the rod, the child with a renderer, as its
    // antenna.
    wobble->automaticHelpers = true;
    mast->SetActive(true);
    ASSERT_TRUE(wobble->target && wobble->standByTarget && wobble->targetRB);
    EXPECT_EQ(wobble->antenna.Get(), rod.get());
    // With gravity on, the tip would sag below its rest point even on a standing car.
    EXPECT_FALSE(wobble->targetRB->UseGravity());
    EXPECT_EQ(wobble->target->GetTransform().Parent(), mast->GetTransform().Parent()) << "the tip moves to the antenna's parent";
    wobble->target->GetTransform().SetPosition(wobble->standByTarget->GetTransform().Position() + Platform::Vec3(0.5f, 0, 0));
    Frames(3);
    // After a 0.5 m push the tip must not have moved further out, and three frames later it must
    // still be on the side it was pushed to.
    EXPECT_LT(wobble->LocalDistance.x, 0.51f);
    EXPECT_GT(wobble->LocalDistance.x, 0.0f);
}

} // namespace
