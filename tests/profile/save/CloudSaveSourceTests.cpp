/*
 * Checks the cloud save handler against two back ends, with player money standing for a whole
 * profile. In the first half the platform is a fake that parks its open, commit and conflict
 * callbacks until the test answers them, so each test decides when a reply comes and which one. In
 * the second half the same handler works on ServerSavedGames, with a save server and a mirror file
 * on the device. The handler moves on when the engine runs frames, so tests alternate between a
 * request, some frames and an answer. A commit uses up the opened handle, which is why another
 * save needs another open first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SaveTestFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "profile/ProfileSave.h"
#include "profile/save/PlayServicesCloudSaveSourceHandler.h"
#include "profile/save/VelkorBackupHelper.h"
#include "profile/save/VelkorSaveUtils.h"
#include "core/Base64.h"
#include "platform/services/SaveServer.h"

namespace {

using Bytes = CloudSavedGames::Bytes;
using Resolution = CloudSavedGames::Resolution;

// The platform's saved games, answering only when the test says so.
class FakeSavedGames : public CloudSavedGames {
public:
    // The version text tells the tests which handle the handler picked, since the handles are
    // otherwise alike.
    struct FakeHandle : Handle {
        explicit FakeHandle(std::string v) : version(std::move(v)) {}
        bool IsOpen() const override { return open; }
        std::string version;
        bool open = true;
    };

    // Only records the request and parks both callbacks. A second open before an answer replaces
    // them, so just the latest open can be answered.
    void Open(std::string_view name, Resolution resolution, std::function<void(HandlePtr)> onOpened,
              std::function<void(Conflict)> onConflict) override {
        opens.push_back({std::string(name), resolution});
        pendingOpen = std::move(onOpened);
        pendingConflict = std::move(onConflict);
    }
    // Answers inside the call and reports success even with no bytes, so a bad saved game is
    // tested through its content and not through a failed read.
    void Read(const HandlePtr&, std::function<void(bool, Bytes)> onRead) override { onRead(true, stored); }
    void Commit(const HandlePtr& handle, Bytes bytes, std::string description, std::function<void(bool)> onCommitted) override {
        // The handle closes when the commit is asked for, not when it is answered. The cast holds
        // because this class hands out no other kind of handle.
        static_cast<FakeHandle&>(*handle).open = false;
        commits.push_back({VelkorSaveUtils::Bytes2String(bytes), description});
        pendingCommit = std::move(onCommitted);
    }
    void Delete(const HandlePtr&) override { ++deletes; }

    // Answers of the platform.
    void AnswerOpen() {
        // The slot is emptied before the callback runs, because the callback may open again at
        // once. Clearing it afterwards would throw that new request away.
        auto answer = std::exchange(pendingOpen, nullptr);
        if (answer) answer(std::make_shared<FakeHandle>("opened"));
    }
    // The committed text becomes the stored bytes only here, so a read before the answer still
    // gives the old ones. It needs an earlier commit, as back() on an empty list is undefined.
    void AnswerCommit() {
        auto answer = std::exchange(pendingCommit, nullptr);
        stored = VelkorSaveUtils::String2Bytes(commits.back().text);
        if (answer) answer(true);
    }
    // Ends the pending open with a conflict instead of a handle, so the open callback is dropped.
    // A failed assertion leaves only this helper, not the test that called it.
    void ReportConflict(const Bytes& theirs, const Bytes& mine) {
        auto report = std::exchange(pendingConflict, nullptr);
        pendingOpen = nullptr;
        ASSERT_TRUE(report);
        theirsHandle = std::make_shared<FakeHandle>("theirs");
        mineHandle = std::make_shared<FakeHandle>("mine");
        // Choosing a side just stores the handle in chosen; the fake neither merges nor writes
        // anything.
        report({theirsHandle, theirs, mineHandle, mine, [this](HandlePtr chosen) { this->chosen = chosen; }});
    }

    struct OpenCall {
        std::string name;
        Resolution resolution;
    };
    struct CommitCall {
        std::string text, description;
    };
    std::vector<OpenCall> opens;
    std::vector<CommitCall> commits;
    Bytes stored;
    int deletes = 0;
    HandlePtr theirsHandle, mineHandle, chosen;
    std::function<void(HandlePtr)> pendingOpen;
    std::function<void(Conflict)> pendingConflict;
    std::function<void(bool)> pendingCommit;
};

// Only the money differs from a default profile, so amounts with the same number of digits give
// texts of equal length.
Bytes TextOf(int money) {
    auto save = ProfileSave::CreateDefault();
    save->SetPlayerMoney(money);
    return VelkorSaveUtils::String2Bytes(VelkorSaveUtils::SerializeProfileSave(*save));
}

// Text that is no profile gives -1, so a comparison fails with a value instead of reading through
// a null pointer.
int MoneyOf(const std::string& text) {
    auto save = VelkorSaveUtils::DeserializeProfileSave(text);
    return save ? save->GetPlayerMoney() : -1;
}

// Members are destroyed in reverse order: the object reference and the engine go before games, to
// which the handler holds a plain pointer, and the data folder goes last.
class CloudSaveSource : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
        object = Platform::SceneObject::Create("CloudSave");
        handler = object->AddComponent<PlayServicesCloudSaveSourceHandler>().get();
        handler->savedGames = &games;
    }
    // The engine's time moves only by dt for each frame, so a test can let seconds pass without
    // waiting.
    void Frames(int n = 1, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) engine->RunFrame(dt);
    }
    // Loads against the stored bytes and gives the held save's money.
    void LoadStored() {
        // The first frame lets the load reach its open; answering earlier could find nothing
        // pending and do nothing. The two frames after the answer let it read, complete and open
        // again.
        handler->Load([this] { ++completions; }, nullptr, ProfileSave::CreateDefault());
        Frames();
        games.AnswerOpen();
        Frames(2);
    }

    SaveTest::DataFolder folder;
    FakeSavedGames games;
    std::unique_ptr<Platform::Engine> engine;
    std::shared_ptr<Platform::SceneObject> object;
    PlayServicesCloudSaveSourceHandler* handler = nullptr;
    int completions = 0;
};

TEST_F(CloudSaveSource, LoadHoldsTheSavedGameOrTheDefaultWhenItCannotBeRead) {
    struct Case {
        const char* what;
        Bytes stored;
        int money; // of the held save
    };
    // Taken from the code rather than written as a number, so a changed starting amount doesn't
    // break the table. It must stay different from 2500, because the log check below tells the
    // rows apart by it.
    const int fresh = ProfileSave::CreateDefault()->GetPlayerMoney();
    const Case cases[] = {
        {"a saved profile", TextOf(2500), 2500},
        {"no bytes", {}, fresh},
        {"not a profile", VelkorSaveUtils::String2Bytes("{\"broken\":"), fresh},
    };
    // One handler goes through all rows, so the empty and broken rows also show that the 2500 held
    // from the first row is replaced.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        games.stored = c.stored;
        completions = 0;
        Platform::LogCapture log;
        LoadStored();
        EXPECT_EQ(completions, 1);
        ASSERT_TRUE(handler->GetActiveProfileSave());
        EXPECT_EQ(handler->GetActiveProfileSave()->GetPlayerMoney(), c.money);
        EXPECT_EQ(log.Contains("Cloud save aint valid, using default"), c.money == fresh);
        EXPECT_EQ(games.opens.back().resolution, Resolution::Manual) << "opened again for the next save";
    }
}

TEST_F(CloudSaveSource, ASavePausedOrClosedCommitsOnceAndNeverDuringAnotherCommit) {
    games.stored = TextOf(400);
    LoadStored();
    // Answers the open that followed the load, which gives the handler the handle it will commit
    // through.
    games.AnswerOpen();
    handler->GetActiveProfileSave()->SetPlayerMoney(900);
    engine->SendPause(true);
    Frames();
    ASSERT_EQ(games.commits.size(), 1u);
    EXPECT_EQ(MoneyOf(games.commits[0].text), 900);
    // rfind with position 0 can match only at the start, so this checks the prefix and leaves the
    // rest of the description free.
    EXPECT_EQ(games.commits[0].description.rfind("Saved game at ", 0), 0u);
    EXPECT_EQ(MoneyOf(VelkorBackupHelper::ReadBackupData(VelkorBackupHelper::kGPGSBackup)), 900) << "backed up first";

    // Closing while that commit is still being written starts no second one.
    EXPECT_TRUE(handler->IsCommitting());
    // The commit has been asked for but not answered, so both calls must leave the count at one.
    handler->SaveBeforeQuit();
    handler->SaveBeforePause();
    EXPECT_EQ(games.commits.size(), 1u);
    games.AnswerCommit();
    EXPECT_FALSE(handler->IsCommitting());
    EXPECT_EQ(MoneyOf(VelkorSaveUtils::Bytes2String(games.stored)), 900);

    // The handle went with the commit: without a new open there is nothing to write to.
    Platform::LogCapture log;
    handler->SaveBeforeQuit();
    EXPECT_EQ(games.commits.size(), 1u);
    EXPECT_TRUE(log.Contains("Invalid metadata state for save.."));
}

TEST_F(CloudSaveSource, ConflictsSettleThemselvesOnlyWhenOneSideIsUnreadableOrBothAreTheSame) {
    struct Case {
        const char* what;
        Bytes theirs, mine;
        const char* line;
        Resolution reopened;
        const char* chosen;
    };
    const Bytes theirs = TextOf(300), mine = TextOf(700), garbage = VelkorSaveUtils::String2Bytes("{{");
    const Case cases[] = {
        {"theirs unreadable", garbage, mine, "AUTO CONFLICT - MINE", Resolution::KeepMine, "mine"},
        {"mine unreadable", theirs, garbage, "AUTO CONFLICT - THEIRS", Resolution::KeepTheirs, "theirs"},
        {"the same text", theirs, theirs, "AUTO CONFLICT - THEIRS (SAME DATA)", Resolution::KeepTheirs, "theirs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row keeps conflict state from carrying over, while the fake
        // platform is shared.
        auto own = Platform::SceneObject::Create("CloudSave");
        auto* source = own->AddComponent<PlayServicesCloudSaveSourceHandler>().get();
        source->savedGames = &games;
        Platform::LogCapture log;
        bool asked = false;
        // The second callback is how the handler asks the player, so asked staying false means the
        // conflict was settled without a question.
        source->Save(nullptr, [&](auto, auto) { asked = true; });
        Frames();
        games.ReportConflict(c.theirs, c.mine);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_FALSE(asked);
        EXPECT_FALSE(source->IsInConflict());
        ASSERT_TRUE(games.chosen);
        EXPECT_EQ(static_cast<FakeSavedGames::FakeHandle&>(*games.chosen).version, c.chosen);
        // The reopen must favour the side that was chosen, or the same conflict could be reported
        // again.
        EXPECT_EQ(games.opens.back().resolution, c.reopened);
        // The fake outlives the row. With the old handle left in place, the next row's check that
        // something was chosen would pass by itself.
        games.chosen = nullptr;
        // Stops this source from taking part in the next row's frames, where it would share the
        // same platform.
        own->SetActive(false);
    }
}

TEST_F(CloudSaveSource, ADifferingConflictWaitsForThePlayerAndTheKeptSaveIsWhatIsWritten) {
    std::shared_ptr<ProfileSave> askedMine, askedTheirs;
    handler->Save(nullptr, [&](auto mine, auto theirs) {
        askedMine = mine;
        askedTheirs = theirs;
    });
    Frames();
    // Equal lengths, different content: still the player's choice.
    const Bytes theirs = TextOf(300), mine = TextOf(700);
    // Both amounts have three digits. A comparison by length alone would take 300 and 700 for the
    // same data and settle the conflict unasked.
    ASSERT_EQ(theirs.size(), mine.size());
    Platform::LogCapture log;
    games.ReportConflict(theirs, mine);
    Frames(2);
    EXPECT_TRUE(log.Contains("CONFLICT - MANUAL"));
    ASSERT_TRUE(askedMine && askedTheirs);
    EXPECT_EQ(askedMine->GetPlayerMoney(), 700);
    EXPECT_EQ(askedTheirs->GetPlayerMoney(), 300);
    EXPECT_TRUE(handler->IsInConflict());
    EXPECT_TRUE(log.Contains("save conflicting, not saving"));

    // Nothing is committed while the conflict waits, not even on pause.
    handler->SaveBeforePause();
    EXPECT_TRUE(games.commits.empty());

    // The player keeps theirs: that version is chosen, reopened, and committed as it is.
    handler->ResolveActiveConflict(askedTheirs, nullptr);
    EXPECT_FALSE(handler->IsInConflict());
    EXPECT_EQ(static_cast<FakeSavedGames::FakeHandle&>(*games.chosen).version, "theirs");
    EXPECT_EQ(games.opens.back().resolution, Resolution::KeepTheirs);
    // No further Save call is made: once the reopen is answered, the handler commits the kept
    // profile by itself.
    games.AnswerOpen();
    Frames(3);
    ASSERT_EQ(games.commits.size(), 1u);
    EXPECT_EQ(MoneyOf(games.commits[0].text), 300);
}

TEST_F(CloudSaveSource, APlatformThatNeverAnswersDoesNotHoldTheLoad) {
    // The limit is in engine seconds. Three frames of one second reach about 3 of the 5, so the
    // load is still waiting; four more reach about 7, and it completes with the default profile
    // although 2500 is stored.
    handler->AnswerSeconds = 5.0f;
    games.stored = TextOf(2500);
    handler->Load([this] { ++completions; }, nullptr, ProfileSave::CreateDefault());
    Frames();
    // A copy is kept because the fake's own slot can be replaced by a later open, and the test
    // needs to call exactly this abandoned one.
    auto abandoned = games.pendingOpen;
    ASSERT_TRUE(abandoned);
    Frames(3, 1.0f);
    EXPECT_EQ(completions, 0);
    Frames(4, 1.0f);
    EXPECT_EQ(completions, 1);
    ASSERT_TRUE(handler->GetActiveProfileSave());
    EXPECT_EQ(handler->GetActiveProfileSave()->GetPlayerMoney(), ProfileSave::CreateDefault()->GetPlayerMoney());
    // A late answer of the open that was given up is not taken as the saved game.
    abandoned(std::make_shared<FakeSavedGames::FakeHandle>("late"));
    Platform::LogCapture log;
    handler->SaveBeforePause();
    EXPECT_TRUE(log.Contains("Invalid metadata state for save.."));
    EXPECT_TRUE(games.commits.empty());
}

TEST_F(CloudSaveSource, DeleteDropsTheSavedGameTheBackupAndTheHeldSave) {
    games.stored = TextOf(4200);
    LoadStored();
    games.AnswerOpen();
    // This save exists to produce a backup file, so that the delete has one to remove.
    handler->SaveBeforePause();
    games.AnswerCommit();
    ASSERT_TRUE(VelkorBackupHelper::HasBackup(VelkorBackupHelper::kGPGSBackup));
    // The commit above used up the handle, so a new open is needed before there is a saved game to
    // delete through.
    handler->Save(nullptr, nullptr);
    Frames();
    games.AnswerOpen();
    handler->ResetSave();
    EXPECT_EQ(games.deletes, 1);
    EXPECT_FALSE(VelkorBackupHelper::HasBackup(VelkorBackupHelper::kGPGSBackup));
    EXPECT_FALSE(handler->HasSave());
    EXPECT_EQ(handler->Source(), SaveSource::Cloud);
}

} // namespace

#include "profile/save/ServerSavedGames.h"

namespace {

// The handler on the account's saved game of this platform: the save server and the mirror.
class AccountSavedGame : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
        games = std::make_unique<ServerSavedGames>(server, "player-1");
        // Read at each call, so a test cuts or restores the connection just by changing connected.
        games->online = [this] { return connected; };
        object = Platform::SceneObject::Create("CloudSave");
        handler = object->AddComponent<PlayServicesCloudSaveSourceHandler>().get();
        handler->savedGames = games.get();
    }
    // By declaration order games would be destroyed before the engine. Resetting the object and
    // the engine first means no handler can still run with a pointer to a destroyed games.
    void TearDown() override {
        object.reset();
        engine.reset();
    }
    // Six short frames, enough for an open, a read or commit and the reopen after it to follow one
    // another.
    void Settle() {
        for (int i = 0; i < 6; ++i) engine->RunFrame(0.02f);
    }
    // Gives -1 when there is no copy, when it is not Base64 or when the decoded text is no
    // profile. The key is the account id, a slash and the saved game's name.
    int ServerMoney() const {
        auto copy = server.Load("player-1/VelkorSaveData");
        if (!copy) return -1;
        auto bytes = Base64::Decode(copy->saveData);
        return bytes ? MoneyOf(VelkorSaveUtils::Bytes2String(*bytes)) : -1;
    }
    // Encodes a profile the way ServerMoney decodes it, so a test can play another device writing
    // straight to the server.
    std::string ServerText(int money) const { return Base64::Encode(VelkorSaveUtils::Bytes2String(TextOf(money))); }

    // Must stay above server: it then exists before DefaultFolder() is called and is destroyed
    // after the server.
    SaveTest::DataFolder folder;
    Platform::SaveServer server{Platform::SaveServer::DefaultFolder()};
    bool connected = true;
    std::unique_ptr<Platform::Engine> engine;
    std::unique_ptr<ServerSavedGames> games;
    std::shared_ptr<Platform::SceneObject> object;
    PlayServicesCloudSaveSourceHandler* handler = nullptr;
};

TEST_F(AccountSavedGame, ASaveReachesTheServerAndLoadsBack) {
    auto save = ProfileSave::CreateDefault();
    save->SetPlayerMoney(3100);
    handler->SetActiveProfileSave(save);
    handler->Save(nullptr, nullptr);
    Settle();
    EXPECT_EQ(ServerMoney(), 3100);

    // Drops the profile in memory, so the 3100 found after the load can only come from what was
    // stored.
    handler->SetActiveProfileSave(nullptr);
    handler->Load(nullptr, nullptr, ProfileSave::CreateDefault());
    Settle();
    ASSERT_TRUE(handler->GetActiveProfileSave());
    EXPECT_EQ(handler->GetActiveProfileSave()->GetPlayerMoney(), 3100);
}

TEST_F(AccountSavedGame, AnOfflineSaveIsKeptOnTheDeviceAndSentWhenOnline) {
    // Nothing is stored yet, so this load just gives the handler a default profile to change.
    handler->Load(nullptr, nullptr, ProfileSave::CreateDefault());
    Settle();
    connected = false;
    handler->GetActiveProfileSave()->SetPlayerMoney(2222);
    handler->SaveBeforePause();
    Settle();
    EXPECT_EQ(ServerMoney(), -1) << "nothing reached the server";
    auto mirror = games->ReadMirror("VelkorSaveData");
    ASSERT_TRUE(mirror && mirror->pending);

    connected = true;
    handler->SaveAfterPause(nullptr, nullptr); // the reopen sends what waited
    Settle();
    EXPECT_EQ(ServerMoney(), 2222);
    EXPECT_FALSE(games->ReadMirror("VelkorSaveData")->pending);
}

// A mirror whose needed fields are missing, of the wrong type or nested too deep is left as it
// is and read as none; optional fields of the wrong type keep their defaults.
TEST_F(AccountSavedGame, AMirrorOfTheWrongShapeIsLeftAndReadAsNone) {
    const std::string path = games->MirrorPath("VelkorSaveData");
    // The brackets balance, so the nesting itself is valid JSON. A parser that called itself for
    // each of the 200000 levels without a limit could run out of stack.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {R"({"base": 3, "data": "abc", "pending": "yes", "description": 7})", true},
        {R"({"base": "3", "data": "abc"})", false},
        {R"({"base": 3.5, "data": "abc"})", false},
        {R"({"base": 3, "data": ["abc"]})", false},
        {R"({"data": "abc"})", false},
        {"{\"base\": 3, \"data\": " + deep + "}", false},
    };
    for (const auto& c : cases) {
        // The last text is over 400000 characters long; the cut keeps it out of the failure
        // message.
        SCOPED_TRACE(c.text.substr(0, 60));
        ASSERT_TRUE(Platform::Files::WriteAllText(path, c.text));
        const auto mirror = games->ReadMirror("VelkorSaveData");
        ASSERT_EQ(mirror.has_value(), c.read);
        if (mirror) {
            EXPECT_EQ(mirror->baseRevision, 3);
            EXPECT_EQ(mirror->data, "abc");
            EXPECT_FALSE(mirror->pending);
            EXPECT_EQ(mirror->description, "");
        }
        // Reading must not delete or rewrite the file, even when it is refused.
        EXPECT_EQ(Platform::Files::ReadAllText(path), c.text) << "left as it is";
    }
}

TEST_F(AccountSavedGame, AnOfflineSaveBehindAnotherDevicesSaveAsksThePlayer) {
    handler->Load(nullptr, nullptr, ProfileSave::CreateDefault());
    Settle();
    // The revision the offline save also builds on. If the server holds nothing yet, the store
    // below passes 0 instead.
    const auto base = server.Load("player-1/VelkorSaveData");
    connected = false;
    handler->GetActiveProfileSave()->SetPlayerMoney(5000);
    handler->SaveBeforeQuit();
    Settle();
    // Meanwhile another device saved on top of the same revision.
    ASSERT_EQ(server.Store("player-1/VelkorSaveData", ServerText(800), base ? base->revision : 0).outcome,
              Platform::SaveServer::Outcome::Stored);

    // The waiting 5000 was based on a revision the server has since left behind, so going online
    // must raise a conflict instead of sending it over the 800.
    connected = true;
    std::shared_ptr<ProfileSave> mine, theirs;
    handler->Save(nullptr, [&](auto m, auto t) {
        mine = m;
        theirs = t;
    });
    Settle();
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(mine->GetPlayerMoney(), 5000);
    EXPECT_EQ(theirs->GetPlayerMoney(), 800);
    EXPECT_EQ(ServerMoney(), 800) << "nothing overwritten before the player chooses";

    // Only this choice allows the overwrite, and the server then goes from 800 to 5000.
    handler->ResolveActiveConflict(mine, nullptr);
    Settle();
    EXPECT_EQ(ServerMoney(), 5000);
    EXPECT_FALSE(handler->IsInConflict());
}

} // namespace
