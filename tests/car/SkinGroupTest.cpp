/*
 * Tests how a car body's renderers are gathered into named groups and painted from a skin.
 * CarSkinUnpacker collects renderers by object name into CarSkinGroup entries, CarAssetSkin copies
 * the group names into its material pairs, and ApplySkin puts each pair's material on the group of
 * that name. The order matters: groups first, then names, then materials, then painting. Many
 * checks compare material pointers, as that is how a shared material is told from a copy.
 */
#include "car/parts/CarSkin.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "profile/ColorProfile.h"
#include "profile/PartProfiles.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

// A body with two panels named "Body", a window and a wheel, and a skin asset object.
class SkinGroups : public ::testing::Test {
protected:
    SkinGroups()
    {
        // The returned owner is dropped at the end of the statement. The fixture goes on with raw
        // pointers and relies on the engine to hold the objects.
        body = SceneObject::Create("03_Hatch(Clone)").get();
        unpacker = body->AddComponent<CarSkinUnpacker>().get();
        door = Panel("Body", body);
        // Puts a second "Body" one level deeper, so a search that looked only at direct children
        // would miss the roof.
        auto roofHolder = SceneObject::Create("Roof", body);
        roof = Panel("Body", roofHolder.get());
        glass = Panel("Glass", body);
        wheel = Panel("Wheel", body);
        auto skinObject = SceneObject::Create("Skin_Red");
        skin = skinObject->AddComponent<CarAssetSkin>().get();
    }

    // Gives each renderer its own material named after the panel, so a check for "Glass_Template"
    // later proves that no paint reached it. Names may repeat, and the grouping tests need that.
    MeshRenderer* Panel(const char* name, SceneObject* parent)
    {
        auto object = SceneObject::Create(name, parent);
        auto* renderer = object->AddComponent<MeshRenderer>().get();
        renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Standard"), std::string(name) + "_Template"));
        return renderer;
    }

    // Unwraps the group's handles into plain pointers, so one comparison covers members, order and
    // doubles.
    static std::vector<MeshRenderer*> Members(const CarSkinGroup& group)
    {
        std::vector<MeshRenderer*> out;
        for (const auto& r : group.msrCarComponents) out.push_back(r.Get());
        return out;
    }

    Engine engine;
    SceneObject* body = nullptr;
    CarSkinUnpacker* unpacker = nullptr;
    MeshRenderer *door = nullptr, *roof = nullptr, *glass = nullptr, *wheel = nullptr;
    CarAssetSkin* skin = nullptr;
};

TEST_F(SkinGroups, AGroupGathersTheBodysRenderersOfItsNameOnce)
{
    CarSkinGroup& group = unpacker->AddNewSkinGroup("Body");
    EXPECT_EQ(group.strGroupName, "Body");
    EXPECT_EQ(Members(group), (std::vector<MeshRenderer*>{door, roof})) << "every depth, in search order";
    // Asking again gives the same group; a panel made since joins it, the others stay once.
    MeshRenderer* bonnet = Panel("Body", body);
    CarSkinGroup& again = unpacker->AddNewSkinGroup("Body");
    // The returned reference is the stored entry itself and not a copy, so it is not used once
    // another group is added below.
    EXPECT_EQ(&again, &unpacker->csgSkinGroup.front());
    EXPECT_EQ(Members(again), (std::vector<MeshRenderer*>{door, roof, bonnet}));
    // A renderer already in the group and a null are both refused, which leaves three members; the
    // wheel makes four. Adding by hand does not look at the name.
    EXPECT_FALSE(again.AddMeshRenderer(door));
    EXPECT_FALSE(again.AddMeshRenderer(nullptr));
    EXPECT_TRUE(again.AddMeshRenderer(wheel));
    EXPECT_EQ(again.msrCarComponents.size(), 4u);
    // A name no renderer carries is an empty group.
    EXPECT_TRUE(unpacker->AddNewSkinGroup("Spoiler").msrCarComponents.empty());
    EXPECT_EQ(unpacker->csgSkinGroup.size(), 2u);
}

TEST_F(SkinGroups, AMaterialCloneGoesOnTheGroupAndTheTemplateStaysUntouched)
{
    unpacker->AddNewSkinGroup("Body");
    auto paint = std::make_shared<Material>(Shader::Find("Standard"), "Paint");
    paint->SetMainColor(Color(0.2f, 0.4f, 0.6f, 1.0f));
    ASSERT_TRUE(unpacker->ApplyCarMaterialClone("Body", paint));
    std::shared_ptr<Material> onDoor = door->SharedMaterial();
    ASSERT_TRUE(onDoor);
    EXPECT_NE(onDoor, paint) << "a copy";
    EXPECT_EQ(roof->SharedMaterial(), onDoor) << "one copy for the group";
    EXPECT_EQ(onDoor->MainColor(), paint->MainColor());
    // If the copy still shared its colour with the source, paint would turn white here too.
    onDoor->SetMainColor(Color::White());
    EXPECT_EQ(paint->MainColor(), Color(0.2f, 0.4f, 0.6f, 1.0f));
    EXPECT_EQ(glass->SharedMaterial()->name, "Glass_Template");
    EXPECT_FALSE(unpacker->ApplyCarMaterialClone("Spoiler", paint)) << "no such group";
    EXPECT_FALSE(unpacker->ApplyCarMaterialClone("Body", nullptr));
    // ApplyMaterial itself shares the material as given.
    unpacker->csgSkinGroup.front().ApplyMaterial(paint);
    EXPECT_EQ(door->SharedMaterial(), paint);
}

