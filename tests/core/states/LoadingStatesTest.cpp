/*
 * Tests two ways of loading a level behind a loading state. A dynamic loader lies on the path to
 * the target state: entering it stops the running change, the level loads in the background over
 * several frames, and the change then continues to the stored target. LoadScene::LoadLong instead
 * ties a load to a change to LoadingLongState and starts it when that state is entered. LoadWorld
 * and LongWorld each build a small state tree started in Menu; the tests then step the engine
 * frame by frame and compare the order of hooks, log lines, scenes and states.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "core/states/LoadingLongState.h"
#include "core/states/LoadlevelBase.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Time.h"
#include "platform/ui/ProgressBar.h"
#include "StateTestSupport.h"

using namespace Platform;
using namespace StateTest;

namespace {

// A dynamic level loader that notes its hooks and the progress it is given.
class RecordingLoader : public DynamicLoadLevelState {
    VEVOZER_STATE(RecordingLoader)

public:
    RecordingLoader() = default;
    RecordingLoader(const RecordingLoader&) = default;

    std::vector<float> progress;
    // Negative until LoadEnd() has run, which is what RunUntilLoadEnd() waits for.
    double loadEndTime = -1.0;

    void OnEnter() override
    {
        // Noted before the base call, so that whatever the base does on entering is logged after
        // it.
        Note(GetStateName() + ".OnEnter");
        DynamicLoadLevelState::OnEnter();
    }
    // This hook and those down to LoadStart() only note that they ran; they do not call the base.
    void OnPaused() override { Note(GetStateName() + ".OnPaused"); }
    void OnExit() override { Note(GetStateName() + ".OnExit"); }
    void OnEnable() override { Note(GetStateName() + ":Enable"); }
    void OnDisable() override { Note(GetStateName() + ":Disable"); }
    void LoadStart() override { Note(GetStateName() + ".LoadStart"); }
    void LoadUpdate(float fProgress) override
    {
        // Recorded and then still passed on to the base, unlike the hooks that only note.
        progress.push_back(fProgress);
        DynamicLoadLevelState::LoadUpdate(fProgress);
    }
    void LoadEnd() override
    {
        loadEndTime = Time::Time();
        Note(GetStateName() + ".LoadEnd");
    }
};

// Both a component, so that it can sit on an object of the loading scene, and the trigger
// interface that RootAnimation is used through.
class AnimatorDouble : public Component, public StateTreeLinks::ITriggerAnimator {
public:
    void SetTrigger(std::string_view name) override { Note("Animator.SetTrigger(" + std::string(name) + ")"); }
};

struct TimedFade : LinkDoubles {
    double fadeTime = -1.0;
    void FadeFromBlack(std::function<void()> onDone) override
    {
        // Taken from the same clock as loadEndTime, so the two can be subtracted. The call is then
        // passed on, so the fade is still logged.
        fadeTime = Time::Time();
        LinkDoubles::FadeFromBlack(std::move(onDone));
    }
};

// Points DataDirectory at a private folder for as long as the object lives. Declare it before the
// world, so that the folder outlasts the states that may use it.
class TempDataDirectory {
public:
    TempDataDirectory()
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        m_dir = std::filesystem::temp_directory_path() / ("vevozer-states-" + std::to_string(::getpid()));
        DataDirectory::Set(m_dir.string());
    }
    ~TempDataDirectory()
    {
        DataDirectory::Set("");
        // The overload with an error code reports file system errors without throwing, which
        // matters in a destructor. A folder that was never created is not an error.
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
};

// R ─ Menu
//   └ LevelLoader (own scene "LoadingScreen", level "Arena") ─ InGame, Tips, Bar (progress)
// The loading scene holds the loading screen with its animator.
struct LoadWorld {
    explicit LoadWorld(const std::string& inGameScene = "Arena")
    {
        // A background load takes three frames here, which gives the progress steps 0, 1/3, 2/3
        // and 1.
        engine.SetBackgroundLoadFrames(3);
        DynamicLoadLevelState::s_strTargetLevel = "Arena";
        menu = tree.Add<Menu>("Menu");
        loader = tree.Add<RecordingLoader>("Loader");
        loader->_strStateName = "LevelLoader";
        loader->_scnSceneList.SceneName = "LoadingScreen";
        loader->UIAtlasTypeForState = StateTreeLinks::UIAtlasType::Driving;
        inGame = tree.Add<InGame>("InGame", tree.Object("Loader"));
        inGame->_scnSceneList.SceneName = inGameScene;
        tips = tree.Add<Tips>("Tips", tree.Object("Loader"));
        auto barObject = SceneObject::Create("Bar", tree.Object("Loader"));
        bar = barObject->AddComponent<UI::ProgressBar>().get();
        // Neither 0 nor 1, so a bar that the load does not touch is told apart from one at either
        // end.
        bar->SetValue(0.5f);
        loader->ProgressIndicator = bar;

        // A registered function builds the scene's objects when the scene is loaded, so
        // RootAnimation is not set until LoadingScreen comes up. The lambda holds this, so a world
        // must not be copied or moved.
        Scenes::Register("LoadingScreen", [this] {
            auto screen = SceneObject::Create("LoadingScreenRoot");
            auto anim = SceneObject::Create("Anim", screen.get());
            loader->RootAnimation = anim->AddComponent<AnimatorDouble>();
        });
        Scenes::Register("Arena", [] { SceneObject::Create("ArenaFloor"); });
        Scenes::Register("Garage", [] { SceneObject::Create("GarageFloor"); });
        tree.Start(menu);
        // Drops the hooks noted during the start, so that tests see just what they cause
        // themselves.
        hooks.log.Take();
    }
    // The target level is static and would otherwise carry over into the next test.
    ~LoadWorld() { DynamicLoadLevelState::s_strTargetLevel->clear(); }

    // Frames until the loader has ended its load (at most ten seconds).
    void RunUntilLoadEnd()
    {
        // 400 frames of 0.025 s make the ten seconds. The loop ends without complaint when it hits
        // the limit, so the checks after it have to notice an unfinished load.
        for (int i = 0; i < 400 && loader->loadEndTime < 0.0; ++i)
            engine.RunFrame(kFrame);
    }

    static constexpr float kFrame = 0.025f;
    // Members are built in this order and destroyed in reverse, so the log exists before a state
    // can note a hook and goes last.
    ScopedHookLog hooks;
    TimedFade links;
    Engine engine;
    TreeBuilder tree;
    Menu* menu = nullptr;
    RecordingLoader* loader = nullptr;
    InGame* inGame = nullptr;
    Tips* tips = nullptr;
    UI::ProgressBar* bar = nullptr;
};

// Works on its own copy of the lines. The tests use it to leave out OnLevelChange, whose place in
// the order they do not check.
Lines Without(Lines lines, const std::string& fragment)
{
    std::erase_if(lines, [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    return lines;
}

TEST(LevelLoad, StopsTheChangeLoadsInTheBackgroundAndContinuesIntoTheTarget)
{
    TempDataDirectory data;
    LoadWorld w;
    LogCapture capture;

    // Only Menu's exit happens now. The way to InGame leads through LevelLoader, which cannot be
    // entered until its scene has loaded.
    States::ChangeState("InGame");
    EXPECT_EQ(w.hooks.log.Take(), (Lines{"Menu.OnExit", "Menu:Disable"}));
    EXPECT_TRUE(States::IsStateChanging()) << "the loading state's own scene loads first";

    w.engine.RunFrame(LoadWorld::kFrame);
    EXPECT_EQ(Scenes::ActiveSceneName(), "LoadingScreen");
    // On the way to another state the loader is enabled last, after its load has started. When it
    // is itself the target, it is enabled before OnEnter.
    EXPECT_EQ(w.hooks.log.Take(),
              (Lines{"LevelLoader.OnEnter", "LevelLoader.LoadStart", "Atlas.LoadAtlas(Driving)", "LevelLoader:Enable"}));
    EXPECT_EQ(States::current(), w.loader);
    EXPECT_FALSE(States::IsStateChanging()) << "the loading state stopped the change";
    EXPECT_EQ(States::CurrentStateChangeTarget(), "");
    // Guards the back() below, which needs a history that is not empty.
    ASSERT_FALSE(w.tree.Root()->TargetStateHistory().empty());
    EXPECT_EQ(w.tree.Root()->TargetStateHistory().back(), "InGame") << "the stopped target waits here";
    EXPECT_TRUE(capture.Contains("------------------------------------------------- | Loading level Arena.| "
                                 "-----------------------------------------"));

    w.RunUntilLoadEnd();
    // The stored target is taken up again once the load ends. The loader is paused and not exited,
    // because InGame is its child.
    EXPECT_EQ(Without(w.hooks.log.Take(), "OnLevelChange"), (Lines{"LevelLoader.LoadEnd", "LevelLoader:Disable", "LevelLoader.OnPaused",
                                         "InGame:Enable", "InGame.OnEnter"}));
    EXPECT_EQ(w.loader->progress, (std::vector<float>{0.0f, 1.0f / 3, 2.0f / 3, 1.0f}));
    EXPECT_FLOAT_EQ(w.bar->Value(), 1.0f);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Arena");
    EXPECT_EQ(States::current(), w.inGame);
    EXPECT_EQ(Levels({w.loader, w.inGame}), "LevelLoader=2 InGame=3");
    EXPECT_NE(SceneObject::Find("LoadingScreenRoot"), nullptr) << "the loading screen lives through the load";
    EXPECT_NE(SceneObject::Find("ArenaFloor"), nullptr);

    // One second is 40 frames, enough for the wait before the fade and for the loading screen to
    // be destroyed after it.
    w.engine.RunFor(1.0, LoadWorld::kFrame);
    EXPECT_EQ(Without(w.hooks.log.Take(), "OnLevelChange"),
              (Lines{"Animator.SetTrigger(FadeOff)", "Fade.FadeFromBlack"}));
    // The fade can only begin on a frame, so the time may be off by one frame of 0.025 s; the 1e-6
    // absorbs rounding.
    EXPECT_NEAR(w.links.fadeTime - w.loader->loadEndTime, 0.775, LoadWorld::kFrame + 1e-6);
    EXPECT_EQ(SceneObject::Find("LoadingScreenRoot"), nullptr) << "destroyed after the fade";
    EXPECT_EQ(States::current(), w.inGame);
}

TEST(LevelLoad, GarageLoadRefreshesScoresAndTournamentsOnlyWhenBothExist)
{
    struct Case {
        std::string level;
        bool scores;
        bool tournaments;
        Lines refreshed;
    };
    TempDataDirectory data;
    // A refresh needs three things: the Garage level, scores and tournaments. The first case has
    // them all, and each of the others lacks exactly one.
    for (const Case& c : {Case{"Garage", true, true, {"Scores.Refresh", "Tournaments.Refresh"}},
                          Case{"Garage", false, true, {}}, Case{"Garage", true, false, {}},
                          Case{"Arena", true, true, {}}}) {
        // With "_Any", InGame accepts whichever level was loaded. Tied to Arena, it would call for
        // that scene after the Garage load.
        LoadWorld w("_Any");
        // Set after the world is built, because the constructor puts Arena here.
        DynamicLoadLevelState::s_strTargetLevel = c.level;
        w.links.scores.present = c.scores;
        w.links.tournaments.present = c.tournaments;
        States::ChangeState("InGame");
        w.RunUntilLoadEnd();
        Lines refreshed = w.hooks.log.Take();
        std::erase_if(refreshed, [](const std::string& l) { return l.find(".Refresh") == std::string::npos; });
        EXPECT_EQ(refreshed, c.refreshed) << c.level << " " << c.scores << c.tournaments;
        EXPECT_EQ(States::current(), w.inGame);
        EXPECT_EQ(Scenes::ActiveSceneName(), c.level);
    }
}

TEST(LevelLoad, RequestWhileLoadingRunsAtOnceAndTheStoppedTargetFollows)
{
    TempDataDirectory data;
    LoadWorld w;
    States::ChangeState("InGame");
    // After this frame the loader is current, the change to InGame is stopped and the level load
    // is under way.
    w.engine.RunFrame(LoadWorld::kFrame);
    w.hooks.log.Take();

    // Tips is a child of the loader, so the loader is paused and not exited, and its load goes on
    // behind Tips.
    States::ChangeState("Tips");
    EXPECT_EQ(w.hooks.log.Take(), (Lines{"LevelLoader:Disable", "LevelLoader.OnPaused", "Tips:Enable", "Tips.OnEnter"}));
    w.RunUntilLoadEnd();
    // InGame, the target of the stopped change, replaces Tips once the load ends. The loader was
    // paused earlier, so LoadEnd is all it adds.
    EXPECT_EQ(Without(w.hooks.log.Take(), "OnLevelChange"),
              (Lines{"LevelLoader.LoadEnd", "Tips.OnExit", "Tips:Disable", "InGame:Enable", "InGame.OnEnter"}));
    EXPECT_EQ(States::current(), w.inGame);
}

TEST(LevelLoad, LoadingStateAsTheTargetStaysCurrentAfterItsLoad)
{
    TempDataDirectory data;
    LoadWorld w;
    States::ChangeState("LevelLoader");
    w.RunUntilLoadEnd();
    // No other target waits behind the loader this time, so no state change follows LoadEnd.
    EXPECT_EQ(Without(w.hooks.log.Take(), "OnLevelChange"),
              (Lines{"Menu.OnExit", "Menu:Disable", "LevelLoader:Enable", "LevelLoader.OnEnter", "LevelLoader.LoadStart",
                     "Atlas.LoadAtlas(Driving)", "LevelLoader.LoadEnd"}));
    EXPECT_EQ(States::current(), w.loader);
    EXPECT_EQ(Scenes::ActiveSceneName(), "Arena");
}

TEST(LevelLoad, LoadingStateComparesScenesWithoutTheAnyRule)
{
    // Used on its own, without a tree or an engine, since the comparison works on the scene names
    // alone.
    FixedlevelLoadState state;
    state._scnTargetLevel.SceneName = "Arena";
    state._scnSceneList.SceneName = "Loading";
    struct Case {
        std::string active;
        bool loads;
    };
    // A scene counts as different when it is neither the target level nor the state's own scene.
    // Garage matches neither Arena nor Loading, so it calls for a load.
    for (const Case& c : {Case{"Arena", false}, Case{"Loading", false}, Case{"Garage", true}, Case{"", true}})
        EXPECT_EQ(state.LoadDifferentScene(c.active), c.loads) << c.active;
    // Here "_Any" is compared like an ordinary name. It does not match Garage, so the load is
    // still needed.
    state._scnSceneList.SceneName = "_Any";
    EXPECT_TRUE(state.LoadDifferentScene("Garage"));
    EXPECT_EQ(state.GetLevelToLoad(), "Arena");
}

// R ─ Menu, Other, LoadingLongState (with its bar), Race ("Arena").
struct LongWorld {
    // The arguments select special cases: a tree without a loading state, which leaves longState
    // null, or a loading state tied to a scene, which cannot be entered until that scene has
    // loaded.
    explicit LongWorld(bool withLongState = true, const std::string& longScene = "_Any")
    {
        engine.SetBackgroundLoadFrames(3);
        menu = tree.Add<Menu>("Menu");
        other = tree.Add<Other>("Other");
        if (withLongState) {
            longState = tree.Add<LoadingLongState>("Long");
            longState->_scnSceneList.SceneName = longScene;
            auto barObject = SceneObject::Create("Bar", tree.Object("Long"));
            longState->ProgressIndicator = barObject->AddComponent<UI::ProgressBar>();
        }
        race = tree.Add<Race>("Race");
        // The same scene that the tests ask LoadLong() to load, so the change to Race needs no
        // further scene load.
        race->_scnSceneList.SceneName = "Arena";
        Scenes::Register("LoadingLong", [] { SceneObject::Create("Spinner"); });
        Scenes::Register("Lobby", [] { SceneObject::Create("LobbyFloor"); });
        Scenes::Register("Arena", [] { SceneObject::Create("ArenaFloor"); });
        tree.Start(menu);
        hooks.log.Take();
    }

    ScopedHookLog hooks;
    Engine engine;
    TreeBuilder tree;
    Menu* menu = nullptr;
    Other* other = nullptr;
    LoadingLongState* longState = nullptr;
    Race* race = nullptr;
};

// Keeps the order of the entries, so a test can compare a whole run as one list or count a single
// message.
std::vector<std::string> InfoLines(const LogCapture& capture)
{
    std::vector<std::string> lines;
    for (const LogEntry& e : capture.Entries())
        if (e.level == LogLevel::Info)
            lines.push_back(e.text);
    return lines;
}

TEST(LongLoad, ShowsTheLoadingSceneThenLoadsTheLevelAndChangesToTheTarget)
{
    LongWorld w;
    LogCapture capture;
    // Starts from a paused game to show that LoadLong() sets the scale back to 1.
    Time::SetTimeScale(0.0f);
    LoadScene::LoadLong("Arena", "Race");
    EXPECT_EQ(States::current(), w.longState) << "the change needed no scene load";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);

    std::vector<std::string> scenes;
    for (int i = 0; i < 12; ++i) {
        w.engine.RunFrame(0.02f);
        // Notes a scene only when it differs from the last one, which shrinks twelve frames to the
        // sequence of scenes.
        if (scenes.empty() || scenes.back() != Scenes::ActiveSceneName())
            scenes.push_back(Scenes::ActiveSceneName());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"", "LoadingLong", "Arena"}));
    EXPECT_EQ(InfoLines(capture),
              (std::vector<std::string>{"Loading level Arena.", "doing a wait", "doing a wait", "Loading complete."}));
    EXPECT_EQ(States::current(), w.race);
    // LoadingLongState was entered and left in between, but it notes no hooks and so does not show
    // up here.
    EXPECT_EQ(Without(w.hooks.log.Take(), "OnLevelChange"), (Lines{"Menu.OnExit", "Menu:Disable", "Race:Enable", "Race.OnEnter"}));
    EXPECT_FLOAT_EQ(w.longState->ProgressIndicator->Value(), 1.0f);
}

TEST(LongLoad, RequestThatCannotCompleteAtOnceStartsWhenTheStateIsEntered)
{
    struct Case {
        std::string what;
        std::string longScene;
        bool fromHook;
    };
    for (const Case& c : {Case{"asked during another change", "_Any", true},
                          Case{"loading state bound to a scene", "Lobby", false}}) {
        LongWorld w(true, c.longScene);
        LogCapture capture;
        if (c.fromHook) {
            // Called from inside OnEnter, so the change to Other is still running and the one to
            // the loading state has to wait behind it.
            w.other->onEnter = [] { LoadScene::LoadLong("Arena", "Race"); };
            States::ChangeState("Other");
        } else {
            LoadScene::LoadLong("Arena", "Race");
        }
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "[LoadScene] LoadingLongState is not current yet; the load of "
                                                        "Arena starts when it is entered"))
            << c.what;
        // 20 frames make 0.4 s, which covers the scene loads and state changes of both cases.
        w.engine.RunFrames(20, 0.02f);
        EXPECT_EQ(States::current(), w.race) << c.what;
        EXPECT_EQ(Scenes::ActiveSceneName(), "Arena") << c.what;
        const auto info = InfoLines(capture);
        // Exactly one, so the waiting load runs once and is not started again by the entry.
        EXPECT_EQ(std::count(info.begin(), info.end(), "Loading complete."), 1) << c.what;
    }
}

// A waiting long load belongs to its change request: when a later request replaces that one,
// or its change stops short of the loading state, the load goes with it and a later visit to
// the loading state starts nothing.
TEST(LongLoad, ALoadWhoseChangeIsSupersededOrStoppedNeverStartsLater)
{
    struct Case {
        std::string what;
        std::string longScene;
        std::function<void()> ask; // asks for the long load, and then something else
        // Frames to run on top of the one that each case gets.
        int framesAfter;
    };
    const std::vector<Case> cases = {
        {"replaced before it ran", "_Any",
         [] {
             LoadScene::LoadLong("Arena", "Race");
             States::ChangeState("Menu");
         },
         0},
        {"replaced during its scene load", "Lobby",
         [] {
             LoadScene::LoadLong("Arena", "Race");
             States::ChangeState("Other");
         },
         5},
        {"stopped during its scene load", "Lobby",
         [] {
             LoadScene::LoadLong("Arena", "Race");
             States::StopStateChange();
         },
         5},
    };
    for (const Case& c : cases) {
        LongWorld w(true, c.longScene);
        LogCapture capture;
        if (c.longScene == "_Any") {
            // Asked from a hook, so the change to the loading state waits behind another.
            w.other->onEnter = [&c] { c.ask(); };
            States::ChangeState("Other");
            // Cleared so that a later entry into Other does not ask for the load again.
            w.other->onEnter = nullptr;
        } else {
            c.ask();
        }
        // The request replaced inside the hook is settled after one frame; the two cases that wait
        // for Lobby get six.
        w.engine.RunFrames(c.framesAfter + 1, 0.02f);
        EXPECT_NE(States::current(), w.longState) << c.what;
        EXPECT_TRUE(capture.Contains(LogLevel::Info, "[LoadScene] the change to LoadingLongState is over; the waiting "
                                                     "load of Arena is dropped"))
            << c.what;

        // Enters the loading state by a plain change. A request that had been kept would start now
        // and bring up Arena.
        States::ChangeState("LoadingLongState");
        w.engine.RunFrames(20, 0.02f);
        EXPECT_EQ(States::current(), w.longState) << c.what << ": entered on its own";
        const auto info = InfoLines(capture);
        EXPECT_EQ(std::count(info.begin(), info.end(), "Loading level Arena."), 0) << c.what;
        EXPECT_NE(Scenes::ActiveSceneName(), "Arena") << c.what;
    }
}

TEST(LongLoad, RequestWithoutALoadingStateIsDroppedAloud)
{
    LongWorld w(false);
    LogCapture capture;
    // The request is dropped as a whole: Race is not entered without its level, and Menu stays
    // current.
    LoadScene::LoadLong("Arena", "Race");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "[LoadScene] no LoadingLongState in the state tree; the load of "
                                                  "Arena is dropped"));
    // Gives a load or change that was started after all ten frames to show itself before the
    // checks.
    w.engine.RunFrames(10, 0.02f);
    EXPECT_EQ(States::current(), w.menu);
    EXPECT_EQ(Scenes::ActiveSceneName(), "");
}

} // namespace
