/*
 * Boots a simulated device through SaveWorld and checks when the local save source handler writes
 * the live profile to disk. The quit and pause tests change the money on the active save, signal
 * the engine and decode Save.dat, so the amount found there tells which save was written. Two
 * tests delay the server's reply to hold one save open while another is asked for. Boot leaves the
 * save system's own autosave flags off here, so the writes don't come from those flags.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/BackgroundSavePlugin.h"
#include "profile/ProfileSave.h"
#include "profile/save/SaveSourceHandler.h"
#include "profile/save/SaveWorld.h"
#include "profile/save/VelkorSaveSystem.h"

namespace {

using SaveTest::SaveWorld;

LocalSaveSourceHandler& Handler() {
    auto* handler = dynamic_cast<LocalSaveSourceHandler*>(SaveSourceHandlerComponent::Current());
    EXPECT_NE(handler, nullptr);
    return *handler;
}

TEST(SaveSource, AQuitSavesTheLatestProgress) {
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    LocalSaveSourceHandler& handler = Handler();
    EXPECT_EQ(handler.Source(), SaveSource::Local);
    EXPECT_EQ(SaveSourceHandlerComponent::Current(), &handler) << "one source an engine";
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(4321);
    world.engine->Quit();
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPlayerMoney(), 4321);
    EXPECT_EQ(world.Generations().ReadCurrent().integrity, Nembi::SaveSystems::Full::SaveGenerations::Integrity::Verified);
}

TEST(SaveSource, GoingToTheBackgroundSavesAtOnce) {
    SaveWorld world;
    ASSERT_TRUE(world.Boot());
    Handler();
    VelkorSaveSystem::ActiveSaveFile()->SetPlayerMoney(777);
    world.engine->SendPause(true);
    world.Frame();
    ASSERT_NE(world.SavedLocally(), nullptr);
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 777);
}

TEST(SaveSource, NothingIsSavedBeforeTheSaveSystemIsUp) {
    SaveWorld world;
    // The handler is there as soon as the engine starts, but without Boot no save system object
    // exists, so both hooks must return without writing.
    LocalSaveSourceHandler& handler = Handler();
    handler.SaveBeforeQuit();
    handler.SaveBeforePause();
    EXPECT_FALSE(handler.IsWriting());
    EXPECT_EQ(world.SavedLocally(), nullptr);
}

// Closing the game while a save is being written: the hook starts no second save, the file on
// disk is the whole save that was written, and the next start reads it.
TEST(SaveSource, ClosingDuringASaveLeavesTheWrittenSaveWhole) {
    SaveWorld world;
    ASSERT_TRUE(world.BootSignedIn(true));
    LocalSaveSourceHandler& handler = Handler();
    auto live = VelkorSaveSystem::ActiveSaveFile();
    live->SetPlayerMoney(1111);
    // Only two frames of 0.02 s run between the save and the quit, so neither a 30 s reply nor the
    // 5 s reply timeout can end the save first.
    Platform::BackgroundSavePlugin::SetReplyDelay(30.0);
    bool done = false;
    world.saves->SaveData([&done](Nembi::SaveSystems::Full::SaveSystemOperationResult) { done = true; });
    world.Frame();
    ASSERT_TRUE(world.saves->IsBusy()) << "the server has not answered";
    // Changed after the first save began: 1111 on disk means that save, while 2222 would mean a
    // second one replaced it.
    live->SetPlayerMoney(2222);
    world.engine->SendPause(true);
    world.Frame();
    EXPECT_TRUE(handler.HasPendingSave()) << "the pause save waits for the one being written";
    world.engine->Quit();
    EXPECT_FALSE(done);
    auto copy = world.Generations().ReadCurrent();
    EXPECT_EQ(copy.integrity, Nembi::SaveSystems::Full::SaveGenerations::Integrity::Verified);
    auto saved = world.SavedLocally();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetPlayerMoney(), 1111) << "the save that was being written, whole";

    // Boot gives up after 400 frames of 0.02 s, 8 s in all, which a 30 s reply would outlast.
    Platform::BackgroundSavePlugin::SetReplyDelay(0.0);
    world.Restart();
    ASSERT_TRUE(world.Boot());
    EXPECT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 1111);
}

TEST(SaveSource, APauseSaveThatHadToWaitIsMadeAfterThePause) {
    SaveWorld world;
    ASSERT_TRUE(world.BootSignedIn(true));
    LocalSaveSourceHandler& handler = Handler();
    auto live = VelkorSaveSystem::ActiveSaveFile();
    // Half a second is 25 frames, so the first save is still open one frame later, when the pause
    // asks for another.
    Platform::BackgroundSavePlugin::SetReplyDelay(0.5);
    world.saves->SaveData([](Nembi::SaveSystems::Full::SaveSystemOperationResult) {});
    live->SetPlayerMoney(3333);
    world.engine->SendPause(true);
    world.Frame();
    ASSERT_TRUE(handler.HasPendingSave());
    world.engine->SendPause(false);
    // The wait ends once the handler has nothing pending and the store is idle, so the file read
    // next holds the second save.
    ASSERT_TRUE(world.RunUntil([&] { return !handler.HasPendingSave() && !world.saves->IsBusy(); }, 2000));
    EXPECT_EQ(world.SavedLocally()->GetPlayerMoney(), 3333);
    bool completed = false;
    handler.SaveAfterPause([&completed] { completed = true; }, nullptr);
    EXPECT_TRUE(completed) << "nothing pending: done at once";
}

TEST(SaveSource, LoadHoldsTheLiveSaveOrTheDefault) {
    SaveWorld world;
    LocalSaveSourceHandler& handler = Handler();
    auto fallback = ProfileSave::CreateDefault();
    bool completed = false;
    handler.Load([&completed] { completed = true; }, nullptr, fallback);
    EXPECT_TRUE(completed);
    EXPECT_EQ(handler.GetActiveProfileSave(), fallback);
    ASSERT_TRUE(world.Boot());
    // The same fallback is passed again, but now an active save exists and must win; null
    // callbacks are accepted.
    handler.Load(nullptr, nullptr, fallback);
    EXPECT_EQ(handler.GetActiveProfileSave(), VelkorSaveSystem::ActiveSaveFile());
    EXPECT_FALSE(handler.IsInConflict());
    handler.CleanUp();
    world.Frame();
    EXPECT_EQ(Platform::SceneObject::FindObjectOfType<SaveSourceHandlerComponent>(true), nullptr);
}

} // namespace
