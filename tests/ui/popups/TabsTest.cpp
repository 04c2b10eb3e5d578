/*
 * Puts together tab controllers with recording tabs and checks which page is open, how the widgets
 * fade and what is remembered. The controller picks its opening tab when it becomes active, from
 * the profile field that matches its game mode and location; a click selects another tab and
 * writes its index back. Scene data and profile values therefore have to be in place before the
 * controller is switched on. The last test needs no controller: it raises the login event and
 * checks that UISettings rewrites the remembered indexes.
 */
#include "../widgets/FakeUIProfile.h"
#include "../widgets/UiTestScene.h"

#include "platform/engine/Log.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Sprite.h"
#include "ui/popups/UISettings.h"
#include "ui/popups/UITab.h"
#include "ui/popups/UITabController.h"
#include "ui/widgets/UIGameLinks.h"

#include <vector>

using namespace Platform;
using F = UIProfileLink::IntField;

namespace {

// A tab page that records what the controller tells it.
class RecordingTab : public UITab {
public:
    PLATFORM_CLONEABLE(RecordingTab)
    RecordingTab() = default;
    RecordingTab(const RecordingTab&) = default;

    // Points to the fixture's list, shared by the tabs so that the order of calls across them
    // shows. Null means nothing is recorded.
    std::vector<std::string>* log = nullptr;
    // Replaces the base version without calling it, so the selected flag and the alphas the tests
    // check cannot depend on it.
    void OnTabSelected() override
    {
        if (log) log->push_back(Object().Name() + "+");
    }
    void OnTabDeselected() override
    {
        if (log) log->push_back(Object().Name() + "-");
    }
};

class TabScene : public UiTestScene {
protected:
    TabScene() { UIGameLinks::Reset(); }
    // The links are static. A hook set by a test may capture its locals by reference, as the login
    // test does, so it must not outlive the test.
    ~TabScene() override { UIGameLinks::Reset(); }

    // A controller with `count` tabs side by side, each with a button, a shadow and a page with a
    // scroll view. The controller starts inactive so the scene data can be set first.
    UITabController* Build(int count, GameMode mode, TabLocation location)
    {
        controllerObject = SceneObject::Create("Tabs", root.get());
        controllerObject->SetActive(false);
        auto* controller = controllerObject->AddComponent<UITabController>().get();
        controller->TabsGameMode = mode;
        controller->TabsLocation = location;
        // Build can run several times in a test, so the pointers to the previous controller's tabs
        // are dropped. The call log is not cleared.
        tabs.clear();
        for (int i = 0; i < count; ++i) {
            auto* button = AddWidget("Tab" + std::to_string(i), 100.0f + 150.0f * i, 500, 120, 40, controllerObject.get());
            auto* tab = button->Object().AddComponent<RecordingTab>().get();
            tab->log = &log;
            tab->TabButtonWidget = Ref<UI::Widget>(button);
            auto* shadow = AddWidget<UI::Sprite>("Shadow", 0, 0, 120, 40, &button->Object(), false);
            tab->TabButtonShadowSprite = Ref<UI::Sprite>(shadow);
            auto* page = AddWidget("Page", 300, 200, 400, 300, &button->Object(), false);
            tab->TabContentsWidget = Ref<UI::Widget>(page);
            auto scroll = SceneObject::Create("Scroll", &page->Object());
            scroll->AddComponent<UI::Panel>();
            scroll->AddComponent<UI::ScrollView>();
            tab->ResultsScrollView = Ref<SceneObject>(scroll.get());
            tabs.push_back(tab);
        }
        return controller;
    }

