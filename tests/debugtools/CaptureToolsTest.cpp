/*
 * Runs the camera capture and screenshot components in real engine frames and checks the PNG files
 * they leave in a temporary data folder. A test sets a flag or presses a key, runs a frame, and
 * then reads files, log lines and stored settings. The fixture sets up the process-wide state
 * (application, input, settings, data folder) before each test and puts it back afterwards. The
 * two tests that look at pixels or image sizes also need an offscreen renderer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "debugtools/CaptureTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Png.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/GlRequire.h"
#include "platform/render/gl/GlRenderer.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// A debug run with its own data folder; `Frame` runs one engine frame.
class CaptureTest : public ::testing::Test {
protected:
    // Resets what an earlier test may have left behind, as these settings belong to the process
    // and not to the fixture. The process id in the folder name keeps test runs at the same time
    // apart. The data folder is a subfolder of it, so a path that climbs out by one step ends in
    // the outer folder, where a test can look for it and the teardown removes it.
    CaptureTest()
    {
        Application::Reset();
        Application::SetDebugBuild(true);
        Application::SetScreenSize(64, 48);
        Log::SetConsoleEnabled(false);
        Input::Reset();
        RenderTexture::SetActive(nullptr);
        data = fs::temp_directory_path() / ("vevozer_debugcapture_" + std::to_string(::getpid()));
        fs::remove_all(data);
        DataDirectory::Set((data / "data").string());
        StoredSettings::DeleteAll();
    }
    ~CaptureTest() override
    {
        // The scene objects go first, while the engine, the settings and the data folder they may
        // use are still there. The members are destroyed only after this body has run.
        objects.clear();
        StoredSettings::DeleteAll();
        DataDirectory::Set("");
        fs::remove_all(data);
        Input::Reset();
        Application::Reset();
        Log::SetConsoleEnabled(true);
    }
    void Frame() { engine.RunFrame(0.02f); }

    // A camera at the origin looking down +z at a red box in the middle of its view.
    Camera* AddSceneWithBox(SceneObject*& cameraObject)
    {
        auto box = SceneObject::Create("Box");
        box->GetTransform().SetPosition({0, 0, 5});
        box->AddComponent<MeshFilter>()->SetSharedMesh(MeshShapes::Box(Vec3(1, 1, 1)));
        auto material = std::make_shared<Material>(Shader::Find("Unlit/Color"), "Box");
        material->SetMainColor(Color::Red());
        box->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        objects.push_back(box);
        auto object = SceneObject::Create("Camera");
        Camera* camera = object->AddComponent<Camera>().get();
        camera->nearClipPlane = 0.1f;
        camera->farClipPlane = 100.0f;
        object->SetTag("MainCamera");
        // The caller gets a plain pointer; the list of objects keeps the camera alive until
        // teardown.
        cameraObject = object.get();
        objects.push_back(object);
        return camera;
    }
    static std::vector<std::uint8_t> Bytes(const fs::path& file)
    {
        // A missing or unreadable file gives an empty vector, so callers check for that before
        // they decode it.
        auto bytes = Files::ReadAllBytes(file.string());
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }
    // Colour type of a PNG: 6 with alpha, 2 without.
    static int ColourType(const std::vector<std::uint8_t>& png) { return png.size() > 25 ? png[25] : -1; }
    // Points to the four bytes R, G, B, A of a pixel. In an image 64 wide, (32, 24) starts at byte
    // (24 * 64 + 32) * 4 = 6272. There is no bounds check, so the image size is checked before
    // this is used.
    static const std::uint8_t* Pixel(const PngImage& image, int x, int y)
    {
        return image.rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    }

    Engine engine;
    fs::path data;
    std::vector<std::shared_ptr<SceneObject>> objects;
};

TEST_F(CaptureTest, TheFlagWritesATransparentAndAnOpaqueCaptureInsideTheDataFolder)
{
    auto renderer = GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    SceneObject* cameraObject = nullptr;
    Camera* camera = AddSceneWithBox(cameraObject);
    // A target of its own, different in size from the capture texture, so the last check can tell
    // whether the camera got it back after the two captures.
    auto previousTarget = std::make_shared<RenderTexture>(8, 8, 24);
    camera->targetTexture = previousTarget;
    auto* capture = cameraObject->AddComponent<CameraCaptureScript>().get();
    capture->rtxRenderTexture = std::make_shared<RenderTexture>(64, 48, 24);
    capture->rtxRenderTexture->Create();
    capture->colOpaqueTextureBackground = Color(0.0f, 0.0f, 1.0f, 1.0f);
    capture->strTransparentCaptureSaveAddress = "Captures/Car_Transparent";
    capture->strOpaqueCaptureSaveAddress = "Captures/Car_Opaque";
    LogCapture log;
    Frame();
    EXPECT_FALSE(fs::exists(data / "data" / "Captures")) << "nothing without the flag";

    capture->bSaveImageOut = true;
    Frame();
    // The flag works once: the frame that saves also clears it, so later frames do not write the
    // files again.
    EXPECT_FALSE(capture->bSaveImageOut);
    EXPECT_TRUE(log.Contains("Texture Saved"));
    const auto transparent = Bytes(data / "data" / "Captures" / "Car_Transparent.png");
    const auto opaque = Bytes(data / "data" / "Captures" / "Car_Opaque.png");
    ASSERT_FALSE(transparent.empty());
    ASSERT_FALSE(opaque.empty());
    // The colour type is byte 25 of a PNG: 8 bytes of signature, 4 of length, 4 of chunk type, 4
    // each for width and height, and 1 for the bit depth come before it.
    EXPECT_EQ(ColourType(transparent), 6) << "kept with alpha";
    EXPECT_EQ(ColourType(opaque), 2) << "24-bit colour";

    auto clear = Png::Decode(transparent), solid = Png::Decode(opaque);
    ASSERT_TRUE(clear && solid);
    ASSERT_EQ(clear->width, 64);
    ASSERT_EQ(clear->height, 48);
    // Two pixels in from the corner lies background, while (32, 24) is the middle of the 64 by 48
    // image and lies on the box.
    const std::uint8_t* corner = Pixel(*clear, 2, 2);
    EXPECT_EQ(corner[3], 0) << "the background is transparent";
    const std::uint8_t* middle = Pixel(*clear, 32, 24);
    EXPECT_GT(middle[0], 200);
    EXPECT_EQ(middle[3], 255) << "the box is opaque";
    const std::uint8_t* opaqueCorner = Pixel(*solid, 2, 2);
    // Little red and much blue means the background colour set above, not the box. The limits
    // leave room for small differences in the rendered colour.
    EXPECT_LT(opaqueCorner[0], 30);
    EXPECT_GT(opaqueCorner[2], 200) << "the opaque background colour";
    EXPECT_GT(Pixel(*solid, 32, 24)[0], 200);
    EXPECT_EQ(camera->targetTexture, previousTarget) << "the camera keeps its own target";
}

TEST_F(CaptureTest, AnAddressOutsideTheDataFolderWritesNothing)
{
    SceneObject* cameraObject = nullptr;
    AddSceneWithBox(cameraObject);
    auto* capture = cameraObject->AddComponent<CameraCaptureScript>().get();
    capture->rtxRenderTexture = std::make_shared<RenderTexture>(16, 16, 24);
    LogCapture log;
    // Four ways to miss the folder: climbing out, an absolute path, an empty address, and climbing
    // out after first going into a subfolder. The last would end at Escaped.png in the outer
    // folder, the same place as the first.
    for (const char* address : {"../Escaped", "/tmp/vevozer_escaped", "", "Captures/../../Escaped"}) {
        capture->strTransparentCaptureSaveAddress = address;
        capture->bSaveImageOut = true;
        Frame();
        EXPECT_FALSE(log.Contains("Texture Saved")) << address;
    }
    EXPECT_FALSE(fs::exists(data / "Escaped.png"));
    EXPECT_FALSE(fs::exists("/tmp/vevozer_escaped.png"));
    // Four refused addresses, so at least four errors; a refusal may log more than one.
    EXPECT_GE(log.Count(LogLevel::Error), 4);

    // The screenshot folder and name are held inside as well.
    auto object = SceneObject::Create("Shots");
    objects.push_back(object);
    auto* shots = object->AddComponent<TakeScreenshot>().get();
    // First the folder climbs out, then the name does. With the folder "Shots" and the name
    // "../../Out_", number 1 would land at Out_1.png beside the data folder, which is checked
    // below.
    for (auto [folder, name] : {std::pair<const char*, const char*>{"../Shots", "Screenshot_"}, {"Shots", "../../Out_"}}) {
        shots->customPath = folder;
        shots->imageName = name;
        Input::PressKey(KeyCode::L);
        Frame();
        // The release and the extra frame let the next press count as a new one.
        Input::ReleaseKey(KeyCode::L);
        Frame();
        // A refused screenshot does not use up its number.
        EXPECT_EQ(shots->NextNumber(), 1) << folder << " " << name;
        EXPECT_EQ(shots->LastSaved(), "");
    }
    EXPECT_FALSE(fs::exists(data / "Shots"));
    EXPECT_FALSE(fs::exists(data / "Out_1.png"));
}

TEST_F(CaptureTest, LSavesNumberedScreenshotsAtTheScaleAndTheNumberIsKeptAtQuit)
{
    auto renderer = GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    SceneObject* cameraObject = nullptr;
    AddSceneWithBox(cameraObject);
    StoredSettings::SetInt(TakeScreenshot::kIndexKey, 0);
    auto object = SceneObject::Create("Shots");
    objects.push_back(object);
    auto* shots = object->AddComponent<TakeScreenshot>().get();
    // Multiplies the screen size, so the 64 by 48 screen set in the fixture gives an image of 128
    // by 96.
    shots->resolution = 2;
    EXPECT_EQ(shots->NextNumber(), 1) << "a stored 0 reads as 1";
    LogCapture log;
    // Two separate presses write the numbers 1 and 2 and leave 3 as the next one. The frame after
    // each release ends the press before the next begins.
    for (int i = 0; i < 2; ++i) {
        Input::PressKey(KeyCode::L);
        Frame();
        Input::ReleaseKey(KeyCode::L);
        Frame();
    }
    const fs::path folder = data / "data" / "Screenshots";
    auto first = Png::Decode(Bytes(folder / "Screenshot_1.png"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 128);
    EXPECT_EQ(first->height, 96);
    EXPECT_TRUE(fs::exists(folder / "Screenshot_2.png"));
    EXPECT_FALSE(fs::exists(folder / "Screenshot_3.png"));
    EXPECT_EQ(shots->NextNumber(), 3);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Screenshot saved: " + folder.string() + " --- Screenshot_3"));
    EXPECT_EQ(StoredSettings::GetInt(TakeScreenshot::kIndexKey), 0) << "stored only at quit";
    // During play the number is kept in the component; quitting writes it to the settings, which
    // go from 0 to 3 here.
    engine.Quit();
    EXPECT_EQ(StoredSettings::GetInt(TakeScreenshot::kIndexKey), 3);

    auto later = SceneObject::Create("Later");
    objects.push_back(later);
    // Kept inactive until resetIndex is set, because the component reads the flag when it starts.
    // The stored number is 3 by now, so a result of 1 can come only from the reset.
    later->SetActive(false);
    auto* reset = later->AddComponent<TakeScreenshot>().get();
    reset->resetIndex = true;
    later->SetActive(true);
    EXPECT_EQ(reset->NextNumber(), 1) << "resetIndex starts the numbers again";
}

// One frame moves the object by speed times time: 10 * 0.02 = 0.2 units, and 0.8 forward with
// Shift held. The object is put back at the origin before each case and the keys are released
// after it, so the cases do not add up.
TEST_F(CaptureTest, ControlableShotsFlyOnWASDAndShiftQuadruplesForward)
{
    auto object = SceneObject::Create("Flyer");
    objects.push_back(object);
    auto* shots = object->AddComponent<TakeScreenshot>().get();
    shots->moveSpeed = 10.0f;
    struct Case {
        const char* name;
        std::vector<KeyCode> keys;
        bool controlable;
        Vec3 expected; // after one 0.02 s frame from the origin
    } cases[] = {
        {"W", {KeyCode::W}, true, {0, 0, 0.2f}},
        {"Shift+W", {KeyCode::W, KeyCode::LeftShift}, true, {0, 0, 0.8f}},
        {"S", {KeyCode::S}, true, {0, 0, -0.2f}},
        {"A", {KeyCode::A}, true, {-0.2f, 0, 0}},
        {"D", {KeyCode::D}, true, {0.2f, 0, 0}},
        {"A wins over D", {KeyCode::A, KeyCode::D}, true, {-0.2f, 0, 0}},
        {"not controlable", {KeyCode::W}, false, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        object->GetTransform().SetPosition(Vec3::Zero());
        shots->controlable = c.controlable;
        for (KeyCode k : c.keys) Input::PressKey(k);
        Frame();
        for (KeyCode k : c.keys) Input::ReleaseKey(k);
        const Vec3 p = object->GetTransform().Position();
        EXPECT_NEAR(p.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f) << c.name;
    }
}

// The debug setting is turned off before the component is added. After one frame the component is
// disabled and no Captures folder exists, even though the save flag was set.
TEST_F(CaptureTest, OutsideADebugRunNoCaptureIsTaken)
{
    Application::SetDebugBuild(false);
    SceneObject* cameraObject = nullptr;
    AddSceneWithBox(cameraObject);
    auto* capture = cameraObject->AddComponent<CameraCaptureScript>().get();
    capture->rtxRenderTexture = std::make_shared<RenderTexture>(16, 16, 24);
    capture->bSaveImageOut = true;
    Frame();
    EXPECT_FALSE(capture->Enabled());
    EXPECT_FALSE(fs::exists(data / "data" / "Captures"));
}

} // namespace
