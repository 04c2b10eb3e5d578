// The daily reward streak: what a streak record means in UTC days, the widget's timers and
// bar, and the manager against a real server (the link by pass phrase, one call at a time, a
// failed fetch that leaves nothing to advance).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "core/DateTime.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "online/ParseRecords.h"
#include "online/SocialClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Widget.h"
#include "progression/streak/DailyRewardManager.h"
#include "progression/streak/UIDailyReward.h"
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "online/RealTimeFrames.h"

namespace {

using nlohmann::json;

constexpr std::int64_t kDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kHour = TimeSpan::TicksPerHour;
// 2026-12-31 12:00 UTC.
const std::int64_t kNow = DateTime::FromParts(2026, 12, 31, 12, 0, 0)->Ticks();

// Builds an unfinished streak whose rewards are numbered from day 1, so day d sits at index d - 1.
// Statuses keep their default, and a test sets Earned, Claimed or FinishedAt itself where it needs
// them.
DailyRewardStreak Streak(int days, std::int64_t startedAt)
{
    DailyRewardStreak s;
    s.objectId = "s1";
    s.StartedAt = DateTime::FromTicks(startedAt, DateTimeKind::Utc);
    s.LastCompletedAt = s.StartedAt;
    for (int d = 1; d <= days; ++d) {
        DailyUserReward r;
        r.Reward.DayStreak = d;
        r.Reward.PrizeId = "Money_" + std::to_string(d);
        s.Rewards.push_back(r);
    }
    return s;
}

TEST(DailyRewardStreak, ProgressCountsUtcDatesAndClampsToTheStreak)
{
    // Progress is the number of UTC dates passed plus one, limited to the number of rewards. A
    // start at 23:59 yesterday is just 12 hours and a minute ago yet counts as day 2, while 11
    // hours ago is 01:00 today and stays day 1. Ten days ago would be day 11 and is cut to 7;
    // without rewards the limit is 0.
    struct Case {
        const char* what;
        int days;
        std::int64_t startedAt;
        int progress;
    } cases[] = {
        {"started today", 7, kNow - 11 * kHour, 1},
        {"started yesterday", 7, kNow - kDay, 2},
        {"started yesterday a minute before midnight", 7, kNow - 12 * kHour - TimeSpan::TicksPerMinute, 2},
        {"started ten days ago", 7, kNow - 10 * kDay, 7},
        {"no rewards", 0, kNow - 3 * kDay, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DailyRewards::Progress(Streak(c.days, c.startedAt), kNow), c.progress) << c.what;
    DailyRewardStreak s = Streak(7, kNow - 10 * kDay);
    EXPECT_EQ(DailyRewards::NumberOfDays(s), 7);
    EXPECT_EQ(DailyRewards::NumberOfDays(Streak(0, kNow)), 0);
    EXPECT_FALSE(DailyRewards::HasFinished(s));
    EXPECT_FALSE(DailyRewards::HasRewardToCollect(s));
    // One earned reward on any day is enough, here day 3, even though the streak itself is already
    // at day 7.
    s.Rewards[2].Status = DailyRewardStatus::Earned;
    EXPECT_TRUE(DailyRewards::HasRewardToCollect(s));
    // Finished with all seven days behind it: complete; finished on day 3: failed.
    s.FinishedAt = DateTime::FromTicks(kNow - 23 * kHour, DateTimeKind::Utc);
    // The wrap-up period lasts a day from FinishedAt: 23 hours after it is still inside, and the
    // 25 hours used below are outside.
    EXPECT_TRUE(DailyRewards::InWrapUpPeriod(s, kNow));
    EXPECT_FALSE(DailyRewards::IsFailed(s, kNow));
    // Started two days ago, so it has reached day 3 of 7 by now; finishing with days left over is
    // what makes it failed.
    DailyRewardStreak early = Streak(7, kNow - 2 * kDay);
    early.FinishedAt = DateTime::FromTicks(kNow - 25 * kHour, DateTimeKind::Utc);
    EXPECT_FALSE(DailyRewards::InWrapUpPeriod(early, kNow));
    EXPECT_TRUE(DailyRewards::IsFailed(early, kNow));
    EXPECT_EQ(DailyRewards::FormatSpan(kHour + 2 * TimeSpan::TicksPerMinute + 3 * TimeSpan::TicksPerSecond), "1h 2m 3s");
    // A time already past is shown as zero and not as negative parts, so a late timer never reads
    // below 0h 0m 0s.
    EXPECT_EQ(DailyRewards::FormatSpan(-kHour), "0h 0m 0s");
}

// Runs the widget from its template with the clock held at kNow and no login managers, so the
// streaks come straight from the tests.
class DailyRewardWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the widget exists, so that its first activation and frame already see the
        // fixed time. The clock is global, which is why TearDown resets it.
        Platform::Clock::SetFixedUtc(kNow);
        UIDailyReward::RegisterTemplate();
        auto prototype = Platform::Resources::LoadTemplate(UIDailyReward::kTemplatePath);
        ASSERT_TRUE(prototype);
        object = Platform::SceneObject::Instantiate(*prototype);
        object->SetActive(true);
        widget = object->GetComponent<UIDailyReward>();
        ASSERT_NE(widget, nullptr);
        engine.RunFrame(0.02f);
    }
    void TearDown() override { Platform::Clock::Reset(); }
    // Declared ahead of the object, so the engine outlives the widget when the fixture is
    // destroyed.
    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> object;
    UIDailyReward* widget = nullptr;
};

