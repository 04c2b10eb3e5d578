#include "flow/GameLinks.h"
#include "flow/GameStartup.h"
#include "flow/play/PlayModes.h"
#include "flow/race/RaceHarness.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/render/Png.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRequire.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Sprite.h"
#include "profile/ProfileSave.h"
#include "vehicle/scene/RUVEXCar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

int Changed(const std::vector<Platform::Color32>& a, const std::vector<Platform::Color32>& b)
{
    int n = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs(a[i].r - b[i].r) + std::abs(a[i].g - b[i].g) + std::abs(a[i].b - b[i].b) > 24) ++n;
    return n;
}

// The screen as every enabled camera draws it now, in depth order.
std::vector<Platform::Color32> DrawScreen()
{
    std::vector<Platform::Camera*> cameras;
    for (Platform::Camera* camera : Platform::Camera::AllCameras())
        if (camera->IsActiveAndEnabled() && !camera->targetTexture) cameras.push_back(camera);
    std::stable_sort(cameras.begin(), cameras.end(), [](auto* a, auto* b) { return a->depth < b->depth; });
    for (Platform::Camera* camera : cameras) camera->Render();
    return Platform::RenderTexture::Screen().Pixels32();
}

struct FrameCount {
    int frames = 0;
    int fewestCarPixels = 1 << 30;
    float fewestAt = -1.0f;
    int mostWhite = 0;
    float whitestAt = -1.0f;
    std::set<std::string> plainSprites;
};

// A race of `seconds` drawn as `race --frames` draws it; at each written frame, the pixels the
// car makes (the frame against the same frame drawn without the car) and the pure white ones.
FrameCount CountCarPixels(const char* arena, float seconds, int every, int& written)
{
    StartGame();
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    auto folder = std::filesystem::temp_directory_path() / ("vevozer_raceframes_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    Vevozer::FramesOptions frames;
    frames.framesDirectory = folder.string();
    frames.every = every;
    frames.width = 192;
    frames.height = 108;
    frames.contactSheet = (folder / "sheet.png").string();
    RaceOptions race;
    race.arena = arena;
    race.seconds = seconds;
    race.printMoves = false;
    FrameCount count;
    int frame = 0;
    race.onFrame = [&](RaceSession& session) {
        if (frame++ % every != 0) return;
        ++count.frames;
        std::vector<Platform::Color32> all = DrawScreen();
        auto renderers = session.car->Object().GetComponentsInChildren<Platform::Renderer>(true);
        for (auto* r : renderers) r->SetEnabled(false);
        int car = Changed(all, DrawScreen());
        for (auto* r : renderers) r->SetEnabled(true);
        if (car < count.fewestCarPixels) {
            count.fewestCarPixels = car;
            count.fewestAt = session.time;
        }
        // Every sprite on the screen is drawn from the race screen's atlas, none a plain square.
        if (Platform::SceneObject* ui = Platform::SceneObject::Find("RaceUI"))
            for (Platform::UI::Sprite* sprite : ui->GetComponentsInChildren<Platform::UI::Sprite>())
                if (sprite->IsVisible() && !sprite->GetAtlasSprite()) count.plainSprites.insert(sprite->Object().Name());
        int white = static_cast<int>(std::count_if(all.begin(), all.end(), [](auto c) { return c.r == 255 && c.g == 255 && c.b == 255; }));
        if (white > count.mostWhite) {
            count.mostWhite = white;
            count.whitestAt = session.time;
        }
    };
    std::ostringstream out;
    int result = 0;
    {
        Platform::LogCapture quiet;
        result = Vevozer::RunRaceFrames(out, frames, race);
    }
    EXPECT_EQ(result, 0) << out.str();
    written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        written += entry.path().extension() == ".png" && entry.path().filename().string().starts_with("frame_");
    // The contact sheet: every written frame, eight to a row of 160-pixel thumbnails.
    if (auto bytes = Platform::Files::ReadAllBytes(frames.contactSheet)) {
        auto sheet = Platform::Png::Decode(*bytes);
        EXPECT_TRUE(sheet);
        if (sheet) {
            const int columns = std::min(8, written), rows = (written + 7) / 8;
            EXPECT_EQ(sheet->width, 2 + columns * 162);
            EXPECT_EQ(sheet->height, 2 + rows * (90 + 2));
        }
    } else {
        ADD_FAILURE() << "no contact sheet";
    }
    std::filesystem::remove_all(folder);
    ProfileSave::SetLive(nullptr);
    StopGame();
    return count;
}

} // namespace

// The car is in every written frame of a race in each arena, and no frame is mostly a white
// slab; the default arena's race runs past the end of the demonstration's first round.
TEST(RaceFrames, TheCarIsInEveryFrameOfARaceInEachArena)
{
    auto renderer = Platform::GlRenderer::CreateOffscreen();
    GL_TEST_REQUIRE_RENDERER(renderer);
    renderer.reset();
    const struct {
        const char* arena;
        float seconds;
    } races[] = {{"ShippingYard_Freestyle_01", 26.0f}, {"ConcreteRiver", 8.0f}, {"Rurozazizi", 8.0f}};
    const int area = 192 * 108;
    for (const auto& race : races) {
        int written = 0;
        FrameCount count = CountCarPixels(race.arena, race.seconds, 50, written);
        EXPECT_GE(count.frames, static_cast<int>(race.seconds) - 1) << race.arena;
        EXPECT_EQ(written, count.frames) << race.arena << ": every sampled frame is on disk";
        EXPECT_GT(count.fewestCarPixels, area / 100) << race.arena << ": the car hardly shows at " << count.fewestAt << " s";
        EXPECT_LT(count.mostWhite, area / 4) << race.arena << ": white at " << count.whitestAt << " s";
        for (const std::string& name : count.plainSprites) ADD_FAILURE() << race.arena << ": " << name << " is drawn without its sprite";
    }
}
