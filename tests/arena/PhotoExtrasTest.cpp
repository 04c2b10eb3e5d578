/*
 * Covers the smaller parts around photo mode and the garage: the help text that hides itself, the
 * painterly filter, the floor reflection and the capture that includes the interface. The tests
 * build their components by hand on top of the shared camera world, run frames or seconds of game
 * time, and read back fields, material properties or pixels. The capture test also needs a data
 * folder of its own, which its fixture sets up and removes.
 */
#include "CameraWorld.h"

#include "arena/cameras/GarageCamera.h"
#include "arena/cameras/GarageRealtimeReflectionProbe.h"
#include "arena/cameras/PainterlyEffect.h"
#include "arena/cameras/UITogglePhotoModeHelpOnClick.h"
#include "arena/photo/ScreenCapture.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"

#include <filesystem>
#include <unistd.h>

using namespace CameraTest;
using Platform::Vec3;

namespace {

TEST_F(CameraWorld, ThePhotoHelpHidesAfterThreeSecondsAndEachVisitStartsShown)
{
    auto panel = Platform::SceneObject::Create("PhotoHelp");
    // Kept inactive until the button, the objects and both positions are assigned, because
    // activation already uses them.
    panel->SetActive(false);
    auto helpObject = Platform::SceneObject::Create("HelpButton", panel.get());
    auto* help = helpObject->AddComponent<Platform::UI::Button>().get();
    auto item = Platform::SceneObject::Create("HelpText", panel.get());
    auto toggle = panel->AddComponent<UITogglePhotoModeHelpOnClick>();
    toggle->HelpButton = help;
    toggle->visibleObjects = {item.get()};
    toggle->VisiblePos = Vec3(0, 0, 0);
    toggle->HiddenPos = Vec3(0, -200, 0);
    // Created before the activation, which is when the message is logged.
    Platform::LogCapture log;
    panel->SetActive(true);
    EXPECT_TRUE(log.Contains("HelpInfoButton not selected."));
    // 2.9 seconds and then 0.2 more fall on either side of the three-second mark.
    Run(2.9f);
    EXPECT_TRUE(toggle->_isVisible);
    Run(0.2f);
    EXPECT_FALSE(toggle->_isVisible) << "hidden by itself after three seconds";
    // The flag flips at once but the text slides, so it gets a second to come within half a unit
    // of -200.
    Run(1.0f);
    EXPECT_NEAR(item->GetTransform().LocalPosition().y, -200.0f, 0.5f);
    help->onClick.Raise();
    EXPECT_TRUE(toggle->_isVisible);
    panel->SetActive(false);
    // Closing the panel leaves the flag at shown and takes the handler off the button, so
    // reopening cannot leave two handlers on it.
    EXPECT_TRUE(toggle->_isVisible);
    EXPECT_TRUE(help->onClick.Empty());
}

TEST_F(CameraWorld, ThePainterlyFilterScalesItsStrokesByTheBrushSize)
{
    auto filter = camera->Object().AddComponent<PainterlyEffect>();
    filter->BrushSize = 0.5f;
    // Index 2 is the third stroke, and the shader's names count from 1. With a brush size of 0.5,
    // (2, -4) must arrive as (1, -2).
    filter->vecBrushStroke[2] = {2.0f, -4.0f};
    // Fetched before the frame and read after it, so the filter has to write to this same shared
    // material.
    Platform::Material* paint = PainterlyEffect::PaintMaterial(filter->_sdrPaintShader);
    engine.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(paint->GetFloat("_BrushStroke3X"), 1.0f);
    EXPECT_FLOAT_EQ(paint->GetFloat("_BrushStroke3Y"), -2.0f);
    EXPECT_TRUE(filter->HasImageEffect());
}

TEST_F(CameraWorld, TheFloorReflectionFollowsTheQualityLevel)
{
    Platform::Application::SetScreenSize(1001, 600);
    auto floor = Platform::SceneObject::Create("Floor");
    auto* renderer = floor->AddComponent<Platform::MeshRenderer>().get();
    renderer->SetSharedMaterial(std::make_shared<Platform::Material>(Platform::Shader::Find("Standard"), "Floor"));
    auto probeObject = Platform::SceneObject::Create("Probe");
    probeObject->SetActive(false);
    auto* own = probeObject->AddComponent<Platform::Camera>().get();
    // The probe's own camera is off, so the render counted further down does not depend on the
    // component being enabled.
    own->SetEnabled(false);
    auto probe = probeObject->AddComponent<GarageRealtimeReflectionProbe>();
    probe->FloorRenderer = renderer;
    probe->_garageCamera = camera;
    probeObject->SetActive(true);
    struct Case {
        VelkorQualityLevel level;
        // 1001 / 2 = 500.5 becomes 500 and 1001 / 4 = 250.25 becomes 250. Low comes last, when a
        // texture already exists, so it also shows that the old one is let go by both the probe
        // and the floor's material.
        int width, height;
    } cases[] = {{VelkorQualityLevel::High, 500, 300}, {VelkorQualityLevel::Medium, 250, 150}, {VelkorQualityLevel::Low, 0, 0}};
    for (const Case& c : cases) {
        probe->UpdateQualitySettings(c.level);
        auto texture = renderer->GetMaterial()->GetTexture("_RTReflection");
        if (c.width == 0) {
            EXPECT_FALSE(probe->RT);
            EXPECT_FALSE(texture);
            continue;
        }
        ASSERT_TRUE(probe->RT);
        EXPECT_EQ(probe->RT->Width(), c.width) << "half or a quarter of 1001, halves to even";
        EXPECT_EQ(probe->RT->Height(), c.height);
        // The floor must show the very texture the probe renders into, not one of equal size.
        EXPECT_EQ(texture.get(), probe->RT.get());
    }
    // The loop ended on Low, which has no texture, so the reflection is switched back on before
    // the mirroring is checked.
    probe->UpdateQualitySettings(VelkorQualityLevel::High);
    camera->GetTransform().SetPosition({1.0f, 2.0f, -5.0f});
    camera->GetTransform().SetRotation(Platform::Quat::Euler(20.0f, 0.0f, 0.0f));
    int renders = own->RenderCount();
    engine.RunFrame(kFrame);
    EXPECT_EQ(own->RenderCount(), renders + 1);
    EXPECT_EQ(probeObject->GetTransform().Position(), Vec3(1.0f, -2.0f, -5.0f)) << "mirrored in the floor";
    // A camera tilted 20 degrees down has a forward y of about -0.34; mirrored, that becomes
    // +0.34.
    EXPECT_GT(probeObject->GetTransform().Forward().y, 0.3f) << "looking up where the camera looks down";
}

// Gives the capture a data folder named after the process. The constructor sets it before SetUp
// runs, and the destructor resets the setting before deleting the folder, so the setting does not
// point at a folder that is gone.
class InterfaceCapture : public CameraWorld {
protected:
    InterfaceCapture()
    {
        folder = std::filesystem::temp_directory_path() / ("vevozer_uicapture_" + std::to_string(::getpid()));
        Platform::DataDirectory::Set(folder.string());
    }
    ~InterfaceCapture() override
    {
        Platform::DataDirectory::Set("");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(InterfaceCapture, TheInterfaceGoesOverTheSceneAndTheWatermarkBottomLeft)
{
    camera->clearFlags = Platform::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    auto uiObject = Platform::SceneObject::Create("UICamera");
    auto* ui = uiObject->AddComponent<Platform::Camera>().get();
    ui->clearFlags = Platform::CameraClearFlags::SolidColor;
    ui->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f}; // black: nothing drawn, the scene shows
    auto capture = Platform::SceneObject::Create("Share")->AddComponent<CameraCaptureWithUI>();
    capture->uiCamera = ui;
    capture->TakeShot();
    Run(0.1f);
    ASSERT_TRUE(capture->LastResult().succeeded) << capture->LastResult().error;
    // The background times 255 gives 51, 102 and 153. The point lies far from the 300x100
    // watermark area in the bottom-left corner.
    EXPECT_EQ(capture->screenshot->GetPixel32(1000, 600), Platform::Color32(51, 102, 153, 255));
    int white = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) white += capture->screenshot->GetPixel32(x, y) == Platform::Color32(255, 255, 255, 255);
    // The blue scene has no white of its own, so white pixels in this corner come from the
    // watermark.
    EXPECT_GT(white, 500);
    // A non-black interface covers the scene.
    ui->backgroundColor = {1.0f, 0.0f, 0.0f, 1.0f};
    // The same component captures again, and its screenshot must show the new interface colour,
    // not the earlier picture.
    capture->TakeShot();
    Run(0.1f);
    EXPECT_EQ(capture->screenshot->GetPixel32(1000, 600), Platform::Color32(255, 0, 0, 255));
}

} // namespace
