/*
 * Drives LevelFactory from the choice of a level to a spawned arena and a moving car, on a
 * headless engine with a small state tree. LoadLevel records the level and its scene in statics
 * and stores an unlocked level as the last one of its game mode. It then hands over to the loading
 * state, which needs several frames, or spawns the level at once if its scene is already active.
 * The statics and stored settings outlive a test, so the fixture clears them at both ends.
 */
#include "ContentFixture.h"
#include "catalogue/CarSpawner.h"
#include "core/states/LoadlevelBase.h"
#include "core/states/StateTestSupport.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Transform.h"

namespace {

// The content with a state tree: a menu, the level loader, and a race state below it.
class LevelTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        Platform::StoredSettings::DeleteAll();
        LevelFactory::s_strLevelToLoad->clear();
        LevelFactory::s_strSceneToLoad->clear();
        tree = std::make_unique<StateTest::TreeBuilder>();
        menu = tree->Add<StateTest::Menu>("Menu");
        loader = tree->Add<DynamicLoadLevelState>("Loader");
        loader->_strStateName = "DynamicLoadLevelState"; // the levels' loading state
        tree->Start(menu);
        engine->RunFrame(0.02f);
    }
    void TearDown() override {
        DynamicLoadLevelState::s_strTargetLevel->clear();
        LevelFactory::s_strLevelToLoad->clear();
        LevelFactory::s_strSceneToLoad->clear();
        Platform::StoredSettings::DeleteAll();
        tree.reset();
        ContentTest::TearDown();
    }
    void Unlock(const std::string& level) { UnlockableItemTracker::Active()->GetUnlock(level)->SetUnlocked(true); }

    std::unique_ptr<StateTest::TreeBuilder> tree;
    StateTest::Menu* menu = nullptr;
    DynamicLoadLevelState* loader = nullptr;
};

TEST_F(LevelTest, LoadLevelRemembersTheLevelPerModeAndLoadsItsArenaHeadless) {
    // Needed for the stored setting checked below: a level that is still locked is not remembered
    // for its mode.
    Unlock("ConcreteRiver_Freestyle_01");
    LevelFactory::LoadLevel("ConcreteRiver_Freestyle_01");
    EXPECT_EQ(LevelFactory::GetLastLevelName(), "ConcreteRiver_Freestyle_01");
    EXPECT_EQ(Platform::StoredSettings::GetString("LastSetLevelForFREESTYLE"), "ConcreteRiver_Freestyle_01");
    EXPECT_EQ(DynamicLoadLevelState::s_strTargetLevel, "ConcreteRiver");
    EXPECT_EQ(LevelFactory::GetLastLevelMetadataForMode(GameMode::FREESTYLE)->Name, "ConcreteRiver_Freestyle_01");
    EXPECT_FALSE(LevelFactory::GetLastLevelMetadataForMode(GameMode::CHALLENGE)) << "never chosen";
    // Loading is spread over frames. The limit of 100 frames, 2 seconds of game time, makes a load
    // that never finishes fail at the ASSERT below instead of hanging.
    for (int i = 0; i < 100 && Platform::Scenes::ActiveSceneName() != "ConcreteRiver"; ++i) engine->RunFrame(0.02f);
    EXPECT_EQ(States::current(), loader) << "the level's loading state";
    ASSERT_EQ(Platform::Scenes::ActiveSceneName(), "ConcreteRiver");
    EXPECT_TRUE(Platform::SceneObject::Find("Bridge_Pier_1"));
    EXPECT_TRUE(Platform::SceneObject::Find("Ground"));
    ASSERT_TRUE(CarSpawner::Instance());
    EXPECT_NEAR(CarSpawner::Instance()->GetTransform().Position().z, -120.0f, 1e-4);

    // Spawned in its scene, a level's own pieces go under LevelRoot; a car drives off the spawner.
    LevelFactory::Instance()->SpawnLevel();
    auto player = CarSpawner::Instance()->SpawnCar(profile->ActiveCarProfile());
    ASSERT_TRUE(player);
    player->car.Get()->accelerate(1.0f);
    // 150 frames of 0.02 s are 3 seconds. Reaching 30 km/h, about 8.3 m/s, from rest in that time
    // takes an average of roughly 2.8 m/s².
    engine->RunFrames(150, 0.02f);
    EXPECT_GT(player->car.Get()->speedKMH(), 30.0f);
}

