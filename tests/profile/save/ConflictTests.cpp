/*
 * Follows save conflicts from their detection to the copy that is finally stored, and checks what
 * a changed sign-in does to saving. A save that meets an unseen server copy, or a call to
 * GenerateConflict, gives two profiles to the resolver; a watcher waits for a calm moment, then
 * the screen opens and Choose ends the conflict. The outcome is compared in the live profile, the
 * local file and, when signed in, on the server, which must all agree. The screen, the account and
 * the save plugin are reached through static calls, so each case builds its own SaveWorld, signs
 * in if needed and boots before anything else.
 */
#include <gtest/gtest.h>

#include "SaveWorld.h"

using Nembi::SaveSystems::Full::SaveSystemOperationResult;
using Platform::BackgroundSavePlugin;
using SaveTest::ProfileWithMoney;
using SaveTest::SaveWorld;

namespace {

// Device A put its progress on the server; this device, signed in as the same user, has
// never seen it and saves its own.
void MakeServerConflict(SaveWorld& world, float serverMoney, float localMoney)
{
    // The boot has to come before the server copy is put there. The other way round the load could
    // pick that copy up, and the later save would meet no conflict.
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    world.PutOnServer("GPG_p1", *ProfileWithMoney(serverMoney));
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(localMoney);
}

} // namespace

TEST(GameSaveConflict, AServerConflictReachesTheResolverAndThePlayersChoiceWins)
{
    for (const bool keepServer : {true, false}) {
        SaveWorld world;
        MakeServerConflict(world, 7000.0f, 1234.0f);
        // Empty until the reply comes, so a missing reply can't be mistaken for a failed one.
        std::optional<SaveSystemOperationResult> result;
        world.saves->SaveData([&](SaveSystemOperationResult r) { result = r; });
        ASSERT_TRUE(world.RunUntil([&] { return result.has_value(); }));
        // A conflict counts as a failed save; WasConflict is what sets it apart from other
        // failures.
        EXPECT_FALSE(result->WasSuccessful);
        EXPECT_TRUE(result->WasConflict);
        EXPECT_TRUE(world.saves->IsInConflict());
        EXPECT_TRUE(world.HasAnalytics("Save_Conflict_From_Cloud"));

        // Everything else is refused while the conflict is open.
        std::optional<SaveSystemOperationResult> refused;
        // The refusal must arrive before SaveData returns, as no frame runs between the call and
        // the check.
        world.saves->SaveData([&](SaveSystemOperationResult r) { refused = r; });
        ASSERT_TRUE(refused);
        EXPECT_FALSE(refused->WasSuccessful);

        // The screen doesn't open together with the conflict: the watcher first has to find a
        // suitable moment, so frames must run.
        ASSERT_TRUE(world.RunUntil([] { return ConflictScreenCopies::IsOpen(); }));
        EXPECT_EQ(world.flow.changes.back(), "ConflictResolutionState");
        EXPECT_EQ(ConflictScreenCopies::CurrentMine.get()->GetPlayerMoney(), 1234.0f);
        EXPECT_EQ(ConflictScreenCopies::CurrentTheirsOnline.get()->GetPlayerMoney(), 7000.0f);

        auto chosen = keepServer ? ConflictScreenCopies::CurrentTheirsOnline.get() : ConflictScreenCopies::CurrentMine.get();
        ASSERT_TRUE(ConflictScreenCopies::Choose(chosen));
        EXPECT_FALSE(ConflictScreenCopies::IsOpen());
        EXPECT_FALSE(world.saves->IsInConflict());
        // The choice itself starts a save, and the server copy is settled only when that has
        // ended.
        ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));

        const float expected = keepServer ? 7000.0f : 1234.0f;
        EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), expected);
        EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), expected);
        EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), expected);

        // Saves work again afterwards.
        VelkorSaveSystem::ActiveSaveFile()->AddMoney(1.0f);
        // One more save shows that the device now builds on the revision the resolve left behind.
        // With 1234 kept the server must reach 1235; with a stale revision it would meet the
        // conflict again.
        VelkorSaveSystem::QuickSafeSave();
        ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
        EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), expected + 1.0f);
    }
}

TEST(GameSaveConflict, AnUnreadableCopyIsNeverOffered)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    // The server holds bytes that are no profile.
    Platform::BackgroundSavePlugin::ServerFor(world.serverUrl).Resolve("GPG_p1", Base64::Encode(std::string("\xFF\xFF\xFF")));
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(4321.0f);
    VelkorSaveSystem::QuickSafeSave();
    // Something that must not happen needs time to be seen, so these frames give a wrongly offered
    // screen the chance to open.
    world.Frames(30);
    EXPECT_FALSE(ConflictScreenCopies::IsOpen());
    for (const auto& change : world.flow.changes)
        EXPECT_NE(change, "ConflictResolutionState");
    // The readable copy is kept without asking and ends up on the server.
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving() && !world.saves->IsInConflict(); }));
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 4321.0f);
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 4321.0f);
}

