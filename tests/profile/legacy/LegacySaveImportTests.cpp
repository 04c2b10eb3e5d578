/*
 * Runs the import of older saves on a booted save system and checks which profile is live
 * afterwards, what was stored and whether the conflict resolver is at work. The older save comes
 * from a local settings key, a mirror key per user, or a platform saved game that is either
 * scripted or kept on the save server. StoredSettings and LegacySaveImport::PlatformLinks carry
 * state from one step to the next, so sources and links must be set before the import runs. Run
 * reports its end through a callback, and the tests advance the world until it arrives.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "LegacyFixtures.h"
#include "profile/CarProfile.h"
#include "core/Base64.h"
#include "platform/services/GameServices.h"
#include "platform/services/SaveServer.h"
#include "profile/legacy/AccountLegacySavedGames.h"
#include "profile/legacy/LegacyProfileConverter.h"
#include "profile/legacy/LegacySaveImport.h"
#include "profile/legacy/LegacySavedGames.h"
#include "profile/legacy/SaveRecoveryCommand.h"
#include "profile/save/SaveWorld.h"
#include "profile/save/VelkorSaveUtils.h"

namespace {

using Platform::StoredSettings;
using Progress = PortInfo::PortProgress;

// Must match the token written in the fixtures; if the two drifted apart, the checks that it is
// absent would pass without proving anything.
constexpr const char* kToken = "EAAB-secret-token";

// A platform saved game that answers each call from a script, or never.
class ScriptedSavedGames final : public LegacySavedGames {
public:
    // A conflict, when set, takes precedence and opened is then ignored.
    struct Answer {
        std::optional<Conflict> conflict; // else the open completes
        bool opened = true;
    };
    // Each Open uses up one answer. An empty queue means silence, the same as answers being false.
    std::deque<Answer> opens;
    std::optional<Bytes> bytes; // none: the read fails
    bool answers = true;
    int openCalls = 0, commits = 0;
    Bytes committed;

    void Open(std::string_view, std::function<void(bool)> onOpened, std::function<void(Conflict)> onConflict) override
    {
        ++openCalls;
        if (!answers || opens.empty()) return;
        // Copied and popped before a callback runs, because chooseTheirs may call Open again from
        // inside onConflict and must then find the next answer, not this one.
        Answer a = opens.front();
        opens.pop_front();
        if (a.conflict) {
            Conflict c = *a.conflict;
            // Settling the conflict opens the game again with the same callbacks, held by value
            // because the choice may be made after this call has returned. The name can be empty
            // since this class ignores it.
            c.chooseTheirs = [this, onOpened, onConflict] { Open("", onOpened, onConflict); };
            onConflict(c);
        } else {
            onOpened(a.opened);
        }
    }
    void Read(std::function<void(bool, Bytes)> onRead) override
    {
        // Without bytes the caller still gets an answer: false and an empty buffer. Only a silent
        // platform leaves the callback uncalled.
        if (answers) onRead(bytes.has_value(), bytes.value_or(Bytes{}));
    }
    void Commit(Bytes b, std::function<void(bool)> done) override
    {
        ++commits;
        committed = std::move(b);
        if (done) done(true);
    }
};

LegacySavedGames::Bytes BytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// A legacy save told apart by its money and carried count.
std::string LegacyWith(float money, int carried)
{
    // Starts from a fixture that converts, so two saves made here differ only in the fields set
    // below. The token comes along, which the tests of its removal depend on.
    auto j = nlohmann::json::parse(LegacyTest::Fixture("taxi_last"));
    j["_fPlayerMoney"] = money;
    j["CarriedCount"] = carried;
    return j.dump();
}

class LegacyImport : public ::testing::Test {
protected:
    LegacyImport() { LegacyTest::AddFixtureCatalogue(world.profileEnvironment.Catalogue()); }
    // The links outlive the test and may point to a saved game object local to its body, so they
    // are cleared before the next test can reach an object that is gone.
    ~LegacyImport() override { LegacySaveImport::PlatformLinks() = {}; }

    // Boots the save system and runs the import to its end.
    bool BootAndImport()
    {
        if (!world.Boot()) return false;
        return Import();
    }
    bool Import()
    {
        bool done = false;
        // The import may still be waiting for the platform when Run returns; the frames played by
        // RunUntil carry it on until the callback sets done.
        LegacySaveImport::Run(*world.saves, [&done] { done = true; });
        return world.RunUntil([&done] { return done; });
    }
    // Asked for anew each time, since an import can swap the live object. Tests that keep the
    // earlier pointer compare it with this one to see whether a swap took place.
    std::shared_ptr<ProfileSave> Live() const { return VelkorSaveSystem::ActiveSaveFile(); }
    bool InConflict() const { return world.saves->ConflictResolver && world.saves->ConflictResolver->IsResolving(); }

    SaveTest::SaveWorld world;
    Platform::LogCapture log;
};

TEST_F(LegacyImport, FreshInstallWithoutOlderSaveImportsNothingAndNotAgain)
{
    ASSERT_TRUE(BootAndImport());
    // The mark is set even though nothing was found, and this is what keeps the save planted below
    // from being imported after the restart.
    EXPECT_EQ(StoredSettings::GetInt(LegacySaveImport::kPortedKey), 1);
    EXPECT_EQ(Live()->Internals->PortInfo->CurrentPortProgress, Progress::None);
    // An older save appearing later is not imported on the next start.
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    world.Restart();
    ASSERT_TRUE(BootAndImport());
    // 1500 is the money of an untouched new profile; the older save would have brought 4321.5.
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 1500.0f);
}

// The live profile is still new, so the older save takes its place without asking. The source
// loses its token only after the conversion has succeeded; compare
// FailedConversionKeepsSourceAndLiveSave.
TEST_F(LegacyImport, OlderSaveReplacesNewProfileAndLosesItsToken)
{
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    ASSERT_TRUE(BootAndImport());
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 4321.5f);
    EXPECT_EQ(Live()->Internals->PortInfo->CurrentPortProgress, Progress::Local);
    // The converter alone yields {70} for this same fixture, so it is the import that clears the
    // marks.
    EXPECT_TRUE(Live()->_newUnlocks.empty());
    EXPECT_FALSE(InConflict());
    // Stored, so it survives the next start.
    auto stored = world.SavedLocally();
    ASSERT_NE(stored, nullptr);
    EXPECT_FLOAT_EQ(stored->GetPlayerMoney(), 4321.5f);
    // The source keeps everything but the token.
    const std::string source = StoredSettings::GetString(LegacySaveImport::kLocalSaveKey);
    EXPECT_EQ(source.find(kToken), std::string::npos);
    // A member name that is still there shows the source was trimmed and not simply deleted.
    EXPECT_NE(source.find("_strActiveCarProfileID"), std::string::npos);
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(kToken), std::string::npos) << e.text;
}

TEST_F(LegacyImport, FailedConversionKeepsSourceAndLiveSave)
{
    const std::string broken = LegacyTest::Fixture("fail_active_missing");
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, broken);
    ASSERT_TRUE(BootAndImport());
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 1500.0f);
    EXPECT_EQ(Live()->Internals->PortInfo->CurrentPortProgress, Progress::None);
    EXPECT_EQ(StoredSettings::GetString(LegacySaveImport::kLocalSaveKey), broken) << "kept as it was, token and all";
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "does not convert and is left as it is"));
    for (const auto& e : log.Entries()) EXPECT_EQ(e.text.find(kToken), std::string::npos) << e.text;
}

// A live profile with progress of its own is never replaced: the player chooses, even when the
// two agree on money, reputation, car count and carried count.
TEST_F(LegacyImport, DifferingSaveGoesToTheConflictScreen)
{
    ASSERT_TRUE(world.Boot());
    auto live = Live();
    auto imported = Quarnel::LegacySaveSystem::LegacyProfileConverter::Convert(LegacyTest::Fixture("taxi_last")).profile;
    ASSERT_NE(imported, nullptr);
    live->Internals->PlayerMoney = imported->GetPlayerMoney();
    live->Internals->PlayerReputation = imported->GetPlayerRep();
    live->CarriedCount = imported->CarriedCount;
    // The fixture converts to three cars; one more car brings the live profile level with that
    // count, which is enough for isSameAs although the cars themselves differ.
    live->_crpCarProfile.push_back(CarProfile::CreateDefault());
    // This is the premise of the test: isSameAs sees no difference, and the import must ask the
    // player all the same.
    ASSERT_TRUE(live->isSameAs(*imported));
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    ASSERT_TRUE(Import());
    // Compares pointers: the live object itself has to stay, not merely an equal one.
    EXPECT_EQ(Live(), live) << "not replaced";
    EXPECT_TRUE(world.HasAnalytics("RecoverSave_Conflict"));
    EXPECT_TRUE(InConflict());
    // The live profile is marked as ported even though the older save did not replace it.
    EXPECT_EQ(live->Internals->PortInfo->CurrentPortProgress, Progress::Local);
}

// Money, reputation, cars and carried count of a new player, but an unlock won: not a new
// profile, so the older save does not silently take its place.
TEST_F(LegacyImport, LiveProfileWithProgressOfItsOwnIsNotReplaced)
{
    ASSERT_TRUE(world.Boot());
    auto live = Live();
    live->_unlockedUnlocks.insert(70);
    // isSameAs does not see the unlock, so it cannot be what decides whether a profile is new;
    // IsNewProfile makes that distinction.
    ASSERT_TRUE(live->isSameAs(*ProfileSave::CreateDefault()));
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    ASSERT_TRUE(Import());
    EXPECT_EQ(Live(), live);
    EXPECT_TRUE(InConflict());
    EXPECT_TRUE(world.HasAnalytics("RecoverSave_Conflict"));
}

TEST_F(LegacyImport, SameSaveAgainRaisesNoConflict)
{
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    ASSERT_TRUE(BootAndImport());
    // The same older save imported again (as after the recovery command) is the live one.
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    // Both traces of the first import are undone, the stored key and the progress in the profile,
    // as the recovery command does; with the key in place the import would count as done.
    StoredSettings::DeleteKey(LegacySaveImport::kPortedKey);
    Live()->Internals->PortInfo->CurrentPortProgress = Progress::None;
    auto live = Live();
    ASSERT_TRUE(Import());
    EXPECT_EQ(Live(), live);
    EXPECT_TRUE(world.HasAnalytics("RecoverSave_noConflict"));
    EXPECT_FALSE(world.HasAnalytics("RecoverSave_Conflict"));
}

TEST_F(LegacyImport, ChangeOfUserRunsTheImportAgain)
{
    ASSERT_TRUE(BootAndImport());
    // The first run without a signed-in user records the empty id. Signing in makes the current id
    // differ from it, and that starts the import again despite the ported mark.
    EXPECT_EQ(StoredSettings::GetString(LegacySaveImport::kLastSeenUserKey), "");
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    world.SignIn("player one!"); // signed in, but no saved games here: the local mirror only
    StoredSettings::SetString(LegacySaveImport::LocalMirrorKey("player one!"), LegacyWith(777, 3));
    ASSERT_TRUE(Import());
    EXPECT_EQ(LegacySaveImport::LocalMirrorKey("player one!"), "player one_LocalCloudSave");
    // Two sources are planted: the local save with 4321.5 and the mirror with 777. The result
    // shows that the signed-in user's mirror goes first.
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 777.0f) << "the mirror, as a cloud import";
    EXPECT_EQ(Live()->Internals->PortInfo->CurrentPortProgress, Progress::Cloud);
    EXPECT_EQ(StoredSettings::GetString(LegacySaveImport::kLastSeenUserKey), "player one!");
}

// Saved-game conflicts: the first is settled by keeping theirs, from the second on the best of
// everything seen (and the mirror) is taken.
TEST_F(LegacyImport, SecondSavedGameConflictTakesTheBestOfAll)
{
    ScriptedSavedGames games;
    LegacySaveImport::PlatformLinks().savedGames = &games;
    world.SignIn("p1");
    StoredSettings::SetString(LegacySaveImport::LocalMirrorKey("p1"), LegacyWith(100, 1));
    LegacySavedGames::Conflict first{BytesOf(LegacyWith(200, 2)), BytesOf(LegacyWith(300, 3)), {}};
    // One side is unreadable on purpose: it has to drop out of the choice without spoiling it for
    // the others.
    LegacySavedGames::Conflict second{BytesOf(LegacyWith(400, 9)), BytesOf("not a save"), {}};
    // Opening meets the first conflict, chooseTheirs opens again and meets the second, and then
    // the choice is made among the carried counts 1 (mirror), 2, 3 and 9. The save with 9 also has
    // the most money, 400, so it is ahead on both.
    games.opens = {{first, true}, {second, true}};
    ASSERT_TRUE(BootAndImport());
    // One open by the import and one by chooseTheirs; a third would get no answer from the emptied
    // script.
    EXPECT_EQ(games.openCalls, 2);
    EXPECT_EQ(Live()->CarriedCount, 9);
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 400.0f);
    EXPECT_EQ(Live()->Internals->PortInfo->CurrentPortProgress, Progress::Cloud);
    EXPECT_EQ(StoredSettings::GetString(LegacySaveImport::LocalMirrorKey("p1")).find(kToken), std::string::npos);
    EXPECT_GT(games.commits, 0) << "the saved game is rewritten without its token";
    EXPECT_EQ(VelkorSaveUtils::Bytes2String(games.committed).find(kToken), std::string::npos);
}

TEST_F(LegacyImport, SavedGameThatReadsIsImported)
{
    ScriptedSavedGames games;
    LegacySaveImport::PlatformLinks().savedGames = &games;
    world.SignIn("p1");
    // No conflict and opened is true, so the import goes straight on to Read and receives the
    // bytes set below.
    games.opens = {{std::nullopt, true}};
    games.bytes = BytesOf(LegacyWith(555, 4));
    ASSERT_TRUE(BootAndImport());
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 555.0f);
}

// A platform that never answers holds the start-up only until the deadline; then the local
// save is imported instead, and a late answer changes nothing.
TEST_F(LegacyImport, SilentPlatformDoesNotHoldTheStartUp)
{
    ScriptedSavedGames games;
    games.answers = false;
    LegacySaveImport::PlatformLinks().savedGames = &games;
    // Shortens the wait so that the test can pass the deadline: ten frames stay within it, and the
    // 200 allowed further down go beyond it.
    LegacySaveImport::PlatformLinks().platformAnswerSeconds = 1.0f;
    world.SignIn("p1");
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyWith(321, 5));
    ASSERT_TRUE(world.Boot());
    bool done = false;
    // Run is called directly instead of through Import, which would play frames to the end and
    // leave no moment to see the import still waiting.
    LegacySaveImport::Run(*world.saves, [&done] { done = true; });
    world.Frames(10);
    EXPECT_FALSE(done) << "waits for the platform a while";
    ASSERT_TRUE(world.RunUntil([&done] { return done; }, 200));
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 321.0f);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "did not answer in time"));
}

TEST_F(LegacyImport, RecoveryCommandStartsTheSaveAgain)
{
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, LegacyTest::Fixture("taxi_last"));
    ASSERT_TRUE(BootAndImport());
    // The command must match exactly: a trailing blank or different capitals are enough to refuse
    // it. The check on fades below shows that a refused text starts nothing.
    for (const char* notIt : {"", "...", "recover_save ", "Recover_Save"}) EXPECT_FALSE(SaveRecoveryCommand::Submit(notIt));
    EXPECT_EQ(world.flow.fades, 0);
    EXPECT_TRUE(SaveRecoveryCommand::Submit("recover_save"));
    // Submit returns before the change of state is requested, so frames have to pass until it
    // shows up.
    ASSERT_TRUE(world.RunUntil([&] { return !world.flow.changes.empty(); }));
    EXPECT_EQ(world.flow.fades, 1);
    EXPECT_EQ(world.flow.changes.back(), "SaveInitState");
    // With the ported mark and the last seen user both gone, the next start treats the import as
    // not yet done.
    EXPECT_FALSE(StoredSettings::HasKey(LegacySaveImport::kPortedKey));
    EXPECT_FALSE(StoredSettings::HasKey(LegacySaveImport::kLastSeenUserKey));
    EXPECT_EQ(world.SavedLocally()->Internals->PortInfo->CurrentPortProgress, Progress::None) << "saved before";
}

TEST(LegacyImportHelpers, NewProfileIsTellApartByContent)
{
    ProfileTestEnvironment env;
    auto fresh = ProfileSave::CreateDefault();
    EXPECT_TRUE(LegacySaveImport::IsNewProfile(*fresh));
    fresh->Internals->PortInfo->CurrentPortProgress = Progress::Local;
    // Port progress is left out of the comparison, so having been through an import does not by
    // itself make a profile count as played.
    EXPECT_TRUE(LegacySaveImport::IsNewProfile(*fresh)) << "port progress aside";
    auto unlocked = ProfileSave::CreateDefault();
    unlocked->_unlockedUnlocks.insert(5);
    EXPECT_TRUE(unlocked->isSameAs(*ProfileSave::CreateDefault()));
    EXPECT_FALSE(LegacySaveImport::IsNewProfile(*unlocked)) << "an unlock is progress";
    // Without a user there is no mirror, and the empty key says so instead of naming one shared by
    // everybody.
    EXPECT_EQ(LegacySaveImport::LocalMirrorKey(""), "");
    // Dots and hyphens are dropped while letters, digits, underscores and blanks stay, so a.b-c_d
    // 9 becomes abc_d 9.
    EXPECT_EQ(LegacySaveImport::LocalMirrorKey("a.b-c_d 9"), "abc_d 9_LocalCloudSave");
    // Nothing is returned when the text holds no token, which tells the caller apart from a text
    // that was changed.
    EXPECT_EQ(LegacySaveImport::WithoutToken("{\"a\":1}"), std::nullopt);
    // The other members keep their order, b before a. A plain parse and dump with nlohmann::json
    // would sort the keys and rewrite the player's save more than needed.
    EXPECT_EQ(LegacySaveImport::WithoutToken("{\"b\":2,\"_strFacebookToken\":\"x\",\"a\":1}"), "{\"b\":2,\"a\":1}");
}

// On this platform the saved game is the signed-in account's copy on the save server.
TEST_F(LegacyImport, TheAccountsSavedGameOnTheServerIsImportedAndScrubbed)
{
    AccountLegacySavedGames games;
    // The id is asked for at each call, not fixed when the object is made, so signing in
    // afterwards still counts; without a sign-in it is empty.
    games.userId = [] { return Platform::GameServices::IsSignedIn() ? Platform::GameServices::UserId() : std::string(); };
    LegacySaveImport::PlatformLinks().savedGames = &games;
    world.SignIn("p1");
    Platform::SaveServer server(Platform::SaveServer::DefaultFolder());
    // Makes sure the token is there to begin with, otherwise its absence at the end would mean
    // nothing.
    ASSERT_NE(LegacyWith(555, 4).find(kToken), std::string::npos);
    ASSERT_EQ(server.Store("p1/VelkorSaveData", Base64::Encode(LegacyWith(555, 4)), 0).outcome,
              Platform::SaveServer::Outcome::Stored);
    ASSERT_TRUE(BootAndImport());
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 555.0f);
    EXPECT_EQ(Live()->Internals->PortInfo->CurrentPortProgress, Progress::Cloud);
    const auto copy = server.Load("p1/VelkorSaveData");
    ASSERT_TRUE(copy);
    const auto bytes = Base64::Decode(copy->saveData);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(VelkorSaveUtils::Bytes2String(*bytes).find(kToken), std::string::npos) << "rewritten without its token";
    // The copy on the server must still hold the save; an emptied one would also be free of the
    // token.
    EXPECT_NE(VelkorSaveUtils::Bytes2String(*bytes).find("CarriedCount"), std::string::npos);
}

// The account id is part of the server key, so p2 does not reach what is stored under p1 and the
// new profile with 1500 stays live.
TEST_F(LegacyImport, AnotherAccountsSavedGameIsNotRead)
{
    AccountLegacySavedGames games;
    games.userId = [] { return Platform::GameServices::IsSignedIn() ? Platform::GameServices::UserId() : std::string(); };
    LegacySaveImport::PlatformLinks().savedGames = &games;
    world.SignIn("p2");
    Platform::SaveServer server(Platform::SaveServer::DefaultFolder());
    server.Store("p1/VelkorSaveData", Base64::Encode(LegacyWith(555, 4)), 0);
    ASSERT_TRUE(BootAndImport());
    EXPECT_FLOAT_EQ(Live()->GetPlayerMoney(), 1500.0f);
}

} // namespace