    FakeUIProfile profile;
    std::shared_ptr<SceneObject> controllerObject;
    std::vector<RecordingTab*> tabs;
    std::vector<std::string> log;
};

TEST_F(TabScene, OpensOnTheRememberedTabHeldToTheTabsThereAre)
{
    struct Case {
        GameMode mode;
        TabLocation location;
        F field;
        int remembered, opened;
    };
    // With three tabs the index is held to 0 to 2: 7 opens tab 2 and -3 opens tab 0. The last two
    // rows match no field, so tab 0 opens although the summary field says 2.
    const Case cases[] = {
        {GameMode::FREESTYLE, TabLocation::RaceSelect, F::FreestyleTabSelectedRaceSelect, 1, 1},
        {GameMode::FREESTYLE, TabLocation::Intro, F::FreestyleTabSelectedIntro, 7, 2},
        {GameMode::FREESTYLE, TabLocation::Summary, F::FreestyleTabSelectedSummary, -3, 0},
        {GameMode::CHALLENGE, TabLocation::RaceSelect, F::ChallengeTabSelectedRaceSelect, 2, 2},
        {GameMode::CHALLENGE, TabLocation::Intro, F::ChallengeTabSelectedIntro, 0, 0},
        {GameMode::CHALLENGE, TabLocation::Summary, F::ChallengeTabSelectedSummary, 1, 1},
        {GameMode::TOURNAMENT, TabLocation::Summary, F::FreestyleTabSelectedSummary, 2, 0},
        {GameMode::FREESTYLE, static_cast<TabLocation>(5), F::FreestyleTabSelectedSummary, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.mode) + " " + std::to_string(static_cast<int>(c.location)));
        profile.ints = {{c.field, c.remembered}};
        UITabController* controller = Build(3, c.mode, c.location);
        controllerObject->SetActive(true);
        EXPECT_EQ(controller->CurrentTab(), c.opened);
        for (int i = 0; i < 3; ++i) {
            const bool shown = i == c.opened;
            EXPECT_EQ(tabs[i]->_isSelected, shown) << i;
            // No frame has run, so opening must set the alphas at once and not fade them.
            EXPECT_FLOAT_EQ(tabs[i]->TabContentsWidget->Alpha(), shown ? 1.0f : 0.0f);
            EXPECT_FLOAT_EQ(tabs[i]->TabButtonWidget->Alpha(), shown ? 1.0f : 0.4f);
            EXPECT_FLOAT_EQ(tabs[i]->TabButtonShadowSprite->Alpha(), shown ? 0.0f : 0.4f);
        }
        SceneObject::DestroyImmediate(controllerObject.get());
    }
}