TEST_F(SkinGroups, GroupNamesBecomeTheSkinsPairsWithoutDoubles)
{
    // Has to exist before the call whose message it is to catch.
    Platform::LogCapture log;
    EXPECT_EQ(skin->CopyNamesFromCarSkinUnpacker(), 0);
    EXPECT_TRUE(log.Contains("no car skin unpacker"));
    SkinObjectPair glassPair;
    glassPair.strTargetObjectGroup = "Glass";
    glassPair.matSkinMaterial = std::make_shared<Material>(Shader::Find("Standard"), "Tint");
    // Placed by hand with a material before the names are copied, so the copying has to recognise
    // the name and leave the pair alone.
    skin->sopMaterialList.push_back(glassPair);
    unpacker->AddNewSkinGroup("Body");
    unpacker->AddNewSkinGroup("Glass");
    skin->csuTargetCarBindings = unpacker;
    // The result counts the pairs added: of the two groups Glass is already listed, which leaves
    // Body. Repeating the call therefore gives 0.
    EXPECT_EQ(skin->CopyNamesFromCarSkinUnpacker(), 1);
    ASSERT_EQ(skin->sopMaterialList.size(), 2u);
    EXPECT_EQ(skin->sopMaterialList[0].matSkinMaterial, glassPair.matSkinMaterial) << "a pair already there is kept";
    EXPECT_EQ(skin->sopMaterialList[1].strTargetObjectGroup, "Body");
    // A new pair carries only the group's name; its material has to be set before it can paint
    // anything.
    EXPECT_FALSE(skin->sopMaterialList[1].matSkinMaterial);
    EXPECT_EQ(skin->CopyNamesFromCarSkinUnpacker(), 0);
}

// The pairs made from the groups paint the body: the colour-taking one in the player's colour,
// each renderer of it on its own copy; a colour-only pass repaints only those in place.
TEST_F(SkinGroups, PairsFromTheGroupsPaintTheBodyAndAColourOnlyPassRepaintsInPlace)
{
    unpacker->AddNewSkinGroup("Body");
    unpacker->AddNewSkinGroup("Glass");
    skin->csuTargetCarBindings = unpacker;
    skin->CopyNamesFromCarSkinUnpacker();
    auto paint = std::make_shared<Material>(Shader::Find("Standard"), "Paint");
    auto tint = std::make_shared<Material>(Shader::Find("Standard"), "Tint");
    // The pairs follow the order in which the groups were added, so index 0 is Body and index 1 is
    // Glass.
    skin->sopMaterialList[0].matSkinMaterial = paint;
    skin->sopMaterialList[0].ApplySkinUserColorToRenderer = true;
    skin->sopMaterialList[1].matSkinMaterial = tint;
    auto profile = std::make_shared<SkinProfile>();
    // Hue 0 at full saturation and brightness is pure red, the (1, 0, 0) expected on the door.
    profile->Internals->ColorProfile = std::make_shared<ColorProfile>(FinishType::Gloss, HSBColor{0.0f, 1.0f, 1.0f, 1.0f});
    unpacker->ApplySkin(skin, profile, false);
    ASSERT_TRUE(door->SharedMaterial() && roof->SharedMaterial());
    EXPECT_NE(door->SharedMaterial(), paint);
    EXPECT_EQ(door->SharedMaterial()->MainColor(), Color(1.0f, 0.0f, 0.0f, 1.0f));
    // This pair takes no player colour, so the window can use the skin's material itself. The
    // body's pair needs copies, or tinting would recolour the skin's own paint.
    EXPECT_EQ(glass->SharedMaterial(), tint);
    EXPECT_EQ(wheel->SharedMaterial()->name, "Wheel_Template");

    // Holding this pointer keeps the copy alive, so a fresh copy could not land at the same
    // address and pass the check below by chance.
    std::shared_ptr<Material> doorPaint = door->SharedMaterial();
    // Brightness 0 is black. The change is made in the same profile object, which the second pass
    // has to read again.
    profile->Internals->ColorProfile->ChannelA = HSBColor{0.0f, 0.0f, 0.0f, 1.0f};
    // Grey set by hand as a marker: a colour-only pass that wrongly reached the window would turn
    // it black.
    tint->SetMainColor(Color(0.5f, 0.5f, 0.5f, 1.0f));
    unpacker->ApplySkin(skin, profile, true);
    EXPECT_EQ(door->SharedMaterial(), doorPaint) << "in place";
    EXPECT_EQ(doorPaint->MainColor(), Color(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_EQ(tint->MainColor(), Color(0.5f, 0.5f, 0.5f, 1.0f)) << "not a colour-taking pair";
    // The test gives paint no colour, so it must still match a new material of the same shader.
    EXPECT_EQ(paint->MainColor(), Material(Shader::Find("Standard"), "x").MainColor()) << "the skin's own material never changes";
}

} // namespace
