#include "core/quality/VelkorQualitySettings.h"
#include "core/states/StateTreeLinks.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "ui/camera/PauseCameraFreezer.h"
#include "ui/camera/SpecialAnimationController.h"
#include "ui/transitions/UITestWorld.h"

namespace UITest {
namespace {

using Platform::Color;
using Platform::Color32;
using Platform::SceneObject;

const Color kRoad{0.2f, 0.4f, 0.6f, 1.0f};
const Color kSky{0.8f, 0.1f, 0.1f, 1.0f};

class Freezer : public World {
protected:
    Freezer()
    {
        Platform::Application::SetScreenSize(8, 6);
        VelkorQualitySettings::ForgetActiveQualityLevel();
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
        main = MakeCamera("Main Camera");
        freezer = main->GetComponent<PauseCameraFreezer>();
    }
    ~Freezer() override
    {
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::ForgetActiveQualityLevel();
        Platform::Application::Reset();
    }

    std::shared_ptr<SceneObject> MakeCamera(const char* name)
    {
        auto object = SceneObject::Create(name);
        object->SetTag("MainCamera");
        auto* camera = object->AddComponent<Platform::Camera>().get();
        camera->clearFlags = Platform::CameraClearFlags::SolidColor;
        camera->backgroundColor = kRoad;
        camera->targetTexture = std::make_shared<Platform::RenderTexture>(8, 6);
        object->AddComponent<PauseBlurEffect>();
        object->AddComponent<PauseCameraFreezer>();
        return object;
    }
    Platform::Camera& Cam() { return *main->GetComponent<Platform::Camera>(); }
    // What the camera showed in the last frame.
    Color32 Shown() { return Cam().targetTexture->GetPixel32(3, 3); }