TEST_F(DailyRewardWidget, AFinishedStreakCountsDownItsLastDayThenRefetches)
{
    EXPECT_EQ(widget->Shown(), UIDailyReward::WidgetType::Facebook) << "logged out";
    DailyRewardStreak s = Streak(7, kNow - 7 * kDay);
    // 23 hours into the wrap-up day leaves 24 - 23 = 1 hour, the text expected on the timer below.
    // The fixed clock keeps that exact, however long the test takes.
    s.FinishedAt = DateTime::FromTicks(kNow - 23 * kHour, DateTimeKind::Utc);
    widget->UpdateStreak(s);
    EXPECT_EQ(widget->Shown(), UIDailyReward::WidgetType::Main);
    ASSERT_TRUE(widget->streakFinishedPanel);
    EXPECT_TRUE(widget->streakFinishedPanel->ActiveSelf()) << "shown once when finished";
    EXPECT_TRUE(widget->streakEnded->ActiveSelf());
    EXPECT_FALSE(widget->progress->ActiveSelf());
    engine.RunFrame(0.02f);
    EXPECT_NE(widget->timerLabel->Text().find("1h 0m 0s"), std::string::npos) << widget->timerLabel->Text();
    // Closes the panel the way a player would leave it, then passes in the same streak again to
    // show that it does not reopen.
    widget->streakFinishedPanel->SetActive(false);
    widget->UpdateStreak(s);
    EXPECT_FALSE(widget->streakFinishedPanel->ActiveSelf()) << "only once per widget";
    // Two hours on: the wrap-up day is over, the widget drops the streak and asks again.
    Platform::Clock::SetFixedUtc(kNow + 2 * kHour);
    // The finish now lies 25 hours back, and it is this frame that notices it. With nobody logged
    // in the new request brings no streak, so the widget falls back to its logged-out view.
    engine.RunFrame(0.02f);
    EXPECT_FALSE(widget->rewardStreak.has_value());
    EXPECT_EQ(widget->Shown(), UIDailyReward::WidgetType::Facebook);
}

