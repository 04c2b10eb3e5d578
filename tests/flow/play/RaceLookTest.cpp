#include "flow/GameStartup.h"
#include "flow/play/PlayModes.h"
#include "flow/race/RaceHarness.h"
#include "flow/race/RaceScreen.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRequire.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "profile/ProfileSave.h"
#include "scoring/rewards/UIAlertReward.h"
#include "ui/numbers/UINumber.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Pixels = std::vector<Platform::Color32>;

float Luma(const Platform::Color32& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// What one widget puts on the screen: the frame against the same frame drawn without it.
struct Mark {
    int pixels = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1; // screen pixels, rows from the top
    float contrast = 0.0f;                                       // mean luma change of those pixels
    float whiteShare = 0.0f;                                     // share of them pure white
    int Height() const { return bottom >= top ? bottom - top + 1 : 0; }
};

struct Screen {
    Vevozer::RaceLook& look;
    Platform::GlRenderer& renderer;
    int width, height;

    Pixels Draw() const
    {
        look.RaceCamera()->Render();
        look.UiCamera()->Render();
        renderer.EndFrame();
        return Platform::RenderTexture::Screen().Pixels32();
    }

    Mark Of(Platform::UI::Widget& shown, const Pixels& all) const
    {
        return Of([&](bool on) { shown.SetEnabled(on); }, all);
    }

    // `show` switches what is looked at off for one drawing and on again.
    Mark Of(const std::function<void(bool)>& show, const Pixels& all) const
    {
        show(false);
        Pixels without = Draw();
        show(true);
        Mark mark;
        float contrast = 0.0f;
        int white = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
                const auto& a = all[i];
                const auto& b = without[i];
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) <= 24) continue;
                ++mark.pixels;
                const int row = height - 1 - y; // the screen image's rows run from the bottom
                mark.left = std::min(mark.left, x);
                mark.right = std::max(mark.right, x);
                mark.top = std::min(mark.top, row);
                mark.bottom = std::max(mark.bottom, row);
                contrast += std::fabs(Luma(a) - Luma(b));
                white += a.r == 255 && a.g == 255 && a.b == 255;
            }
        if (mark.pixels > 0) {
            mark.contrast = contrast / static_cast<float>(mark.pixels);
            mark.whiteShare = static_cast<float>(white) / static_cast<float>(mark.pixels);
        }
        return mark;
    }
};

// Where a readout must sit, as shares of the screen's width and height (top left 0, 0).
struct Place {
    float left, top, right, bottom;
};

struct Seen {
    std::string name;
    Mark mark;
    Place place;
    bool icon = false;
};

// The demonstration race in the shipping yard, drawn as `race --frames` draws it at this size,
// looked at once a move alert's icon has been up a little while: each readout's own pixels.
// Renderers of this name, switched together.
template <class T>
std::function<void(bool)> Switch(const char* name)
{
    return [name](bool on) {
        for (T* r : Platform::SceneObject::FindObjectsOfType<T>(true))
            if (r->Object().Name() == name) r->SetEnabled(on);
    };
}

struct Looked {
    std::vector<Seen> readouts;
    Mark skidMarks, smoke;
};

