#include <gtest/gtest.h>

#include <string_view>

#include "platform/services/Analytics.h"

#include "ScreenFade.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "flow/GameStartup.h"
#include "flow/states/SaveInitState.h"
#include "flow/states/TutorialState.h"
#include "platform/engine/StoredSettings.h"
#include "profile/CarProfile.h"
#include "profile/legacy/LegacyFixtures.h"
#include "profile/legacy/LegacySaveImport.h"
#include "profile/legacy/SaveRecoveryCommand.h"
#include "profile/save/SaveWorld.h"

namespace {

// What the game's analytics were sent (the start-up points the save code's events there).
bool Recorded(std::string_view name) {
    for (const auto& e : Platform::Analytics::Events())
        if (e.name == name) return true;
    return false;
}


using Platform::SceneObject;
using Platform::StoredSettings;

// Where the save initialisation goes on to: the game's TutorialState, which sends this device
// (no tutorial done yet) to the tutorial; counted here instead of loading its level.
struct TutorialEntries {
    static inline int entered = 0;
    static void Count() { TutorialState::playTutorial = [] { ++entered; }; }
};

// The save code asks the game's own state tree, not the save tests' stand-in; the fade stays
// the one the start-up installed.
void UseTheGameStateTree()
{
    SaveFlowHooks& h = SaveFlow::Hooks();
    h.isStateChanging = nullptr;
    h.hasCurrentState = nullptr;
    h.currentStateIs = nullptr;
    h.currentStateText = nullptr;
    h.changeState = nullptr;
}

// The game starts as app/ starts it, with an older save in its stored settings: the save
// initialisation loads the save, imports the older one once, and goes on; on the next start
// nothing is imported; the recovery command imports it again.
TEST(SaveInitState, StartUpImportsTheOlderSaveOnceAndAgainOnRecovery)
{
    SaveTest::SaveWorld world;
    StartGame();
    UseTheGameStateTree();
    FlowTest::AddScreenFade();
    const std::string older = LegacyTest::Fixture("game_content");
    StoredSettings::SetString(LegacySaveImport::kLocalSaveKey, older);

    auto startTree = [&] {
        world.Create();
        auto rootObject = SceneObject::Create("States");
        rootObject->SetActive(false);
        auto* root = rootObject->AddComponent<RootState>().get();
        auto* init = SceneObject::Create("SaveInit", rootObject.get())->AddComponent<SaveInitState>().get();
        SceneObject::Create("Tutorial", rootObject.get())->AddComponent<TutorialState>();
        root->m_initState = init;
        TutorialEntries::Count();
        rootObject->SetActive(true);
    };
    TutorialEntries::entered = 0;
    startTree();
    ASSERT_TRUE(world.RunUntil([] { return TutorialEntries::entered == 1; }, 600));
    auto live = VelkorSaveSystem::ActiveSaveFile();
    ASSERT_NE(live, nullptr);
    EXPECT_FLOAT_EQ(live->GetPlayerMoney(), 2500.0f) << "the older save replaced the new profile";
    ASSERT_EQ(live->_crpCarProfile.size(), 2u);
    EXPECT_EQ(live->_crpCarProfile[0]->UniqueID, 0);
    EXPECT_EQ(live->_crpCarProfile[1]->_strCarAlloyMesh(), "Alloy_07");
    EXPECT_EQ(live->Internals->PortInfo->CurrentPortProgress, PortInfo::PortProgress::Local);
    EXPECT_EQ(StoredSettings::GetInt(LegacySaveImport::kPortedKey), 1);
    EXPECT_EQ(StoredSettings::GetString(LegacySaveImport::kLocalSaveKey).find("EAAB-secret-token"), std::string::npos);
    ASSERT_NE(world.SavedLocally(), nullptr);
    EXPECT_FLOAT_EQ(world.SavedLocally()->GetPlayerMoney(), 2500.0f);

    // The next start loads the stored save and imports nothing, whatever the setting holds.
    live->SetPlayerMoney(3000.0f);
    ASSERT_TRUE(world.SaveNow());
    world.Restart();
    StartGame();
    UseTheGameStateTree();
    FlowTest::AddScreenFade();
    TutorialEntries::entered = 0;
    startTree();
    ASSERT_TRUE(world.RunUntil([] { return TutorialEntries::entered == 1; }, 600));
    EXPECT_FLOAT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 3000.0f);
    EXPECT_FALSE(Recorded("RecoverSave_Conflict"));

    // The recovery command fades, saves and runs the save initialisation again, which imports
    // the older save once more: it differs from the live one, so the player is asked.
    EXPECT_TRUE(SaveRecoveryCommand::Submit("recover_save"));
    ASSERT_TRUE(world.RunUntil([] { return TutorialEntries::entered == 2; }, 600));
    EXPECT_TRUE(Recorded("RecoverSave_Conflict"));
    EXPECT_FLOAT_EQ(VelkorSaveSystem::ActiveSaveFile()->GetPlayerMoney(), 3000.0f) << "not replaced";
    EXPECT_EQ(StoredSettings::GetInt(LegacySaveImport::kPortedKey), 1);
    StopGame();
}

} // namespace
