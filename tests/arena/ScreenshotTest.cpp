/*
 * Tests screenshots from pixel blending up to the finished, shared file. The image tests work on
 * small filled textures without a scene. The capture tests use a camera with a plain blue
 * background, request a shot, run a few frames and then look at the result, the files on disk and
 * the number of completions. Failures in writing and sharing must show up in the result, and the
 * photo panel's display must follow the capture from start to end.
 */
#include "CameraWorld.h"

#include "arena/photo/ScreenCapture.h"
#include "arena/photo/ScreenshotImage.h"
#include "arena/photo/UIPhotoPanel.h"
#include "core/debug/DebugToolsConfig.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/render/Png.h"
#include "platform/render/Texture.h"
#include "platform/services/ShareService.h"

#include <filesystem>
#include <unistd.h>

using namespace CameraTest;
using Platform::Color32;
using Platform::Texture2D;

namespace {

// A texture of one colour makes each expected pixel easy to work out; single pixels are then
// changed where a test needs them.
std::shared_ptr<Texture2D> Filled(int w, int h, Color32 c, Platform::TextureFormat format = Platform::TextureFormat::RGBA32)
{
    auto t = std::make_shared<Texture2D>(w, h, format);
    std::vector<Color32> pixels(static_cast<std::size_t>(w * h), c);
    t->SetPixels32(pixels);
    return t;
}

TEST(ScreenshotImageTest, TheWatermarkLandsInItsCornerBlendedByItsAlpha)
{
    auto mark = Filled(300, 100, {250, 250, 250, 255});
    mark->SetPixel32(0, 0, {0, 0, 0, 0});      // alpha 0 leaves the scene
    // Alpha 128 is 128/255, about 0.502. Over (10, 20, 30) red becomes 10 + 190·0.502 = 105, green
    // 20 + 80·0.502 = 60 and blue 30 - 30·0.502 = 15.
    mark->SetPixel32(1, 0, {200, 100, 0, 128}); // half way
    auto right = Filled(1920, 1080, {10, 20, 30, 255}, Platform::TextureFormat::RGB24);
    ScreenshotImage::AddWatermarkBottomRight(*right, *mark);
    // The mark is 300 wide, so it starts at column 1920 - 300 = 1620; this is the last column
    // outside it.
    EXPECT_EQ(right->GetPixel32(1619, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(right->GetPixel32(1620, 0), Color32(10, 20, 30, 255)) << "alpha 0";
    EXPECT_EQ(right->GetPixel32(1621, 0), Color32(105, 60, 15, 255));
    EXPECT_EQ(right->GetPixel32(1919, 99), Color32(250, 250, 250, 255)) << "alpha 1 replaces";
    EXPECT_EQ(right->GetPixel32(1919, 100), Color32(10, 20, 30, 255));
    auto left = Filled(1920, 1080, {10, 20, 30, 255}, Platform::TextureFormat::RGB24);
    ScreenshotImage::AddWatermarkBottomLeft(*left, *mark);
    EXPECT_EQ(left->GetPixel32(299, 99), Color32(250, 250, 250, 255));
    EXPECT_EQ(left->GetPixel32(300, 99), Color32(10, 20, 30, 255));
    // Rows are laid end to end, so the index is x + width · y, here 3845.
    EXPECT_EQ(ScreenshotImage::GetIndex(1920, 5, 2), 5 + 1920 * 2);
}

TEST(ScreenshotImageTest, CornerPiecesSitInTheirCornersAndBlackInterfaceIsTransparent)
{
    auto scene = Filled(64, 48, {10, 20, 30, 255});
    auto corner = Filled(8, 4, {255, 0, 0, 255});
    ScreenshotImage::AddTopRightCorner(*scene, *corner);
    EXPECT_EQ(scene->GetPixel32(63, 47), Color32(255, 0, 0, 255));
    // 64 - 8 = 56 and 48 - 4 = 44 give the piece's lower-left pixel; one column to the left is
    // scene again.
    EXPECT_EQ(scene->GetPixel32(56, 44), Color32(255, 0, 0, 255));
    EXPECT_EQ(scene->GetPixel32(55, 44), Color32(10, 20, 30, 255));
    auto ui = Filled(64, 48, {0, 0, 0, 255}, Platform::TextureFormat::RGB24);
    // Just one channel is a little above zero, which shows that near-black already counts as
    // interface and that pure black alone is see-through.
    ui->SetPixel32(1, 1, {0, 0, 3, 255}); // (0, 0, 0.01): covers
    ScreenshotImage::CombineUIandCamera(*scene, *ui);
    EXPECT_EQ(scene->GetPixel32(0, 0), Color32(10, 20, 30, 255));
    EXPECT_EQ(scene->GetPixel32(1, 1), Color32(0, 0, 3, 255));
}

// The capture component in a scene without a renderer: the camera's image is its background.
class ScreenCaptureTest : public CameraWorld {
protected:
    // The folder is emptied and set before SetUp creates the capture component, so paths built
    // from the data directory lead here and the file count starts at zero.
    ScreenCaptureTest()
    {
        folder = std::filesystem::temp_directory_path() / ("vevozer_capture_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Platform::DataDirectory::Set(folder.string());
    }
    ~ScreenCaptureTest() override
    {
        Platform::DataDirectory::Set("");
        std::filesystem::remove_all(folder);
    }
    void SetUp() override
    {
        CameraWorld::SetUp();
        camera->clearFlags = Platform::CameraClearFlags::SolidColor;
        camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
        auto object = Platform::SceneObject::Create("CameraCapture");
        capture = object->AddComponent<CameraCapture>().get();
        // Counts the end of a capture whether it succeeded or failed, which lets the tests tell
        // one run from two.
        capture->OnCaptureComplete.Subscribe(this, [this] { ++completions; });
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
    }
    std::filesystem::path folder;
    CameraCapture* capture = nullptr;
    int completions = 0;
};

TEST_F(ScreenCaptureTest, ACaptureWritesAWatermarkedFullHdPngAndSharesIt)
{
    capture->TakeShot();
    Frames(3);
    // Stops here if no capture ended, since the checks below read its result.
    ASSERT_EQ(completions, 1);
    const ScreenCapture::Result& result = capture->LastResult();
    ASSERT_TRUE(result.succeeded) << result.error;
    EXPECT_EQ(result.filePath, ScreenCapture::OutputPath());
    auto bytes = Platform::Files::ReadAllBytes(result.filePath);
    ASSERT_TRUE(bytes);
    auto image = Platform::Png::Decode(*bytes);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1920);
    EXPECT_EQ(image->height, 1080);
    // The share sheet of this platform keeps the picture under the data folder's Pictures.
    EXPECT_EQ(std::filesystem::path(result.sharedPath).parent_path(), folder / "Pictures");
    EXPECT_TRUE(Platform::Files::Exists(result.sharedPath));
    // Rows in the file run from the top: the bottom-right corner holds the watermark's white
    // letters over the scene's blue.
    auto pixel = [&](int x, int yFromBottom) {
        const std::uint8_t* p = image->rgba.data() + (static_cast<std::size_t>(1079 - yFromBottom) * 1920 + static_cast<std::size_t>(x)) * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    // 0.2, 0.4 and 0.6 times 255 are 51, 102 and 153, unchanged by the trip through the PNG.
    EXPECT_EQ(pixel(100, 500), Color32(51, 102, 153, 255)) << "the scene";
    int white = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 1620; x < 1920; ++x)
            if (pixel(x, y).r == 255 && pixel(x, y).g == 255) ++white;
    EXPECT_GT(white, 500) << "the watermark's letters";
}

TEST_F(ScreenCaptureTest, RequestsDuringACaptureAreIgnored)
{
    capture->TakeShot();
    capture->TakeShot(); // the same frame: one capture
    engine.RunFrame(kFrame);
    // One frame is not enough to finish, so the third request really arrives during a capture.
    EXPECT_TRUE(capture->IsCapturing());
    capture->TakeShot(); // while the first is running
    Frames(4);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(capture->IsCapturing());
    // A file count of one confirms what the completion count says: the two extra requests were
    // dropped, not queued.
    EXPECT_EQ(Platform::Files::List(folder / "Pictures", "*.png").size(), 1u);
}

TEST_F(ScreenCaptureTest, AFileThatCannotBeWrittenIsReportedNotCrashed)
{
    // The cache folder's place taken by a file: nothing can be written there.
    std::filesystem::create_directories(folder);
    // With a plain file under this name no folder can be created there. The parent folder has to
    // exist first, because the constructor removed it.
    Platform::Files::WriteAllText(folder / "Cache", "in the way");
    Platform::LogCapture log;
    capture->TakeShot();
    Frames(3);
    EXPECT_EQ(completions, 1) << "the photo screen hears the end either way";
    EXPECT_FALSE(capture->LastResult().succeeded);
    EXPECT_NE(capture->LastResult().error.find("could not be written"), std::string::npos);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[CameraCapture]"));
}

TEST_F(ScreenCaptureTest, AFailedShareIsReported)
{
    // Stands in for the platform's share service: it refuses each request, but keeps a copy so the
    // test can check what was sent.
    struct Refusing : Platform::ShareService {
        Platform::ShareResult Share(const Platform::ShareRequest& request) override
        {
            seen = request;
            return {false, "", "no share sheet"};
        }
        Platform::ShareRequest seen;
    };
    auto refusing = std::make_shared<Refusing>();
    Platform::ShareService::Install(refusing);
    capture->TakeShot();
    Frames(3);
    // The service is installed globally, so it is taken out before the checks; the local pointer
    // keeps it alive for reading the request.
    Platform::ShareService::Install(nullptr);
    EXPECT_FALSE(capture->LastResult().succeeded);
    EXPECT_EQ(refusing->seen.body, "Check out my awesome Quarnel screenshot!");
    EXPECT_EQ(refusing->seen.mimeType, "image/png");
    EXPECT_TRUE(refusing->seen.chooser);
}

TEST_F(ScreenCaptureTest, TheCaptureKeyIsADebugBuildTool)
{
    EXPECT_EQ(capture->captureKeyEnabled, DebugTools::kBuilt) << "on only where the debug tools are built";
    capture->captureKeyEnabled = false;
    Platform::Input::PressKey(Platform::KeyCode::K);
    Frames(3);
    EXPECT_EQ(completions, 0);
    Platform::Input::ReleaseKey(Platform::KeyCode::K);
    // The key is released and a frame passes, so the next press counts as a new one.
    Frames(1);
    // Set by hand, so this half of the test holds whether or not the debug tools are built.
    capture->captureKeyEnabled = true;
    Platform::Input::PressKey(Platform::KeyCode::K);
    Frames(3);
    // The key stays down for all three frames and still gives one capture.
    EXPECT_EQ(completions, 1);
}

TEST_F(ScreenCaptureTest, ThePhotoPanelShowsCapturingUntilTheCaptureCompletes)
{
    auto panelObject = Platform::SceneObject::Create("PhotoPanel");
    auto ready = Platform::SceneObject::Create("Ready", panelObject.get());
    auto capturing = Platform::SceneObject::Create("Capturing", panelObject.get());
    auto panel = panelObject->AddComponent<UIPhotoPanel>();
    panel->ready = ready.get();
    panel->capturing = capturing.get();
    panel->StartCapture();
    // The display switches inside the call, before a frame has run.
    EXPECT_TRUE(capturing->ActiveSelf());
    EXPECT_FALSE(ready->ActiveSelf());
    Frames(4);
    EXPECT_EQ(completions, 1);
    // The completion event is what brings the ready display back.
    EXPECT_FALSE(capturing->ActiveSelf());
    EXPECT_TRUE(ready->ActiveSelf());
    panel->StartCapture();
    Frames(4);
    EXPECT_EQ(completions, 2) << "subscribed once, captured again";
    // Without a capture component the panel says so and stays in its capturing display.
    capture->Object().SetName("Elsewhere");
    Platform::LogCapture log;
    panel->StartCapture();
    Frames(2);
    EXPECT_TRUE(log.Contains("Unable to find CameraCapture!"));
    EXPECT_TRUE(capturing->ActiveSelf());
}

} // namespace
