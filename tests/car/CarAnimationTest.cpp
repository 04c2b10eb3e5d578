/*
 * Checks the animated parts of a held car: brake rotors and calipers, brake lights, the shaking
 * engine with its intake valve, and the belt. A test sets pedals, engine speed or a link function,
 * runs a counted number of frames and compares the part's fade, scale or angle with the expected
 * progress. Most effects advance with frame time, but the rotor's size change counts frames, so
 * its test varies the frame length.
 */
#include "SoundTestScene.h"

#include "car/control/CarLinks.h"
#include "car/parts/CarBrakes.h"
#include "car/parts/CarEngineAnimation.h"
#include "car/parts/CarWheelManager.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <cmath>

namespace {

class EngineBay : public HeldCar {
protected:
    void SetUp() override
    {
        HeldCar::SetUp();
        Hold();
    }
    // The belt test stores a function that refers to one of its local variables. Without this
    // reset a later test could call it after that variable is gone.
    void TearDown() override { CarLinks::Reset(); }
};

TEST_F(EngineBay, RotorSizesScaleByTheirFactor)
{
    auto object = Platform::SceneObject::Create("Rotor", car->WheelObject(0).Get());
    auto* rotor = object->AddComponent<CarBrakeRotor>().get();
    // One rotor goes through all the sizes, so each factor must replace the last one, not multiply
    // it: Large after Medium is 1.66, not 1.33 * 1.66. Stock comes last to show that the scale
    // returns to 1.
    struct Case {
        BrakeRotorSize size;
        float factor;
    } cases[] = {{BrakeRotorSize::Medium, 1.33f}, {BrakeRotorSize::Large, 1.66f}, {BrakeRotorSize::ExtraLarge, 2.0f},
                 {BrakeRotorSize::Stock, 1.0f}};
    for (const Case& c : cases) {
        rotor->RotorSize(c.size);
        EXPECT_NEAR(object->GetTransform().LocalScale().y, c.factor, 1e-5f);
        EXPECT_NEAR(object->GetTransform().LocalScale().z, c.factor, 1e-5f);
        EXPECT_FLOAT_EQ(object->GetTransform().LocalScale().x, 1.0f) << "the disc's thickness stays";
    }
}

TEST_F(EngineBay, AnAnimatedRotorChangeTakesTwentyFramesAtAnyFrameTime)
{
    auto object = Platform::SceneObject::Create("Rotor", car->WheelObject(0).Get());
    auto* rotor = object->AddComponent<CarBrakeRotor>().get();
    rotor->InstantSizeChange(false);
    Frames(1);
    rotor->RotorSize(BrakeRotorSize::ExtraLarge);
    // Ten frames of 0.2 s are two full seconds, yet the change is just half done, as 10 of 20
    // frames have passed. The smooth step at 0.5 is 3 * 0.25 - 2 * 0.125 = 0.5, so the scale is 1
    // + 0.5 * (2 - 1) = 1.5.
    Frames(10, 0.2f);
    EXPECT_TRUE(rotor->changingRotorSize);
    EXPECT_NEAR(object->GetTransform().LocalScale().y, 1.5f, 1e-4f) << "half way: the smooth step at 0.5";
    rotor->RotorSize(BrakeRotorSize::Medium); // stored, not animated
    // Nine very short frames bring the count to 19, so the change is still running, and the next
    // one completes it. It ends at 2.0, the size it began with as its goal, despite the Medium
    // request made meanwhile.
    Frames(9, 0.001f);
    EXPECT_TRUE(rotor->changingRotorSize);
    Frames(1, 0.001f);
    EXPECT_FALSE(rotor->changingRotorSize);
    EXPECT_NEAR(object->GetTransform().LocalScale().y, 2.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(object->GetTransform().LocalScale().y, 1.33f, 1e-4f) << "the stored size shows at once after";
}

TEST_F(EngineBay, WheelManagerSizesRotorsAndPlacesCalipers)
{
    auto wheelObject = car->WheelObject(2).Get();
    auto rotorObject = Platform::SceneObject::Create("Rotor_RL", wheelObject);
    auto* rotor = rotorObject->AddComponent<CarBrakeRotor>().get();
    auto caliperObject = Platform::SceneObject::Create("Caliper_RL", wheelObject);
    auto* caliper = caliperObject->AddComponent<CarBrakeCaliper>().get();
    caliper->_bIsOnFrontWheel = false;
    caliper->carBrakeRotor = rotor;
    caliper->Side(CarSide::Right);
    // The manager is added after the rotor and caliper because it collects them as it is added:
    // the checks that follow run before any frame. Wheel 2 must fill slot 2 in both arrays.
    auto* wheels = car->Object().AddComponent<CarWheelManager>().get();
    ASSERT_EQ(wheels->brakeRotors[2].Get(), rotor);
    ASSERT_EQ(wheels->brakeCalipers[2].Get(), caliper);
    wheels->_fBackCaliperRotationOffset = 30.0f;
    // This one call sets the rotor's scale and also passes the back offset to the caliper, so the
    // offset has to be assigned first. The back value applies because the caliper is marked as not
    // on a front wheel.
    wheels->SetBrakeRotorSize(BrakeRotorSize::Large);
    EXPECT_NEAR(rotorObject->GetTransform().LocalScale().y, 1.66f, 1e-5f);
    EXPECT_NEAR(caliperObject->GetTransform().LocalScale().y, 1.66f, 1e-5f) << "the caliper grows with its rotor";
    EXPECT_FLOAT_EQ(caliper->CaliperRotationOffset(), 30.0f);
    // For a caliper on the right side, an offset of 30 becomes a turn of -30 degrees about x. The
    // angle between two equal rotations is 0.
    float angle = Platform::Quat::Angle(caliperObject->GetTransform().LocalRotation(), Platform::Quat::AngleAxis(-30.0f, Platform::Vec3::Right()));
    EXPECT_NEAR(angle, 0.0f, 0.01f);
}

TEST_F(EngineBay, BrakeLightsFadeWithTheBrakePedal)
{
    auto group = Platform::SceneObject::Create("BrakeLights", &car->Object());
    auto lamp = Platform::SceneObject::Create("Lamp", group.get());
    auto* renderer = lamp->AddComponent<Platform::MeshRenderer>().get();
    auto glow = std::make_shared<Platform::Material>(Platform::Shader::Find("Unlit/Transparent"), "Glow");
    glow->SetMainColor(Platform::Color(1.0f, 0.1f, 0.1f, 1.0f));
    renderer->SetSharedMaterial(glow);
    auto* light = lamp->AddComponent<Platform::Light>().get();
    light->intensity = 2.0f;
    // The group is inactive while the component is added and Reset is called, so the lamp's
    // renderer and light are complete before it wakes.
    group->SetActive(false);
    auto* lights = group->AddComponent<CarBrakeLights>().get();
    lights->Reset();
    group->SetActive(true);
    Frames(1);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f) << "off at the start";
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->MainColor().a, 0.0f);
    car->brake(0.05f);
    Frames(3);
    EXPECT_FLOAT_EQ(lights->m_intensity, 0.0f) << "exactly 0.05 does not light them";
    // The fade rises by 10 a second once the pedal is past the threshold, so three frames of 1/60
    // s give 0.5. The pedal's strength does not set the brightness: 0.3 also ends at 1.
    car->brake(0.3f);
    Frames(3);
    EXPECT_NEAR(lights->m_intensity, 0.5f, 1e-4f);
    EXPECT_NEAR(light->intensity, 1.0f, 1e-4f) << "the authored intensity × the fade";
    Frames(3);
    EXPECT_FLOAT_EQ(lights->m_intensity, 1.0f) << "full after 0.1 s";
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->MainColor().a, 1.0f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->MainColor().r, 1.0f) << "the colour keeps its RGB";
    car->brake(0.0f);
    // Fading out takes the same six frames as fading in.
    Frames(6);
    EXPECT_FLOAT_EQ(light->intensity, 0.0f);
}

