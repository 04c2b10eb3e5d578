/*
 * Drives the whole save system through SaveWorld: a test typically boots it, changes the live
 * profile, saves, and in several cases restarts and boots again to see what comes back. Signed
 * out, a quick save has written the local file by the time it returns; signed in, the copy also
 * goes to the server, and frames must run until the answer arrives. A new profile starts with 1500
 * money, and the sums added to it tell the live, local and server copies apart. The order of
 * sign-in, boot and restart matters, because the start decides which copy is loaded.
 */
#include <gtest/gtest.h>

#include "SaveWorld.h"

using Platform::BackgroundSavePlugin;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::StoredSettings;
using SaveTest::ProfileWithMoney;
using SaveTest::SaveWorld;

TEST(GameSaveStart, AFreshStartCreatesAndSavesAProfile)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    auto live = VelkorSaveSystem::ActiveSaveFile();
    ASSERT_TRUE(live);
    // Both accessors must hand out the same object, otherwise changes made through one would be
    // missing from the other.
    EXPECT_EQ(live, ProfileSave::Live());
    EXPECT_EQ(live->GetPlayerMoney(), 1500.0f);
    EXPECT_TRUE(VelkorSaveSystem::ExistsAndIsInitialized());
    EXPECT_TRUE(world.HasAnalytics("GenerateFreshSave"));

    auto saved = world.SavedLocally();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved == *live);
    // The first save has no previous generation; its checksum file vouches for it.
    EXPECT_FALSE(Platform::Files::Exists(world.SavePath() + ".bak"));
    EXPECT_EQ(world.Generations().ReadCurrent().integrity,
              Nembi::SaveSystems::Full::SaveGenerations::Integrity::Verified);
    EXPECT_TRUE(world.Cloud().AnyUnauthenticatedProgress()); // saved while signed out
    EXPECT_TRUE(VelkorSaveSystem::UnreadableSavesKept().empty());
}

TEST(GameSaveStart, AChangedProfileSurvivesARestart)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    int quickSaves = 0;
    int key = 0;
    VelkorSaveSystem::OnQuickSave->Subscribe(&key, [&] { ++quickSaves; });
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(725.0f);
    VelkorSaveSystem::ActiveSaveFile()->AddPlayerRep(40.0f, true);
    // Taken before the save and compared in encoded form after the restart, so a loss in any
    // encoded field shows, not just in money.
    const auto before = SaveTest::Encode(*VelkorSaveSystem::ActiveSaveFile());
    VelkorSaveSystem::QuickSafeSave();
    EXPECT_EQ(quickSaves, 1);

    world.Restart();
    // Drops the events of the first start, which did generate a fresh save, so the last check sees
    // the second start alone.
    world.analytics.clear();
    ASSERT_TRUE(world.Boot());
    auto live = VelkorSaveSystem::ActiveSaveFile();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->GetPlayerMoney(), 2225.0f);
    EXPECT_EQ(live->GetPlayerRep(), 40.0f);
    EXPECT_EQ(SaveTest::Encode(*live), before);
    EXPECT_FALSE(world.HasAnalytics("GenerateFreshSave"));
}

TEST(GameSaveStart, TheProfilesQuickSaveHookReachesTheSaveSystem)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(ProfileServices::Hooks().quickSave);
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(3333.0f);
    ProfileServices::Hooks().quickSave();
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 3333.0f);
}

TEST(GameSaveStart, ASecondSaveSystemDestroysItself)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem* first = world.saves;
    auto other = Platform::SceneObject::Create("AnotherSaveSystem");
    other->AddComponent<VelkorSaveSystem>();
    // The duplicate is gone once a frame has run, and the first instance must stay the current
    // one.
    world.Frame();
    EXPECT_TRUE(other->IsDestroyed());
    EXPECT_EQ(VelkorSaveSystem::Instance(), first);
}

