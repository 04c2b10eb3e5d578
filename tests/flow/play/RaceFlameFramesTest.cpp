/*
 * Races with the frame-drawing mode and checks that the tyre fires add pixels to the picture once
 * the tyres are hot and none before. The onFrame hook does the work: it heats the tyres at one
 * frame, and at one frame before and one after it draws the screen with and without the flame
 * renderers. The pixel counts are judged after the race, once the game and the temporary folder
 * are cleaned up.
 */
#include "car/effects/WheelFlames.h"
#include "flow/GameStartup.h"
#include "flow/play/PlayModes.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRequire.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/gl/GlRenderer.h"
#include "profile/ProfileSave.h"
#include "scoring/monitor/CarMonitor.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

namespace {

std::vector<Platform::Color32> DrawScreen()
{
    // Cameras that render into a texture of their own are left out. The rest draw from lowest
    // depth to highest, so later ones lie on top, and the stable sort keeps cameras of equal depth
    // in their listed order.
    std::vector<Platform::Camera*> cameras;
    for (Platform::Camera* camera : Platform::Camera::AllCameras())
        if (camera->IsActiveAndEnabled() && !camera->targetTexture) cameras.push_back(camera);
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    for (Platform::Camera* camera : cameras) camera->Render();
    return Platform::RenderTexture::Screen().Pixels32();
}

int Changed(const std::vector<Platform::Color32>& a, const std::vector<Platform::Color32>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 24) ++n;
    return n;
}

} // namespace

// Hot tyres catch fire in the drawn race: the pixels the arch fires make, frame against the same
// frame drawn without them, none while the tyres are cool.
TEST(RaceFlameFrames, BurningTyresShowTheirArchFires)
{
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    renderer.reset();
    StartGame();
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    auto folder = std::filesystem::temp_directory_path() / ("vevozer_flameframes_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Vevozer::FramesOptions frames;
    frames.framesDirectory = folder.string();
    frames.every = 25;
    frames.width = 384;
    frames.height = 216;
    RaceOptions race;
    race.seconds = 4.0f;
    race.printMoves = false;
    int frame = 0, coolPixels = 0, firePixels = 0;
    race.onFrame = [&](RaceSession& session) {
        ++frame;
        // The cool sample at frame 90 comes ten frames before the heating and the hot one at 150
        // fifty frames after it, which leaves the fires about a second to grow. At 50 frames a
        // second the 4 s race has about 200 frames, enough for both.
        if (frame == 100) session.carMonitor->tyreHeat = 1.0f; // 2 s in
        if (frame != 90 && frame != 150) return;
        std::vector<Platform::Color32> all = DrawScreen();
        std::vector<Platform::ParticleSystemRenderer*> flames;
        for (WheelFlameManager* fire : session.car->Object().GetComponentsInChildren<WheelFlameManager>(true))
            for (auto* look : fire->Object().GetComponentsInChildren<Platform::ParticleSystemRenderer>(true)) flames.push_back(look);
        for (auto* look : flames) look->SetEnabled(false);
        const int pixels = Changed(all, DrawScreen());
        // Switched back on before the hook returns, so the rest of the race keeps its flames.
        for (auto* look : flames) look->SetEnabled(true);
        (frame == 90 ? coolPixels : firePixels) = pixels;
    };
    std::ostringstream out;
    int result = 0;
    {
        Platform::LogCapture quiet;
        result = Vevozer::RunRaceFrames(out, frames, race);
    }
    std::filesystem::remove_all(folder);
    // Undoes the set-up in reverse, profile first and then the game, and before the expectations,
    // so a failed one leaves nothing behind.
    ProfileSave::SetLive(nullptr);
    StopGame();
    EXPECT_EQ(result, 0) << out.str();
    EXPECT_EQ(coolPixels, 0);
    EXPECT_GT(firePixels, 60) << "the fires show behind the car";
}