    std::shared_ptr<SceneObject> main;
    PauseCameraFreezer* freezer = nullptr;
};

TEST_F(Freezer, APausedViewShowsTheStillTakenWhenItFroze)
{
    Frame();
    EXPECT_FALSE(freezer->Enabled()) << "off until a pause";
    EXPECT_EQ(Shown(), Color32::FromColor(kRoad));

    PauseCameraFreezer::Activate();
    Frames(3);
    ASSERT_TRUE(freezer->HasCapture());
    const int mask = ~0;
    EXPECT_EQ(Cam().cullingMask, 0) << "the scene is no longer drawn";

    Cam().backgroundColor = kSky; // the world goes on behind the pause panel
    Frame();
    EXPECT_EQ(Shown(), Color32::FromColor(kRoad));

    PauseCameraFreezer::Deactive();
    Frame();
    EXPECT_FALSE(freezer->HasCapture());
    EXPECT_EQ(Cam().cullingMask, mask);
    EXPECT_EQ(Shown(), Color32::FromColor(kSky));
}

TEST_F(Freezer, TwoActivationsNeedTwoDeactivations)
{
    PauseCameraFreezer::Activate();
    PauseCameraFreezer::Activate();
    EXPECT_EQ(freezer->Activations(), 2);
    PauseCameraFreezer::Deactive();
    EXPECT_TRUE(freezer->Enabled());
    PauseCameraFreezer::Deactive();
    EXPECT_FALSE(freezer->Enabled());

    // One deactivation too many: the next activation only evens it out.
    PauseCameraFreezer::Deactive();
    PauseCameraFreezer::Activate();
    EXPECT_EQ(freezer->Activations(), 0);
    EXPECT_FALSE(freezer->Enabled());
}

TEST_F(Freezer, AQualityChangeShowsTheLiveViewForFourFramesThenANewStill)
{
    PauseCameraFreezer::Activate();
    Frames(4);
    ASSERT_TRUE(freezer->HasCapture());
    Cam().backgroundColor = kSky;

    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
    EXPECT_FALSE(freezer->HasCapture());
    EXPECT_EQ(Cam().cullingMask, ~0);
    for (int frame = 0; frame < 4; ++frame) {
        Frame();
        EXPECT_FALSE(freezer->HasCapture()) << frame;
        EXPECT_EQ(Shown(), Color32::FromColor(kSky)) << frame;
    }
    Frame(); // the new still is taken, the live view passes once more
    EXPECT_TRUE(freezer->HasCapture());
    Cam().backgroundColor = kRoad;
    Frame();
    EXPECT_EQ(Shown(), Color32::FromColor(kSky));
}

TEST_F(Freezer, TheStillIsBlurred)
{
    PauseBlurEffect blur;
    Platform::RenderTexture image(5, 1);
    image.Clear(Color(0, 0, 0, 1));
    image.SetPixel32(2, 0, Color32(250, 250, 250, 255));
    blur.radius = 1;
    blur.iterations = 1;
    blur.BlurInPlace(image);
    EXPECT_EQ(image.GetPixel32(2, 0).r, 83);
    EXPECT_EQ(image.GetPixel32(1, 0).r, 83);
    EXPECT_EQ(image.GetPixel32(0, 0).r, 0);
}

TEST_F(Freezer, InTheGarageTheProbeCameraFreezesToo)
{
    auto probe = SceneObject::Create("Probe Camera");
    probe->AddComponent<Platform::Camera>();
    auto* probeFreezer = probe->AddComponent<PauseCameraFreezer>().get();
    PauseCameraFreezer::SetGarageProbeObject(probe.get());

    PauseCameraFreezer::Activate();
    EXPECT_EQ(probeFreezer->Activations(), 0) << "not the garage";
    PauseCameraFreezer::Deactive();

    Platform::Scenes::Register("Garage", [] {});
    Platform::Scenes::Load("Garage");
    Frame();
    main = MakeCamera("Garage Camera");
    freezer = main->GetComponent<PauseCameraFreezer>();
    probe = SceneObject::Create("Probe Camera");
    probe->AddComponent<Platform::Camera>();
    probeFreezer = probe->AddComponent<PauseCameraFreezer>().get();
    PauseCameraFreezer::SetGarageProbeObject(probe.get());
    PauseCameraFreezer::Activate();
    EXPECT_EQ(freezer->Activations(), 1);
    EXPECT_EQ(probeFreezer->Activations(), 1);
}

TEST_F(Freezer, StatesFreezeThroughTheStateTreeLink)
{
    ASSERT_NE(StateTreeLinks::CameraFreezer(), nullptr);
    StateTreeLinks::CameraFreezer()->Activate();
    EXPECT_TRUE(freezer->Enabled());
    StateTreeLinks::CameraFreezer()->Deactive();
    EXPECT_FALSE(freezer->Enabled());
}

class ForkLift : public World {};

TEST_F(ForkLift, SwingsBetweenBottomAndTopWhileOnAndStaysPutWhenOff)
{
    auto object = SceneObject::Create("Fork Lift");
    auto* player = object->AddComponent<Platform::ClipPlayer>().get();
    player->playAutomatically = false;
    auto clip = std::make_shared<Platform::AnimationClip>();
    clip->name = "Up";
    clip->length = 2.0f;
    player->AddClip(clip);
    auto* lift = object->AddComponent<ForkLiftAnimationController>().get();

    lift->Activate(true);
    const float dt = 1.0f / 16.0f; // half a length per second: 1/32 a frame
    Frames(16, dt);
    EXPECT_FLOAT_EQ(player->State("Up")->NormalizedTime(), 0.5f);
    Frames(15, dt); // would pass 0.95: stops there and turns
    EXPECT_FLOAT_EQ(lift->normalizedTime, 0.95f);
    EXPECT_EQ(lift->targetTime, 0.0f);
    Frames(1, dt);
    EXPECT_FLOAT_EQ(lift->normalizedTime, 0.95f - 1.0f / 32.0f);

    lift->Activate(false);
    Frames(10, dt);
    EXPECT_FLOAT_EQ(player->State("Up")->NormalizedTime(), 0.95f - 1.0f / 32.0f);
}

} // namespace
} // namespace UITest