TEST(GameSaveStart, QuickSaveBeforeInitialisationDoesNothingSilently)
{
    SaveWorld world;
    // Create makes the save system without starting it. That case is quiet, while having no save
    // system at all, as in the next test, logs an error.
    world.Create();
    LogCapture log;
    VelkorSaveSystem::QuickSafeSave();
    EXPECT_FALSE(Platform::Files::Exists(world.SavePath()));
    EXPECT_TRUE(log.Entries().empty());
}

TEST(GameSaveStart, QuickSaveWithoutASaveSystemLogsTheFailure)
{
    SaveWorld world;
    LogCapture log;
    VelkorSaveSystem::QuickSafeSave();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "[QuickSafeSave] Failed to save due to "));
}

TEST(GameSaveCloud, SignedInSavesStoreTheSameBytesOnTheServer)
{
    SaveWorld world;
    world.SignIn("p1");
    BackgroundSavePlugin::SetReplyDelay(0.1);
    ASSERT_TRUE(world.Boot());
    EXPECT_FALSE(world.Cloud().AnyUnauthenticatedProgress());
    EXPECT_EQ(StoredSettings::GetString("LastSaveStoredAs"), "GPG_p1");

    VelkorSaveSystem::ActiveSaveFile()->AddMoney(100.0f);
    bool answered = false;
    world.saves->SaveData([&](Nembi::SaveSystems::Full::SaveSystemOperationResult r) {
        answered = true;
        EXPECT_TRUE(r.WasSuccessful);
    });
    // The call returns with the request still open: the callback waits for the delayed reply, and
    // frames have to run for it to arrive.
    EXPECT_FALSE(answered); // only when the server has answered
    EXPECT_TRUE(world.saves->IsSaving());
    ASSERT_TRUE(world.RunUntil([&] { return answered; }));

    const auto server = world.ServerCopy("GPG_p1");
    ASSERT_TRUE(server);
    const auto local = Platform::Files::ReadAllBytes(world.SavePath());
    ASSERT_TRUE(local);
    // The server text is the Base64 of the local file, byte for byte, not a separate encoding of
    // the profile.
    EXPECT_EQ(server->saveData, Base64::Encode(*local));
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 1600.0f);
}

TEST(GameSaveCloud, QuickSavesAreRefusedNotQueuedWhileTheServerWorks)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    BackgroundSavePlugin::SetReplyDelay(0.1);
    auto live = VelkorSaveSystem::ActiveSaveFile();
    live->AddMoney(1.0f);
    VelkorSaveSystem::QuickSafeSave();
    // Counted after the first save has been sent, so an unchanged count shows that the second one
    // sent nothing.
    const int calls = BackgroundSavePlugin::CallCount();
    live->AddMoney(1.0f);
    VelkorSaveSystem::QuickSafeSave(); // dropped
    EXPECT_EQ(BackgroundSavePlugin::CallCount(), calls);
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    // The live profile already holds 1502 here. The refused save is not made up for later, so the
    // server stays at 1501 until the next call.
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 1501.0f);

    VelkorSaveSystem::QuickSafeSave(); // the next one writes the newer state
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 1502.0f);
}

