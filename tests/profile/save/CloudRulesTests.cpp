#include <gtest/gtest.h>

#include "SaveWorld.h"

using Platform::BackgroundSavePlugin;
using Platform::LogCapture;
using Platform::StoredSettings;
using SaveTest::ProfileWithMoney;
using SaveTest::SaveWorld;

namespace {

// Saves the live profile and waits for the reply.
void QuickSaveAndWait(SaveWorld& world)
{
    VelkorSaveSystem::QuickSafeSave();
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
}

// A quick save the server refuses is not a quick save: its listeners hear only of good ones.
TEST(CloudRules, OnlyASuccessfulQuickSaveIsAnnounced)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    int quickSaves = 0;
    VelkorSaveSystem::OnQuickSave->Subscribe(&quickSaves, [&quickSaves] { ++quickSaves; });
    LogCapture log;
    BackgroundSavePlugin::FailNextReplies(1);
    QuickSaveAndWait(world);
    EXPECT_TRUE(log.Contains("Quick save: Success? False"));
    EXPECT_EQ(quickSaves, 0);
    QuickSaveAndWait(world);
    EXPECT_EQ(quickSaves, 1);
    VelkorSaveSystem::OnQuickSave->Unsubscribe(&quickSaves);
}

// A start after a failed last save loads the local copy, unless that copy may not be this
// player's latest: the last stored save was another account's, or progress was made signed out.
TEST(CloudRules, TheServerIsAskedWhenTheLocalCopyMayNotBeThisPlayersLatest)
{
    struct Case {
        const char* name;
        const char* storedAs; // nullptr: as the last save left it
        bool unauthenticatedProgress;
        float expected; // money of the copy that loads
    };
    const Case cases[] = {
        {"local copy is this player's", nullptr, false, 3000.0f},
        {"last saved as another account", "GPG_someone-else", false, 5000.0f},
        {"progress made signed out", nullptr, true, 5000.0f},
    };
    for (const Case& c : cases) {
        SaveWorld world;
        world.SignIn("p1");
        ASSERT_TRUE(world.Boot()) << c.name;
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(3000.0f);
        QuickSaveAndWait(world);
        ASSERT_FALSE(world.Cloud().AnyUnauthenticatedProgress()) << c.name;
        world.PutOnServer("GPG_p1", *ProfileWithMoney(5000.0f));
        BackgroundSavePlugin::FailNextReplies(1); // the last save failed
        QuickSaveAndWait(world);
        world.Restart();
        world.SignIn("p1");
        if (c.storedAs != nullptr)
            StoredSettings::SetString(CorvaneCloud::kLastSaveStoredAsKey, c.storedAs);
        if (c.unauthenticatedProgress)
            StoredSettings::SetInt(CorvaneCloud::kAnyUnauthenticatedProgressKey, 1);

        ASSERT_TRUE(world.Boot()) << c.name;
        EXPECT_EQ(world.Cloud().LastRetreiveAskedServer(), c.expected == 5000.0f) << c.name;
        EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), c.expected) << c.name;
    }
}

// Progress made signed out stays marked until the server has stored a save: an error reply
// leaves the mark, so the next start still asks the server.
TEST(CloudRules, AnErrorReplyKeepsTheSignedOutProgressMark)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    VelkorSaveSystem::ActiveSaveFile()->AddMoney(100.0f);
    QuickSaveAndWait(world);
    ASSERT_TRUE(world.Cloud().AnyUnauthenticatedProgress());
    world.Restart();
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Cloud().AnyUnauthenticatedProgress());

    BackgroundSavePlugin::FailNextReplies(1);
    QuickSaveAndWait(world);
    EXPECT_TRUE(world.Cloud().AnyUnauthenticatedProgress()) << "an error reply stored nothing";
    QuickSaveAndWait(world);
    EXPECT_FALSE(world.Cloud().AnyUnauthenticatedProgress());
    EXPECT_EQ(StoredSettings::GetString(CorvaneCloud::kLastSaveStoredAsKey), world.Cloud().GetID());
}

} // namespace
