/*
 * Checks small scene components by building objects in code, running frames by hand and reading
 * back transforms, materials, active flags and log entries. Where a component reads its settings
 * as it wakes, the object is built inactive, filled in and then switched on. Some effects are
 * there straight after activation, others need a frame or a set amount of time, and the place of
 * each Frame call shows which. Scenes, the platform and the build flag are global, so the tests
 * set them before the component that reads them wakes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/gameplay/BuildConfig.h"
#include "core/gameplay/GameplayData.h"
#include "core/scene/LookAtCamera.h"
#include "core/scene/RenderOrder.h"
#include "core/scene/SceneObjectHelpers.h"
#include "core/scene/SpriteSheetAnimation.h"
#include "core/scene/TransformConstraints.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/Transform.h"
#include "platform/math/Random.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/services/GameServices.h"
#include "vehicle/Car.h"

using namespace Platform;

namespace {

class SceneUtilities : public ::testing::Test {
protected:
    SceneUtilities() { Application::Reset(); }
    ~SceneUtilities() override
    {
        Application::Reset();
        BuildConfig::isChristmas = false;
    }
    void Frame(float dt = 0.02f) { engine.RunFrame(dt); }
    // A parent with n children, built inactive and switched on as a scene would be.
    std::shared_ptr<SceneObject> WithChildren(const std::string& name, int n)
    {
        // The caller must switch the parent on after adding components. The handles of the
        // children are dropped here; the parent's hierarchy keeps them.
        auto parent = SceneObject::Create(name);
        parent->SetActive(false);
        for (int i = 0; i < n; ++i)
            SceneObject::Create(name + "_" + std::to_string(i), parent.get());
        return parent;
    }
    // Reads each child's own switch, so the result does not depend on whether the parent is
    // active.
    static std::vector<bool> ChildrenActive(SceneObject& parent)
    {
        std::vector<bool> out;
        for (int i = 0; i < parent.GetTransform().ChildCount(); ++i)
            out.push_back(parent.GetTransform().Child(i)->Object().ActiveSelf());
        return out;
    }

    Engine engine;
};

TEST_F(SceneUtilities, EnableRandomChildLeavesExactlyOneChildOn)
{
    // Zero children is the edge case: there is nothing to pick, and nothing may fail.
    for (int n : {0, 1, 5}) {
        auto parent = WithChildren("Props" + std::to_string(n), n);
        parent->AddComponent<EnableRandomChild>();
        parent->SetActive(true);
        Frame();
        int on = 0;
        for (bool active : ChildrenActive(*parent))
            on += active ? 1 : 0;
        EXPECT_EQ(on, n == 0 ? 0 : 1) << n << " children";
    }
    // Over many draws every child is chosen.
    std::vector<int> counts(3, 0);
    // With even draws, the chance that 60 rounds miss one of three children is about 3 x (2/3)^60,
    // below one in a billion, so the check is steady in practice.
    for (int i = 0; i < 60; ++i) {
        auto parent = WithChildren("Many", 3);
        parent->AddComponent<EnableRandomChild>();
        parent->SetActive(true);
        Frame();
        const auto active = ChildrenActive(*parent);
        for (int c = 0; c < 3; ++c)
            counts[c] += active[c] ? 1 : 0;
        SceneObject::DestroyImmediate(parent.get());
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(counts[c], 0) << "child " << c;
}

TEST_F(SceneUtilities, ASpriteSheetShowsItsFramesInRowsAndWraps)
{
    auto object = SceneObject::Create("Flames");
    auto* renderer = object->AddComponent<MeshRenderer>().get();
    auto material = std::make_shared<Material>(Shader::Find("Sheet"));
    material->SetMainColor(Color(1, 1, 1, 1));
    renderer->SetSharedMaterial(material);
    object->SetActive(false);
    auto* sheet = object->AddComponent<SpriteSheetAnimation>().get();
    sheet->randomizeStart = false;
    // One step in 1000 seconds, so after the first step the short frames of this test never
    // advance the sheet by themselves.
    sheet->framesPerSecond = 0.001f; // steps only when the test asks
    object->SetActive(true);

    // The first step runs one frame after enabling, with the scale of one frame.
    EXPECT_EQ(material->GetTextureOffset("_Texture"), Vec2(0, 0));
    Frame();
    EXPECT_EQ(material->GetTextureScale("_Texture"), Vec2(0.25f, 0.25f));
    // A step shows the current index and then advances it, so after one step frame 0 is on display
    // and index is already 1.
    EXPECT_EQ(sheet->index, 1);

    // Set back to 0 so that the loop below starts on the first of the 16 frames of the 4 x 4 grid.
    sheet->index = 0;
    for (int frame = 0; frame < 16; ++frame) {
        sheet->Step();
        // The column is the remainder by 4 and the row the whole quotient: frame 6 is column 2,
        // row 1, at offset (0.5, 0.25).
        EXPECT_EQ(material->GetTextureOffset("_Texture"), Vec2((frame % 4) * 0.25f, (frame / 4) * 0.25f))
            << "frame " << frame;
    }
    sheet->Step();
    EXPECT_EQ(material->GetTextureOffset("_Texture"), Vec2(0, 0)) << "past the last frame it starts again";
    EXPECT_EQ(sheet->index, 1);

    // A transparent material holds the frame.
    material->SetMainColor(Color(1, 1, 1, 0));
    sheet->Step();
    // Alpha 0 stops both halves of a step: neither the index nor the offset changes.
    EXPECT_EQ(sheet->index, 1);
    EXPECT_EQ(material->GetTextureOffset("_Texture"), Vec2(0, 0));

    // A sub-range of the texture: offsets are remapped into it.
    material->SetMainColor(Color(1, 1, 1, 1));
    sheet->uRange = {0.5f, 1.0f};
    sheet->vRange = {0.0f, 0.5f};
    sheet->index = 6;
    sheet->Step();
    // Frame 6 has the plain offset (0.5, 0.25). In the range 0.5 to 1 the u part becomes 0.5 + 0.5
    // x 0.5 = 0.75, and in 0 to 0.5 the v part becomes 0.25 x 0.5 = 0.125.
    EXPECT_EQ(material->GetTextureOffset("_Texture"), Vec2(0.75f, 0.125f));
}

TEST_F(SceneUtilities, ARandomStartNeverPicksTheLastFrame)
{
    auto object = SceneObject::Create("Smoke");
    auto* renderer = object->AddComponent<MeshRenderer>().get();
    renderer->SetSharedMaterial(std::make_shared<Material>(Shader::Find("Sheet")));
    object->SetActive(false);
    auto* sheet = object->AddComponent<SpriteSheetAnimation>().get();
    sheet->columns = 2;
    sheet->rows = 1;
    for (int i = 0; i < 20; ++i) {
        object->SetActive(true);
        // Two frames leave 0 as the single possible start. No engine frame runs in this loop, so
        // the index is read before a step could advance it.
        EXPECT_EQ(sheet->index, 0) << "0 .. columns x rows - 2";
        object->SetActive(false);
    }
}

TEST_F(SceneUtilities, IgnoreIntroWrapperWakesItsChildrenOnLaterScenesOnly)
{
    // Registration order matters to the test's name: Boot comes first and counts as the intro, the
    // others are later scenes. LoadingLong is later too, yet leaves the children off.
    for (const char* name : {"Boot", "Intro", "Garage", "LoadingLong", "Arena"})
        Scenes::Register(name, [] {});
    struct Row {
        const char* scene;
        bool wakes;
    };
    const std::vector<Row> rows = {{"Boot", false}, {"Intro", true}, {"Garage", true}, {"LoadingLong", false},
                                   {"Arena", true}};
    for (const Row& row : rows) {
        auto wrapper = WithChildren("Wrapper", 2);
        // The children are switched off before the wrapper wakes, so one found on afterwards was
        // switched on by the component.
        wrapper->GetTransform().Child(0)->Object().SetActive(false);
        wrapper->GetTransform().Child(1)->Object().SetActive(false);
        wrapper->AddComponent<IgnoreIntroWrapper>();
        wrapper->SetActive(true);
        // Without this the load would destroy the wrapper before its children could be checked.
        SceneObject::KeepAcrossLoads(wrapper.get());
        Scenes::Load(row.scene);
        Frame();
        EXPECT_EQ(ChildrenActive(*wrapper), (std::vector<bool>{row.wakes, row.wakes})) << row.scene;
        SceneObject::DestroyImmediate(wrapper.get());
    }
}

TEST_F(SceneUtilities, RandomMeshChoiceRepeatsForTheSameHierarchy)
{
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 8; ++i) {
        meshes.push_back(std::make_shared<Mesh>());
        meshes.back()->name = "Rock" + std::to_string(i);
    }
    // Builds the same hierarchy from scratch, same names and same order, and returns the mesh
    // names chosen. The names are copied out before the parent is destroyed.
    auto build = [&] {
        auto parent = WithChildren("Rocks", 6);
        std::vector<RandomMeshSelector*> selectors;
        for (int i = 0; i < 6; ++i) {
            SceneObject& child = parent->GetTransform().Child(i)->Object();
            child.AddComponent<MeshFilter>();
            auto* selector = child.AddComponent<RandomMeshSelector>().get();
            selector->Selection = meshes;
        }
        // The choice is made during activation: the meshes are read right after this call with no
        // frame between.
        parent->SetActive(true);
        std::vector<std::string> chosen;
        for (int i = 0; i < 6; ++i)
            chosen.push_back(parent->GetTransform().Child(i)->Object().GetComponent<MeshFilter>()->SharedMesh()->name);
        SceneObject::DestroyImmediate(parent.get());
        return chosen;
    };
    const auto first = build();
    // Puts the shared generator in a different state between the two builds, so a choice drawn
    // from that state would be likely to differ.
    Random::Engine().Seed(1234);
    EXPECT_EQ(build(), first) << "the seed comes from the hierarchy, not the generator's state";
    EXPECT_EQ(RandomMeshSelector::StableHash("Rocks"), RandomMeshSelector::StableHash("Rocks"));
    EXPECT_NE(RandomMeshSelector::StableHash("Rocks"), RandomMeshSelector::StableHash("Rockz"));
    EXPECT_EQ(RandomMeshSelector::StableHash(""), static_cast<int>(2166136261u));
}

TEST_F(SceneUtilities, LookAtCameraTurnsAboutZToFaceTheCamera)
{
    struct Row {
        Vec3 camera;
        float offset;
        float z;
    };
    // Object at the origin facing +z, parent up +y.
    const std::vector<Row> rows = {
        {{1, 0, 0}, 0, -90},   // out = (0, 1, 0): angle 0; toCamera at 90 degrees to up: second form
        {{0, 1, 0}, 0, 0},     // straight above: out = (-1, 0, 0), angle 90
        {{0, -1, 0}, 0, -180}, // straight below
        {{0, 1, 0}, 15, 15},
        {{0, 0, 5}, 0, -90}, // along forward: no out vector, first form with angle 0
    };
    // The arguments are object position, forward, parent up, camera position and offset. The
    // offset is added to the finished angle, as the row with 15 shows: 0 + 15.
    for (const Row& row : rows)
        EXPECT_NEAR(LookAtCamera::FacingAngle({0, 0, 0}, {0, 0, 1}, {0, 1, 0}, row.camera, row.offset), row.z, 1e-3f)
            << row.camera.x << ", " << row.camera.y << ", " << row.camera.z;

    auto cameraObject = SceneObject::Create("Main Camera");
    // The billboard is given no camera by the test, so it has to find this one itself.
    cameraObject->SetTag("MainCamera");
    cameraObject->AddComponent<Camera>();
    cameraObject->GetTransform().SetPosition({0, 10, 0});
    auto billboard = SceneObject::Create("Billboard");
    billboard->SetActive(false);
    auto* look = billboard->AddComponent<LookAtCamera>().get();
    // Ten updates a second make an interval of 0.1 seconds, which two frames of 0.05 fill exactly.
    look->updatePerSecond = 10.0f;
    look->angleOffset = 30.0f;
    billboard->SetActive(true);
    Frame(0.05f);
    EXPECT_EQ(billboard->GetTransform().LocalRotation(), Quat::Identity()) << "not before a tenth of a second";
    Frame(0.05f);
    // The camera is straight above, as in the second row of the table, so the angle is 0 and the
    // offset of 30 is what remains.
    EXPECT_NEAR(billboard->GetTransform().LocalEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(SceneUtilities, TheCapsuleFitsTheMeshBoundsWhenAsked)
{
    auto object = SceneObject::Create("Driver");
    // The four points form a sloping sheet, not a solid box; what counts for the fit is the bounds
    // around them.
    auto* mesh = object->AddComponent<MeshCollider>().get();
    // A box 2 wide (x), 1 high, 4 long (z).
    ASSERT_TRUE(mesh->SetMesh({{-1, 0, -2}, {1, 0, -2}, {1, 1, 2}, {-1, 1, 2}}, {0, 1, 2, 0, 2, 3}));
    auto* capsule = object->AddComponent<CapsuleCollider>().get();
    auto* fit = object->AddComponent<SetCapsuleColliderSize>().get();
    Frame();
    EXPECT_FLOAT_EQ(capsule->Radius(), 0.5f) << "untouched until asked";

    fit->meshCollider = mesh;
    fit->capsuleCollider = capsule;
    // Works as a one-time request: the component clears it once the fit is done.
    fit->setSize = true;
    Frame();
    EXPECT_FALSE(fit->setSize);
    // Half the width of 2 gives 1, plus a margin of 0.5.
    EXPECT_FLOAT_EQ(capsule->Radius(), 1.0f + 0.5f);
    // Half the height of 1 gives 0.5, raised by 0.15. The bounds are centred in x and z, so those
    // stay 0.
    EXPECT_EQ(capsule->Center(), Vec3(0, 0.65f, 0));
    // The length of 4 along z plus a margin of 1.
    EXPECT_FLOAT_EQ(capsule->Height(), 4.0f + 1.0f);

    LogCapture log;
    // With no capsule to size, the request must end in a log entry and not in a null access.
    fit->capsuleCollider = nullptr;
    fit->setSize = true;
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Aprropriated collider not selected!"));
}

TEST_F(SceneUtilities, PositionsHeldAndDifferentialsPlacedAfterTheFrameMoves)
{
    auto pinned = SceneObject::Create("Pinned");
    pinned->GetTransform().SetPosition({1, 2, 3});
    // Added after the first SetPosition on purpose: the position at this moment is the one the
    // component holds.
    pinned->AddComponent<RestrictTransformPosition>();
    // A move from outside lasts until the next frame, which puts the object back.
    pinned->GetTransform().SetPosition({9, 9, 9});
    Frame();
    EXPECT_EQ(pinned->GetTransform().Position(), Vec3(1, 2, 3));

    auto left = SceneObject::Create("RL");
    auto right = SceneObject::Create("RR");
    auto aim = SceneObject::Create("Aim");
    left->GetTransform().SetPosition({-0.8f, 0.3f, -1.2f});
    right->GetTransform().SetPosition({0.8f, 0.3f, -1.2f});
    // Level with the wheels and off to the +x side, so the expected forward direction is exactly
    // +x.
    aim->GetTransform().SetPosition({10, 0.3f, -1.2f});
    auto diff = SceneObject::Create("Diff");
    auto* restrict = diff->AddComponent<RestrictDiffPosition>().get();
    LogCapture log;
    // No wheels are assigned and no car stands above the object, so there is nothing to work from
    // and the error is logged.
    Frame();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Differential Position constraint not set"));

    restrict->leftWheelReference = left.get();
    restrict->rightWheelReference = right.get();
    restrict->target = aim.get();
    Frame();
    // Halfway between the wheels: x is (-0.8 + 0.8) / 2 = 0, while y and z are the same on both
    // sides.
    EXPECT_EQ(diff->GetTransform().Position(), Vec3(0, 0.3f, -1.2f));
    const Vec3 forward = diff->GetTransform().Forward();
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-5f);
}

TEST_F(SceneUtilities, TheDifferentialFindsTheRearWheelsOfTheCarAboveIt)
{
    auto carObject = SceneObject::Create("Car");
    // Inactive until the wheels are assigned, because the differential looks for them once the
    // hierarchy wakes.
    carObject->SetActive(false);
    auto* car = carObject->AddComponent<Ruvex::Car>().get();
    auto rearLeft = SceneObject::Create("RL", carObject.get());
    auto rearRight = SceneObject::Create("RR", carObject.get());
    // A front wheel is present as well, so that taking just any wheel of the car would show up as
    // a wrong reference.
    auto frontLeft = SceneObject::Create("FL", carObject.get());
    rearLeft->GetTransform().SetLocalPosition({-0.7f, 0.3f, -1.3f});
    rearRight->GetTransform().SetLocalPosition({0.7f, 0.3f, -1.3f});
    frontLeft->GetTransform().SetLocalPosition({-0.7f, 0.3f, 1.3f});
    car->m_frontLeftWheel = frontLeft.get();
    car->m_rearLeftWheel = rearLeft.get();
    car->m_rearRightWheel = rearRight.get();
    auto body = SceneObject::Create("Body", carObject.get());
    // Two levels below the car, under Body, so a look at the direct parent alone would not find
    // the car.
    auto diff = SceneObject::Create("Diff", body.get());
    auto* restrict = diff->AddComponent<RestrictDiffPosition>().get();
    carObject->GetTransform().SetPosition({5, 0, 0});
    carObject->SetActive(true);
    Frame();
    EXPECT_EQ(restrict->leftWheelReference.Get(), rearLeft.get());
    EXPECT_EQ(restrict->rightWheelReference.Get(), rearRight.get());
    const Vec3 at = diff->GetTransform().Position();
    // The rear wheels lie at x -0.7 and 0.7 in the car, so their middle is the car's own x of 5.
    EXPECT_NEAR(at.x, 5.0f, 1e-5f);
    EXPECT_NEAR(at.y, 0.3f, 1e-5f);
    EXPECT_NEAR(at.z, -1.3f, 1e-5f);
}

TEST_F(SceneUtilities, PlatformVersionsShowOnTheirPlatformOnly)
{
    struct Row {
        AppPlatform platform;
        bool google;
        bool apple;
    };
    for (const Row& row : std::vector<Row>{{AppPlatform::Android, true, false},
                                           {AppPlatform::IOS, false, true},
                                           {AppPlatform::Other, false, false}}) {
        // Set before the holder wakes; the enabler decides on activation, and the result is read
        // without a frame.
        Application::SetPlatform(row.platform);
        auto holder = WithChildren("Store", 2);
        auto* enabler = holder->AddComponent<PlatformSpecificObjectEnabler>().get();
        enabler->GoogleVersion = &holder->GetTransform().Child(0)->Object();
        enabler->AppleVersion = &holder->GetTransform().Child(1)->Object();
        holder->SetActive(true);
        EXPECT_EQ(ChildrenActive(*holder), (std::vector<bool>{row.google, row.apple}));
        SceneObject::DestroyImmediate(holder.get());
    }
}

TEST_F(SceneUtilities, TheChristmasHatNeedsTheBuildTheRaceAndTheArena)
{
    // The odd scale of 3 on the template, with 2 on the car below, shows that the hat's local
    // scale is really set to 1 and not just left at its default.
    Resources::RegisterTemplate("ChristmasHat", [](SceneObject& root) { root.GetTransform().SetLocalScale({3, 3, 3}); });
    Scenes::Register("ShippingYard", [] {});
    Scenes::Register("Tokyo", [] {});
    struct Row {
        bool christmas;
        bool race;
        const char* scene;
        bool hat;
    };
    // Each row after the first breaks a single condition, so every one of the three is shown to be
    // needed.
    for (const Row& row : std::vector<Row>{{true, true, "ShippingYard", true},
                                           {false, true, "ShippingYard", false},
                                           {true, false, "ShippingYard", false},
                                           {true, true, "Tokyo", false}}) {
        Scenes::Load(row.scene);
        // Lets the scene load take effect before the race and the car are created, so that they
        // belong to the new scene.
        Frame();
        BuildConfig::isChristmas = row.christmas;
        std::shared_ptr<SceneObject> race;
        if (row.race) {
            race = SceneObject::Create("Race");
            race->AddComponent<GameplayData>();
        }
        auto car = SceneObject::Create("Car");
        car->GetTransform().SetLocalScale({2, 2, 2});
        car->AddComponent<ChristmasHatHandler>();
        // The hat is expected as soon as the component is added, with no frame. The assert ends
        // the test if the count is wrong, so Child(0) is not read when it is missing.
        ASSERT_EQ(car->GetTransform().ChildCount(), row.hat ? 1 : 0) << row.scene;
        if (row.hat) {
            const Transform& hat = *car->GetTransform().Child(0);
            EXPECT_EQ(hat.LocalPosition(), Vec3::Zero());
            EXPECT_EQ(hat.LocalRotation(), Quat::Identity());
            EXPECT_EQ(hat.LocalScale(), Vec3::One());
        }
        // Car and race are removed by hand so that a race from one row cannot satisfy the
        // condition in the next.
        SceneObject::DestroyImmediate(car.get());
        if (race)
            SceneObject::DestroyImmediate(race.get());
    }
}

TEST_F(SceneUtilities, LifetimeHelpersKeepPlayAndSwitchOffTheirObjects)
{
    Scenes::Register("Next", [] {});
    auto kept = SceneObject::Create("Kept");
    kept->AddComponent<KeepAlive>();
    // The returned handle is gone at the end of this statement. The Ref does not keep the object
    // alive and turns false once the object is destroyed.
    Ref<SceneObject> dropped(SceneObject::Create("Dropped").get());

    auto speaker = SceneObject::Create("Speaker");
    speaker->SetActive(false);
    auto* source = speaker->AddComponent<AudioSource>().get();
    source->clip = std::make_shared<AudioClip>("Horn", 2.0f);
    // The source must not start by itself, or the delay of the other component could not be seen.
    source->playOnAwake = false;
    auto* play = speaker->AddComponent<PlayOnAwake>().get();
    play->playDelay = 0.1f;
    speaker->SetActive(true);
    SceneObject::KeepAcrossLoads(speaker.get());
    Frame(0.05f);
    EXPECT_FALSE(source->IsPlaying());
    Frame(0.06f);
    // 0.05 + 0.06 = 0.11 seconds is past the delay of 0.1, and the clip of 2 seconds is still far
    // from its end.
    EXPECT_TRUE(source->IsPlaying());

    Scenes::Load("Next");
    Frame();
    EXPECT_FALSE(kept->IsDestroyed());
    // The same load that spares the object with KeepAlive takes this one, which shows that the
    // component makes the difference.
    EXPECT_FALSE(dropped);
}

TEST_F(SceneUtilities, AnObjectSwitchesOffOnceItsClipHasFinished)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pop";
    clip->length = 0.1f;
    auto popup = SceneObject::Create("Popup");
    popup->SetActive(false);
    auto* player = popup->AddComponent<ClipPlayer>().get();
    player->AddClip(clip, "Pop");
    popup->AddComponent<DisableOnAnimFinish>();
    popup->SetActive(true);
    player->Play("Pop");
    Frame(0.05f);
    EXPECT_TRUE(popup->ActiveSelf());
    // These frames add 0.25 seconds, well past the clip's 0.1, leaving room for the component to
    // notice the end a little later.
    for (int i = 0; i < 5; ++i)
        Frame(0.05f);
    EXPECT_FALSE(popup->ActiveSelf());
}

TEST_F(SceneUtilities, RenderOrderHelpersChangeOnlyTheirRenderer)
{
    auto shared = std::make_shared<Material>(Shader::Find("Glass"), "Glass");
    auto object = SceneObject::Create("Window");
    object->SetActive(false);
    auto* renderer = object->AddComponent<MeshRenderer>().get();
    renderer->SetSharedMaterial(shared);
    auto* queue = object->AddComponent<SetRenderQueue>().get();
    auto* sort = object->AddComponent<SetSortOrder>().get();
    sort->SortOrder = 7;
    object->SetActive(true);
    // Read before a frame has run; the render queue below is checked after one.
    EXPECT_EQ(renderer->sortingOrder, 7) << "sorting is set at creation";
    Frame();
    ASSERT_NE(queue->mMat, nullptr);
    EXPECT_EQ(queue->mMat->RenderQueue(), 3000);
    EXPECT_NE(queue->mMat, shared) << "the shared material is left alone";
    EXPECT_EQ(shared->RenderQueue(), 2000);
    // The renderer now uses the component's own copy, so other renderers that share the original
    // keep its queue of 2000.
    EXPECT_EQ(renderer->GetMaterial(), queue->mMat);
    sort->SetOrder(-2);
    // SetOrder reaches the renderer directly, without waiting for a frame.
    EXPECT_EQ(renderer->sortingOrder, -2);
}

TEST_F(SceneUtilities, GameServicesSignInLogsTheOutcomeWithoutWhoSignedIn)
{
    GameServices::Reset();
    GameServices::SetAccount("player-4711", "Rosalind Quell");
    auto object = SceneObject::Create("Services");
    auto* center = object->AddComponent<GameCenter>().get();
    center->gameCenterDelay = 0.1f;
    LogCapture log;
    center->StartRoutine(center->Authenticate());
    // Half a second in total, enough for the delay of 0.1 and for the sign-in to answer.
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_TRUE(GameServices::IsSignedIn());
    ASSERT_TRUE(log.Contains(LogLevel::Info, "GameCenter Authentication successful"));
    // Personal details must stay out of the log whatever the level of the entry. Part of the name
    // is enough to fail, so a shortened form is caught too.
    for (const LogEntry& e : log.Entries()) {
        EXPECT_EQ(e.text.find("player-4711"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("Rosalind"), std::string::npos) << e.text;
        EXPECT_EQ(e.text.find("Underage"), std::string::npos) << e.text;
    }

    GameServices::Reset();
    GameServices::SetSignInSucceeds(false);
    log.Clear();
    center->StartRoutine(center->Authenticate());
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "GameCenter Authentication failed"));

    // The entries of the failed attempt have to go first, since the check below expects an empty
    // log.
    log.Clear();
    center->enableGameCenter = false;
    center->StartRoutine(center->Authenticate());
    for (int i = 0; i < 10; ++i)
        Frame(0.05f);
    EXPECT_TRUE(log.Entries().empty());
    // The fixture does not reset GameServices, so the test does it before it ends.
    GameServices::Reset();
}

} // namespace
