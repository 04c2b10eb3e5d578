/*
 * Runs the save system inside a simulated world and checks what ends up in the save file, on the
 * server and in the files kept aside. Where an account is used, the world is signed in before
 * Boot, since Boot loads the profile. Settings for lost, late or failing replies come after Boot
 * when a save is meant to meet them, and before it when the load is. Saves with a server answer
 * through callbacks, so the tests pump frames until a callback or state flag changes. Distinct
 * money amounts serve as markers that tell which copy was saved or loaded.
 */
#include <gtest/gtest.h>

#include "SaveWorld.h"

using Nembi::SaveSystems::Full::SaveSystemOperationResult;
using Platform::BackgroundSavePlugin;
using Platform::LogCapture;
using Platform::LogLevel;
using SaveTest::ProfileWithMoney;
using SaveTest::SaveWorld;

TEST(GameSaveAutomatic, EachTriggerSavesWhenItsFlagIsSet)
{
    // A named way to provoke an automatic save; the name goes into failure messages.
    struct Trigger {
        const char* name;
        std::function<void(SaveWorld&)> fire;
    };
    const Trigger triggers[] = {
        {"scene load", [](SaveWorld&) { Platform::Scenes::Load("Level"); }},
        {"pause", [](SaveWorld& w) { w.engine->SendPause(true); }},
        {"resume", [](SaveWorld& w) { w.engine->SendPause(false); }},
        {"focus lost", [](SaveWorld& w) { w.engine->SendFocus(false); }},
        {"focus gained", [](SaveWorld& w) { w.engine->SendFocus(true); }},
        {"quit", [](SaveWorld& w) { w.engine->Quit(); }},
    };
    for (const Trigger& t : triggers) {
        // Running with the flags off as well proves that the save comes from the flag and not from
        // some other path that saves anyway.
        for (const bool flags : {true, false}) {
            // A new world for each combination keeps a save made by one trigger from passing for
            // the work of the next.
            SaveWorld world;
            Platform::Scenes::Register("Level", [] {});
            ASSERT_TRUE(world.Boot(flags)) << t.name;
            // 4242 is set in memory only. Boot alone leaves a different amount on disk, so finding
            // 4242 in the file means the trigger wrote it.
            VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(4242.0f);
            t.fire(world);
            world.Frames(2);
            // One comparison covers both directions: with the flag the file must hold 4242,
            // without it the file must hold something else.
            EXPECT_EQ(world.SavedLocally()->GetPlayerMoney() == 4242.0f, flags)
                << t.name << (flags ? " with" : " without") << " its flag";
        }
    }
}

TEST(GameSaveAutomatic, RefusedWhileTheStoreIsBusyOrInConflict)
{
    // A way to bring the store into a state in which automatic saves have to be refused.
    struct Case {
        const char* name;
        std::function<void(SaveWorld&)> block;
    };
    const Case cases[] = {
        {"busy",
         [](SaveWorld&) {
             // A frame is 0.02 s, so a reply due after 10 s is still outstanding when the pause
             // and focus events arrive.
             BackgroundSavePlugin::SetReplyDelay(10.0);
             VelkorSaveSystem::QuickSafeSave();
         }},
        {"in conflict",
         [](SaveWorld& w) {
             // The server now holds a copy this client did not put there, which makes the
             // following quick save end in a conflict.
             w.PutOnServer("GPG_p1", *ProfileWithMoney(1.0f));
             VelkorSaveSystem::QuickSafeSave();
             ASSERT_TRUE(w.RunUntil([&] { return w.saves->IsInConflict(); }));
         }},
    };
    for (const Case& c : cases) {
        SaveWorld world;
        world.SignIn("p1");
        ASSERT_TRUE(world.Boot(true)) << c.name;
        c.block(world);
        // The baseline is taken after the blocking step, because that step calls the plugin itself
        // and must not be counted as an automatic save.
        const int calls = BackgroundSavePlugin::CallCount();
        const std::string before = SaveTest::ReadRaw(world.SavePath());
        // Without a changed profile, a save that wrongly ran could leave identical bytes and go
        // unnoticed.
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(4242.0f);
        world.engine->SendPause(true);
        world.engine->SendFocus(false);
        world.Frames(2);
        // The call count shows that nothing was sent, the file comparison that nothing was written
        // locally either.
        EXPECT_EQ(BackgroundSavePlugin::CallCount(), calls) << c.name;
        EXPECT_EQ(SaveTest::ReadRaw(world.SavePath()), before) << c.name;
    }
}

