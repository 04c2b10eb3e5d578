/*
 * Follows one whole level change: fade to black, a loader state that brings in the scene and its
 * atlases, then the fade back into the race screen. The fixture builds the state tree, registers
 * stand-alone scenes and atlas templates, and settles in the menu with the garage atlases loaded.
 * The test then asks for the race state once and watches frame by frame, since the loader becomes
 * current and is left again on the way. Quality level, atlas cache and target level are static, so
 * the fixture resets them around the test.
 */
#include <string>

#include "core/states/LoadlevelBase.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/Scenes.h"
#include "platform/ui/Atlas.h"
#include "ui/quality/AtlasResources.h"
#include "ui/quality/UIAtlasSwapper.h"
#include "ui/states/UIStateTreeLinks.h"
#include "ui/states/UIStateWorld.h"
#include "core/quality/VelkorQualitySettings.h"

namespace UITest {
namespace {

using Platform::SceneObject;
using Platform::UI::Atlas;

class RaceHud : public UIBaseState {
    VEVOZER_STATE(RaceHud)
public:
    RaceHud() = default;
    RaceHud(const RaceHud&) = default;
};

// Menu ─ and ─ LevelLoader (own scene "LoadingScreen", level "Arena") ─ RaceHud (scene "Arena"),
// with the screen fade, the atlas swapper and the UI root kept across loads.
class LevelLoadFlow : public StateWorld {
protected:
    LevelLoadFlow()
    {
        // Spreads a background load over several frames, which gives the test frames in which the
        // loader is the current state.
        engine->SetBackgroundLoadFrames(4);
        VelkorQualitySettings::ForgetActiveQualityLevel();
        // Cleared before the level is set, so that listeners left from earlier do not hear of this
        // change.
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
        AtlasResources::Clear();
        UIUniversalFade::SetSaveSystem(&saves);
        SceneObject::KeepAcrossLoads(uiRoot.get());

        animator = MakeScreenFade("Shown")->GetComponent<Platform::Animator>();

        for (const char* name : {"UIAtlas_Garage_High", "UIAtlas_Driving_High", "UIAtlas_Opponents_High"})
            Platform::Resources::RegisterTemplate(std::string("UI/Atlas/") + name, [name](SceneObject& root) {
                // The single sprite carries the atlas's own name, which lets MainSprite() tell
                // which atlas was loaded. The name is captured by value because the template runs
                // after this loop has ended.
                root.AddComponent<Atlas>()->sprites.push_back({name});
            });
        auto atlases = SceneObject::Create("Atlases");
        swapper = atlases->AddComponent<UIAtlasSwapper>().get();
        auto reference = [&](const char* name) {
            return SceneObject::Create(name, atlases.get())->AddComponent<Atlas>().get();
        };
        swapper->MainReferenceAtlas = reference("Main");
        swapper->GarageReferenceAtlas = reference("Garage");
        swapper->DrivingReferenceAtlas = reference("Driving");
        swapper->OpponentsReferenceAtlas = reference("Opponents");
        swapper->GarageAtlases.HighQuality = "UIAtlas_Garage_High";
        swapper->DrivingAtlases.HighQuality = "UIAtlas_Driving_High";
        swapper->OpponentsAtlases.HighQuality = "UIAtlas_Opponents_High";

        menu = AddWithPanel<MenuScreen>("Menu");
        loader = Add<DynamicLoadLevelState>("Loader");
        loader->_strStateName = "LevelLoader";
        loader->_scnSceneList.SceneName = "LoadingScreen";
        loader->UIAtlasTypeForState = StateTreeLinks::UIAtlasType::Driving;
        // Being a child of the loader puts the loader on the path from the menu to the race, so a
        // change to RaceHud passes through it.
        hud = AddWithPanel<RaceHud>("Hud", &loader->Object());
        hud->_scnSceneList.SceneName = "Arena";
        DynamicLoadLevelState::s_strTargetLevel = "Arena";
        Platform::Scenes::Register("LoadingScreen", [] {});
        // The floor object exists as proof: finding it later shows that the scene's builder has
        // run.
        Platform::Scenes::Register("Arena", [] { SceneObject::Create("ArenaFloor"); });

        InstallUIStateTreeLinks();
        Start(menu);
        Frame();
        // Gives the test a known start, so that the later change to the driving atlas is a visible
        // swap.
        swapper->LoadForUIType(UIAtlasSwapper::UIType::Garage);
        Frames(20);
    }
    ~LevelLoadFlow() override
    {
        // These statics outlive the fixture and would otherwise carry this level and quality into
        // the next test.
        DynamicLoadLevelState::s_strTargetLevel->clear();
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::ForgetActiveQualityLevel();
        AtlasResources::Clear();
    }

    // Name of the first sprite in the main atlas, or an empty string when there is no atlas or it
    // has no sprites.
    std::string MainSprite() const
    {
        const Atlas* main = swapper->MainReferenceAtlas.Get();
        auto names = main ? main->SpriteNames() : std::vector<std::string>{};
        return names.empty() ? "" : names.front();
    }

    RecordingSaves saves;
    Platform::Animator* animator = nullptr;
    UIAtlasSwapper* swapper = nullptr;
    MenuScreen* menu = nullptr;
    DynamicLoadLevelState* loader = nullptr;
    RaceHud* hud = nullptr;
};

TEST_F(LevelLoadFlow, AFadeToBlackLoadsTheLevelWithItsAtlasesAndFadesBackIntoTheRace)
{
    ASSERT_EQ(MainSprite(), "UIAtlas_Garage_High");

    // The race button: fade, then change to the race; the loader takes over on the way.
    UIUniversalFade::FadeToBlack([] { States::ChangeState("RaceHud"); });
    EXPECT_TRUE(UIUniversalFade::FadeInProgress);
    EXPECT_TRUE(animator->GetBool("Reveal"));

    bool sawLoader = false;
    bool blackWhileLoading = true;
    // Ends when the race state is current and the fade is over, as either can be true without the
    // other. The limit of 500 frames keeps a stuck load from hanging the run.
    for (int i = 0; i < 500 && (States::current() != hud || UIUniversalFade::FadeInProgress); ++i) {
        Frame();
        if (States::current() == loader) {
            sawLoader = true;
            // Reveal is set while the screen is covered. One frame without it turns the result
            // false for good.
            blackWhileLoading = blackWhileLoading && animator->GetBool("Reveal");
        }
    }
    EXPECT_TRUE(sawLoader);
    EXPECT_TRUE(blackWhileLoading) << "the screen stays black while the level loads";
    EXPECT_EQ(saves.quickSaves, 1) << "the fade to black asked for a quick save";
    EXPECT_EQ(Platform::Scenes::ActiveSceneName(), "Arena");
    EXPECT_NE(SceneObject::Find("ArenaFloor"), nullptr);
    EXPECT_EQ(States::current(), hud);
    EXPECT_EQ(MainSprite(), "UIAtlas_Driving_High") << "the driving screens' atlases came with the load";
    EXPECT_FALSE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Garage_High"));
    EXPECT_FALSE(UIUniversalFade::FadeInProgress);
    EXPECT_FALSE(animator->GetBool("Reveal"));

    // The race panel has an enter fade of its own, which must end before its alpha is 1 and its
    // input blocks are given back.
    Frames(20);
    EXPECT_EQ(hud->Panel()->GetComponent<Platform::UI::Panel>()->Alpha(), 1.0f);
    EXPECT_TRUE(InputOn());
    EXPECT_EQ(BackBlocks(), 0);
    EXPECT_EQ(Blocks(), 0);
}

} // namespace
} // namespace UITest
