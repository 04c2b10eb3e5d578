/*
 * Drives the generic save system with a plain text record, a scripted store and a scripted
 * conflict resolver, then tests the local file store, the result types, the JSON codec and the
 * disk cache on their own. When saving, the live record passes through the codec to the store as
 * bytes; when loading, the bytes come back the same way and replace the record. The fake store can
 * be busy, in conflict or slow to answer, which makes the waiting paths visible. The live record
 * is a static shared by all tests, so the fixture clears it before and after each one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "profile/JsonSaveCodec.h"
#include "profile/LocalFileSaveStorage.h"
#include "profile/SaveSystem.h"

namespace {

using namespace Nembi::SaveSystems::Full;

struct Note {
    std::string text;
};

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Text as bytes; text starting with "bad" cannot be read, "unencodable" cannot be written.
class NoteCodec : public SaveEncoderDecoder<Note> {
protected:
    // Throws on purpose: the public Decode must turn an exception into an empty result, which the
    // last test of this codec checks.
    std::shared_ptr<Note> DoDecode(std::span<const uint8_t> data) override {
        std::string text(data.begin(), data.end());
        // Searching backwards from position 0 can match only at the start, so "bad copy" is
        // unreadable while "not bad" would be accepted.
        if (text.rfind("bad", 0) == 0) throw std::runtime_error("unreadable");
        return std::make_shared<Note>(Note{text});
    }
    std::optional<Bytes> DoEncode(const Note& note) override {
        if (note.text == "unencodable") throw std::runtime_error("unwritable");
        return BytesOf(note.text);
    }
};

// A store whose state and answers the test scripts; completions can be held back.
class FakeStore : public ISaveStore {
public:
    bool busy = false, conflict = false, holdReplies = false, storeFails = false;
    // Keeps the last write that succeeded. Retreive does not return it; a load answers with
    // nextRetreive, so tests set that separately.
    std::optional<Bytes> stored;
    // Optional entries, so that a request without data is recorded as well and can be told apart
    // from empty bytes.
    std::vector<std::optional<Bytes>> writes, resolutions;
    RetreiveOperationResult nextRetreive;
    std::vector<std::function<void()>> held;

    bool IsBusy() const override { return busy; }
    bool IsInConflict() const override { return conflict; }
    void ResolveActiveConflict(std::optional<Bytes> merged, OnStoreComplete done) override {
        resolutions.push_back(merged);
        // Cleared before the reply, so a callback that asks the store again already finds the
        // conflict gone.
        conflict = false;
        Reply([done] {
            StoreOperationResult r;
            r.SaveCompleted = true;
            done(r);
        });
    }
    void Store(std::optional<Bytes> data, OnStoreComplete done) override {
        // Recorded before success is decided, so a write that fails still appears in the list.
        writes.push_back(data);
        if (data && !storeFails) stored = data;
        const bool ok = data && !storeFails;
        Reply([done, ok] {
            StoreOperationResult r;
            r.SaveCompleted = ok;
            done(r);
        });
    }
    void Retreive(OnRetreiveComplete done) override {
        // Copied when the request is made, so changing nextRetreive later does not alter a reply
        // that is being held.
        auto result = nextRetreive;
        Reply([done, result] { done(result); });
    }
    void CleanUp() override {}

private:
    // Replies run inside the store call unless they are held; a held one runs when the test calls
    // it, which imitates a slow store.
    void Reply(std::function<void()> reply) {
        if (holdReplies) held.push_back(std::move(reply));
        else reply();
    }
};

class FakeResolver : public ConflictResolver<Note> {
public:
    std::vector<std::vector<std::string>> received;
    OnConflictResolved resolve;
    void BeginConflict(std::vector<std::shared_ptr<Note>> saves, OnConflictResolved onResolved) override {
        std::vector<std::string> texts;
        // A missing record would show up as readable text in the comparison instead of crashing
        // the test.
        for (auto& s : saves) texts.push_back(s ? s->text : "<null>");
        received.push_back(texts);
        // Kept so that the test chooses when the player's decision arrives, as a real resolver may
        // take many frames.
        resolve = std::move(onResolved);
    }
};

class NoteSaveSystem : public SaveSystem<Note, NoteCodec, FakeStore, FakeResolver> {
public:
    // Created with the component rather than in GenerateComponents, so a test can script the store
    // before initialisation begins.
    std::shared_ptr<FakeStore> store = std::make_shared<FakeStore>();
    std::shared_ptr<FakeResolver> resolver = std::make_shared<FakeResolver>();
    // Counts calls of the replacement hook, which runs when the live record is exchanged.
    int replaced = 0;

    using SaveSystem::_initialized;

protected:
    void GenerateComponents() override {
        EncoderDecoder = std::make_shared<NoteCodec>();
        SaveStore = store;
        ConflictResolver = resolver;
    }
    void CleanUp() override {}
    std::shared_ptr<Note> GenerateFreshSave() override { return std::make_shared<Note>(Note{"fresh"}); }
    std::string Describe(const Note& note) const override { return note.text; }
    void OnDataReplaced() override { ++replaced; }
};

class SaveSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        // The process id keeps test processes running at the same time out of each other's folder;
        // leftovers under that name are removed next.
        folder = std::filesystem::temp_directory_path() / ("vevozer-save-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Platform::DataDirectory::Set(folder.string());
        // Static data survives from one test to the next, so without this a record from an earlier
        // test could pass for a loaded one.
        NoteSaveSystem::Data.reset();
        object = Platform::SceneObject::Create("Save System");
        // A plain pointer into the scene object, valid for as long as object keeps the component
        // alive.
        system = object->AddComponent<NoteSaveSystem>().get();
        system->SaveOnApplicationPause = true;
    }
    void TearDown() override {
        NoteSaveSystem::Data.reset();
        Platform::DataDirectory::Set("");
        std::filesystem::remove_all(folder);
    }

    std::vector<SaveSystemOperationResult> results;
    NoteSaveSystem::OnComplete Record() {
        // The callback captures the fixture and appends, so the length of results also tells how
        // often completion was reported.
        return [this](SaveSystemOperationResult r) { results.push_back(r); };
    }

    // Declared ahead of object, so it is built first and destroyed last, and the scene object is
    // released while the engine still exists.
    Platform::Engine engine;
    std::filesystem::path folder;
    std::shared_ptr<Platform::SceneObject> object;
    NoteSaveSystem* system = nullptr;
};

TEST_F(SaveSystemTest, SavesAreRefusedWhileTheStoreIsBusyOrInConflict) {
    system->Initialize(Record());
    results.clear();
    NoteSaveSystem::Data = std::make_shared<Note>(Note{"progress"});
    // Two states with one save and one load in each give the four answers expected below.
    for (auto [busy, conflict] : {std::pair{true, false}, {false, true}}) {
        system->store->busy = busy;
        system->store->conflict = conflict;
        system->SaveData(Record());
        system->LoadData(Record());
    }
    ASSERT_EQ(results.size(), 4u);
    // A refusal is neither a success nor a conflict, so callers can tell it from a real conflict.
    for (auto r : results) EXPECT_FALSE(r.WasSuccessful || r.WasConflict);
    // The empty list also shows that Initialize by itself writes nothing when the store has no
    // save; making a fresh one belongs to DoInit.
    EXPECT_TRUE(system->store->writes.empty()) << "refused, not queued";
    // The loop left the store in conflict, a state in which resolving makes sense, so being busy
    // is what turns this call down.
    system->store->busy = true;
    system->ResolveConflict(std::make_shared<Note>(Note{"x"}), Record());
    EXPECT_TRUE(system->store->resolutions.empty());
}

TEST_F(SaveSystemTest, SavingNothingLogsAndNeverCompletes) {
    system->Initialize(Record());
    results.clear();
    NoteSaveSystem::Data.reset();
    Platform::LogCapture log;
    system->SaveData(Record());
    // Without a record the callback is not called at all, not even with a failure, so code waiting
    // for completion would wait forever.
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "You are trying to store null save data."));
}

TEST_F(SaveSystemTest, InitialisingWithoutAStoredSaveMakesAndSavesAFreshOne) {
    system->store->storeFails = true;
    int completed = 0;
    Platform::LogCapture log;
    // The fake store answers at once, so the load, the fresh save and its failed write have all
    // finished when this returns.
    system->DoInit([&] { ++completed; });
    EXPECT_EQ(completed, 1) << "completes even though the save failed";
    EXPECT_TRUE(system->IsInitialized());
    ASSERT_TRUE(NoteSaveSystem::Data);
    EXPECT_EQ(NoteSaveSystem::Data->text, "fresh");
    ASSERT_EQ(system->store->writes.size(), 1u);
    EXPECT_EQ(*system->store->writes[0], BytesOf("fresh"));
    EXPECT_TRUE(log.Contains("No save file, generating one"));
    // Logged although the write failed, so this message is no proof that the save reached the
    // store.
    EXPECT_TRUE(log.Contains("Save file created"));
}

TEST_F(SaveSystemTest, ALoadedSaveBecomesTheLiveRecord) {
    system->store->nextRetreive.RetreivedData = BytesOf("stored progress");
    Platform::LogCapture log;
    bool done = false;
    system->DoInit([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(NoteSaveSystem::Data->text, "stored progress");
    // Loading alone must not write the save back.
    EXPECT_TRUE(system->store->writes.empty());
    EXPECT_TRUE(log.Contains("Save file loaded! stored progress"));
    // A lower bound, because the test does not depend on how often initialisation runs the hook.
    EXPECT_GE(system->replaced, 1);
}

TEST_F(SaveSystemTest, AnUnreadableSaveLeavesNoRecordButIsKeptAside) {
    system->store->nextRetreive.RetreivedData = BytesOf("bad bytes");
    system->Initialize(Record());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].WasSuccessful) << "the load itself worked";
    // No record is left after a failed decode. A fresh one here could later be saved over progress
    // that might still be recovered.
    EXPECT_FALSE(NoteSaveSystem::Data);
    // The rejected bytes are put unchanged into a file of their own in the data directory; the
    // name varies, hence the pattern.
    auto kept = Platform::Files::List(Platform::Files::DataDirectory(), "UnreadableSave_*.dat");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Platform::Files::ReadAllText(kept[0]), "bad bytes");
}

TEST_F(SaveSystemTest, AConflictWaitsUntilTheStoreIsIdleAndOffersEveryReadableCopy) {
    system->store->holdReplies = true;
    RetreiveOperationResult reply;
    // Three copies with the middle one unreadable, so the resolver should be offered two, in their
    // original order.
    reply.ConflictingSaves = {BytesOf("mine"), BytesOf("bad copy"), BytesOf("theirs")};
    system->store->nextRetreive = reply;
    int completed = 0;
    system->DoInit([&] { ++completed; });
    // Nothing is known until the store answers.
    engine.RunFrame(0.02f);
    EXPECT_EQ(completed, 0);
    // The single held reply is the load request. Running frames does not finish initialisation
    // before it is answered.
    ASSERT_EQ(system->store->held.size(), 1u);
    system->store->conflict = true; // the store found two copies
    // Delivers the answer late. The resolver is asked right away, while completion still waits for
    // the store to leave the conflict.
    system->store->held.front()();
    system->store->held.clear();
    ASSERT_EQ(system->resolver->received.size(), 1u);
    EXPECT_EQ(system->resolver->received[0], (std::vector<std::string>{"mine", "theirs"}));
    engine.RunFrames(3, 0.02f);
    EXPECT_EQ(completed, 0) << "waits while in conflict";
    EXPECT_FALSE(system->IsInitialized());

    // From here replies come at once, so the resolution finishes within the resolver's callback.
    system->store->holdReplies = false;
    // The choice goes back through the save system, which sends it to the store and makes it the
    // live record.
    system->resolver->resolve(std::make_shared<Note>(Note{"theirs"}), Record());
    ASSERT_EQ(system->store->resolutions.size(), 1u);
    EXPECT_EQ(*system->store->resolutions[0], BytesOf("theirs"));
    EXPECT_EQ(NoteSaveSystem::Data->text, "theirs");
    // The waiting initialisation notices the idle store in a frame update, so one more frame is
    // needed before it completes.
    engine.RunFrame(0.02f);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(system->IsInitialized());
}

TEST_F(SaveSystemTest, ASingleReadableConflictingCopyIsTakenWithoutAsking) {
    system->Initialize(Record());
    // No main data is passed, just two conflicting copies, one of them unreadable. With a single
    // readable copy there is nothing to choose.
    system->ProcessLoadOrSave(false, true, std::nullopt, {BytesOf("bad one"), BytesOf("good one")}, Record());
    EXPECT_TRUE(system->resolver->received.empty());
    // The store still has to be told which copy won, otherwise it would remain in conflict.
    ASSERT_EQ(system->store->resolutions.size(), 1u);
    EXPECT_EQ(NoteSaveSystem::Data->text, "good one");
}

TEST_F(SaveSystemTest, AutomaticSavesFollowTheirFlagsOnceInitialised) {
    system->SaveOnLevelWasLoaded = true;
    // The fixture has switched the pause flag on, so the missing write here is due to
    // initialisation not having run.
    engine.SendPause(true);
    engine.RunFrame(0.02f);
    EXPECT_TRUE(system->store->writes.empty()) << "nothing before initialisation";

    // A stored save keeps DoInit from writing a fresh one, so the counts below contain automatic
    // saves only.
    system->store->nextRetreive.RetreivedData = BytesOf("p");
    // An empty callback is accepted when nobody needs to know about completion.
    system->DoInit({});
    engine.SendPause(true);
    engine.RunFrame(0.02f);
    engine.SendPause(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(system->store->writes.size(), 2u) << "pause and resume both save";
    engine.SendFocus(false);
    engine.RunFrame(0.02f);
    EXPECT_EQ(system->store->writes.size(), 2u) << "the focus flag is off";

    // Loading a scene destroys ordinary objects, and the save system must survive the load to
    // react to it.
    Platform::SceneObject::KeepAcrossLoads(object.get());
    Platform::Scenes::Register("Garage", [] {});
    Platform::Scenes::Load("Garage");
    // The load and the save it triggers are given two frames; the count then goes from 2 to 3.
    engine.RunFrames(2, 0.02f);
    EXPECT_EQ(system->store->writes.size(), 3u);
}

TEST_F(SaveSystemTest, LocalFileStore) {
    LocalFileSaveStorage store;
    EXPECT_EQ(store.FullSavePath(), Platform::Files::DataDirectory() + "/Save.dat");
    // Stays empty until the callback runs, which separates "not answered" from "answered without
    // data".
    std::optional<RetreiveOperationResult> got;
    Platform::LogCapture log;
    // Capturing a local by reference works because this store calls back before it returns.
    store.Retreive([&](const RetreiveOperationResult& r) { got = r; });
    ASSERT_TRUE(got) << "answers before returning";
    EXPECT_FALSE(got->RetreivedData);
    EXPECT_FALSE(got->WasSuccessful());
    EXPECT_TRUE(log.Contains("Attempted to load save file, but save does not exist"));

    std::optional<StoreOperationResult> put;
    store.Store(BytesOf("abc"), [&](const StoreOperationResult& r) { put = r; });
    ASSERT_TRUE(put);
    EXPECT_TRUE(put->WasSuccessful());
    store.Retreive([&](const RetreiveOperationResult& r) { got = r; });
    EXPECT_TRUE(got->WasSuccessful());
    EXPECT_EQ(*got->RetreivedData, BytesOf("abc"));

    store.Store(std::nullopt, [&](const StoreOperationResult& r) { put = r; });
    // Missing data is answered with a failure, unlike SaveData above, which does not call back at
    // all when there is no record.
    EXPECT_FALSE(put->SaveCompleted);
    EXPECT_TRUE(log.Contains("save didnt work"));
}

TEST(SaveSystemParts, OperationResultsAndArrayComparison) {
    RetreiveOperationResult empty;
    // Bytes are present but there are none of them, and that counts as nothing loaded.
    empty.RetreivedData = Bytes{};
    EXPECT_FALSE(empty.AnyDataLoaded());
    EXPECT_FALSE(empty.WasSuccessful());
    StoreOperationResult conflicted;
    conflicted.SaveCompleted = true;
    conflicted.ConflictingSaves.push_back(BytesOf("x"));
    EXPECT_TRUE(conflicted.WasInConflict());
    // The write was completed, yet a conflicting copy is enough to deny success, so SaveCompleted
    // alone is not the test to use.
    EXPECT_FALSE(conflicted.WasSuccessful());

    const Bytes a = BytesOf("abcdefghij"), b = BytesOf("abcdefghiX"), c = BytesOf("abc");
    EXPECT_TRUE(NoteSaveSystem::ArraysEqual(a, a));
    EXPECT_FALSE(NoteSaveSystem::ArraysEqual(a, b));
    // The third argument limits how many bytes are compared. The arrays differ only at index 9, so
    // the first nine are equal.
    EXPECT_TRUE(NoteSaveSystem::ArraysEqual(a, b, 9));
    // Different lengths are unequal whatever the limit, even for 3, where the compared bytes
    // match, or for 0, where none are compared. The 50 goes past the end of both arrays.
    for (size_t n : {0, 1, 3, 50}) EXPECT_FALSE(NoteSaveSystem::ArraysEqual(a, c, n)) << n;

    NoteCodec codec;
    // Empty input, unreadable bytes, a null record and a failing encoder all give an empty result,
    // and no exception reaches the caller.
    EXPECT_FALSE(codec.Decode({}));
    EXPECT_FALSE(codec.Decode(BytesOf("bad")));
    EXPECT_FALSE(codec.Encode(nullptr));
    EXPECT_FALSE(codec.Encode(std::make_shared<Note>(Note{"unencodable"})));
}

} // namespace

namespace JsonCase {

struct Settings {
    int volume = 5;
    std::string name = "default";
};
// The JSON library finds this pair by argument lookup, so both functions have to stay in the
// namespace of Settings.
void to_json(nlohmann::json& j, const Settings& s) { j = {{"volume", s.volume}, {"name", s.name}}; }
void from_json(const nlohmann::json& j, Settings& s) {
    // Unlike the index operator, at throws when the key is missing. That turns incomplete JSON
    // into a failed decode instead of a record silently filled with defaults.
    s.volume = j.at("volume").get<int>();
    s.name = j.at("name").get<std::string>();
}

class JsonCodec : public Nembi::SaveSystems::Full::JSONSaveEncoderDecoder<Settings> {};

TEST_F(SaveSystemTest, JsonCodecAndCache) {
    JsonCodec codec;
    auto bytes = codec.Encode(std::make_shared<Settings>(Settings{7, "loud"}));
    ASSERT_TRUE(bytes);
    auto back = codec.Decode(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->volume, 7);
    EXPECT_EQ(back->name, "loud");
    EXPECT_FALSE(codec.Decode(BytesOf("{not json")));
    EXPECT_FALSE(codec.Decode(BytesOf("{\"volume\": 1}"))) << "a missing member is a failed decode";

    {
        // Lives in a block of its own, so it is destroyed before the second cache opens the file
        // and the later value must come from disk.
        Nembi::SaveSystems::Full::Cache<Settings> cache("settings.cache");
        EXPECT_TRUE(Platform::Files::Exists(cache.FilePath)) << "written from the defaults on first use";
        cache.CachedObject.volume = 9;
        // Only marks the cache as changed; the file is written, and the mark cleared, by
        // SaveToDisk.
        cache.RequestSave();
        EXPECT_TRUE(cache.WantsSave);
        cache.SaveToDisk();
        EXPECT_FALSE(cache.WantsSave);
    }
    Nembi::SaveSystems::Full::Cache<Settings> reread("settings.cache");
    EXPECT_EQ(reread.CachedObject.volume, 9);
    reread.DeleteCache();
    // Deleting restores the in-memory object to its default of 5 as well, and does not write the
    // file again.
    EXPECT_EQ(reread.CachedObject.volume, 5);
    EXPECT_FALSE(Platform::Files::Exists(reread.FilePath));
}

} // namespace JsonCase