TEST(GameSaveUnreadable, AnUnreadableSaveIsKeptAsideNeverLoadedAndThePlayerIsTold)
{
    SaveWorld world;
    SaveTest::WriteRaw(world.SavePath(), "this is no profile");
    std::vector<std::string> told;
    // Only the address of this variable matters: it identifies the subscriber.
    int key = 0;
    // The subscription has to precede Boot, as the unreadable file is met and reported during
    // loading.
    VelkorSaveSystem::OnUnreadableSave->Subscribe(&key, [&](const std::string& path) { told.push_back(path); });
    LogCapture log;
    ASSERT_TRUE(world.Boot());

    EXPECT_FALSE(log.Contains("Save file loaded!"));
    EXPECT_TRUE(log.Contains("No save file, generating one"));
    const auto kept = world.KeptFiles("local");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(SaveTest::ReadRaw(kept[0]), "this is no profile");
    // The player is told the path of the kept copy, once, and not the path of the save it came
    // from.
    EXPECT_EQ(told, kept);
    EXPECT_EQ(VelkorSaveSystem::UnreadableSavesKept(), kept);
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1500.0f);
    EXPECT_TRUE(world.SavedLocally()); // the fresh profile now stands beside the kept file
}

TEST(GameSaveUnreadable, TheLoadGoesOnToTheLastGoodCopy)
{
    // Which copies are good for one start, the money expected from the copy that wins, and the
    // labels under which the damaged ones are kept.
    struct Case {
        const char* name;
        bool signedIn;
        bool goodBackup;
        bool goodServer;
        float expected; // money of the copy that loads
        std::vector<const char*> keptAs;
    };
    // For the first row, Boot leaves 1500, the save of 3000 moves that to the backup, and the save
    // of 3500 moves 3000 there. With the current file damaged, 3000 loads and one file is kept.
    // The other rows damage the backup too, so the load reaches the server's 5000 or ends with a
    // fresh profile at 1500.
    const Case cases[] = {
        {"second local copy", false, true, false, 3000.0f, {"local"}},
        {"server copy", true, false, true, 5000.0f, {"local", "backup"}},
        {"fresh", true, false, false, 1500.0f, {"local", "backup"}},
    };
    for (const Case& c : cases) {
        SaveWorld world;
        if (c.signedIn)
            world.SignIn("p1");
        // A previous run left a save on this device (and on the server when signed in).
        ASSERT_TRUE(world.Boot()) << c.name;
        // Two saves, so that the previous generation holds the first.
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(3000.0f);
        ASSERT_TRUE(world.SaveNow()) << c.name;
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(3500.0f);
        ASSERT_TRUE(world.SaveNow()) << c.name;
        if (c.signedIn) {
            if (c.goodServer)
                world.PutOnServer("GPG_p1", *ProfileWithMoney(5000.0f));
            else
                Platform::BackgroundSavePlugin::ServerFor(world.serverUrl).Resolve("GPG_p1", "");
            // The last save failed, so the next start trusts the local copy first.
            BackgroundSavePlugin::FailNextReplies(1);
            VelkorSaveSystem::QuickSafeSave();
            ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); })) << c.name;
        }
        world.Restart();
        if (c.signedIn)
            world.SignIn("p1");
        // The damage goes in between Restart and Boot, so the new run meets it on its first load.
        SaveTest::WriteRaw(world.SavePath(), "damaged");
        if (!c.goodBackup)
            SaveTest::WriteRaw(world.SavePath() + ".bak", "damaged too");

        ASSERT_TRUE(world.Boot()) << c.name;
        EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), c.expected) << c.name;
        for (const char* where : c.keptAs)
            EXPECT_EQ(world.KeptFiles(where).size(), 1u) << c.name << " " << where;
        // The total must match the listed labels, which rules out a further copy kept under a
        // label the row does not name.
        EXPECT_EQ(VelkorSaveSystem::UnreadableSavesKept().size(), c.keptAs.size()) << c.name;
    }
}

