/*
 * Checks that the quality level decides which atlas or icon texture the UI gets, and that the
 * variant no longer wanted is unloaded. Most tests drive a live UIAtlasSwapper, either through the
 * static LoadAtlas, whose new atlas arrives on the next frame, or through LoadForUIType, which
 * takes effect at once. Results are read through a reference atlas that has no sprites itself, so
 * a sprite name shows where the chain of replacements ends. Quality level, change event and
 * resource caches are static state shared by the tests, so the base fixture resets them on both
 * sides of each test.
 */
#include <string>

#include "core/quality/TextureResources.h"
#include "core/quality/VelkorQualitySettings.h"
#include "core/states/StateTreeLinks.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Texture.h"
#include "platform/ui/Atlas.h"
#include "ui/quality/AtlasResources.h"
#include "ui/quality/UIAtlasSwapper.h"
#include "ui/quality/UITextureLoader.h"
#include "ui/transitions/UITestWorld.h"

namespace UITest {
namespace {

using Platform::SceneObject;
using Platform::UI::Atlas;

// The name of the only sprite of an atlas, which names the atlas it came from.
std::string SpriteOf(const Atlas* atlas)
{
    // Null and sprite-less atlases both read as "", so a missing atlas fails the name comparison
    // instead of crashing the test.
    if (atlas == nullptr)
        return "";
    // The names are those seen through the replacement chain: the main reference forwards to a
    // family's reference, which forwards to the loaded atlas.
    auto names = atlas->SpriteNames();
    return names.empty() ? "" : names.front();
}

class QualityWorld : public World {
protected:
    QualityWorld()
    {
        // Old level and listeners go first, so that setting the level to High cannot call into a
        // swapper left from an earlier test.
        VelkorQualitySettings::ForgetActiveQualityLevel();
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
        AtlasResources::Clear();
        TextureResources::Clear();
    }
    ~QualityWorld() override
    {
        // By now the derived fixture's members are already destroyed, while World's are still
        // alive.
        VelkorQualitySettings::OnQualityLevelChange.Clear();
        VelkorQualitySettings::ForgetActiveQualityLevel();
        AtlasResources::Clear();
        TextureResources::Clear();
    }

    // A real atlas with one sprite named after it, or a reference atlas with none.
    static void RegisterAtlas(const std::string& name, bool reference = false)
    {
        // The builder runs when the atlas is loaded, after this function has returned, so it
        // captures its arguments by value. The path is also the key the tests pass to
        // AtlasResources::IsLoaded.
        Platform::Resources::RegisterTemplate("UI/Atlas/" + name, [name, reference](SceneObject& root) {
            auto atlas = root.AddComponent<Atlas>();
            if (!reference)
                atlas->sprites.push_back({name});
        });
    }
};

class Swapper : public QualityWorld {
protected:
    Swapper()
    {
        for (const char* family : {"Garage", "Driving", "Opponents"})
            for (const char* quality : {"High", "Low"})
                RegisterAtlas(std::string("UIAtlas_") + family + "_" + quality);
        object = SceneObject::Create("Atlases", uiRoot.get());
        swapper = object->AddComponent<UIAtlasSwapper>().get();
        swapper->MainReferenceAtlas = Reference("Main");
        swapper->GarageReferenceAtlas = Reference("Garage");
        swapper->DrivingReferenceAtlas = Reference("Driving");
        swapper->OpponentsReferenceAtlas = Reference("Opponents");
        // The low name comes first and the high one second; swapping them would invert every
        // quality expectation below.
        swapper->GarageAtlases = {"UIAtlas_Garage_Low", "UIAtlas_Garage_High"};
        swapper->DrivingAtlases = {"UIAtlas_Driving_Low", "UIAtlas_Driving_High"};
        swapper->OpponentsAtlases = {"UIAtlas_Opponents_Low", "UIAtlas_Opponents_High"};
        Frame(); // the swapper starts
    }

    Atlas* Reference(const char* name)
    {
        // The reference hangs below the swapper's object, which keeps it alive after the local
        // handle is gone and takes it along when a scene load detaches that object.
        return SceneObject::Create(std::string(name) + " Reference", object.get())->AddComponent<Atlas>().get();
    }
    Atlas& Main() { return *swapper->MainReferenceAtlas; }
    Atlas& Opponents() { return *swapper->OpponentsReferenceAtlas; }