TEST_F(EngineBay, EngineShakesAtIdleAndValvesOpenOnThrottle)
{
    auto engineObject = Platform::SceneObject::Create("Engine", &car->Object());
    auto valve = Platform::SceneObject::Create("Block", engineObject.get());
    // The intake sits two levels below the engine, so the search for valves has to go deeper than
    // direct children. The block in between must not be counted, hence the size of 1 below.
    auto intake = Platform::SceneObject::Create("Left_Intake_Rotate", valve.get());
    auto* anim = engineObject->AddComponent<CarEngineAnim>().get();
    anim->enableEngineAnimation = true;
    car->engineIdleRPM(1000.0f);
    car->engineRevLimiter(7000.0f);
    car->rpm(1000.0f);
    float largest = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        // The shake swings to both sides and can be near zero in a single frame, so the largest
        // size over 60 frames is judged.
        largest = std::max(largest, std::fabs(anim->engineWobbleAmount));
    }
    EXPECT_TRUE(anim->enable);
    ASSERT_EQ(anim->valveTranforms.size(), 1u);
    EXPECT_GT(largest, 0.2f) << "shakes at idle";
    car->rpm(7000.0f);
    Frames(60);
    EXPECT_NEAR(anim->engineWobbleAmount, 0.0f, 1e-3f) << "still at the limiter";

    // The throttle has to be above 0.1 for the valves to open. Full throttle then turns them to
    // -90 degrees, with 60 frames to get there.
    car->accelerate(0.1f);
    Frames(30);
    EXPECT_NEAR(intake->GetTransform().LocalEulerAngles().x, 0.0f, 1e-3f) << "0.1 is not more than 0.1";
    car->accelerate(1.0f);
    Frames(60);
    EXPECT_NEAR(anim->valveRotationAmount, -90.0f, 0.01f);
}