TEST_F(TabScene, ClickedTabIsShownWithFadesAndRemembered)
{
    profile.ints = {{F::ChallengeTabSelectedSummary, 0}};
    UITabController* controller = Build(3, GameMode::CHALLENGE, TabLocation::Summary);
    controllerObject->SetActive(true);
    // Drops the calls made while opening, so the list below holds the click alone.
    log.clear();
    Tap(tabs[2]->Object());
    EXPECT_EQ(controller->CurrentTab(), 2);
    EXPECT_EQ(profile.ints[F::ChallengeTabSelectedSummary], 2);
    // Tab1 is told as well though it was not open: every tab but the chosen one is deselected, in
    // index order.
    EXPECT_EQ(log, (std::vector<std::string>{"Tab0-", "Tab1-", "Tab2+"}));
    EXPECT_FLOAT_EQ(tabs[2]->TabContentsWidget->Alpha(), 1.0f) << "the page shows at once";
    EXPECT_FLOAT_EQ(tabs[0]->TabContentsWidget->Alpha(), 0.0f);
    Frame(3); // the button fades take 0.2 s
    EXPECT_FLOAT_EQ(tabs[2]->TabButtonWidget->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(tabs[0]->TabButtonWidget->Alpha(), 0.4f);
    EXPECT_FLOAT_EQ(tabs[2]->TabButtonShadowSprite->Alpha(), 0.0f);

    // Coming back to the screen restores the choice; other modes remember nothing.
    controllerObject->SetActive(false);
    controllerObject->SetActive(true);
    EXPECT_EQ(controller->CurrentTab(), 2);
    SceneObject::DestroyImmediate(controllerObject.get());
    profile.ints.clear();
    Build(2, GameMode::MULTIPLAYER, TabLocation::Summary);
    controllerObject->SetActive(true);
    Tap(tabs[1]->Object());
    EXPECT_TRUE(profile.ints.empty());
}

TEST_F(TabScene, TabOutsideTheSetHidesEveryTab)
{
    UITabController* controller = Build(2, GameMode::FREESTYLE, TabLocation::Intro);
    controllerObject->SetActive(true);
    const int before = controller->CurrentTab();
    auto strayObject = SceneObject::Create("Stray", root.get());
    auto* stray = strayObject->AddComponent<UITab>().get();
    // The stray tab is not in the controller's set, so there is no index to move to: CurrentTab
    // keeps its value while the controller's own tabs are hidden. Null is accepted too and selects
    // nothing.
    controller->SetSelectedTab(stray, true);
    EXPECT_EQ(controller->CurrentTab(), before);
    EXPECT_FALSE(tabs[0]->_isSelected);
    EXPECT_FALSE(tabs[1]->_isSelected);
    controller->SetSelectedTab(nullptr, true);
    EXPECT_FALSE(tabs[0]->_isSelected);

    // After the controller is gone, clicks on its tabs reach nothing.
    tabs[0]->GetTransform().SetParent(nullptr);
    // The tab was moved out from under the controller first, so it outlives it and its listener
    // count can still be read.
    SceneObject::DestroyImmediate(controllerObject.get());
    EXPECT_EQ(tabs[0]->OnSelect.Count(), 0u);
}

TEST_F(TabScene, PageScrollViewGoesBackToItsStart)
{
    UITabController* controller = Build(1, GameMode::FREESTYLE, TabLocation::Intro);
    (void)controller;
    controllerObject->SetActive(true);
    auto* scroll = tabs[0]->ResultsScrollView->GetComponent<UI::ScrollView>();
    scroll->movement = UI::ScrollMovement::Vertical;
    auto* panel = scroll->GetPanel();
    panel->clipping = UI::Clipping::SoftClip;
    panel->SetBaseClipRegion(Vec4(0, 0, 400, 300));
    auto* content = AddWidget("Rows", 0, -350, 400, 1000, &scroll->Object(), false);
    (void)content;
    scroll->ResetPosition();
    // The rows are 1000 tall in a 300 high clip, so 700 can scroll; 200 of that is about 0.29,
    // clear of the 0.1 limit.
    scroll->MoveRelative(Vec3(0, 200, 0));
    // Without a real move the check after the reset would pass even if nothing had been reset.
    ASSERT_GT(scroll->DragAmount().y, 0.1f);
    tabs[0]->ResetScrollViewPosition();
    EXPECT_NEAR(scroll->DragAmount().y, 0.0f, 1e-4f);

    LogCapture logLines;
    // The tab's own object has no scroll view. The cached one is cleared as well, so that the tab
    // has to look again when it is switched back on.
    tabs[0]->ResultsScrollView = Ref<SceneObject>(&tabs[0]->Object());
    tabs[0]->_scrollView.Reset();
    tabs[0]->Object().SetActive(false);
    tabs[0]->Object().SetActive(true);
    EXPECT_TRUE(logLines.Contains(LogLevel::Warning, "No scroll view found"));
    tabs[0]->ResultsScrollView.Reset();
    tabs[0]->ResetScrollViewPosition();
    EXPECT_TRUE(logLines.Contains(LogLevel::Warning, "ResultsScrollView not selected."));
}

TEST_F(TabScene, LoggingInOpensEveryRememberedPageOnTheLeaderboard)
{
    // None of the six starts at 1, so finding 1 everywhere later proves that each was written. The
    // mix of 0, 2 and 3 shows that the old value plays no part.
    profile.ints = {{F::FreestyleTabSelectedRaceSelect, 0}, {F::FreestyleTabSelectedIntro, 2},
                    {F::FreestyleTabSelectedSummary, 0},    {F::ChallengeTabSelectedRaceSelect, 3},
                    {F::ChallengeTabSelectedIntro, 0},      {F::ChallengeTabSelectedSummary, 2}};
    const auto before = profile.ints;
    auto settings = SceneObject::Create("UISettings");
    settings->AddComponent<UISettings>();
    Frame();
    UIGameLinks::LoginState state = UIGameLinks::LoginState::LoggingIn;
    // Reads state by reference, so changing the local is enough to log in.
    UIGameLinks::loginState = [&] { return state; };
    LogCapture logLines;
    UIGameLinks::LoginChanged->Raise();
    EXPECT_EQ(profile.ints, before);
    EXPECT_TRUE(logLines.Contains("Facebook not LoggedIn."));
    state = UIGameLinks::LoginState::LoggedIn;
    UIGameLinks::LoginChanged->Raise();
    EXPECT_EQ(profile.ints.size(), 6u);
    for (const auto& [field, index] : profile.ints)
        EXPECT_EQ(index, 1) << static_cast<int>(field);
    EXPECT_TRUE(logLines.Contains("Updating UITab's to show social leaderboard."));

    SceneObject::DestroyImmediate(settings.get());
    // LoginChanged is shared, so a listener left behind would be called after its component is
    // gone.
    EXPECT_EQ(UIGameLinks::LoginChanged->Count(), 0u);
}

} // namespace