TEST(GameSaveConflict, TheResolverDropsMissingCopies)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    auto resolver = std::make_shared<QVConflictResolver>(world.saves);
    std::vector<std::shared_ptr<ProfileSave>> kept;
    // Only the merged profile is recorded; the reply callback is ignored, so nothing is saved
    // here.
    auto onResolved = [&](std::shared_ptr<ProfileSave> merged, std::function<void(SaveSystemOperationResult)>) {
        kept.push_back(merged);
    };
    auto only = ProfileWithMoney(5.0f);
    // With one copy left there is nothing to ask: the callback runs before BeginConflict returns,
    // with that same object and not a copy of it.
    resolver->BeginConflict({nullptr, only}, onResolved);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], only);
    // With no copy at all the callback stays silent, so the count is still one, and the resolver
    // is free for the next conflict.
    resolver->BeginConflict({nullptr, nullptr}, onResolved);
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_FALSE(resolver->IsResolving());
}

TEST(GameSaveConflict, TheChoiceMustBeOneOfTheCopies)
{
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    // The first profile is this device's and the second the server's, so choosing
    // CurrentTheirsOnline below must give 2.
    world.saves->GenerateConflict(ProfileWithMoney(1.0f), ProfileWithMoney(2.0f));
    ASSERT_TRUE(world.RunUntil([] { return ConflictScreenCopies::IsOpen(); }));
    // A refused choice returns false and leaves the screen open, so the player can still choose.
    EXPECT_FALSE(ConflictScreenCopies::Choose(nullptr));
    EXPECT_FALSE(ConflictScreenCopies::Choose(ProfileWithMoney(3.0f)));
    EXPECT_TRUE(ConflictScreenCopies::IsOpen());
    EXPECT_TRUE(ConflictScreenCopies::Choose(ConflictScreenCopies::CurrentTheirsOnline));
    // No frame runs after the choice, so both the live profile and the local file must already be
    // changed when Choose returns.
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 2.0f);
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 2.0f);
}

TEST(GameSaveConflict, AResolveDuringAPendingSaveLosesNeitherReply)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    world.saves->GenerateConflict(ProfileWithMoney(10.0f), ProfileWithMoney(20.0f));
    ASSERT_TRUE(world.RunUntil([] { return ConflictScreenCopies::IsOpen(); }));

    // Holds the reply back for 0.2 seconds, so the choice below is made while the first save is
    // still under way.
    BackgroundSavePlugin::SetReplyDelay(0.2);
    std::optional<SaveSystemOperationResult> saveResult;
    // Unlike after a conflict found by a save, this one is accepted with the screen open, as the
    // next check confirms.
    world.saves->SaveData([&](SaveSystemOperationResult r) { saveResult = r; });
    ASSERT_TRUE(world.saves->IsSaving());
    ASSERT_TRUE(ConflictScreenCopies::Choose(ConflictScreenCopies::CurrentTheirsOnline));

    ASSERT_TRUE(world.RunUntil([&] { return saveResult.has_value() && !world.saves->IsSaving(); }));
    // The save of the chosen copy may start only after the first reply. These frames let it begin,
    // so the second wait doesn't end in the gap between the two.
    world.Frames(3);
    ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); }));
    EXPECT_TRUE(saveResult->WasSuccessful);
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 20.0f);
    EXPECT_EQ(world.SavedOnServer("GPG_p1")->GetPlayerMoney(), 20.0f);
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 20.0f);
}

