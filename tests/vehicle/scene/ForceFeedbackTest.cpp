/*
 * Checks how a car's tyre aligning moment becomes a force on a force-feedback device, and when
 * that device is taken and let go. A recorder stands in for the hardware and logs each call by
 * name, so the tests compare call order and counts as well as force values. The rig registers the
 * recorder before it builds the car and component; the device is then taken on the first engine
 * frame, and later frames send forces. Focus changes, quitting and failing device steps are driven
 * through the engine, and the enabled state is read from the component class, not from an
 * instance.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/input/ForceFeedback.h"
#include "platform/input/ForceFeedbackRecorder.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"
#include "vehicle/scene/ForceFeedback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using Platform::ForceFeedback;
using Platform::ForceFeedbackRecorder;
using Ruvex::RUVEXForceFeedback;

TEST(ForceFeedback, AligningMomentToDeviceForce)
{
    struct Case {
        float moment, scale;
        int force;
    };
    // The force is moment x scale x -50, held within 10000 either way: 100 x 0.5 gives -2500,
    // while -100 x 3 would give 15000 and stops at 10000. A NaN moment has to come out as zero
    // force.
    for (Case c : {Case{100.0f, 1.0f, -5000}, Case{-400.0f, 1.0f, 10000}, Case{400.0f, 1.0f, -10000},
                   Case{100.0f, 0.5f, -2500}, Case{0.0f, 1.0f, 0}, Case{-100.0f, 3.0f, 10000},
                   Case{std::numeric_limits<float>::quiet_NaN(), 1.0f, 0}}) {
        EXPECT_EQ(c.force, RUVEXForceFeedback::ForceFor(c.moment, c.scale)) << c.moment << " x " << c.scale;
    }
}

namespace {

// A car with force feedback on a recording device.
struct FeedbackRig {
    Platform::Engine engine;
    std::shared_ptr<ForceFeedbackRecorder> device = std::make_shared<ForceFeedbackRecorder>();
    Ruvex::Car* car = nullptr;
    RUVEXForceFeedback* feedback = nullptr;

    explicit FeedbackRig(bool withDevice = true)
    {
        // Without registration the recorder still exists but is connected to nothing, so a test
        // can check that its call list stays empty.
        if (withDevice) ForceFeedback::SetDevice(device);
        // A 64-bit window handle must reach the device whole.
        ForceFeedback::SetForegroundWindow(static_cast<Platform::WindowHandle>(0x7ffe12345678ull));
        Ruvex::BuildFlatArena(100.0f);
        std::optional<Ruvex::CarLayout> layout = Ruvex::LoadDefaultCarLayout();
        EXPECT_TRUE(layout);
        car = Ruvex::BuildCar(*layout, Platform::Vec3(0.0f, 0.1f, 0.0f), Platform::Quat::Identity(), 8, ~(1u << 8));
        // On a child: it finds the car up its parents.
        auto wheelRim = Platform::SceneObject::Create("Steering", &car->Object());
        feedback = wheelRim->AddComponent<RUVEXForceFeedback>().get();
    }
    ~FeedbackRig()
    {
        // Device and enabled state are held statically and would carry over into the next test.
        // Feedback shuts down first, while the device is still registered.
        RUVEXForceFeedback::ShutDownForceFeedback();
        ForceFeedback::Reset();
    }
    // The aligning moment the car reports: the front wheels' sum.
    void Moment(float frontLeft, float frontRight)
    {
        car->Core().wheels[0].m_alignMom = frontLeft;
        car->Core().wheels[1].m_alignMom = frontRight;
    }
};

} // namespace

TEST(ForceFeedback, TakesTheDeviceAtStartAndSendsTheAligningMoment)
{
    FeedbackRig rig;
    EXPECT_EQ(rig.car, rig.feedback->GetCar());
    rig.engine.RunFrame(0.0f);  // start hooks run; no time passes, so the car keeps the set moment
    // Only the first 34 characters, the three start-up calls, are compared; forces sent later in
    // the same frame don't matter here.
    EXPECT_EQ("InitDirectInput Aquire StartEffect", rig.device->Sequence().substr(0, 34));
    EXPECT_EQ(static_cast<Platform::WindowHandle>(0x7ffe12345678ull), rig.device->Calls()[0].window);
    EXPECT_TRUE(RUVEXForceFeedback::IsEnabled());
    EXPECT_TRUE(rig.device->EffectRunning());

    rig.device->ClearCalls();
    rig.Moment(60.0f, 40.0f);
    ASSERT_FLOAT_EQ(100.0f, rig.car->steerAlignMom());
    rig.feedback->OnUpdate();
    EXPECT_EQ(-5000, rig.device->ForceX());
    EXPECT_EQ(0, rig.device->ForceY());
    // -400 at scale 2 would give 40000, so this reads the limit.
    rig.feedback->forceScale(2.0f);
    rig.Moment(-150.0f, -250.0f);
    rig.feedback->OnUpdate();
    EXPECT_EQ(10000, rig.device->ForceX());

    // A direct force is a fraction of full strength and keeps its sign, unlike the moment: -0.25
    // gives -2500, and -7 is held at -1.
    rig.feedback->SetConstantForce(-0.25f);
    EXPECT_EQ(-2500, rig.device->ForceX());
    rig.feedback->SetConstantForce(-7.0f);
    EXPECT_EQ(-10000, rig.device->ForceX());

    // It keeps sending every frame.
    rig.device->ClearCalls();
    rig.engine.RunFrames(5, 0.02f);
    EXPECT_EQ(5, rig.device->Count("SetDeviceForcesXY"));
}

TEST(ForceFeedback, FocusAndQuitReleaseAndRetakeTheDeviceOnceEach)
{
    FeedbackRig rig;
    // A second component on the car shares the one device.
    rig.car->Object().AddComponent<RUVEXForceFeedback>();
    rig.engine.RunFrame(0.02f);
    EXPECT_EQ(1, rig.device->Count("InitDirectInput"));

    rig.device->ClearCalls();
    rig.engine.SendFocus(false);
    rig.engine.RunFrame(0.02f);
    // The zero force has to go out before the effect stops and the device is freed. The exact
    // sequence also shows that two components release it only once.
    EXPECT_EQ("SetDeviceForcesXY StopEffect FreeDirectInput", rig.device->Sequence());
    EXPECT_EQ(0, rig.device->Calls()[0].x);
    EXPECT_FALSE(RUVEXForceFeedback::IsEnabled());

    rig.device->ClearCalls();
    rig.engine.RunFrames(3, 0.02f);
    EXPECT_EQ(0, rig.device->Count("SetDeviceForcesXY")) << "nothing is sent while let go";

    rig.engine.SendFocus(true);
    rig.engine.RunFrame(0.02f);
    EXPECT_EQ(1, rig.device->Count("InitDirectInput"));
    EXPECT_EQ(1, rig.device->Count("Aquire"));
    EXPECT_EQ(1, rig.device->Count("StartEffect"));
    EXPECT_TRUE(rig.device->Acquired());

    rig.device->ClearCalls();
    rig.engine.Quit();
    EXPECT_EQ(1, rig.device->Count("FreeDirectInput"));
    EXPECT_FALSE(rig.device->Initialised());
}

TEST(ForceFeedback, AFailingStepLeavesFeedbackOffAndTheDeviceFree)
{
    for (const char* failing : {"InitDirectInput", "Aquire", "StartEffect"}) {
        SCOPED_TRACE(failing);
        Platform::LogCapture log;
        FeedbackRig rig;
        // Set before the first frame, because the device is taken there. The negative status makes
        // just the named step fail.
        rig.device->SetStatus(failing, -2147467259);
        rig.engine.RunFrame(0.02f);
        EXPECT_FALSE(RUVEXForceFeedback::IsEnabled());
        // The device is freed once whichever step failed, even the first.
        EXPECT_EQ(1, rig.device->Count("FreeDirectInput"));
        EXPECT_EQ(0, rig.device->Count("SetDeviceForcesXY"));
        EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "[RUVEXForceFeedback] The force-feedback device did not"));

        // The device works again: the next focus takes it.
        rig.device->SetStatus(failing, 0);
        // Gaining focus is enough to retry; no loss of focus has to come before it.
        rig.engine.SendFocus(true);
        rig.engine.RunFrame(0.02f);
        EXPECT_TRUE(RUVEXForceFeedback::IsEnabled());
        EXPECT_TRUE(rig.device->EffectRunning());
    }
}

TEST(ForceFeedback, WithoutADeviceItHasNoRole)
{
    FeedbackRig rig(false);
    rig.Moment(100.0f, 0.0f);
    rig.engine.RunFrames(3, 0.02f);
    rig.engine.SendFocus(false);
    rig.engine.SendFocus(true);
    rig.engine.RunFrame(0.02f);
    EXPECT_FALSE(RUVEXForceFeedback::IsEnabled());
    EXPECT_TRUE(rig.device->Calls().empty());
}
