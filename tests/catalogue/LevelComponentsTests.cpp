/*
 * Checks two level-dependent components on a bare engine, without loading game content. One
 * switches its scene object on or off by comparing its own level name with the static name in
 * LevelFactory; the other copies a level choice into a button component when clicked. The tests
 * set that static name, build objects or a small arena, then run a frame so that the component can
 * act before the result is read. The click test needs no frame, since it calls the handler
 * directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "catalogue/LevelComponents.h"
#include "catalogue/LevelFactory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace {

class LevelComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::Log::SetConsoleEnabled(false);
        engine = std::make_unique<Platform::Engine>();
        LevelFactory::s_strLevelToLoad->clear();
    }
    void TearDown() override {
        // The name is static and outlives the fixture, so a value left here would decide the
        // outcome of the next test in the same process.
        LevelFactory::s_strLevelToLoad->clear();
        engine.reset();
    }
    std::unique_ptr<Platform::Engine> engine;
};

TEST_F(LevelComponentsTest, AnObjectTakesItsStateForItsLevelAndTheInverseOnlyWhenAsked) {
    // The target level is Yard_Challenge_01 in each row. On a match the result is enabledState; on
    // a mismatch it is !enabledState if the inverse is asked for, else the active state the object
    // was created with. Row three: names differ, false is inverted, so the object ends up active.
    struct Case {
        const char* levelToLoad;
        bool enabledState, inverseElsewhere;
        bool activeAfter;
    };
    const Case cases[] = {
        {"Yard_Challenge_01", false, false, false}, // its level: hidden
        {"Yard_Challenge_01", true, true, true},    // its level: shown
        {"Yard_Freestyle_01", false, true, true},   // another level: the inverse
        {"Yard_Freestyle_01", true, true, false},
        {"Yard_Freestyle_01", false, false, true},  // another level, no inverse: as the scene has it
        {"", true, true, false},                    // no level set counts as another level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.levelToLoad) + (c.enabledState ? " show" : " hide") + (c.inverseElsewhere ? " inverse" : ""));
        LevelFactory::s_strLevelToLoad = c.levelToLoad;
        auto object = Platform::SceneObject::Create("Gate");
        auto state = object->AddComponent<SetObjectEnabledStateDuringLevel>();
        state->_strLevelName = "Yard_Challenge_01";
        state->_bEnabledStateToSet = c.enabledState;
        state->_bApplyInverseWhenNotTargetLevel = c.inverseElsewhere;
        // The component decides during this frame, so its fields and the level name must be set by
        // now.
        engine->RunFrame(0.02f);
        EXPECT_EQ(object->ActiveSelf(), c.activeAfter);
        // Decided once: a later change of level does not move it.
        LevelFactory::s_strLevelToLoad = "Yard_Challenge_01";
        // In the rows with enabledState false, a second decision would now match the level name
        // and hide the object again.
        object->SetActive(true);
        engine->RunFrame(0.02f);
        EXPECT_TRUE(object->ActiveSelf());
        Platform::SceneObject::DestroyImmediate(object.get());
    }
}

TEST_F(LevelComponentsTest, ArenaBoxesOfOneLevelAreShownOnlyInIt) {
    ArenaAsset arena;
    arena.Scene = "Yard";
    ArenaBox gate;
    gate.Name = "ChallengeGate";
    gate.Size = {4, 3, 1};
    // Level name, state to set, inverse elsewhere. The wall leaves this unset and therefore gets
    // no component.
    gate.DuringLevel = ArenaBox::LevelState{"Yard_Challenge_01", true, true};
    ArenaBox wall;
    wall.Name = "Wall";
    arena.Boxes = {gate, wall};

    LevelFactory::s_strLevelToLoad = "Yard_Freestyle_01";
    LevelFactory::BuildArena(arena);
    engine->RunFrame(0.02f);
    ASSERT_TRUE(Platform::SceneObject::Find("ChallengeGate"));
    EXPECT_FALSE(Platform::SceneObject::Find("ChallengeGate")->ActiveSelf()) << "hidden in the other levels";
    EXPECT_TRUE(Platform::SceneObject::Find("Wall")->ActiveSelf());
    EXPECT_FALSE(Platform::SceneObject::Find("Wall")->GetComponent<SetObjectEnabledStateDuringLevel>());
    // Removes the first build by the object named after arena.Scene, so that Find below meets the
    // gate of the second build and not the hidden one.
    Platform::SceneObject::DestroyImmediate(Platform::SceneObject::Find("Yard"));

    LevelFactory::s_strLevelToLoad = "Yard_Challenge_01";
    LevelFactory::BuildArena(arena);
    engine->RunFrame(0.02f);
    EXPECT_TRUE(Platform::SceneObject::Find("ChallengeGate")->ActiveSelf());
}

TEST_F(LevelComponentsTest, ALevelChoicePointsItsButtonAtTheLevelSceneAndState) {
    auto object = Platform::SceneObject::Create("Level_03");
    auto choice = object->AddComponent<SetGameLevelToInitalise>();
    auto button = object->AddComponent<UIChangeLevelAndStateOnClick>();
    choice->_strGameModeLevel = "Yard_Challenge_03";
    choice->_sclSceneToLoad.SceneName = "ShippingYard";
    choice->_stlStateToLoad.StateName = "DynamicLoadLevelState";

    choice->OnClick(); // no button set: nothing to write
    EXPECT_EQ(button->_strGamePLayLevelToLoad, "");

    choice->_clsLevelChangeButton = button.get();
    choice->OnClick();
    EXPECT_EQ(button->_strGamePLayLevelToLoad, "Yard_Challenge_03");
    EXPECT_EQ(button->_scnTargetLevel.SceneName, "ShippingYard");
    EXPECT_EQ(button->_stlTargetState.StateName, "DynamicLoadLevelState");

    // A copied list entry points its own copy of the button.
    auto copy = Platform::SceneObject::Instantiate(*object);
    auto* copiedChoice = copy->GetComponent<SetGameLevelToInitalise>();
    auto* copiedButton = copy->GetComponent<UIChangeLevelAndStateOnClick>();
    ASSERT_TRUE(copiedChoice && copiedButton);
    // Were the reference copied as it is, a click on the copied entry would write to the
    // original's button.
    EXPECT_EQ(copiedChoice->_clsLevelChangeButton.Get(), copiedButton);
}

} // namespace