TEST(GameSaveConflict, TheWatcherWaitsForASafeMomentThenThreeFrames)
{
    // Stages add up: each changes one thing and keeps what the earlier ones did, so the watcher is
    // tested with one obstacle fewer or a different one each time.
    struct Stage {
        const char* what;
        std::function<void(SaveWorld&)> apply;
    };
    struct Path {
        const char* name;
        const char* firstScene;
        std::vector<Stage> blocking; // each still leaves the watcher waiting
        std::function<void(SaveWorld&)> release;
    };
    const Path paths[] = {
        {"garage",
         "Loading_Level",
         {{"state change ends", [](SaveWorld& w) { w.flow.changing = false; }},
          {"long loading ends", [](SaveWorld& w) { w.flow.current = "GarageBaseState"; }},
          {"loading scene ends", [](SaveWorld&) { Platform::Scenes::Load("Garage"); }}},
         [](SaveWorld& w) { w.flow.current = "StoreState"; }},
        {"race",
         "Arena",
         {{"state change ends", [](SaveWorld& w) { w.flow.changing = false; }},
          {"no current state", [](SaveWorld& w) { w.flow.current = ""; }},
          {"in the race", [](SaveWorld& w) { w.flow.current = "InGameState"; }}},
         [](SaveWorld& w) { w.flow.current = "InGameSummaryState"; }},
    };
    for (const Path& path : paths) {
        SaveWorld world;
        ASSERT_TRUE(world.Boot()) << path.name;
        // Scenes are loaded by name, so each name is registered first, with nothing to do on load.
        for (const char* scene : {"Loading_Level", "Garage", "Arena"})
            Platform::Scenes::Register(scene, [] {});
        Platform::Scenes::Load(path.firstScene);
        world.Frame();
        world.flow.changing = true;
        world.flow.current = "LoadingLongState";
        int called = 0;
        world.saves->StartRoutine(QVConflictResolver::ConflictResolutionOpertunityWatcher([&] { ++called; }));
        // Six frames are more than the four a released watcher needs, so a count of 0 means it is
        // truly blocked and not just counting down.
        world.Frames(6);
        EXPECT_EQ(called, 0) << path.name << ": while the state changes";
        for (const Stage& stage : path.blocking) {
            stage.apply(world);
            world.Frames(6);
            EXPECT_EQ(called, 0) << path.name << ": " << stage.what;
        }
        path.release(world);
        // After the release the callback must stay silent for frames 1, 2 and 3 and run in the
        // fourth.
        for (int frame = 1; frame <= 3; ++frame) {
            world.Frame();
            EXPECT_EQ(called, 0) << path.name << " frame " << frame;
        }
        world.Frame();
        EXPECT_EQ(called, 1) << path.name;
        // The watcher ends after its single call, so further frames in the same calm state must
        // not raise the count.
        world.Frames(5);
        EXPECT_EQ(called, 1) << path.name;
    }
}

TEST(GameSaveConflict, ASignInChangeRefusesSavesAndGoesBackToSaveInit)
{
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"sign out", [] { Platform::GameServices::SignOut(); }},
        {"other account", [] { Platform::GameServices::SetAccount("p2"); }},
    };
    for (const Case& c : cases) {
        SaveWorld world;
        world.SignIn("p1");
        ASSERT_TRUE(world.Boot()) << c.name;
        world.flow.current = "GarageMenuState";
        VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(2020.0f);
        // Puts 2020 into the device's copy before the account changes, since the load at the end
        // of this case has to find it there.
        VelkorSaveSystem::QuickSafeSave();
        ASSERT_TRUE(world.RunUntil([&] { return !world.saves->IsSaving(); })) << c.name;
        c.change();
        world.Frame();
        EXPECT_TRUE(world.saves->IsBusy()) << c.name;
        // The number of plugin calls shows that a refused save never leaves the game, which a
        // missing reply alone would not prove.
        const int calls = BackgroundSavePlugin::CallCount();
        VelkorSaveSystem::QuickSafeSave();
        EXPECT_EQ(BackgroundSavePlugin::CallCount(), calls) << c.name;
        ASSERT_TRUE(world.RunUntil([&] { return !world.flow.changes.empty(); })) << c.name;
        EXPECT_EQ(world.flow.changes.back(), "SaveInitState") << c.name;
        EXPECT_EQ(world.flow.fades, 1) << c.name;
        EXPECT_TRUE(world.HasAnalytics("CVCloud_Reconfigure_socialloginchange")) << c.name;

        // Re-initialisation configures the store for the new sign-in.
        bool done = false;
        // The test starts this step itself once the move to SaveInitState has been seen. The store
        // stays busy until it is done.
        world.saves->DoInit([&] { done = true; });
        ASSERT_TRUE(world.RunUntil([&] { return done; })) << c.name;
        EXPECT_FALSE(world.saves->IsBusy()) << c.name;
        // The new account has no server copy: the load falls back to the device's copy.
        EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 2020.0f) << c.name;
    }
}

TEST(GameSaveConflict, NoTripBackFromTheFailedSaveState)
{
    SaveWorld world;
    world.SignIn("p1");
    ASSERT_TRUE(world.Boot());
    world.flow.current = "FailedSaveState";
    Platform::GameServices::SignOut();
    // The fade still happens once, but the change of state after it must not, and only letting
    // enough frames pass can show that.
    world.Frames(20);
    EXPECT_EQ(world.flow.fades, 1);
    EXPECT_TRUE(world.flow.changes.empty());
}