TEST_F(LevelTest, ALockedLevelIsRecordedButNotRememberedForItsMode) {
    // A locked level still sets the two statics, but no key is written for its mode.
    LevelFactory::SetLevelToLoad("Rurozazizi_Freestyle_01");
    EXPECT_EQ(LevelFactory::s_strLevelToLoad, "Rurozazizi_Freestyle_01");
    EXPECT_EQ(LevelFactory::s_strSceneToLoad, "Rurozazizi");
    EXPECT_FALSE(Platform::StoredSettings::HasKey("LastSetLevelForFREESTYLE"));
    Platform::LogCapture log;
    // An unknown name is logged and leaves the earlier choice in place. The capture has to exist
    // before the call to see the message.
    LevelFactory::LoadLevel("No_Such_Level");
    EXPECT_TRUE(log.Contains("Level No_Such_Level was not found in level factory"));
    EXPECT_EQ(LevelFactory::s_strLevelToLoad, "Rurozazizi_Freestyle_01");
}

TEST_F(LevelTest, ALevelOfTheActiveSceneSpawnsAtOnceAndWithoutSwitchChangesNoState) {
    // The level's scene must be the active one before LoadLevel is called, or the level would not
    // be spawned within the call.
    Platform::Scenes::Load("ShippingYard");
    engine->RunFrame(0.02f);
    ASSERT_EQ(Platform::Scenes::ActiveSceneName(), "ShippingYard");
    auto item = UnlockableItemTracker::Active()->GetUnlock("ShippingYard_Challenge_01");
    item->SetNewUnlock(true);
    // The false keeps the current state, so the menu stays. The game mode passed in is written to
    // the level's metadata, replacing the mode it had there.
    LevelFactory::LoadLevel("ShippingYard_Challenge_01", false, "", GameMode::TOURNAMENT);
    EXPECT_TRUE(Platform::SceneObject::Find("Gate_1")) << "spawned at once";
    EXPECT_EQ(Platform::SceneObject::Find("Gate_1")->GetTransform().Parent()->Parent()->Object().Name(), "LevelRoot");
    EXPECT_FALSE(item->IsNewUnlock()) << "loading a level clears its new mark";
    EXPECT_EQ(LevelFactory::GetLevelMetaData("ShippingYard_Challenge_01")->_gmdGameMode, GameMode::TOURNAMENT);
    EXPECT_FALSE(States::IsStateChanging());
    EXPECT_EQ(States::current(), menu);
    LevelFactory::s_strLevelToLoad->clear();
    LevelFactory::Instance()->SpawnLevel();
    engine->RunFrame(0.02f);
    EXPECT_FALSE(Platform::SceneObject::Find("Gate_1")) << "nothing to load empties LevelRoot";
}

TEST_F(LevelTest, LevelListsByModeLeaveOutHiddenAndLockedLevels) {
    // The flag says whether locked levels are included: with true the list has 7 challenges, with
    // false it is empty until one is unlocked.
    auto challenges = LevelFactory::RetrieveLevelMetaDataListByGameMode(GameMode::CHALLENGE, true);
    EXPECT_EQ(challenges.size(), 7u);
    EXPECT_TRUE(LevelFactory::RetrieveLevelMetaDataListByGameMode(GameMode::CHALLENGE, false).empty());
    Unlock("ShippingYard_Challenge_02");
    auto unlocked = LevelFactory::RetrieveLevelMetaDataListByGameMode(GameMode::CHALLENGE, false);
    ASSERT_EQ(unlocked.size(), 1u);
    EXPECT_EQ(unlocked[0]->Name, "ShippingYard_Challenge_02");
    // With a single candidate the random pick is certain, so it can be compared directly.
    EXPECT_EQ(LevelFactory::RetrieveRandomLevelMetaData(GameMode::CHALLENGE, false), unlocked[0]);
    // Hidden beats both other conditions: the full list drops from 7 to 6, and since this was the
    // only unlocked challenge, the random pick finds nothing.
    LevelFactory::GetLevelMetaData("ShippingYard_Challenge_02")->Icon->isHidden = true;
    EXPECT_EQ(LevelFactory::RetrieveLevelMetaDataListByGameMode(GameMode::CHALLENGE, true).size(), 6u);
    EXPECT_FALSE(LevelFactory::RetrieveRandomLevelMetaData(GameMode::CHALLENGE, false));
    EXPECT_EQ(LevelFactory::RetrieveLevelMetadata("ConcreteRiver", GameMode::CHALLENGE).size(), 3u);
    const auto* challenge = LevelFactory::GetLevelMetaData("ConcreteRiver_Challenge_01");
    ASSERT_TRUE(challenge->Challenge);
    EXPECT_EQ(challenge->Challenge->ChallengeTimeTargets[0], 40.0f);
    EXPECT_EQ(challenge->PersistantID, 211);
}

} // namespace
