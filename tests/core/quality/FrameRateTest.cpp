/*
 * Exercises the frame cap and the frame rate stability monitor on a fresh engine. The FrameRate
 * tests follow the cap from its stored key through the setter to the application's target rate.
 * The Monitor tests mostly feed samples by hand and run no frames, so that the monitor's own
 * per-frame sampling cannot mix into the four values under test. The tests that do run frames
 * cover that sampling, the removal of a second monitor and the timed wait.
 */
#include "QualityTestSupport.h"

#include "core/quality/FPSSetter.h"
#include "core/quality/FPSStabilityMonitor.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"

namespace QualityTest {
namespace {

using Platform::Application;
using Platform::SceneObject;
using Platform::StoredSettings;

class FrameRate : public Fresh {};

TEST_F(FrameRate, TheCapIsReadFromTheStoredKeyAtCreation)
{
    // The key has to be written before the component is added, because adding it reads the cap
    // without any frame being run.
    StoredSettings::SetInt("SET_FPS_VALUE", 30);
    auto object = SceneObject::Create("FPS");
    object->AddComponent<FPSSetter>();
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    EXPECT_EQ(engine().TargetFrameRate(), 30);
    EXPECT_EQ(FPSSetter::Instance(), object->GetComponent<FPSSetter>());
}

TEST_F(FrameRate, SetFPSStoresAndAppliesOnlyAChange)
{
    auto object = SceneObject::Create("FPS");
    object->AddComponent<FPSSetter>();
    ASSERT_EQ(Application::TargetFrameRate(), 60);
    // 45 is a marker set behind the setter's back. If SetFPS(60) applied its value although
    // nothing changed, the target would jump from 45 to 60 and the check below would fail.
    Application::SetTargetFrameRate(45);

    FPSSetter::SetFPS(60); // the default: nothing to change
    EXPECT_FALSE(StoredSettings::HasKey("SET_FPS_VALUE"));
    EXPECT_EQ(Application::TargetFrameRate(), 45);

    FPSSetter::SetFPS(30);
    EXPECT_EQ(StoredSettings::GetInt("SET_FPS_VALUE"), 30);
    EXPECT_EQ(FPSSetter::GetFPS(), 30);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
}

TEST_F(FrameRate, InstanceIsClearedWhenTheSetterGoes)
{
    auto object = SceneObject::Create("FPS");
    object->AddComponent<FPSSetter>();
    ASSERT_NE(FPSSetter::Instance(), nullptr);
    SceneObject::DestroyImmediate(object.get());
    EXPECT_EQ(FPSSetter::Instance(), nullptr);
}

// A monitor fed samples by hand; its own routine samples the frame time of each frame.
class Monitor : public Fresh {
protected:
    Monitor()
    {
        object = SceneObject::Create("Monitor");
        monitor = object->AddComponent<FPSStabilityMonitor>().get();
        // Both handlers count calls, so the tests can tell one event per change of state from one
        // event per sample.
        monitor->OnFPSStable.Subscribe(this, [this] { ++stable; });
        monitor->OnFPSUnstable.Subscribe(this, [this] { ++unstable; });
    }
    std::shared_ptr<SceneObject> object;
    FPSStabilityMonitor* monitor = nullptr;
    int stable = 0;
    int unstable = 0;
};

TEST_F(Monitor, FourEqualRatesAreStableAtOnce)
{
    // After three samples one of the four slots still holds its seed value, which lies far from
    // 60. The fourth sample replaces it and the spread drops to zero.
    for (int i = 0; i < 3; ++i) {
        monitor->AddSample(60.0f);
        EXPECT_FALSE(monitor->IsFPSStable()) << "the seed keeps it unstable, sample " << i;
    }
    monitor->AddSample(60.0f);
    EXPECT_TRUE(monitor->IsFPSStable());
    EXPECT_EQ(stable, 1);
    EXPECT_EQ(unstable, 0);
}

TEST_F(Monitor, UpToThreeSpikesInARowAreIgnoredTheFourthMakesItUnstable)
{
    for (int i = 0; i < 4; ++i)
        monitor->AddSample(60.0f);
    ASSERT_TRUE(monitor->IsFPSStable());
    // A single 70 among three 60s gives a mean of 62.5 and a largest distance of 7.5, which counts
    // as a spike. The slot then gets its old value back, so the next 70 is again measured against
    // steady 60s.
    for (int spike = 1; spike <= 3; ++spike) {
        monitor->AddSample(70.0f);
        EXPECT_TRUE(monitor->IsFPSStable()) << "spike " << spike;
        EXPECT_FLOAT_EQ(FPSStabilityMonitor::MaxDeviationFromMedian(monitor->frameTimes), 0.0f)
            << "the ignored sample is put back";
    }
    monitor->AddSample(70.0f);
    EXPECT_FALSE(monitor->IsFPSStable());
    EXPECT_EQ(unstable, 1);

    // The spike count started again: once the ring is steady, three spikes are ignored anew.
    for (int i = 0; i < 4; ++i)
        monitor->AddSample(200.0f);
    // Four equal samples overwrite every slot, including whatever the accepted spike left behind.
    // This is the second stable event; the first came from the 60s at the top.
    ASSERT_TRUE(monitor->IsFPSStable());
    EXPECT_EQ(stable, 2);
    for (int spike = 1; spike <= 3; ++spike) {
        monitor->AddSample(300.0f);
        EXPECT_TRUE(monitor->IsFPSStable()) << "spike " << spike;
    }
    monitor->AddSample(300.0f);
    EXPECT_FALSE(monitor->IsFPSStable());
    EXPECT_EQ(unstable, 2);
}

TEST_F(Monitor, SteadyFramesPayBackIgnoredSpikes)
{
    for (int i = 0; i < 4; ++i)
        monitor->AddSample(60.0f);
    monitor->AddSample(80.0f); // ignored, 1 spike
    monitor->AddSample(80.0f); // ignored, 2 spikes
    monitor->AddSample(60.0f); // steady: back to 1
    monitor->AddSample(60.0f); // steady: back to 0
    // Without the two steady frames the count would still be 2, and the second of these samples
    // would be the fourth spike and end the stable state.
    for (int spike = 1; spike <= 3; ++spike)
        monitor->AddSample(80.0f);
    EXPECT_TRUE(monitor->IsFPSStable());
    EXPECT_EQ(unstable, 0);
}

TEST_F(Monitor, SamplesTheUnscaledFrameRateEachFrame)
{
    // With the time scale at zero the scaled frame time is zero too, so a rate of 50 can only come
    // from the unscaled time.
    Platform::Time::SetTimeScale(0.0f);
    engine().RunFrames(4, 1.0f / 50.0f);
    EXPECT_TRUE(monitor->IsFPSStable());
    EXPECT_NEAR(monitor->frameTimes[0], 50.0f, 0.01f);
    EXPECT_EQ(stable, 1);
}

TEST_F(Monitor, DeviationIsTheLargestDistanceFromTheMean)
{
    // The mean is 240 / 4 = 60 and the farthest values, 62 and 58, are 2 away. In the next line
    // the mean is 0, so the distance is 100.
    EXPECT_FLOAT_EQ(FPSStabilityMonitor::MaxDeviationFromMedian(std::array<float, 4>{60, 62, 58, 60}), 2.0f);
    EXPECT_FLOAT_EQ(FPSStabilityMonitor::MaxDeviationFromMedian(std::array<float, 4>{-100, 100, -100, 100}), 100.0f);
    // With no values the result is -1, which no real distance can be, so it differs from the 0 of
    // a perfectly steady ring.
    EXPECT_FLOAT_EQ(FPSStabilityMonitor::MaxDeviationFromMedian(nullptr, 0), -1.0f);
}

TEST_F(Monitor, ASecondMonitorRemovesItselfAndTheFirstLivesAcrossLoads)
{
    auto second = SceneObject::Create("Monitor 2");
    second->AddComponent<FPSStabilityMonitor>();
    engine().RunFrame(0.02f);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(FPSStabilityMonitor::Instance(), monitor);

    Platform::Scenes::Register("Next", [] {});
    Platform::Scenes::Load("Next");
    engine().RunFrame(0.02f);
    EXPECT_FALSE(object->IsDestroyed());
}

TEST_F(Monitor, WaitForStableFPSEndsAfterATenthOfASecondWhateverTheRate)
{
    monitor->AddSample(10.0f);
    ASSERT_FALSE(monitor->IsFPSStable());
    bool ended = false;
    auto waiter = SceneObject::Create("Waiter");
    struct Host : Platform::Component {};
    Host* host = waiter->AddComponent<Host>().get();
    // The flag is passed as a parameter, not captured: parameters are copied into the coroutine's
    // frame, while captures live in the temporary lambda, which is gone before the routine
    // resumes.
    host->StartRoutine([](bool* done) -> Platform::Routine {
        co_await FPSStabilityMonitor::WaitForStableFPS(3.0f);
        *done = true;
    }(&ended));
    // The wait ends between 0.08 s and 0.12 s, so the 3.0 passed in does not stretch it.
    engine().RunFrames(4, 0.02f); // 0.08 s
    EXPECT_FALSE(ended);
    engine().RunFrames(2, 0.02f); // 0.12 s
    EXPECT_TRUE(ended);
}

} // namespace
} // namespace QualityTest
