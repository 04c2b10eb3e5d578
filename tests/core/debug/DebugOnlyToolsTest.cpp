/*
 * Drives the debug tools against fakes for the economy, the cloud functions and the saved games,
 * which are handed over through DebugToolLinks. The fixture declares a debug build before each
 * test, and one test takes that back to see the tools refuse. Tools that act on a frame need Frame
 * to be run; the button tools are called directly. The config header must come before the
 * condition, because an undefined macro counts as 0 there and would silently drop every test.
 */
#include "core/debug/DebugToolsConfig.h"

#if VEVOZER_DEBUG_TOOLS_ENABLED

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/debug/DebugOnlyTools.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"

using namespace Platform;

namespace {

// Stands in for the player's profile. Plain values are stored in fields that a test can read or
// change between frames, while the reputation calls are written down as text.
class FakeEconomy : public IDebugEconomy {
public:
    float rep = 10, money = 500, ratio = 0.5f, average = 1200;
    // Holds the calls in the order they came, so that a test can compare the whole sequence at
    // once.
    std::vector<std::string> calls;
    float GetPlayerRep() const override { return rep; }
    void SetPlayerRep(float v) override { rep = v; }
    float GetPlayerMoney() const override { return money; }
    void SetPlayerMoney(float v) override { money = v; }
    float GetWinLossRatio() const override { return ratio; }
    float GetAverageScore() const override { return average; }
    void FillResults(float r, float a) override
    {
        ratio = r;
        average = a;
    }
    void AddMoney(float amount) override { money += amount; }
    // The amount is cut to a whole number, which keeps the recorded text free of trailing
    // decimals.
    void AddPlayerRep(float amount, bool flag) override { calls.push_back("player " + std::to_string(static_cast<int>(amount)) + (flag ? " true" : " false")); }
    void AddCarRep(float amount) override { calls.push_back("car " + std::to_string(static_cast<int>(amount))); }
    void UpdateReputationUI(bool player, bool car, bool instant) override
    {
        // Adds a word only for a flag that is set, so a missing word in the expected text means
        // false.
        calls.push_back(std::string("ui") + (player ? " player" : "") + (car ? " car" : "") + (instant ? " instant" : ""));
    }
};

// The application state, the input and the links are shared by the whole process, so they are set
// before each test and cleared after it.
class DebugOnly : public ::testing::Test {
protected:
    DebugOnly()
    {
        Application::Reset();
        Application::SetDebugBuild(true);
        Input::Reset();
        // Members are constructed before this body runs, so the link points at a finished object.
        DebugToolLinks::SetEconomy(&economy);
    }
    ~DebugOnly() override
    {
        // The body of a destructor runs before the members are destroyed, so the link to economy
        // is cut while the object still exists. The links that only some tests set are cleared
        // here too, since their targets are locals of those tests.
        DebugToolLinks::SetEconomy(nullptr);
        DebugToolLinks::SetCloudFunctions(nullptr);
        DebugToolLinks::SetSavedGames(nullptr);
        DebugToolLinks::SetCrashHandler({});
        Application::Reset();
        Input::Reset();
    }
    void Frame() { engine.RunFrame(0.02f); }
    Engine engine;
    FakeEconomy economy;
};

TEST_F(DebugOnly, TheAdjusterMirrorsTheProfileAndWritesEachTickedValueOnce)
{
    auto object = SceneObject::Create("Adjuster");
    auto* adjuster = object->AddComponent<PlayerValueAdjuster>().get();
    Frame();
    EXPECT_EQ(adjuster->_fCurrentPlayerMoney, 500);
    EXPECT_EQ(adjuster->_fCurerntPlayerFreestyleAverageScore, 1200);

    adjuster->_bSetNewMoney = true;
    adjuster->_fNewMoney = 99999;
    // One flag covers both values, the ratio and the average score, which are written together.
    adjuster->_bSetNewWinLossAndScore = true;
    adjuster->_fNewWinLossRatio = 0.9f;
    adjuster->_fNewAverageScore = 3000;
    Frame();
    EXPECT_EQ(economy.money, 99999);
    EXPECT_EQ(economy.ratio, 0.9f);
    EXPECT_FALSE(adjuster->_bSetNewMoney);
    EXPECT_EQ(adjuster->_fCurrentPlayerMoney, 500) << "the copy is taken before the write";
    // Changed behind the adjuster's back: if the flag were still set, the next frame would put
    // 99999 back.
    economy.money = 1;
    Frame();
    EXPECT_EQ(economy.money, 1) << "a cleared flag writes nothing";
    EXPECT_EQ(adjuster->_fCurrentPlayerMoney, 1);
}

TEST_F(DebugOnly, ButtonToolsAddOnPressOnly)
{
    auto object = SceneObject::Create("Buttons");
    auto* money = object->AddComponent<AddMoney>().get();
    auto* rep = object->AddComponent<AddReputation>().get();
    money->OnPress(false);
    money->OnPress(true);
    rep->reputation = 40;
    rep->OnPress(true);
    // 500 plus a single default amount of 100; if the release counted as well, it would be 700.
    EXPECT_EQ(economy.money, 600);
    // Both reputations are added before the display is refreshed, and the refresh is not an
    // instant one.
    EXPECT_EQ(economy.calls, (std::vector<std::string>{"player 40 true", "car 40", "ui player car"}));
}

TEST_F(DebugOnly, OutsideADebugRunTheToolsSwitchThemselvesOff)
{
    // Has to come before the tools are added, since they switch themselves off on being added: the
    // checks below run without a frame.
    Application::SetDebugBuild(false);
    LogCapture log;
    auto object = SceneObject::Create("Left in a scene");
    auto* money = object->AddComponent<AddMoney>().get();
    auto* adjuster = object->AddComponent<PlayerValueAdjuster>().get();
    int crashes = 0;
    DebugToolLinks::SetCrashHandler([&] { ++crashes; });
    auto* crash = object->AddComponent<CrashMe>().get();
    EXPECT_FALSE(money->Enabled());
    EXPECT_FALSE(adjuster->Enabled());
    // One warning from each of the three tools.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);

    // A direct call goes through even on a disabled component, so the tool has to check the build
    // itself.
    money->OnPress(true);
    crash->OnClick();
    adjuster->_bSetNewMoney = true;
    adjuster->SetEnabled(true); // switched back on by hand: still refuses
    Frame();
    EXPECT_EQ(economy.money, 500);
    EXPECT_EQ(crashes, 0);
}

TEST_F(DebugOnly, CrashMeLogsBeforeEndingTheProgram)
{
    std::vector<std::string> order;
    // The handler and the log listener write to the same list, which is what makes their order
    // visible.
    DebugToolLinks::SetCrashHandler([&] { order.push_back("crash"); });
    const int listener = Log::AddListener([&](const LogEntry& e) { order.push_back(e.text); });
    auto object = SceneObject::Create("Crash");
    object->AddComponent<CrashMe>()->OnClick();
    // The listener refers to a local of this test, so it must be gone before that local is.
    Log::RemoveListener(listener);
    EXPECT_EQ(order, (std::vector<std::string>{"Attempting to crash!", "crash"}));
}

TEST_F(DebugOnly, TheCloudTesterCallsItsFunctionOnTheHotKeyAndLogsTheReply)
{
    struct Cloud : IDebugCloudFunctions {
        std::string name;
        std::map<std::string, std::string> parameters;
        // Keeps the callback instead of calling it, so the test decides when the reply arrives and
        // can send more than one.
        std::function<void(const Reply&)> pending;
        void Call(const std::string& n, const std::map<std::string, std::string>& p,
                  std::function<void(const Reply&)> done) override
        {
            name = n;
            parameters = p;
            pending = std::move(done);
        }
    } cloud;
    DebugToolLinks::SetCloudFunctions(&cloud);
    auto object = SceneObject::Create("Cloud");
    auto* tester = object->AddComponent<CloudFunctionTester>().get();
    tester->parameters = {{"level", "Tokyo"}, {"score", "1200"}};
    LogCapture log;
    // The key is only noticed during a frame, so the press comes before Frame.
    Input::PressKey(KeyCode::Question);
    Frame();
    // The test sets the parameters but not the function, so this name is the tester's own default.
    EXPECT_EQ(cloud.name, "testUser");
    EXPECT_EQ(cloud.parameters, (std::map<std::string, std::string>{{"level", "Tokyo"}, {"score", "1200"}}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Calling testUser"));

    cloud.pending({true, "{\"ok\":1}", {}});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "testUser returned successfully!"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Result: {\"ok\":1}"));
    // The same callback is used again with a failed reply; its two errors are logged one by one.
    cloud.pending({false, "", {"timeout", "denied"}});
    EXPECT_TRUE(log.Contains("testUser returned with errors..."));
    EXPECT_TRUE(log.Contains("Error: timeout"));
    EXPECT_TRUE(log.Contains("Error: denied"));
}

TEST_F(DebugOnly, TheSaveCleanerOpensThePickerForDeletionOnly)
{
    struct Saves : IDebugSavedGames {
        std::string shown;
        void ShowSelectUI(const std::string& title, int max, bool create, bool del) override
        {
            // Packs all four arguments into one text, so a single comparison also shows that
            // creating a save was not offered.
            shown = title + " " + std::to_string(max) + (create ? " create" : "") + (del ? " delete" : "");
        }
    } saves;
    DebugToolLinks::SetSavedGames(&saves);
    auto object = SceneObject::Create("Cleaner");
    object->AddComponent<GarbageCollect>()->OnClick();
    EXPECT_EQ(saves.shown, "Delete 100 delete");
}

} // namespace

#endif
