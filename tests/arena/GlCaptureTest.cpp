/*
 * Runs a short headless race with an offscreen GL renderer and compares two pictures of it. A
 * per-frame callback requests a capture, waits for its file, decodes it, then renders the main
 * camera again with the car hidden. After the race the two pictures are compared pixel by pixel:
 * the differences must show a car, and the bottom-right corner must hold white letters that the
 * bare scene lacks. The callback keeps its progress in the captured locals, so its steps are
 * spread over several frames.
 */
#include "arena/cameras/CameraManager.h"
#include "arena/photo/ScreenCapture.h"
#include "flow/GameLinks.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Application.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Files.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/GlRequire.h"
#include "platform/render/Camera.h"
#include "platform/render/Png.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

struct Shot {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // rows from the top
    // Turns a row counted from the bottom into one stored from the top: with height 1080, row 0
    // from the bottom is stored row 1079. The coordinates are not checked, so the caller must keep
    // them inside the picture.
    Platform::Color32 At(int x, int yFromBottom) const
    {
        const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(height - 1 - yFromBottom) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// Counts pixels whose red, green and blue differences add up to more than 24; alpha is ignored.
// Three channels off by 8 make 24 and do not count, one step more does. If the sizes differ, the
// shorter picture sets the end.
int Differ(const Shot& a, const Shot& b)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size() && i + 3 < b.rgba.size(); i += 4)
        if (std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) + std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 24) ++n;
    return n;
}

// A headless race drawn by the real renderer: two seconds in, the photo-mode capture, then the
// same frame again with the car's renderers off.
TEST(GlCaptureTest, AScreenshotOfAHeadlessRaceShowsTheCarAndTheWatermark)
{
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    // The process id keeps parallel runs apart, and the removal clears what an earlier run with
    // the same id may have left.
    auto folder = std::filesystem::temp_directory_path() / ("vevozer_glcapture_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Platform::DataDirectory::Set(folder.string());
    // Smaller than the 1920x1080 expected below, so the capture's size cannot come from the
    // screen.
    Platform::Application::SetScreenSize(640, 360);
    StartGame();

    Shot withCar, withoutCar;
    std::string sharedPath;
    RaceOptions options;
    options.seconds = 4.0f;
    options.printMoves = false;
    options.onFrame = [&](RaceSession& race) {
        auto* object = Platform::SceneObject::Find("CameraCapture");
        auto* capture = object ? object->GetComponent<CameraCapture>() : nullptr;
        if (!capture) return;
        // A width of 0 means no picture has been taken over yet. While a capture runs, or once a
        // result has a path, no further one is requested.
        if (race.time > 2.0f && withCar.width == 0 && !capture->IsCapturing() && capture->LastResult().filePath.empty())
            capture->TakeShot();
        if (withCar.width != 0 || capture->LastResult().filePath.empty()) return;
        auto bytes = Platform::Files::ReadAllBytes(capture->LastResult().filePath);
        // An ASSERT in here leaves the callback, not the test, which is why the picture's size is
        // asserted again after the race.
        ASSERT_TRUE(bytes);
        auto image = Platform::Png::Decode(*bytes);
        ASSERT_TRUE(image);
        withCar = {image->width, image->height, image->rgba};
        sharedPath = capture->LastResult().sharedPath;
        // The same view without the car.
        for (auto* r : race.car->Object().GetComponentsInChildren<Platform::Renderer>(true)) r->SetEnabled(false);
        auto* camera = Platform::Camera::Main();
        ASSERT_NE(camera, nullptr);
        auto target = std::make_shared<Platform::RenderTexture>(1920, 1080, 24);
        auto previous = camera->targetTexture;
        // The camera draws into the texture for one extra render, then gets its former target back
        // so the race goes on drawing as before.
        camera->targetTexture = target;
        camera->Render();
        camera->targetTexture = previous;
        withoutCar.width = 1920;
        withoutCar.height = 1080;
        // Reading from the top row down gives the same layout as the decoded PNG, so equal indices
        // mean equal pixels.
        for (int y = 1079; y >= 0; --y)
            for (int x = 0; x < 1920; ++x) {
                Platform::Color32 c = target->GetPixel32(x, y);
                withoutCar.rgba.insert(withoutCar.rgba.end(), {c.r, c.g, c.b, 255});
            }
        for (auto* r : race.car->Object().GetComponentsInChildren<Platform::Renderer>(true)) r->SetEnabled(true);
    };
    std::ostringstream out;
    RaceReport report = RunRace(out, options);
    // Comes before the assertions, so a failed one cannot skip it.
    RemoveGameLinks();
    ASSERT_TRUE(report.ran) << out.str();
    ASSERT_EQ(withCar.width, 1920);
    ASSERT_EQ(withCar.height, 1080);
    EXPECT_FALSE(sharedPath.empty());
    int area = 1920 * 1080;
    // The car is a real part of the picture, not only the background.
    int car = Differ(withCar, withoutCar);
    // One percent of 2,073,600 pixels, so more than 20,736 must differ.
    EXPECT_GT(car, area / 100) << "pixels that the car makes";
    // The watermark's white letters in the bottom-right corner, which the scene alone lacks.
    int letters = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 1620; x < 1920; ++x) {
            Platform::Color32 a = withCar.At(x, y), b = withoutCar.At(x, y);
            // Pixels that are white without the watermark are left out, so a bright scene cannot
            // pass for letters.
            if (a.r == 255 && a.g == 255 && a.b == 255 && !(b.r == 255 && b.g == 255 && b.b == 255)) ++letters;
        }
    EXPECT_GT(letters, 500);
    Platform::DataDirectory::Set("");
    std::filesystem::remove_all(folder);
}

} // namespace