// Seven rewards on a bar 700 wide and centred on zero put day d at d * 100 - 350, so day 1 lands
// at -250 and day 7 at the right end, 350.
TEST_F(DailyRewardWidget, TheBarPlacesEachRewardAndAnEmptyStreakHasNoBar)
{
    DailyRewardStreak s = Streak(7, kNow - kDay); // day 2 of 7
    s.Rewards[0].Status = DailyRewardStatus::Claimed;
    s.Rewards[1].Status = DailyRewardStatus::Earned;
    s.Rewards[6].Reward.AlternatePrizeId = "Voucher";
    widget->UpdateStreak(s);
    UIDailyRewardBar* bar = widget->rewardBar.Get();
    // An ASSERT, because the lines below index the milestones directly.
    ASSERT_EQ(bar->milestones.size(), 7u);
    EXPECT_EQ(bar->milestones[0]->Object().GetTransform().LocalPosition().x, static_cast<float>(static_cast<int>(100.0f - 350.0f)));
    EXPECT_EQ(bar->milestones[6]->Object().GetTransform().LocalPosition().x, 350.0f);
    // Day 2 of 7 fills 2 / 7 * 700 = 200, and the fixed 56 on top makes 256.
    EXPECT_EQ(bar->bar->Width(), static_cast<int>(2.0f / 7.0f * 700.0f) + 56);
    EXPECT_TRUE(bar->bar->Object().ActiveSelf());
    // The tick is optional in a milestone; where there is none, the check passes.
    EXPECT_TRUE(bar->milestones[0]->tick ? bar->milestones[0]->tick->ActiveSelf() : true);
    EXPECT_TRUE(widget->collectButton->ActiveSelf()) << "day 2 is earned";
    // Only day 7 was given an alternate prize, and on day 2 the regular picture is the one shown.
    EXPECT_TRUE(widget->regularImage->ActiveSelf());
    EXPECT_FALSE(widget->alternativeImage->ActiveSelf());
    // No rewards at all: no milestones, no bar, nothing divided by zero.
    widget->UpdateStreak(Streak(0, kNow - kDay));
    engine.RunFrame(0.02f);
    // The bar pointer from before is still used here: the update empties the same bar instead of
    // replacing it.
    EXPECT_TRUE(bar->milestones.empty());
    EXPECT_FALSE(bar->bar->Object().ActiveSelf());
    EXPECT_NE(widget->progressLabel->Text().find('0'), std::string::npos) << widget->progressLabel->Text();
}

// The manager against a server on loopback.
class DailyRewardOnline : public ::testing::Test {
protected:
    // The order matters: the HTTP server must be running before its address is known, and the
    // settings need that address before the clients are created and log in on their own.
    void SetUp() override
    {
        std::string error;
        auto db = Vevozer::Server::Database::Open("sqlite:" + folder.File("/server.db"), error);
        ASSERT_TRUE(db) << error;
        Vevozer::Server::BackendOptions options;
        options.log = [](const std::string&) {};
        server = std::make_unique<Vevozer::Server::Backend>(std::move(db), options);
        server->AddLink("blue horse battery", "azure-1", "player_one");
        http = std::make_unique<Vevozer::Server::HttpServer>(*server);
        // Port 0 lets the system pick a free one, so the real address has to be read back from
        // Url().
        ASSERT_TRUE(http->Start("127.0.0.1", 0, error)) << error;
        OnlineSettings::Current().serverUrl = http->Url();
        managers = Platform::SceneObject::Create("SocialManagers");
        managers->AddComponent<BackendClient>();
        managers->AddComponent<SocialClient>();
        managers->AddComponent<LoginManager>()->autoLogin = true;
        manager = managers->AddComponent<DailyRewardManager>().get();
        // Tests start logged in but not yet linked, so each one that needs a streak calls Link
        // first.
        ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedIn; }));
    }
    // Takes things down from the users to the used: the managers while the engine still exists,
    // then the HTTP server before the backend it was built on. The settings are global and go back
    // to their defaults for the next test.
    void TearDown() override
    {
        managers.reset();
        engine.reset();
        http.reset();
        server.reset();
        OnlineSettings::Current() = OnlineSettings{};
    }
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0)
    {
        return OnlineTest::RunFramesUntil(*engine, condition, seconds);
    }
    // Has three results: true for linked, false for refused, and empty when no answer came within
    // the time limit. That is why the result of RunUntil is not looked at here.
    std::optional<bool> Link(const std::string& phrase)
    {
        std::optional<bool> result;
        manager->LoginWithMerrowin(phrase, [&result](bool ok) { result = ok; });
        RunUntil([&] { return result.has_value(); });
        return result;
    }

    SaveTest::DataFolder folder;
    std::unique_ptr<Vevozer::Server::Backend> server;
    std::unique_ptr<Vevozer::Server::HttpServer> http;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::shared_ptr<Platform::SceneObject> managers;
    DailyRewardManager* manager = nullptr;
};

