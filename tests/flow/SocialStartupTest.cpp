// Two players on the game's embedded server, each in an engine of its own as app/ starts the
// game: the first settles a race and its best result goes up; the second, a friend on the
// social stand-in, sees the first's name, picture and score, links the account by pass phrase,
// fetches the daily reward streak and advances it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sstream>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "catalogue/LevelFactory.h"
#include "core/states/StateTestSupport.h"
#include "core/gameplay/GameplayData.h"
#include "flow/GameStartup.h"
#include "flow/OnlineStartup.h"
#include "flow/race/RaceHarness.h"
#include "flow/race/RaceStates.h"
#include "online/BackendClient.h"
#include "online/FacebookProfile.h"
#include "online/LoginManager.h"
#include "online/ScoreManager.h"
#include "online/SocialClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "platform/ui/TextInput.h"
#include "core/Base64.h"
#include "profile/LevelSaveManager.h"
#include "profile/ProfileSave.h"
#include "progression/results/ReportResults.h"
#include "progression/streak/DailyRewardManager.h"
#include "progression/streak/UIDailyReward.h"
#include "scoring/rewards/RewardManager.h"
#include "server/Backend.h"
#include "online/RealTimeFrames.h"

namespace {

using nlohmann::json;

// Gives the waits in this test one default limit of 20 seconds. A false result means that the time
// ran out, and the caller turns it into a failure.
bool RunUntil(Platform::Engine& engine, const std::function<bool()>& condition, double seconds = 20.0)
{
    return OnlineTest::RunFramesUntil(engine, condition, seconds);
}

// Passes a request straight to the server's handler and returns the parsed answer. An empty token
// sends an empty authorization instead of a bare "Bearer ", and a GET carries no body. A status of
// 300 or more is recorded as a failure but does not stop the test, and a reply that is not JSON
// comes back as a discarded value, because exceptions are turned off for the parse.
json Call(Vevozer::Server::Backend& server, const std::string& method, const std::string& path, const std::string& token, const json& body)
{
    auto reply = server.Handle(method, path, token.empty() ? "" : "Bearer " + token, method == "GET" ? "" : body.dump());
    EXPECT_LT(reply.status, 300) << path << ": " << reply.body;
    return json::parse(reply.body, nullptr, false);
}

// A stand-in account with its picture, kept in the device's data folder as the game keeps it.
struct Account {
    std::string id, password, token;
};

// Creates the account first, because the picture upload needs the token from that answer. The
// picture is filled with a single colour, so one pixel is enough to tell later whose picture was
// loaded. It travels as Base64 since JSON holds only text.
Account MakeAccount(Vevozer::Server::Backend& server, const std::string& name, Platform::Color32 colour)
{
    Account a{"", "password-" + name, ""};
    json made = Call(server, "POST", "/social/accounts", "", json{{"displayName", name}, {"password", a.password}});
    a.id = made.value("id", "");
    a.token = made.value("token", "");
    Platform::Texture2D picture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) picture.SetPixel32(x, y, colour);
    Call(server, "POST", "/social/me/picture", a.token, json{{"png", Base64::Encode(picture.EncodeToPNG())}});
    return a;
}

// Writes the id and the password but not the token, so the game has to log in by itself. The path
// follows the data folder in use, so the device's folder must be selected before this call.
void KeepOnDevice(const Account& a)
{
    EXPECT_TRUE(Platform::Files::WriteAllText(Platform::DataDirectory::DataPath(SocialClient::kAccountFile), json{{"id", a.id}, {"secret", a.password}}.dump()));
}

