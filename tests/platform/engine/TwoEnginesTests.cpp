// Two game clients in one process: each engine keeps its own registries, generator and clocks,
// and its frames run with it current.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Toggle.h"

using namespace Platform;

namespace {

// What a frame hook sees of its engine.
struct Seen {
    Engine* engine = nullptr;
    std::string mainCamera;
    int panels = 0;
    int frames = 0;
};

class Looker : public Component {
public:
    explicit Looker(Seen& seen) : m_seen(&seen) {}
    void OnUpdate() override
    {
        m_seen->engine = Engine::Current();
        Camera* main = Camera::Main();
        m_seen->mainCamera = main ? main->Object().Name() : "";
        m_seen->panels = static_cast<int>(UI::Panel::List().size());
        m_seen->frames = static_cast<int>(Time::FrameCount());
    }

private:
    Seen* m_seen;
};

// One client's scene: a main camera named after it, `panels` panels, a listener, a toggle in
// group 1 and a light.
void BuildScene(const std::string& name, int panels, Seen& seen)
{
    auto camera = SceneObject::Create(name + "Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<Camera>();
    camera->AddComponent<AudioListener>();
    camera->AddComponent<Looker>(seen);
    for (int i = 0; i < panels; ++i)
        SceneObject::Create(name + "Panel")->AddComponent<UI::Panel>();
    SceneObject::Create(name + "Toggle")->AddComponent<UI::Toggle>()->group = 1;
    SceneObject::Create(name + "Light")->AddComponent<Light>();
}

std::vector<int> Draws(int n)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::Engine().Range(0, 1000000));
    return out;
}

TEST(TwoEngines, RunSideBySideWithTheirOwnScenesRegistriesAndGenerators)
{
    Seen seenA, seenB;
    Engine a;
    BuildScene("A", 2, seenA);
    Engine b; // current from here on, unless a scope says otherwise
    BuildScene("B", 3, seenB);
    {
        Engine::Scope scope(a);
        Random::Engine().Seed(7);
    }

    for (int frame = 0; frame < 3; ++frame) {
        a.RunFrame(0.02f);
        b.RunFrame(0.02f);
        b.RunFrame(0.02f);
    }
    EXPECT_EQ(Engine::Current(), &b) << "a frame of another engine leaves the current one as it was";
    EXPECT_EQ(seenA.engine, &a);
    EXPECT_EQ(seenA.mainCamera, "ACamera");
    EXPECT_EQ(seenA.panels, 2);
    EXPECT_EQ(seenA.frames, 3);
    EXPECT_EQ(seenB.engine, &b);
    EXPECT_EQ(seenB.mainCamera, "BCamera");
    EXPECT_EQ(seenB.panels, 3);
    EXPECT_EQ(seenB.frames, 6);

    auto lookups = [](const std::string& name, int panels) {
        ASSERT_NE(Camera::Main(), nullptr);
        EXPECT_EQ(Camera::Main()->Object().Name(), name + "Camera");
        EXPECT_EQ(Camera::AllCameras().size(), 1u);
        EXPECT_EQ(static_cast<int>(UI::Panel::List().size()), panels);
        ASSERT_NE(AudioListener::Active(), nullptr);
        EXPECT_EQ(AudioListener::Active()->Object().Name(), name + "Camera");
        ASSERT_EQ(UI::Toggle::GroupMembers(1).size(), 1u);
        EXPECT_EQ(UI::Toggle::GroupMembers(1).front()->Object().Name(), name + "Toggle");
        ASSERT_EQ(Light::Lights().size(), 1u);
        EXPECT_EQ(Light::Lights().front()->Object().Name(), name + "Light");
    };
    std::vector<int> drawnA, drawnB;
    {
        Engine::Scope scope(a);
        lookups("A", 2);
        drawnA = Draws(4);
    }
    lookups("B", 3);
    drawnB = Draws(4);

    Random seven(7), zero(0);
    std::vector<int> expectedA, expectedB;
    for (int i = 0; i < 4; ++i) {
        expectedA.push_back(seven.Range(0, 1000000));
        expectedB.push_back(zero.Range(0, 1000000));
    }
    EXPECT_EQ(drawnA, expectedA) << "a's generator, seeded 7, untouched by b's draws";
    EXPECT_EQ(drawnB, expectedB) << "b's generator starts from seed 0";
}

TEST(TwoEngines, CurrentFallsBackToTheLatestEngineStillAliveWhateverTheOrderOfTeardown)
{
    auto first = std::make_unique<Engine>();
    auto second = std::make_unique<Engine>();
    EXPECT_EQ(Engine::Current(), second.get());
    first->MakeCurrent();
    EXPECT_EQ(Engine::Current(), first.get());
    first.reset();
    EXPECT_EQ(Engine::Current(), second.get());
    auto third = std::make_unique<Engine>();
    {
        Engine::Scope scope(*second);
        EXPECT_EQ(Engine::Current(), second.get());
    }
    EXPECT_EQ(Engine::Current(), third.get());
    second.reset();
    EXPECT_EQ(Engine::Current(), third.get());
    third.reset();
    EXPECT_EQ(Engine::Current(), nullptr);

    // Destroyed in construction order, not current: nothing dangles.
    auto older = std::make_unique<Engine>();
    auto newer = std::make_unique<Engine>();
    older.reset();
    newer.reset();
    EXPECT_EQ(Engine::Current(), nullptr);

    // A scope does not hand back an engine destroyed while it was open.
    auto kept = std::make_unique<Engine>();
    auto gone = std::make_unique<Engine>();
    {
        Engine::Scope scope(*kept);
        gone.reset();
    }
    EXPECT_EQ(Engine::Current(), kept.get());

    // A scope hands back the engine current before it, not merely the latest one.
    auto latest = std::make_unique<Engine>();
    kept->MakeCurrent();
    {
        Engine::Scope scope(*latest);
        EXPECT_EQ(Engine::Current(), latest.get());
    }
    EXPECT_EQ(Engine::Current(), kept.get());
}

} // namespace

namespace {

// Start hooks run in every engine built after them, with that engine current, until removed;
// adding under the same key replaces the hook.
TEST(EngineStartHooks, RunInEachLaterEngineWithItCurrent)
{
    static int key;
    std::vector<Platform::Engine*> seen;
    Platform::Engine::AddStartHook(&key, [&seen] { seen.push_back(Platform::Engine::Current()); });
    {
        Platform::Engine first;
        Platform::Engine second;
        EXPECT_EQ(seen, (std::vector<Platform::Engine*>{&first, &second}));
    }
    int replaced = 0;
    Platform::Engine::AddStartHook(&key, [&replaced] { ++replaced; });
    {
        Platform::Engine third;
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(replaced, 1);
    Platform::Engine::RemoveStartHook(&key);
    {
        Platform::Engine fourth;
    }
    EXPECT_EQ(replaced, 1);
}

} // namespace