TEST_F(DailyRewardOnline, ALinkedAccountFetchesEveryFieldAndAdvancesOneCallAtATime)
{
    Platform::LogCapture log;
    // A refused phrase is an answer of false, not an empty result, so this also proves that the
    // server replied.
    EXPECT_EQ(Link("wrong words"), std::optional<bool>(false));
    EXPECT_TRUE(log.Contains("Failed to login with Merrowin!"));
    EXPECT_EQ(Link("blue horse battery"), std::optional<bool>(true));
    EXPECT_EQ(BackendClient::Instance()->CurrentUser()->fields["azureId"], "azure-1");
    EXPECT_EQ(BackendClient::Instance()->CurrentUser()->fields["azureUsername"], "player_one");
    // A wrong phrase afterwards leaves the link as it was.
    EXPECT_EQ(Link("wrong words"), std::optional<bool>(false));
    EXPECT_EQ(BackendClient::Instance()->CurrentUser()->fields["azureId"], "azure-1");

    std::optional<DailyRewardStreak> fetched;
    bool answered = false;
    manager->GetCurrentDailyRewards([&](const std::optional<DailyRewardStreak>& s) {
        fetched = s;
        answered = true;
    });
    // The busy state is set inside the call, before any frame runs, and GetUpdateState is its
    // opposite: false while a fetch is under way.
    EXPECT_TRUE(manager->isUpdatingStreak);
    EXPECT_FALSE(manager->GetUpdateState());
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    ASSERT_TRUE(fetched);
    // Every field the server writes arrives under the keys both sides use.
    EXPECT_FALSE(fetched->objectId.empty());
    EXPECT_EQ(fetched->UserId, BackendClient::Instance()->CurrentUser()->objectId);
    EXPECT_TRUE(fetched->StartedAt && fetched->LastCompletedAt && fetched->createdAt && fetched->updatedAt);
    // A streak that has just begun has all its other dates but no finish date.
    EXPECT_FALSE(fetched->FinishedAt);
    ASSERT_EQ(fetched->Rewards.size(), 7u);
    EXPECT_EQ(fetched->Rewards[6].Reward.DayStreak, 7);
    EXPECT_FALSE(fetched->Rewards[0].Reward.PrizeId.empty());
    EXPECT_FALSE(fetched->Rewards[6].Reward.AlternatePrizeId.empty());
    EXPECT_EQ(fetched->Rewards[0].Status, DailyRewardStatus::None);

    // Three missions in one frame: each waits for the one before; the third earns day 1.
    std::vector<int> seen;
    manager->OnStreakUpdated.Subscribe(&seen, [&seen](const std::optional<DailyRewardStreak>& s) { seen.push_back(s ? s->CompletedChallenges : -1); });
    // Taken after the link and fetch calls, so the later check counts the three missions alone.
    const int calls = manager->calls;
    // No frame runs between the three requests, so the second and third arrive while the first is
    // still open and have to wait instead of being merged or dropped.
    for (int i = 0; i < 3; ++i) manager->UpdateDailyRewardStreak();
    ASSERT_TRUE(RunUntil([&] { return seen.size() == 3; }));
    // The third mission completes the day: the counter goes 1, 2 and then back to 0 as day 1 turns
    // Earned. An update without a streak would show up as -1.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(manager->calls, calls + 3);
    ASSERT_TRUE(manager->currentRewardStreak);
    EXPECT_EQ(manager->currentRewardStreak->Rewards[0].Status, DailyRewardStatus::Earned);
    // The subscription writes into a local vector, and the manager lives on until TearDown, so it
    // has to be removed before the test returns.
    manager->OnStreakUpdated.Unsubscribe(&seen);
}