TEST(SocialStartup, AFriendSeesTheFirstPlayersBestResultAndALinkedAccountAdvancesItsStreak)
{
    SaveTest::DataFolder folder;
    // Each folder stands for one device. The switch between them comes before the account is
    // written and before that device's engine is made.
    const std::string deviceA = folder.File("/deviceA"), deviceB = folder.File("/deviceB");
    StartGame();
    std::string error;
    ASSERT_TRUE(StartOnline({}, error)) << error;
    OnlineSettings::Current().requestTimeout = 5.0;
    // Refers to the server run by the online start-up, so neither this reference nor the rows
    // lambda below may be used after StopOnline.
    Vevozer::Server::Backend& server = *EmbeddedBackend();
    const Account ann = MakeAccount(server, "Ann Lee", {200, 30, 30, 255});
    const Account bob = MakeAccount(server, "Bob Roe", {30, 30, 200, 255});
    // Each player adds the other with their own token, so the friendship is entered from both
    // sides.
    Call(server, "POST", "/social/friends", ann.token, json{{"id", bob.id}});
    Call(server, "POST", "/social/friends", bob.token, json{{"id", ann.id}});
    server.AddLink("green tractor lamp", "azure-bob", "bob_r");

    // Ann's device: a freestyle round settled by the results report.
    folder.Use(deviceA);
    KeepOnDevice(ann);
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    // Kept because the live profile changes during the test; this same object, with the round
    // recorded in it, is made live again for the first player's engine.
    auto annProfile = ProfileSave::Live();
    RaceOptions options;
    options.seconds = 20;
    options.printMoves = false;
    options.onSetUp = [](RaceSession&) {
        Platform::SceneObject::Create("ReportResults")->AddComponent<ReportResults>();
        // The attempt as the race's set-up state counts it (the harness has no such state).
        ProfileSave::Live()->LevelManager().GetLevelData<LevelGeneralStatistics>(LevelFactory::GetLastLevelName(), true, true)->IncrementAttemptCount();
        return true;
    };
    std::string level;
    options.onFinish = [&](RaceSession& session, RaceReport& report) {
        // The targets and the rounding come before the report, which settles the round by them.
        GameplayData::Instance()->SetScoreTargets();
        session.rewardManager->RoundResult();
        ReportResults::Instance()->Report();
        level = report.level;
    };
    std::ostringstream out;
    ASSERT_TRUE(RunRace(out, options).ran) << out.str();
    auto stats = annProfile->LevelManager().GetLevelData<LevelGeneralStatistics>(level, false, false);
    ASSERT_TRUE(stats) << "the round is recorded on " << level;
    const float best = stats->GetHighestScore();
    // The later waits use a score above 0 as the sign that a result has arrived, so a best of 0
    // could not be told from a missing one.
    ASSERT_GT(best, 0.0f);

    // Ann's game: logged in, the friends load sends every flagged best result. Each device's game
    // has its own live profile.
    Platform::Engine engineA;
    ProfileSave::SetLive(annProfile);
    // The managers may not exist in the first frames, so each Instance() is tested before it is
    // used, both here and in the failure message.
    ASSERT_TRUE(RunUntil(engineA, [] {
        return LoginManager::Instance() && LoginManager::Instance()->loginState == LoginState::LoggedIn && FacebookProfileStore::Instance() &&
               FacebookProfileStore::Instance()->friendsLoads > 0 && ScoreManager::Instance() && ScoreManager::Instance()->submissions > 0;
    })) << "state " << (LoginManager::Instance() ? LoginStateName(LoginManager::Instance()->loginState) : "no manager") << ", friends loads "
        << (FacebookProfileStore::Instance() ? FacebookProfileStore::Instance()->friendsLoads : -1) << ", attempts " << stats->TimesAttempted
        << ", flagged " << stats->requiresSubmission;
    EXPECT_EQ(SocialClient::Instance()->CurrentAccessToken()->userId, ann.id);
    // Connects and queries anew on each call, so the wait below notices a row written in the
    // meantime.
    auto rows = [&] { return server.Storage().Connect()->Query("SELECT score FROM scores WHERE track = ?", {level}); };
    ASSERT_TRUE(RunUntil(engineA, [&] { return !rows().Empty(); }));
    EXPECT_FLOAT_EQ(static_cast<float>(Vevozer::Server::AsReal(rows()[0][0])), best);
    // The row can be stored before the client has handled the answer, so the flag is waited for
    // separately.
    ASSERT_TRUE(RunUntil(engineA, [&] { return !stats->requiresSubmission; })) << "sent and answered";
    // A later call with nothing new sends nothing.
    const int sent = ScoreManager::Instance()->submissions;
    // Depends on the flag cleared above: a level still flagged would be sent again and raise the
    // count.
    ScoreManager::Instance()->SubmitAllScores();
    EXPECT_EQ(ScoreManager::Instance()->submissions, sent);

    // Bob's device, beside Ann's in the same process.
    folder.Use(deviceB);
    KeepOnDevice(bob);
    // The first engine still exists but runs no more frames; from here on the Instance() calls are
    // about the second player's game.
    Platform::Engine engineB;
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    std::shared_ptr<FacebookProfile> seen;
    // The name, the friend flag and the score may arrive in different answers, so the wait asks
    // for all of them together. The profile is looked up again each frame, and the last one found
    // serves the failure message.
    ASSERT_TRUE(RunUntil(engineB, [&] {
        FacebookProfileStore* store = FacebookProfileStore::Instance();
        seen = store ? store->findProfile(ann.id) : nullptr;
        return seen && seen->isFriend && seen->firstName == "Ann" && seen->GetScore(level, GameMode::FREESTYLE) > 0.0f;
    })) << (seen ? seen->firstName : std::string("no profile of Ann"));
    EXPECT_FLOAT_EQ(seen->GetScore(level, GameMode::FREESTYLE), best);
    auto own = FacebookProfileStore::Instance()->findProfile(bob.id);
    ASSERT_TRUE(own);
    EXPECT_TRUE(own->isFriend) << "the own profile is among the friends";
    // The own profile is flagged as a friend too, yet this list has to leave it out.
    EXPECT_EQ(FacebookProfileStore::Instance()->GetAllFriendIds(false), std::vector<std::string>{ann.id});
    // Called to start the loading; the picture itself is read once the flag is set.
    seen->GetProfilePicture();
    ASSERT_TRUE(RunUntil(engineB, [&] { return seen->hasLoadedPicture; }));
    ASSERT_TRUE(seen->ProfilePicture);
    EXPECT_EQ(seen->ProfilePicture->Width(), 4);
    // PNG keeps colours exactly, so the red comes back as 200. The second player's own picture has
    // a red of 30 and would fail here.
    EXPECT_EQ(seen->ProfilePicture->GetPixel32(1, 1).r, 200);

    // Bob's own round on that level cools down: the friends' results on it come again, for
    // that level and mode only.
    ASSERT_TRUE(RunUntil(engineB, [] { return !ScoreManager::Instance()->refreshInProgress; }));
    // Cleared only when no refresh is running. One still under way could fill the scores again and
    // make the check below pass without the cooldown state.
    seen->scores.clear();
    {
        const int calls = ScoreManager::Instance()->refreshCalls;
        auto gameplay = Platform::SceneObject::Create("GameplayData");
        gameplay->AddComponent<GameplayData>();
        // The mode and the level are set before the tree starts, since the results fetched on
        // cooldown are for these two.
        GameplayData::Instance()->gameMode = GameMode::FREESTYLE;
        LevelFactory::SetLevelToLoad(level);
        // Captures from before the state is entered, so the message about the fetch is not missed.
        Platform::LogCapture log;
        StateTest::TreeBuilder tree;
        tree.Start(tree.Add<InGameCooldownState>("Cooldown"));
        ASSERT_TRUE(RunUntil(engineB, [&] { return seen->GetScore(level, GameMode::FREESTYLE) > 0.0f; }));
        EXPECT_FLOAT_EQ(seen->GetScore(level, GameMode::FREESTYLE), best);
        // The count shows that there was exactly one refresh, and the log line after it that this
        // one was limited.
        EXPECT_EQ(ScoreManager::Instance()->refreshCalls, calls + 1);
        EXPECT_TRUE(log.Contains("Fetching all scores? False"));
    }

    // Bob opens the daily reward widget: linked by pass phrase, then the streak.
    ASSERT_NE(DailyRewardManager::Instance(), nullptr) << "made for each engine by the start-up";
    auto prototype = Platform::Resources::LoadTemplate(UIDailyReward::kTemplatePath);
    ASSERT_TRUE(prototype);
    auto widgetObject = Platform::SceneObject::Instantiate(*prototype);
    widgetObject->SetActive(true);
    UIDailyReward* widget = widgetObject->GetComponent<UIDailyReward>();
    // The account is not linked yet, so the widget has to open on its link panel and not on the
    // streak.
    EXPECT_EQ(widget->Shown(), UIDailyReward::WidgetType::Merrowin);
    auto* link = widget->merrowinWidgets->GetComponent<UIMerrowinLinkPanel>();
    link->passphrase->SetValue("green tractor lamp");
    link->Submit();
    // The widget could show its main part before the streak is there, and the next lines
    // dereference the streak, so both are waited for.
    ASSERT_TRUE(RunUntil(engineB, [&] { return widget->Shown() == UIDailyReward::WidgetType::Main && widget->rewardStreak; }));
    EXPECT_EQ(widget->rewardStreak->CompletedChallenges, 0);
    // Nothing is completed yet, but the progress already stands at 1.
    EXPECT_EQ(DailyRewards::Progress(*widget->rewardStreak, Platform::Clock::UtcNowTicks()), 1);
    DailyRewardManager::Instance()->UpdateDailyRewardStreak();
    // The streak is tested again before use, in case it is absent while the update is under way.
    ASSERT_TRUE(RunUntil(engineB, [&] { return widget->rewardStreak && widget->rewardStreak->CompletedChallenges == 1; }));
    auto streaks = server.Storage().Connect()->Query("SELECT owner_id FROM records WHERE class_name = 'DailyRewardStreak'");
    // A single row shows that the update changed the existing streak and did not add a second one.
    ASSERT_EQ(streaks.Size(), 1u);
    // The owner is the id of the backend's user, which is not the id of the social account.
    EXPECT_EQ(Vevozer::Server::AsText(streaks[0][0]), BackendClient::Instance()->CurrentUser()->objectId);

    // The widget and the live profile are let go while the online part and the game still run; the
    // settings are put back for the tests that follow.
    widgetObject.reset();
    ProfileSave::SetLive(nullptr);
    StopOnline();
    OnlineSettings::Current() = OnlineSettings{};
    StopGame();
}

} // namespace