TEST(GameSaveUnreadable, AnUnreadableServerCopyIsKeptAndTheLocalCopyLoads)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(2500.0f);
    VelkorSaveSystem::QuickSafeSave();
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    // The junk is properly Base64 encoded, so it gets through the transport and fails only when
    // read as a profile. The kept file therefore holds the decoded bytes.
    Platform::BackgroundSavePlugin::ServerFor(world.serverUrl).Resolve("GPG_p1", Base64::Encode(std::string("junk")));

    world.Restart();
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot()); // the last save was accepted, so the server is asked first
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 2500.0f);
    const auto kept = world.KeptFiles("cloud");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(SaveTest::ReadRaw(kept[0]), "junk");
}

TEST(GameSaveTimeouts, AReplyThatNeverComesFailsTheSaveAndLaterSavesWork)
{
    SaveWorld world;
    world.timeout = 1.0f;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    std::vector<std::string> timeouts;
    int key = 0;
    world.Cloud().OnServerTimeout.Subscribe(&key, [&](const std::string& m) { timeouts.push_back(m); });

    // Set after Boot, so the one dropped reply belongs to the save below and not to a request made
    // while loading.
    BackgroundSavePlugin::DropNextReplies(1);
    // An empty optional means the callback has not run, which a plain result could not tell apart
    // from a failure.
    std::optional<SaveSystemOperationResult> first;
    world.saves->SaveData([&](SaveSystemOperationResult r) { first = r; });
    // 40 frames of 0.02 s stay below the 1 s timeout, so the save must still be pending here.
    world.Frames(40); // 0.8 s
    EXPECT_FALSE(first.has_value());
    EXPECT_TRUE(world.saves->IsSaving());
    ASSERT_TRUE(world.RunUntil([&] { return first.has_value(); }, 20));
    EXPECT_FALSE(first->WasSuccessful);
    EXPECT_FALSE(world.saves->IsSaving());
    EXPECT_FALSE(world.saves->IsBusy());
    // The timeout names the reply method that was being waited for.
    EXPECT_EQ(timeouts, std::vector<std::string>{"StoreResult"});

    LogCapture log;
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(1.0f);
    VelkorSaveSystem::QuickSafeSave();
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    EXPECT_TRUE(log.Contains("Quick save: Success? True | Conflict? False"));
}

// The first save fails at 0.5 s while its reply is due at 0.8 s. The second starts just after the
// failure and would time out at about 1.0 s, so the late reply lands while the second is waiting.
TEST(GameSaveTimeouts, ALateReplyDoesNotAnswerALaterSave)
{
    SaveWorld world;
    world.timeout = 0.5f;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    BackgroundSavePlugin::SetReplyDelay(0.8); // arrives after the timeout
    std::optional<SaveSystemOperationResult> first;
    world.saves->SaveData([&](SaveSystemOperationResult r) { first = r; });
    ASSERT_TRUE(world.RunUntil([&] { return first.has_value(); }));
    EXPECT_FALSE(first->WasSuccessful);

    // The second save's own reply is lost; the first one's late reply must not complete it.
    BackgroundSavePlugin::SetReplyDelay(0.0);
    // With the second save's own reply gone, the late one is the only reply that could complete
    // it, so any early completion would be a mix-up.
    BackgroundSavePlugin::DropNextReplies(1);
    std::optional<SaveSystemOperationResult> second;
    world.saves->SaveData([&](SaveSystemOperationResult r) { second = r; });
    // 15 frames are 0.3 s: enough to reach the late reply, but short of the second save's own 0.5
    // s timeout.
    world.Frames(15); // the late reply of the first save arrives in here
    EXPECT_FALSE(second.has_value());
    ASSERT_TRUE(world.RunUntil([&] { return second.has_value(); }));
    EXPECT_FALSE(second->WasSuccessful);
}

TEST(GameSaveTimeouts, ALoadThatNeverAnswersFallsBackToTheLocalCopy)
{
    SaveWorld world;
    world.timeout = 0.5f;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(1800.0f);
    VelkorSaveSystem::QuickSafeSave();
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));

    world.Restart();
    world.SignIn("p1");
    world.timeout = 0.5f;
    // This lasts until changed, unlike a count of replies to drop, so no request made during Boot
    // gets an answer and only the timeout can end the wait.
    BackgroundSavePlugin::SetDropAllReplies(true);
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1800.0f);
    EXPECT_FALSE(world.saves->IsBusy());
}