TEST_F(EngineBay, BeltScrollsWithTheGarageTouch)
{
    bool touching = true;
    // The link reads the local flag by reference, so the test can lift the finger later just by
    // changing it.
    CarLinks::garageCarAccelerating = [&] { return touching; };
    auto belt = Platform::SceneObject::Create("Belt", &car->Object());
    auto* renderer = belt->AddComponent<Platform::MeshRenderer>().get();
    renderer->SetSharedMaterial(std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Belt"));
    auto* updater = belt->AddComponent<EngineBeltMaterialUpdater>().get();
    updater->SpinSpeedMin = 0.5f;
    updater->SpinSpeedMax = 2.5f;
    Frames(6);
    EXPECT_NEAR(updater->_accel, 0.5f, 1e-4f) << "5 a second";
    // Twelve more frames at 5 a second would bring the value to 1.5, so this also checks the upper
    // limit.
    Frames(12);
    EXPECT_FLOAT_EQ(updater->_accel, 1.0f) << "up to 1";
    float before = updater->_offset.x;
    Frames(1);
    // At full acceleration the belt moves at SpinSpeedMax, so one frame adds 2.5 times the frame
    // time, about 0.042.
    EXPECT_NEAR(updater->_offset.x - before, 2.5f * kFrame, 1e-5f);
    EXPECT_FLOAT_EQ(renderer->GetMaterial()->GetTextureOffset("_MainTex").x, updater->_offset.x);
    EXPECT_NE(renderer->SharedMaterial(), nullptr);
    touching = false;
    // Twelve frames at 5 a second take away exactly 1, which brings the value from full back to 0.
    Frames(12);
    EXPECT_NEAR(updater->_accel, 0.0f, 1e-5f);
}

} // namespace