TEST(GameSaveCloud, SignedOutProgressIsFlaggedAndOfferedAfterSignIn)
{
    SaveWorld world;
    world.PutOnServer("GPG_p1", *ProfileWithMoney(9000.0f)); // progress of another device
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(200.0f);
    VelkorSaveSystem::QuickSafeSave();
    EXPECT_TRUE(world.Cloud().AnyUnauthenticatedProgress());
    EXPECT_EQ(StoredSettings::GetInt("AnyUnauthenticatedProgress"), 1);

    world.Restart();
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    auto live = VelkorSaveSystem::ActiveSaveFile();
    // The last save on this device was made signed out, so it does not count as this user's copy,
    // and the server's 9000 is loaded instead of the local 1700.
    EXPECT_EQ(live->GetPlayerMoney(), 9000.0f); // the server's copy is asked for
    EXPECT_TRUE(world.HasAnalytics("Retreive_Cloud_noLocalSave"));

    EXPECT_TRUE(world.saves->PortAcrossUnauthenticatedProgress());
    ASSERT_TRUE(world.RunUntil([] { return ConflictScreenCopies::IsOpen(); }));
    EXPECT_EQ(world.flow.changes.back(), "ConflictResolutionState");
    // Mine is the copy now in play, the 9000 that came from the server. CurrentTheirsOnline holds
    // the 1500 + 200 earned signed out on this device.
    EXPECT_EQ(ConflictScreenCopies::CurrentMine.get()->GetPlayerMoney(), 9000.0f);
    EXPECT_EQ(ConflictScreenCopies::CurrentTheirsOnline.get()->GetPlayerMoney(), 1700.0f);

    // The choice replaces the live profile, goes to the server and clears the flag for signed-out
    // progress.
    ASSERT_TRUE(ConflictScreenCopies::Choose(ConflictScreenCopies::CurrentTheirsOnline));
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1700.0f);
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 1700.0f);
    EXPECT_FALSE(world.Cloud().AnyUnauthenticatedProgress());
}

TEST(GameSaveCloud, PortingNeedsADifferentNonDefaultLocalCopy)
{
    struct Case {
        const char* name;
        float localExtraMoney; // signed-out progress on top of a new profile
        bool expectConflict;
    };
    // A local copy that never moved past a new profile raises no conflict; 50 extra money makes it
    // 1550 and is enough for one.
    for (const Case c : {Case{"default local copy", 0.0f, false}, Case{"progress", 50.0f, true}}) {
        SaveWorld world;
        world.PutOnServer("GPG_p1", *ProfileWithMoney(9000.0f));
        ASSERT_TRUE(world.Boot()) << c.name;
        if (c.localExtraMoney > 0) {
            VelkorSaveSystem::ActiveSaveFile()->AddMoney(c.localExtraMoney);
            VelkorSaveSystem::QuickSafeSave();
        }
        world.Restart();
        world.SignIn("p1");
        ASSERT_TRUE(world.Boot()) << c.name;
        EXPECT_EQ(world.saves->PortAcrossUnauthenticatedProgress(), c.expectConflict) << c.name;
    }
    // Signed out, nothing is ported.
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(50.0f);
    VelkorSaveSystem::QuickSafeSave();
    EXPECT_FALSE(world.saves->PortAcrossUnauthenticatedProgress());
}

TEST(GameSaveCloud, ALocalCopyOfTheSameUserIsUsedWithoutAskingTheServer)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(5.0f);
    VelkorSaveSystem::QuickSafeSave();
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    // The server now holds something else, and the plugin will report its last save as failed.
    world.PutOnServer("GPG_p1", *ProfileWithMoney(9000.0f));
    // The failed reply leaves the 9000 on the server, so the 1505 loaded after the restart can
    // have come from the local file alone.
    BackgroundSavePlugin::FailNextReplies(1);
    VelkorSaveSystem::QuickSafeSave();
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));

    world.Restart();
    world.SignIn("p1");
    world.analytics.clear();
    ASSERT_TRUE(world.Boot());
    EXPECT_TRUE(world.HasAnalytics("Retreive_Cloud_LocalSave"));
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1505.0f);
}

TEST(GameSaveCloud, AnErrorReplyReportsNotDoneWithTheLocalCopyWritten)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(10.0f);
    BackgroundSavePlugin::FailNextReplies(1);
    // Empty means no answer yet, which keeps it apart from an answer that reports failure.
    std::optional<bool> success;
    world.saves->SaveData([&](Nembi::SaveSystems::Full::SaveSystemOperationResult r) { success = r.WasSuccessful; });
    ASSERT_TRUE(world.RunUntil([&] { return success.has_value(); }));
    EXPECT_FALSE(*success);
    // The local write does not depend on the server's answer: the file has the 1510, while the
    // server still has the 1500 of the first save.
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 1510.0f);
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 1500.0f);
}