TEST_F(DailyRewardOnline, AFailedFetchLeavesNothingToAdvanceAndLoggedOutNothingIsAsked)
{
    ASSERT_EQ(Link("blue horse battery"), std::optional<bool>(true));
    // Stopped after linking, so the fetch fails at the connection and not for want of a login or a
    // link.
    http->Stop();
    Platform::LogCapture log;
    bool answered = false;
    manager->GetCurrentDailyRewards([&](const std::optional<DailyRewardStreak>& s) {
        EXPECT_FALSE(s);
        answered = true;
    });
    ASSERT_TRUE(RunUntil([&] { return answered; }));
    EXPECT_TRUE(log.Contains("Failed to get daily rewards!"));
    EXPECT_FALSE(manager->currentRewardStreak);
    const int calls = manager->calls;
    // Both ways of advancing need a held streak, and the failed fetch left none. The 20 frames
    // give a wrongly queued call time to go out before the count is compared.
    manager->UpdateDailyRewardStreak();
    manager->CompleteDayForRewardStreak();
    for (int i = 0; i < 20; ++i) engine->RunFrame(0.02f);
    EXPECT_EQ(manager->calls, calls) << "no streak held: nothing to advance";
    // A failed fetch must also end the busy state, or later requests would wait for good.
    EXPECT_TRUE(manager->GetUpdateState());

    // Logging out has to complete even though the server can no longer be reached.
    LoginManager::Instance()->Logout();
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    answered = false;
    manager->GetCurrentDailyRewards([&](const std::optional<DailyRewardStreak>& s) {
        EXPECT_FALSE(s);
        answered = true;
    });
    // Checked without running a frame: the callback comes within the call, and the unchanged count
    // below shows that no request was made for it.
    EXPECT_TRUE(answered) << "logged out: none at once";
    EXPECT_EQ(manager->calls, calls);
}

TEST_F(DailyRewardOnline, TheWidgetAsksForTheLinkOnceAndThenShowsTheStreak)
{
    UIDailyReward::RegisterTemplate();
    // Local to the test, so the widget is destroyed when the body ends, before TearDown removes
    // the managers it works with.
    auto object = Platform::SceneObject::Instantiate(*Platform::Resources::LoadTemplate(UIDailyReward::kTemplatePath));
    object->SetActive(true);
    UIDailyReward* widget = object->GetComponent<UIDailyReward>();
    EXPECT_EQ(widget->Shown(), UIDailyReward::WidgetType::Merrowin) << "signed in, not linked";
    auto* panel = widget->merrowinWidgets->GetComponent<UIMerrowinLinkPanel>();
    ASSERT_NE(panel, nullptr);
    const int calls = manager->calls;
    panel->Submit(); // empty: refused here, never sent
    // Still equal to the count taken before Submit, so the empty phrase never became a call.
    EXPECT_EQ(manager->calls, calls);
    panel->passphrase->SetValue("blue horse battery");
    panel->Submit();
    // Nothing reopens the widget here: a successful link alone must lead it to fetch the streak
    // and switch to the main view.
    ASSERT_TRUE(RunUntil([&] { return widget->Shown() == UIDailyReward::WidgetType::Main; }));
    ASSERT_TRUE(widget->rewardStreak);
    EXPECT_EQ(DailyRewards::NumberOfDays(*widget->rewardStreak), 7);
    EXPECT_EQ(widget->rewardBar->milestones.size(), 7u);
    // Later openings go straight to the streak.
    object->SetActive(false);
    object->SetActive(true);
    // Each opening fetches again, so the loading view comes first; the link view must not return,
    // because the account keeps its link.
    EXPECT_EQ(widget->Shown(), UIDailyReward::WidgetType::Loading);
    ASSERT_TRUE(RunUntil([&] { return widget->Shown() == UIDailyReward::WidgetType::Main; }));
}

} // namespace
