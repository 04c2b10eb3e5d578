/*
 * Steps the drive scene with scripted input and checks that drawing leaves its state hash
 * unchanged and that the car, smoke, skid marks and HUD are visible. Visibility is measured by
 * drawing the same moment twice, once with the thing switched off, and counting the pixels that
 * differ. No frame is run between the two drawings, so nothing else has moved. The last test
 * builds no scene: it presses keys, runs a frame and reads back the driving input.
 */
#include "flow/play/DriveScene.h"
#include "flow/play/FrameRecorder.h"

#include "car/control/CarInputMap.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/GlRequire.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Label.h"
#include "vehicle/Car.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace Vevozer;

namespace {

// Shorter than the 0.02 s fixed step set below: six frames cover the same 0.1 s as five fixed
// steps.
constexpr float kFrame = 1.0f / 60.0f;

// The engine is declared first, so it exists before the scene is built and is destroyed after it.
// Build can leave the scene null, which a test has to check before calling RunUntil.
struct DriveRun {
    Platform::Engine engine;
    std::unique_ptr<DriveScene> scene;

    DriveRun()
    {
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(320, 180);
        engine.SetFixedDeltaTime(0.02f);
        scene = DriveScene::Build();
    }
    void RunUntil(float seconds)
    {
        // The input depends on game time alone, so two runs to the same second get the same
        // controls. The loop ends on the first frame at or past that second, and a later call
        // would carry on from there.
        while (Platform::Time::TimeSinceLevelLoad() < seconds) {
            scene->Apply(ScriptedInput(Platform::Time::TimeSinceLevelLoad()));
            engine.RunFrame(kFrame);
        }
    }
};

// Pixels that differ between two renders of the same frame.
int Changed(const std::vector<Platform::Color32>& a, const std::vector<Platform::Color32>& b)
{
    int n = 0;
    // The three channel differences are summed and must pass 24: 8 + 8 + 8 does not count, 10 + 10
    // + 10 does.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 24) ++n;
    return n;
}

// The screen as the cameras draw it now, with `hide` switched off for the render.
std::vector<Platform::Color32> RenderWithout(DriveScene& scene, const std::function<void(bool)>& hide)
{
    // The flag means "shown": false hides and true brings back. Restoring before the return lets
    // the next measurement start from the full picture. The UI camera renders second, so the HUD
    // lies over the race.
    hide(false);
    scene.RaceCamera().Render();
    scene.UiCamera().Render();
    std::vector<Platform::Color32> pixels = Platform::RenderTexture::Screen().Pixels32();
    hide(true);
    return pixels;
}

template <class T>
std::function<void(bool)> Switch(const char* name)
{
    // Looks the objects up at each call and switches all that bear the name. Only the pointer to
    // the name is captured, so it must outlive the returned function, as a literal does.
    return [name](bool on) {
        for (T* r : Platform::SceneObject::FindObjectsOfType<T>(true))
            if (r->Object().Name() == name) r->SetEnabled(on);
    };
}

} // namespace

// The first run finishes before this test creates a renderer and the second runs with one, so a
// difference in the hash would come from drawing.
TEST(DriveScene, DrawingLeavesTheSimulationAlone)
{
    std::uint64_t headless = 0, drawn = 0;
    {
        DriveRun run;
        ASSERT_TRUE(run.scene);
        run.RunUntil(6.0f);
        headless = run.scene->StateHash();
    }
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    {
        DriveRun run;
        run.RunUntil(6.0f);
        drawn = run.scene->StateHash();
        EXPECT_GT(Platform::RenderTexture::Screen().Pixels32().size(), 0u);
    }
    EXPECT_EQ(headless, drawn);
}

TEST(DriveScene, FramesShowTheCarItsSmokeAndSkidMarksAndTheHud)
{
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    DriveRun run;
    ASSERT_TRUE(run.scene);
    // Into the handbrake turn: sliding, smoking and marking the ground.
    run.RunUntil(4.6f);
    DriveScene& scene = *run.scene;
    auto all = RenderWithout(scene, [](bool) {});
    int area = static_cast<int>(all.size());

    int car = Changed(all, RenderWithout(scene, Switch<Platform::MeshRenderer>("Body")));
    int smoke = Changed(all, RenderWithout(scene, Switch<Platform::ParticleSystemRenderer>("TyreSmoke")));
    int marks = Changed(all, RenderWithout(scene, Switch<Platform::MeshRenderer>("Skidmark Renderer")));
    int uiMask = scene.UiCamera().cullingMask;
    // With a mask of 0 the UI camera still renders but no layer passes, which removes the whole
    // HUD at once. The real mask is saved beforehand so it can be put back.
    int hud = Changed(all, RenderWithout(scene, [&](bool on) { scene.UiCamera().cullingMask = on ? uiMask : 0; }));
    // At 320 by 180 the area is 57600 pixels, so the body must change more than 576, the smoke
    // more than 288, and the marks and the HUD more than 115 each.
    EXPECT_GT(car, area / 100) << "the car's body";
    EXPECT_GT(smoke, area / 200) << "tyre smoke";
    EXPECT_GT(marks, area / 500) << "skid marks";
    EXPECT_GT(hud, area / 500) << "the HUD";

    // The speed label's text is drawn inside its own rectangle.
    auto corners = scene.SpeedLabel().WorldCorners();
    Platform::Vec3 lo = scene.UiCamera().WorldToScreenPoint(corners[0]), hi = scene.UiCamera().WorldToScreenPoint(corners[2]);
    EXPECT_LT(lo.x, hi.x);
    EXPECT_GT(hi.y - lo.y, 4.0f);

    // And the frames on disk hold it all.
    auto folder = std::filesystem::temp_directory_path() / ("vevozer_frames_" + std::to_string(::getpid()));
    // The process id in the folder's name keeps test runs going on at the same time out of each
    // other's files.
    FrameRecorder recorder(folder.string(), 1);
    ASSERT_TRUE(recorder.FrameDone(Platform::RenderTexture::Screen()));
    EXPECT_TRUE(std::filesystem::file_size(recorder.LastPath()) > 1000);
    std::filesystem::remove_all(folder);
}

TEST(DriveScene, PlayerInputComesThroughTheDrivingActionMaps)
{
    Platform::Engine engine;
    Platform::Input::Reset();
    Platform::ControllerInput::Reset();
    CarInputMap::Install();
    Platform::Input::PressKey(Platform::KeyCode::UpArrow);
    Platform::Input::PressKey(Platform::KeyCode::A);
    // The keys are read back only after a frame has run with them down.
    engine.RunFrame(kFrame);
    DriveInput in = ReadPlayerInput();
    EXPECT_FLOAT_EQ(in.throttle, 1.0f);
    EXPECT_FLOAT_EQ(in.steer, -1.0f) << "A steers left";
    EXPECT_FLOAT_EQ(in.handbrake, 0.0f);

    Platform::Input::ReleaseKey(Platform::KeyCode::UpArrow);
    Platform::Input::ReleaseKey(Platform::KeyCode::A);
    Platform::Input::PressKey(Platform::KeyCode::Space);
    engine.RunFrame(kFrame);
    in = ReadPlayerInput();
    EXPECT_FLOAT_EQ(in.throttle, 0.0f);
    EXPECT_FLOAT_EQ(in.steer, 0.0f);
    EXPECT_FLOAT_EQ(in.handbrake, 1.0f);
    // The keyboard is the process's: a held handbrake would hold the next race in this run still.
    Platform::Input::ReleaseKey(Platform::KeyCode::Space);
    Platform::Input::Reset();
    Platform::ControllerInput::Reset();
}