Looked LookAtReadouts(int width, int height, std::string& failure)
{
    StartGame();
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    Platform::Application::SetScreenSize(width, height);
    Vevozer::RaceLook look;
    Looked looked_at;
    std::vector<Seen>& seen = looked_at.readouts;
    RaceOptions options;
    options.seconds = 20.0f;
    options.printMoves = false;
    options.onSetUp = [&](RaceSession& session) { return look.SetUp(session); };
    float iconSince = -1.0f;
    bool looked = false;
    options.onFrame = [&](RaceSession& session) {
        look.Frame();
        if (looked || session.time < 3.0f) return;
        // A move alert with its icon showing, past its entry.
        Platform::UI::Sprite* icon = nullptr;
        UIAlertReward* alert = nullptr;
        for (UIAlertReward* a : Platform::SceneObject::FindObjectsOfType<UIAlertReward>())
            if (Platform::Transform* icons = a->GetTransform().Find("Content/Icons"))
                for (int i = 0; i < icons->ChildCount() && !icon; ++i)
                    if (auto* s = icons->Child(i)->Object().GetComponent<Platform::UI::Sprite>(); s && s->IsVisible()) {
                        icon = s;
                        alert = a;
                    }
        if (!icon) {
            iconSince = -1.0f;
            return;
        }
        if (iconSince < 0.0f) iconSince = session.time;
        if (session.time - iconSince < 0.4f || !session.screen) return;
        looked = true;
        auto renderer = Platform::GlRenderer::CreateOffscreen();
        if (!renderer) {
            failure = Platform::GlRenderer::LastError();
            return;
        }
        Screen screen{look, *renderer, width, height};
        for (int i = 0; i < 3; ++i) screen.Draw();
        const Pixels all = screen.Draw();
        RaceScreen& race = *session.screen;
        auto label = [](auto* widget) { return widget ? widget->Object().template GetComponent<Platform::UI::Label>() : nullptr; };
        const struct {
            const char* name;
            Platform::UI::Widget* widget;
            Place place;
        } readouts[] = {
            {"score", label(race.score), {0.0f, 0.0f, 0.25f, 0.15f}},
            {"clock", race.ClockLabel(), {0.35f, 0.0f, 0.65f, 0.15f}},
            {"speed", race.SpeedLabel(), {0.75f, 0.8f, 1.0f, 1.0f}},
            {"gear", race.GearLabel(), {0.8f, 0.6f, 1.0f, 0.9f}},
            {"move alert", alert->label.Get(), {0.2f, 0.1f, 0.8f, 0.45f}},
            {"move alert's points", alert->scoreLabel.Get(), {0.2f, 0.1f, 0.8f, 0.45f}},
            {"move alert's icon", icon, {0.2f, 0.1f, 0.8f, 0.45f}},
        };
        for (const auto& r : readouts) {
            if (!r.widget) {
                failure += std::string(r.name) + " is missing; ";
                continue;
            }
            seen.push_back({r.name, screen.Of(*r.widget, all), r.place, r.widget == icon});
        }
        looked_at.skidMarks = screen.Of(Switch<Platform::MeshRenderer>("Skidmark Renderer"), all);
        looked_at.smoke = screen.Of(
            [](bool on) {
                for (Platform::ParticleSystemRenderer* r : Platform::SceneObject::FindObjectsOfType<Platform::ParticleSystemRenderer>(true)) r->SetEnabled(on);
            },
            all);
    };
    std::ostringstream out;
    RaceReport report;
    {
        Platform::LogCapture quiet;
        report = RunRace(out, options);
    }
    if (!report.ran) failure += "the race did not run: " + out.str();
    if (!looked) failure += "no move alert with its icon came up";
    ProfileSave::SetLive(nullptr);
    StopGame();
    return looked_at;
}

} // namespace

