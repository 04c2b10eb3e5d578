/*
 * Runs the started game through a profile's progression and checks the results in the live
 * profile, in the local save and on the embedded server. Both tests start the game first and make
 * their engine afterwards with world.Restart, then boot the save and work on the profile that
 * ProfileSave::Live returns. In the first test the race callbacks hand their results out through
 * captured locals, which are checked once RunRace has returned. The second test waits on real time
 * through RunOnline, because the server's answers arrive some frames after they are asked for.
 * What the tests install in process-wide places, such as providers, subscriptions and settings, is
 * taken out again before StopGame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "core/gameplay/GameplayData.h"
#include "core/services/ServiceManager.h"
#include "flow/GameStartup.h"
#include "flow/OnlineStartup.h"
#include "flow/race/RaceHarness.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "online/OnlineAchievements.h"
#include "online/RewardedVideos.h"
#include "online/VevozerAnalytics.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/input/Input.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/Analytics.h"
#include "platform/services/GameServices.h"
#include "profile/CarProfile.h"
#include "profile/WorkItems.h"
#include "profile/WorkManager.h"
#include "profile/save/SaveWorld.h"
#include "progression/achievements/VelkorAchievements.h"
#include "progression/analytics/AdvertInitializer.h"
#include "progression/levels/CarRepLevelManager.h"
#include "progression/levels/RepLevelManager.h"
#include "progression/prizes/Prize.h"
#include "progression/prizes/RacePrizePresenter.h"
#include "progression/prizes/UIVideoAdForPrize.h"
#include "progression/results/ReportResults.h"
#include "scoring/rewards/RewardManager.h"
#include "server/Backend.h"

namespace {

using Platform::SceneObject;

// A rewarded video that plays when asked and rewards when the test says.
class PlayedVideo : public RewardedVideoProvider {
public:
    // Both callbacks are empty until ShowVideo stores them, and calling an empty std::function
    // throws, so a test has to get the video shown before it rewards or closes it.
    std::function<void(bool)> closed;
    std::function<void()> rewarded;
    bool IsVideoReady() override { return true; }
    void ShowVideo(std::function<void(bool)> c, std::function<void()> r) override {
        closed = std::move(c);
        rewarded = std::move(r);
    }
};

// Takes the entry under WriteHead as the newest result. The index is checked by at(), so an empty
// history throws instead of reading past its end. A result is kept as a share of three targets:
// two met targets read back as 2 / 3, about 0.667.
float NewestStars(ProfileSave& profile) {
    const auto& in = *profile.GetFreestyleStatsTracker().Internals;
    return in.PlayerWinLossHistory.at(static_cast<std::size_t>(in.WriteHead));
}

// The game started as app/ starts it, an engine made afterwards with a booted save: the level
// managers and the work manager are there, a resume lifts a negative reputation, garage work is
// cancelled for 0.8 of its money, and a freestyle round driven by the race harness is settled
// by the results report as the summary state settles it.
TEST(ProgressionStartup, TheGameLevelsCancelsWorkAndSettlesAFreestyleRoundIntoTheProfile) {
    SaveTest::SaveWorld world;
    StartGame();
    world.Restart();
    ASSERT_TRUE(world.Boot());
    auto profile = ProfileSave::Live();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(RepLevelManager::Instance(), nullptr) << "made for each engine by the start-up";
    ASSERT_NE(CarRepLevelManager::Instance(), nullptr);
    ASSERT_TRUE(WorkManager::IsSetUp());
    ASSERT_TRUE(ProfileServices::Hooks().repLevelFromRep);
    // The registry holds the achievements service; the advertising id was asked for and answered.
    ASSERT_NE(Vumo::Services::ServiceManager::Get<VelkorAchievements>(VelkorAchievements::kServiceID), nullptr);
    EXPECT_EQ(VelkorAchievements::Get()->AllPlatformIDs.size(), 13u);
    // Exactly one request is expected, so asking twice during the start-up fails here just as not
    // asking does.
    EXPECT_EQ(Platform::AdvertisingId::Requests(), 1);
    auto* advert = SceneObject::FindObjectOfType<AdvertInitializer>(true);
    ASSERT_NE(advert, nullptr);
    world.Frame(); // the platform answers at a frame start
    EXPECT_TRUE(advert->answered);
    ASSERT_NE(VevozerAnalytics::Instance(), nullptr) << "the daily counters, saved at pause and quit";

    // Away and back: the reputation is raised to its level's start.
    profile->SetPlayerRep(-5);
    world.engine->EnterBackground();
    world.Frame();
    // Going to the background must leave the value alone. This catches a lift made at the wrong
    // moment, before the return that should cause it.
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), -5);
    world.engine->ReturnFromBackground();
    world.Frame();
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), 0);

    // Timed work started and cancelled.
    profile->SetPlayerMoney(5000);
    auto work = std::make_shared<EnginePurchaseWorkItem>();
    work->_adcWorkAction = std::make_shared<ActionDescription>(ActionDescription::ActionType::UPGRADE);
    work->_wkcWorkCatagory = WorkCategory::ENGINE;
    work->_fWorkCost = 1000;
    // A finish time that lies ahead keeps the item running until the test cancels it.
    ASSERT_TRUE(work->SetWorkTimeFromNow(30));
    profile->GetCar(-1)->AddWorkItem(work);
    ASSERT_TRUE(work->StartWork());
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 4000);
    int cancelled = 0;
    // The counter's address is the subscription key, and the same address is handed to Unsubscribe
    // at the end. The lambda refers to a local, so the subscription must not outlive this test.
    WorkManager::WorkFinishEvent().Subscribe(&cancelled, [&cancelled](const std::shared_ptr<WorkItem>&) { ++cancelled; });
    WorkManager::ActiveWorkManager()->CancelWorkItem(work);
    // Starting took the full cost, 5000 - 1000 = 4000, and the cancel gives back 1000 * 0.8 = 800,
    // which makes 4800.
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), 4800);
    // A cancel is announced through the finish event, and only once.
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(profile->GetCar(-1)->_witWorkItems.empty());

    // A freestyle round, settled in the race's scene.
    int quickSaves = 0;
    VelkorSaveSystem::OnQuickSave->Subscribe(&quickSaves, [&quickSaves] { ++quickSaves; });
    // Baselines for the round, read after the garage work: money is 4800 and reputation 0 at this
    // point, and the earnings are measured from there.
    const float money = profile->GetPlayerMoney();
    const float rep = profile->GetPlayerRep();
    std::vector<Platform::Analytics::Event> events;
    float score = 0;
    float expectedMoney = 0, expectedRep = 0;
    // Stays at -1 if onFinish stops before it settles the round. The check for a rating of at
    // least 0 after the race then ends the test.
    int rating = -1;
    // The tracker as the race left it (the opponents fill its first results at the start).
    std::size_t roundsBefore = 0;
    int historyLength = 0;
    // One race to the next prize.
    profile->LastRacePrizeInformation->NumRacesLeftForPrize = 1;
    RaceOptions options;
    options.seconds = 20;
    options.printMoves = false;
    options.engine = world.engine.get(); // the game's own client, with its save system
    options.onSetUp = [](RaceSession&) {
        // The report object has to exist before the race ends, because onFinish reaches it through
        // Instance().
        SceneObject::Create("ReportResults")->AddComponent<ReportResults>();
        return true;
    };
    options.onFinish = [&](RaceSession& session, RaceReport&) {
        // A failed ASSERT in this lambda leaves only the lambda, and the test itself carries on
        // after RunRace. The starting values of rating, roundsBefore and historyLength are chosen
        // so that a later ASSERT fails in that case.
        ASSERT_NE(session.rewardManager, nullptr);
        auto* gameplay = GameplayData::Instance();
        ASSERT_NE(gameplay, nullptr);
        ASSERT_EQ(gameplay->gameMode, GameMode::FREESTYLE);
        gameplay->SetScoreTargets();
        // The summary state rounds the score, then the report settles the round.
        session.rewardManager->RoundResult();
        // Read after the rounding, so the targets are judged by the same score that the analytics
        // event has to carry.
        score = session.rewardManager->score;
        // What the round is worth: every met target's rewards and the round's own reputation.
        rating = 0;
        expectedMoney = money;
        // The expected sums are worked out before Report runs, from the baselines and the reward
        // manager, so they do not depend on what the report writes to the profile.
        expectedRep = rep + static_cast<float>(session.rewardManager->reputation + session.rewardManager->carReputationBonus);
        // Each met target counts towards all three sums. With two targets met, rating is 2, both
        // money rewards and both reputation rewards are added, and the stars expected later are 2
        // / 3.
        for (auto& target : gameplay->ScorePerformanceTargets)
            if (target.Check(score)) {
                ++rating;
                expectedMoney += target.MoneyReward;
                expectedRep += target.ReputationReward;
            }
        ASSERT_NE(ReportResults::Instance(), nullptr);
        // Must be read before Report, which adds this round to the history.
        roundsBefore = profile->GetFreestyleStatsTracker().Internals->PlayerWinLossHistory.size();
        historyLength = profile->GetFreestyleStatsTracker().GetHistoryLength();
        ReportResults::Instance()->Report();
        // A copy, so events recorded or dropped after this point do not change what is checked
        // below.
        events = Platform::Analytics::Events();
    };
    std::ostringstream out;
    // onFinish runs inside this call, so the locals it captured are filled in when it returns.
    RaceReport report = RunRace(out, options);
    ASSERT_TRUE(report.ran) << out.str();
    EXPECT_GT(score, 0) << "the demonstration driver scores";

    // Gives the next check its meaning: for a round worth nothing, expectedRep would equal rep and
    // the comparison would pass without any reward.
    EXPECT_GT(profile->GetPlayerRep(), rep);
    EXPECT_FLOAT_EQ(profile->GetPlayerRep(), expectedRep);
    EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), expectedMoney);
    ASSERT_GE(rating, 0);
    // The size can grow by one only while the history is shorter than its full length.
    ASSERT_LT(roundsBefore, static_cast<std::size_t>(historyLength)) << "room for the round in the history";
    EXPECT_EQ(profile->GetFreestyleStatsTracker().Internals->PlayerWinLossHistory.size(), roundsBefore + 1)
        << "the round's stars are recorded";
    EXPECT_FLOAT_EQ(NewestStars(*profile), static_cast<float>(rating) / 3.0f);
    auto level = profile->LevelManager().GetLevelSave("ShippingYard_Freestyle_01", false);
    EXPECT_NE(level, nullptr) << "the round is recorded on its level";
    const Platform::Analytics::Event* finished = nullptr;
    // The loop does not stop at a match, so the last event of that name wins. The pointer refers
    // into events, which must stay unchanged while it is used.
    for (const auto& e : events)
        if (e.name == "FreestyleComplete") finished = &e;
    ASSERT_NE(finished, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : finished->values) keys.push_back(key);
    // The order matters as well as the names, because the checks below pick the values by index: 4
    // is the score, 5 the reputation, 6 the money and 7 the rating.
    EXPECT_EQ(keys, (std::vector<std::string>{"ActiveCarName", "ActiveCarLevel", "PlayerLevel", "LoadedLevelName",
                                             "FreestyleScore", "RepEarned", "MoneyEarned", "PerformanceRating"}));
    // std::get throws when the value has another type, so these lines also fix the types: float
    // for the first three, a 32-bit integer for the rating.
    EXPECT_FLOAT_EQ(std::get<float>(finished->values[4].second), score);
    EXPECT_FLOAT_EQ(std::get<float>(finished->values[5].second), profile->GetPlayerRep() - rep);
    EXPECT_FLOAT_EQ(std::get<float>(finished->values[6].second), expectedMoney - money);
    EXPECT_EQ(std::get<std::int32_t>(finished->values[7].second), rating);
    // The save may finish some frames after the report, so frames are run until the counter moves
    // and only then is the stored profile read.
    ASSERT_TRUE(world.RunUntil([&quickSaves] { return quickSaves > 0; })) << "the report's quick save";
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_FLOAT_EQ(saved->GetPlayerRep(), profile->GetPlayerRep());
    EXPECT_FLOAT_EQ(saved->GetPlayerMoney(), profile->GetPlayerMoney());
    EXPECT_FLOAT_EQ(NewestStars(*saved), static_cast<float>(rating) / 3.0f);

    // The results screen counts the race off; the prize is due, watched and claimed.
    profile->LastRacePrizeInformation->NumRacesLeftForPrize -= 1.0f;
    PlayedVideo video;
    // The provider is a local of this test, so it has to be taken out again before the test
    // returns.
    RewardedVideos::SetProvider(&video);
    ASSERT_TRUE(RacePrizePresenter::ShouldDisplayPrizeButton());
    auto blocking = SceneObject::Create("Blocking");
    auto prizePanel = SceneObject::Create("PrizePanel");
    auto errorPanel = SceneObject::Create("Error");
    // The panels start hidden, so finding the prize panel active later shows that the flow opened
    // it.
    for (auto* p : {blocking.get(), prizePanel.get(), errorPanel.get()}) p->SetActive(false);
    auto flow = SceneObject::Create("PrizeVideo")->AddComponent<UIVideoAdForPrize>();
    flow->BlockingPanel = blocking.get();
    flow->PrizePanel = prizePanel.get();
    flow->PrizeWatchAdErrorPanel = errorPanel.get();
    auto presenter = SceneObject::Create("PrizeButton")->AddComponent<RacePrizePresenter>();
    Platform::StoredSettings::SetInt(RacePrizePresenter::kWarningKey, 0);
    // Which prize comes up is not fixed, so the money and the voucher count are both noted.
    const float moneyBeforePrize = profile->GetPlayerMoney();
    const std::size_t vouchersBefore = profile->Vouchers->Vouchers.size();
    const int savesBeforePrize = quickSaves;
    // The click has to reach ShowVideo before it returns, since the callback is checked right away
    // with no frame in between.
    presenter->OnClick();
    ASSERT_TRUE(video.rewarded);
    video.rewarded();
    video.closed(true);
    world.Frames(100);
    ASSERT_TRUE(prizePanel->ActiveSelf());
    // The press and the release fall in different frames, so code that looks at the input once a
    // frame sees both.
    Platform::Input::PressMouse(0);
    world.Frames(2);
    Platform::Input::ReleaseMouse(0);
    world.Frames(30);
    const Prize& claimed = flow->ShownPrize();
    // None is ruled out first, because the else branch below takes whatever is not money to be a
    // voucher.
    ASSERT_NE(claimed.Type, Prize::PrizeType::None);
    if (claimed.Type == Prize::PrizeType::Money) EXPECT_FLOAT_EQ(profile->GetPlayerMoney(), moneyBeforePrize + claimed.Money.BaseAmount);
    else EXPECT_EQ(profile->Vouchers->Vouchers.size(), vouchersBefore + 1);
    EXPECT_TRUE(profile->LastRacePrizeInformation->HasEverClaimedPrize);
    EXPECT_GT(profile->LastRacePrizeInformation->NumRacesTillNextPrize(), 0) << "the countdown starts again";
    EXPECT_GT(quickSaves, savesBeforePrize);
    // The provider and both subscriptions refer to locals of this test and go before those do. The
    // input is reset so that no mouse state reaches the next test.
    RewardedVideos::SetProvider(nullptr);
    Platform::Input::Reset();
    VelkorSaveSystem::OnQuickSave->Unsubscribe(&quickSaves);
    WorkManager::WorkFinishEvent().Unsubscribe(&cancelled);
    StopGame();
}

// Runs frames until the condition holds or the given seconds of real time have passed, and returns
// false on a timeout. The condition is asked after each frame, so one that already holds still
// costs a frame, while zero or negative seconds return false without running one. The steady clock
// keeps changes to the system time from moving the deadline.
bool RunOnline(SaveTest::SaveWorld& world, const std::function<bool()>& condition, double seconds = 15.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        world.Frame();
        if (condition()) return true;
        // Leaves processor time for the threads that answer. At 2 ms a turn, the default 15
        // seconds allow at most about 7500 frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

// Against the embedded server: the platform's achievements are kept on the player's account and
// the daily counters go up once logged in.
TEST(ProgressionStartup, AchievementsReachTheAccountAndTheDailyCountersTheServer) {
    SaveTest::SaveWorld world;
    StartGame();
    std::string error;
    ASSERT_TRUE(StartOnline({}, error)) << error;
    OnlineSettings::Current().requestTimeout = 2.0;
    // The engine is made after both starts, so the online part is already running when the save
    // boots.
    world.Restart();
    ASSERT_TRUE(world.Boot());
    auto profile = ProfileSave::Live();
    ASSERT_NE(profile, nullptr);
    // Counted before the login is waited for; the same 2 has to turn up in the server's record
    // later.
    VevozerAnalytics::instance()->Increment("Car_01", "VIEW", 2);
    ASSERT_TRUE(RunOnline(world, [] { return LoginManager::Instance() && LoginManager::Instance()->isLoggedIn(); }));
    ASSERT_NE(Platform::GameServices::CurrentAchievementStore(), nullptr);
    EXPECT_EQ(Platform::GameServices::CurrentAchievementStore(), OnlineAchievements::Instance());

    Platform::GameServices::SetAccount("player-1", "One");
    VelkorAchievements* achievements = VelkorAchievements::Get();
    ASSERT_NE(achievements, nullptr);
    bool signedIn = false;
    achievements->DoSocialAuthentication([&signedIn](bool ok) { signedIn = ok; });
    // Being signed in is not enough. The optional stays empty until the achievements are there,
    // and the car is added only after that.
    ASSERT_TRUE(RunOnline(world, [&] { return signedIn && achievements->Achievements.has_value(); }));
    profile->AddCarToPlayer(CarProfile::CreateDefault());
    // Three cars make the full 100 percent: two give 2 / 3.0 * 100, about 66.7, and a fourth
    // changes nothing because the ratio is capped at 1.
    const double cars = std::min(profile->GetNumberOfPlayerCars() / 3.0, 1.0) * 100;

    auto db = EmbeddedBackend()->Storage().Connect();
    // Reads the records of one class from the server's own storage, oldest first, so the checks
    // see what the server keeps and not what the client believes. Each call queries again, which
    // lets RunOnline poll it.
    auto held = [&db](const char* className) {
        std::vector<nlohmann::json> out;
        for (const auto& row : db->Query("SELECT data FROM records WHERE class_name = ? ORDER BY created_at", {std::string(className)}).rows)
            out.push_back(nlohmann::json::parse(Vevozer::Server::AsText(row[0])));
        return out;
    };
    ASSERT_TRUE(RunOnline(world, [&] {
        for (const auto& a : held("Achievement"))
            if (a.value("achievementId", "") == "vevozer.cars.3") return true;
        return false;
    })) << "the car count's report on the account";
    // There may be several reports for this achievement, and each has to carry the same
    // percentage.
    for (const auto& a : held("Achievement")) {
        if (a.value("achievementId", "") == "vevozer.cars.3") {
            EXPECT_NEAR(a.value("percent", 0.0), cars, 1e-6);
        }
    }

    ASSERT_TRUE(RunOnline(world, [&] { return !held("AnalyticsEntry").empty(); })) << "the day's batch";
    const auto entries = held("AnalyticsEntry");
    // One counter raised by 2 makes a single entry with count 2, not two entries of 1.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value("analyticID", ""), "Car_01");
    EXPECT_EQ(entries[0].value("count", 0), 2);
    // The record can be on the server before the client has handled the answer, so emptying the
    // local items gets a wait of its own.
    ASSERT_TRUE(RunOnline(world, [] { return VevozerAnalytics::Instance()->Items().empty(); }));
    EXPECT_EQ(Platform::StoredSettings::GetString(VevozerAnalytics::kLastBatchKey), VevozerAnalytics::serverTime().Format("MM/dd/yyyy"));

    // The store in place is the online one checked above, so it is detached before the engine is
    // replaced and the online part stops.
    Platform::GameServices::SetAchievementStore(nullptr);
    world.Restart();
    StopOnline();
    // The settings are shared by the whole process, so the shorter timeout is undone for the tests
    // that follow.
    OnlineSettings::Current() = OnlineSettings{};
    StopGame();
}

} // namespace