TEST(GameSaveStore, MissingBytesFailAtOnceWithoutBusyingTheStore)
{
    for (const bool signedIn : {true, false}) {
        SaveWorld world;
        if (signedIn)
            world.SignIn("p1");
        ASSERT_TRUE(world.Boot());
        const std::string before = SaveTest::ReadRaw(world.SavePath());
        std::optional<bool> completed;
        LogCapture log;
        world.Cloud().Store(std::nullopt, [&](const Nembi::SaveSystems::Full::StoreOperationResult& r) {
            completed = r.SaveCompleted;
        });
        // No frame has run since Store, so the callback must have been called before Store
        // returned.
        ASSERT_TRUE(completed.has_value());
        EXPECT_FALSE(*completed);
        EXPECT_FALSE(world.Cloud().IsBusy());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "save didnt work"));
        EXPECT_EQ(SaveTest::ReadRaw(world.SavePath()), before);
    }
}

TEST(GameSaveStore, RepliesForNoWaitingJobAreIgnored)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    LogCapture log;
    // Both replies are handed straight to the store with no job pending. The conflict must not put
    // the store in conflict, and the second carries a request id that nothing is waiting for.
    world.Cloud().StoreResult(R"({"status":"conflict","conflictMine":"QUJD","conflictServer":"QUJD"})");
    world.Cloud().RetreiveResult(R"({"status":"ok","saveData":"QUJD","requestId":"99"})");
    EXPECT_FALSE(world.saves->IsInConflict());
    EXPECT_FALSE(world.saves->IsBusy());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no waiting job"));
}

TEST(GameSaveStore, ReplyBodiesTheStoreCannotReadFailTheJob)
{
    // The last body is valid JSON that reports a conflict, but its copy is not Base64. It has to
    // count as a plain failure, since there would be no copy to offer for a choice.
    for (const char* body : {"", "not json", "[1,2]", R"({"status":"error"})",
                             R"({"status":"conflict","conflictMine":"%%%","conflictServer":""})"}) {
        SaveWorld world;
        world.SignIn("p1");
        ASSERT_TRUE(world.Boot()) << body;
        // The simulated server stays silent, so the body passed in by hand is the only answer the
        // job can get.
        BackgroundSavePlugin::SetDropAllReplies(true);
        std::optional<Nembi::SaveSystems::Full::StoreOperationResult> result;
        world.Cloud().Store(Nembi::SaveSystems::Full::Bytes{1, 2, 3},
                            [&](const Nembi::SaveSystems::Full::StoreOperationResult& r) { result = r; });
        world.Cloud().StoreResult(body);
        ASSERT_TRUE(result.has_value()) << body;
        EXPECT_FALSE(result->SaveCompleted) << body;
        EXPECT_FALSE(result->WasInConflict()) << body;
        EXPECT_FALSE(world.saves->IsInConflict()) << body;
        EXPECT_FALSE(world.saves->IsBusy()) << body;
    }
}

// The server holds 9000, the save brings 10 and the resolution 20. The save's conflict is not
// raised because a decision is already queued behind it; the save just fails, and 20 ends up on
// both sides.
TEST(GameSaveStore, AResolutionSentBehindAConflictingSaveDecides)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    world.PutOnServer("GPG_p1", *ProfileWithMoney(9000.0f)); // the pending save will conflict
    // The delay keeps the save unanswered while the resolution is queued; the order of the two
    // calls is what is being tested.
    BackgroundSavePlugin::SetReplyDelay(0.1);
    using Nembi::SaveSystems::Full::StoreOperationResult;
    std::optional<StoreOperationResult> saved, resolved;
    world.Cloud().Store(SaveTest::Encode(*ProfileWithMoney(10.0f)), [&](const StoreOperationResult& r) { saved = r; });
    world.Cloud().ResolveActiveConflict(SaveTest::Encode(*ProfileWithMoney(20.0f)),
                                        [&](const StoreOperationResult& r) { resolved = r; });
    ASSERT_TRUE(world.RunUntil([&] { return saved && resolved; }));
    EXPECT_FALSE(saved->SaveCompleted);
    EXPECT_FALSE(saved->WasInConflict());
    EXPECT_TRUE(resolved->SaveCompleted);
    EXPECT_FALSE(world.Cloud().IsInConflict());
    EXPECT_FALSE(world.Cloud().IsBusy());
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 20.0f);
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 20.0f);
}