// Every readout a player reads at a glance (score, clock, speed, gear, a move alert's name,
// points and icon) is drawn where the race screen puts it, tall and contrasting enough to read,
// at 1280x720 and at 1920x1080 alike: it scales with the screen, so it keeps its share of it.
// Behind them the slide shows its skid marks and smoke.
TEST(RaceLook, TheReadoutsAreLegibleAt1280x720AndAt1920x1080)
{
    {
        auto renderer = Platform::GlRenderer::CreateOffscreen();
        GL_TEST_REQUIRE_RENDERER(renderer);
    }
    std::vector<std::vector<Seen>> sizes;
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        std::string failure;
        Looked looked = LookAtReadouts(width, height, failure);
        ASSERT_TRUE(failure.empty()) << width << "x" << height << ": " << failure;
        // The slide behind the readouts: the tyres' dark marks on the ground and their smoke.
        const int area = width * height;
        EXPECT_GT(looked.skidMarks.pixels, area / 500) << width << "x" << height << ": skid marks";
        EXPECT_GT(looked.smoke.pixels, area / 100) << width << "x" << height << ": tyre smoke";
        sizes.push_back(looked.readouts);
        for (const Seen& s : sizes.back()) {
            const Mark& m = s.mark;
            std::ostringstream where;
            where << width << "x" << height << " " << s.name << " (" << m.pixels << " pixels in " << m.left << ".." << m.right << " x "
                  << m.top << ".." << m.bottom << ", contrast " << m.contrast << ", white " << m.whiteShare << ")";
            ASSERT_GT(m.pixels, 0) << where.str() << ": not drawn";
            EXPECT_GE(m.left, s.place.left * static_cast<float>(width)) << where.str();
            EXPECT_LE(m.right, s.place.right * static_cast<float>(width)) << where.str();
            EXPECT_GE(m.top, s.place.top * static_cast<float>(height)) << where.str();
            EXPECT_LE(m.bottom, s.place.bottom * static_cast<float>(height)) << where.str();
            // About 14 pixels of glyph at 720 lines; the points and names are smaller than the score.
            EXPECT_GE(m.Height(), height / 50) << where.str() << ": too small to read";
            if (s.icon) {
                // A pictogram on a coloured badge: neither a white square nor a blank disc.
                EXPECT_GT(m.pixels, m.Height() * m.Height() / 2) << where.str() << ": hardly drawn";
                EXPECT_LT(m.whiteShare, 0.5f) << where.str() << ": a white square";
                EXPECT_GT(m.whiteShare, 0.05f) << where.str() << ": no pictogram";
            } else {
                EXPECT_GE(m.contrast, 60.0f) << where.str() << ": too faint against what lies behind it";
                EXPECT_LT(m.pixels, (m.right - m.left + 1) * m.Height() * 7 / 10) << where.str() << ": a slab, not text";
            }
        }
    }
    ASSERT_EQ(sizes[0].size(), sizes[1].size());
    for (std::size_t i = 0; i < sizes[0].size(); ++i) {
        const float small = static_cast<float>(sizes[0][i].mark.Height()) / 720.0f;
        const float large = static_cast<float>(sizes[1][i].mark.Height()) / 1080.0f;
        EXPECT_NEAR(large, small, small * 0.25f) << sizes[0][i].name << " keeps its share of the screen's height";
    }
}

// The looks never change the simulation: the same race ends in the same state undrawn, drawn
// with the car and arena models, and drawn with the plain boxes.
TEST(RaceLook, TheRaceEndsInTheSameStateWithModelsWithBoxesAndUndrawn)
{
    {
        auto renderer = Platform::GlRenderer::CreateOffscreen();
        GL_TEST_REQUIRE_RENDERER(renderer);
    }
    for (const char* arena : {"ShippingYard_Freestyle_01", "ConcreteRiver", "Rurozazizi"}) {
        std::uint64_t hashes[3] = {};
        for (int run = 0; run < 3; ++run) {
            StartGame();
            ProfileSave::SetLive(ProfileSave::CreateDefault());
            RaceOptions race;
            race.arena = arena;
            race.seconds = 8.0f;
            race.printMoves = false;
            race.onFinish = [&](RaceSession&, RaceReport& report) { hashes[run] = report.stateHash; };
            std::ostringstream out;
            Platform::LogCapture quiet;
            if (run == 0) {
                EXPECT_TRUE(RunRace(out, race).ran) << out.str();
            } else {
                auto folder = std::filesystem::temp_directory_path() / ("vevozer_racelook_" + std::to_string(::getpid()));
                Vevozer::FramesOptions frames;
                frames.framesDirectory = folder.string();
                frames.every = 100;
                frames.width = 160;
                frames.height = 90;
                frames.models = run == 1;
                EXPECT_EQ(Vevozer::RunRaceFrames(out, frames, race), 0) << out.str();
                std::filesystem::remove_all(folder);
            }
            ProfileSave::SetLive(nullptr);
            StopGame();
        }
        EXPECT_NE(hashes[0], 0u) << arena;
        EXPECT_EQ(hashes[1], hashes[0]) << arena << ": drawn with the models";
        EXPECT_EQ(hashes[2], hashes[0]) << arena << ": drawn with the boxes";
    }
}