    std::shared_ptr<SceneObject> object;
    UIAtlasSwapper* swapper = nullptr;
};

TEST_F(Swapper, TheComingFamilyLoadsAtTheDevicesQualityAndTheOtherIsUnloaded)
{
    UIAtlasSwapper::LoadAtlas(UIAtlasSwapper::UIType::Garage);
    Frame();
    EXPECT_EQ(SpriteOf(&Main()), "UIAtlas_Garage_High");
    EXPECT_EQ(SpriteOf(&Opponents()), "UIAtlas_Opponents_High");
    EXPECT_TRUE(log.Contains("UIAtlasSwapper: Prepairing UI for Garage"));

    UIAtlasSwapper::LoadAtlas(UIAtlasSwapper::UIType::Driving);
    // Garage is dropped inside the call and Driving is loaded a frame later, so the two families
    // are not held in memory together.
    EXPECT_EQ(Main().Replacement(), nullptr) << "nothing forwarded until the next frame";
    EXPECT_EQ(Opponents().Replacement(), nullptr);
    EXPECT_FALSE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Garage_High"));
    Frame();
    EXPECT_EQ(SpriteOf(&Main()), "UIAtlas_Driving_High");
    // The main reference points at the family's reference, not at the loaded atlas itself.
    EXPECT_EQ(Main().Replacement(), swapper->DrivingReferenceAtlas.Get());
    EXPECT_FALSE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Garage_High"));
    EXPECT_FALSE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Garage_Low"));
    EXPECT_TRUE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Driving_High"));
    EXPECT_EQ(swapper->GarageReferenceAtlas->Replacement(), nullptr);
}

struct LevelCase {
    int level;
    const char* atlas;
};

TEST_F(Swapper, MediumAndUpTakeTheHighAtlasesBelowTheLowOnes)
{
    // 50 and 49 sit on either side of the switch from the high atlases to the low ones; 100 and 0
    // are the far ends.
    const LevelCase cases[] = {{100, "UIAtlas_Driving_High"}, {50, "UIAtlas_Driving_High"},
                               {49, "UIAtlas_Driving_Low"}, {0, "UIAtlas_Driving_Low"}};
    for (const auto& c : cases) {
        VelkorQualitySettings::SetQualityLevel(static_cast<VelkorQualityLevel>(c.level));
        swapper->LoadForUIType(UIAtlasSwapper::UIType::Driving);
        EXPECT_EQ(SpriteOf(&Main()), c.atlas) << c.level;
    }
}

TEST_F(Swapper, AQualityChangeReloadsTheFamilyInUseOnly)
{
    // With no family active the change event has nothing to reload, so the main reference must
    // stay empty.
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
    Frame();
    EXPECT_EQ(Main().Replacement(), nullptr) << "no family prepared yet";
    EXPECT_FALSE(swapper->ActiveUIType().has_value());

    UIAtlasSwapper::LoadAtlas(UIAtlasSwapper::UIType::Garage);
    Frame();
    ASSERT_EQ(SpriteOf(&Main()), "UIAtlas_Garage_Low");
    // No LoadAtlas follows here: the change event alone must bring in the high atlas and release
    // the low one.
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
    Frame();
    EXPECT_EQ(SpriteOf(&Main()), "UIAtlas_Garage_High");
    EXPECT_FALSE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Garage_Low"));
}

TEST_F(Swapper, AnUnknownFamilyChangesNothing)
{
    swapper->LoadForUIType(UIAtlasSwapper::UIType::Garage);
    // 7 matches no family. The call must leave the Garage atlas in place rather than clear it
    // first.
    swapper->LoadForUIType(static_cast<UIAtlasSwapper::UIType>(7));
    EXPECT_EQ(SpriteOf(&Main()), "UIAtlas_Garage_High");
}

TEST_F(Swapper, ALaterSwapperRemovesItselfAndTheFirstLivesOn)
{
    // The scene's builder is empty, so whatever is found after the load was carried over.
    Platform::Scenes::Register("Arena", [] {});
    Platform::Scenes::Load("Arena");
    Frame();
    ASSERT_EQ(UIAtlasSwapper::Instance(), swapper) << "kept across the load";
    EXPECT_EQ(object->GetTransform().Parent(), nullptr) << "detached to survive on its own";

    // A second swapper finds the instance taken when it starts, and destroys its whole object, not
    // just the component.
    auto later = SceneObject::Create("Later Atlases");
    later->AddComponent<UIAtlasSwapper>();
    Frame();
    EXPECT_TRUE(later->IsDestroyed());
    // One listener is left: the first swapper still hears quality changes and the destroyed one
    // left none behind.
    EXPECT_EQ(VelkorQualitySettings::OnQualityLevelChange.Count(), 1u);
}

TEST_F(Swapper, LevelLoadsPrepareAtlasesThroughTheStateTreeLink)
{
    // The link is filled by the swapper the fixture started. Callers use the link's own enum,
    // which has to map to the same family.
    ASSERT_NE(StateTreeLinks::AtlasPreparer(), nullptr);
    StateTreeLinks::AtlasPreparer()->LoadAtlas(StateTreeLinks::UIAtlasType::Driving);
    Frame();
    EXPECT_EQ(SpriteOf(&Main()), "UIAtlas_Driving_High");
}

TEST_F(Swapper, AMissingAtlasLeavesTheReferenceForwardingToNothing)
{
    // No template has this name, so the load yields nothing and the family's reference gets a null
    // replacement, without a warning or error.
    swapper->DrivingAtlases.HighQuality = "UIAtlas_Nowhere";
    log.Clear();
    swapper->LoadForUIType(UIAtlasSwapper::UIType::Driving);
    EXPECT_EQ(swapper->DrivingReferenceAtlas->Replacement(), nullptr);
    EXPECT_EQ(log.Count(Platform::LogLevel::Error) + log.Count(Platform::LogLevel::Warning), 0);
}

// Has no swapper component: the reference lookup is static and must work without an instance.
class NamedAtlases : public QualityWorld {};

TEST_F(NamedAtlases, AReferenceFromResourcesPointsAtTheCurrentQualityAndDropsTheOther)
{
    // Registered without sprites, so any name read from it can only come through its replacement.
    RegisterAtlas("UIAtlas_Cars_Reference", true);
    RegisterAtlas("UIAtlas_Cars_High");
    RegisterAtlas("UIAtlas_Cars_Low");

    Atlas* reference = UIAtlasSwapper::LoadAtlasReferenceFromResources("Cars");
    ASSERT_NE(reference, nullptr);
    EXPECT_EQ(SpriteOf(reference), "UIAtlas_Cars_High");

    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
    // The same reference object comes back, so widgets holding it see the new atlas; only its
    // replacement changes.
    EXPECT_EQ(UIAtlasSwapper::LoadAtlasReferenceFromResources("Cars"), reference);
    EXPECT_EQ(SpriteOf(reference), "UIAtlas_Cars_Low");
    EXPECT_FALSE(AtlasResources::IsLoaded("UI/Atlas/UIAtlas_Cars_High"));
    EXPECT_EQ(UIAtlasSwapper::LoadAtlasReferenceFromResources("Trucks"), nullptr);
}

class Icons : public QualityWorld {};

struct FolderCase {
    int category;
    const char* folder;
};

TEST_F(Icons, IconsComeFromTheQualityFolderOfTheirCategory)
{
    // Only categories 2 and 3 have a folder here; the others give an empty name, not an error.
    const FolderCase cases[] = {{2, "Engines"}, {3, "Skins"}, {1, ""}, {4, ""}, {7, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(UITextureLoader::RetrieveIconFolder(c.category), c.folder) << c.category;

    // The textures are compared by pointer, so their size and content do not matter.
    auto high = std::make_shared<Platform::Texture2D>(1, 1);
    auto low = std::make_shared<Platform::Texture2D>(1, 1);
    auto plain = std::make_shared<Platform::Texture2D>(1, 1);
    TextureResources::Register("UI/Icons/Engines/High/V8", high);
    TextureResources::Register("UI/Icons/Engines/Low/V8", low);
    // The double slash is intended: category 4 has an empty folder, so "UI/Icons/" + "" + "/Low/"
    // + "Rim" gives this key.
    TextureResources::Register("UI/Icons//Low/Rim", plain);

    // Medium has no folder of its own and reads from High.
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Medium);
    EXPECT_EQ(UITextureLoader::LoadStoreIconTexture(2, "V8"), high);
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
    EXPECT_EQ(UITextureLoader::LoadStoreIconTexture(2, "V8"), low);
    EXPECT_EQ(UITextureLoader::LoadStoreIconTexture(4, "Rim"), plain) << "an empty folder part";
    EXPECT_EQ(UITextureLoader::LoadTexture("Events", "Nowhere"), nullptr);

    // The item overload accepts any type with these two members, so their exact spelling is part
    // of its contract. Category 2 and "V8" at the Low level lead to the low texture.
    struct Item {
        int _wkcWorkCatagory = 2;
        std::string GetUnlockIconSpriteName() const { return "V8"; }
    };
    EXPECT_EQ(UITextureLoader::LoadStoreIconTexture(Item{}), low);
}

} // namespace
} // namespace UITest
