/*
 * Drives a marker and its texture animation through a real engine in 0.02 s frames and compares
 * what they show with what was asked. The marker tests build their object through one fixture
 * helper, start a change with SetColor, SetScale or SetCount, let the clock run and read the
 * result back. The fixture keeps the scene objects and the last shared material alive, so the raw
 * pointers the tests hold stay good until it is torn down.
 */
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "scoring/paths/Marker.h"

#include <gtest/gtest.h>

using Platform::Color;
using Platform::Vec3;

namespace {

class MarkerTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    // The renderer and its material go on before the Marker, so they are there when it is added.
    // The object starts at height 5 so that a later reading of 0.01 proves the marker moved
    // itself. The list keeps the object alive behind the returned raw pointer; each call replaces
    // the shared material.
    Marker* MakeMarker(const std::string& name = "Marker", bool active = true)
    {
        auto object = Platform::SceneObject::Create(name);
        object->SetActive(active);
        auto renderer = object->AddComponent<Platform::MeshRenderer>();
        shared = std::make_shared<Platform::Material>(Platform::Shader::Find("Unlit/Transparent"), "Marker");
        shared->SetColor("_Color", Color(1, 0, 0, 1));
        renderer->SetSharedMaterial(shared);
        object->GetTransform().SetPosition({3, 5, 4});
        auto marker = object->AddComponent<Marker>();
        objects.push_back(object);
        return marker.get();
    }

    void RunFor(float seconds) { engine.RunFor(seconds, kFrame); }

    Platform::Engine engine;
    std::shared_ptr<Platform::Material> shared;
    std::vector<std::shared_ptr<Platform::SceneObject>> objects;
};

void ExpectColor(const Color& actual, const Color& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance);
    EXPECT_NEAR(actual.g, expected.g, tolerance);
    EXPECT_NEAR(actual.b, expected.b, tolerance);
    EXPECT_NEAR(actual.a, expected.a, tolerance);
}

TEST_F(MarkerTest, OwnsAMaterialCopyAndSitsAtItsHeight)
{
    Marker* marker = MakeMarker();
    EXPECT_NE(marker->material, shared);
    marker->SetColor(0.25f);
    ExpectColor(marker->CurrentColor(), {1, 0, 0, 0.25f});
    // The shared material must stay opaque, or one marker's fade would show on everything that
    // uses it.
    ExpectColor(shared->GetColor("_Color"), {1, 0, 0, 1});
    ExpectColor(marker->colorBuffer, {1, 0, 0, 0.25f});
    EXPECT_NEAR(marker->GetTransform().Position().y, 0.01f, 1e-6f);
    EXPECT_NEAR(marker->GetTransform().Position().x, 3.0f, 1e-6f);
}

TEST_F(MarkerTest, FadeRunsAlongTheCurveAndEndsOnTheTarget)
{
    Marker* marker = MakeMarker();
    marker->SetColor(0.0f, 1.0f, Color(0, 0, 1, 0.5f));
    RunFor(0.5f);
    const Color half = marker->CurrentColor();
    // Half of a one-second fade from red to blue would give 0.5 on a straight line; the wide band
    // leaves room for an eased curve.
    EXPECT_GT(half.b, 0.3f);
    EXPECT_LT(half.b, 0.7f);
    // The total is now 1.1 s, a little past the end, so the last frame has landed on the exact
    // target.
    RunFor(0.6f);
    ExpectColor(marker->CurrentColor(), {0, 0, 1, 0.5f});
    EXPECT_FALSE(marker->ColorRoutineRunning());
}

TEST_F(MarkerTest, DelayHoldsTheColourAndANewFadeStartsFromWhereTheOldGotTo)
{
    Marker* marker = MakeMarker();
    marker->SetColor(0.5f, 1.0f, 0.0f);
    // 0.4 s is still inside the 0.5 s delay. The 0.6 s that follow bring the clock to 1.0, halfway
    // through the fade itself.
    RunFor(0.4f);
    ExpectColor(marker->CurrentColor(), {1, 0, 0, 1});
    RunFor(0.6f);
    const float reached = marker->CurrentColor().a;
    EXPECT_LT(reached, 1.0f);
    EXPECT_GT(reached, 0.0f);
    marker->SetColor(0.0f, 1.0f, 1.0f);
    // No frame has run since the call, so any jump in alpha would come from SetColor itself.
    EXPECT_NEAR(marker->CurrentColor().a, reached, 1e-6f);
    RunFor(1.1f);
    EXPECT_NEAR(marker->CurrentColor().a, 1.0f, 1e-5f);
}

TEST_F(MarkerTest, FadeToTheColourItHasEndsAtOnce)
{
    Marker* marker = MakeMarker();
    marker->SetColor(0.0f, 1.0f, Color(1, 0, 0, 1));
    EXPECT_FALSE(marker->ColorRoutineRunning());
    EXPECT_FALSE(marker->LoopColorAnimation);
}

TEST_F(MarkerTest, FadeOnAnInactiveMarkerOnlyStoresTheAlpha)
{
    Marker* marker = MakeMarker();
    marker->Object().SetActive(false);
    // Opened after the object is switched off, so it counts only warnings raised by the fade
    // request.
    Platform::LogCapture log;
    marker->SetColor(0.0f, 0.5f, 0.2f);
    EXPECT_FALSE(marker->ColorRoutineRunning());
    // The stored colour and the shown one now differ: 0.2 waits in the buffer while the material
    // stays at 1.
    EXPECT_NEAR(marker->colorBuffer.a, 0.2f, 1e-6f);
    EXPECT_NEAR(marker->CurrentColor().a, 1.0f, 1e-6f);
    EXPECT_EQ(log.Count(Platform::LogLevel::Warning), 0);
}

TEST_F(MarkerTest, LoopingPulseRunsUntilTheNextColourChange)
{
    Marker* marker = MakeMarker();
    const Platform::Curve pulse = Platform::Curve::Linear(0, 0, 1, 1);
    marker->SetColor(pulse, 0.0f, 1.0f, 0.0f, true);
    RunFor(2.5f);
    EXPECT_TRUE(marker->ColorRoutineRunning());
    EXPECT_NEAR(marker->CurrentColor().a, 0.5f, 0.05f); // halfway through its third period
    marker->SetColor(0.3f);
    EXPECT_FALSE(marker->ColorRoutineRunning());
    // Running on proves that the stopped loop no longer writes over the new alpha.
    RunFor(0.5f);
    EXPECT_NEAR(marker->CurrentColor().a, 0.3f, 1e-6f);
}

TEST_F(MarkerTest, PunchSwellsAndReturnsAndAPunchDuringAPunchStartsFromTheSwollenScale)
{
    Marker* marker = MakeMarker();
    // A triangle: 0 at the start, 1 at 0.5 s, back to 0 at 1 s. With a target of 2 the scale peaks
    // near 2 halfway and ends where it began.
    Platform::Curve punch = Platform::Curve::Linear(0, 0, 0.5f, 1);
    punch.AddKey(1.0f, 0.0f);
    marker->SetScale(punch, {2, 2, 2}, 0.0f, 1.0f, false);
    RunFor(0.5f);
    EXPECT_GT(marker->GetTransform().LocalScale().x, 1.8f);
    RunFor(0.6f);
    EXPECT_NEAR(marker->GetTransform().LocalScale().x, 1.0f, 1e-5f);

    marker->SetScale(punch, {2, 2, 2}, 0.0f, 1.0f, false);
    RunFor(0.5f);
    const float swollen = marker->GetTransform().LocalScale().x;
    marker->SetScale(punch, {2, 2, 2}, 0.0f, 1.0f, false);
    RunFor(1.1f);
    // The second punch takes the swollen scale as its base, so it settles there and not at 1.
    EXPECT_NEAR(marker->GetTransform().LocalScale().x, swollen, 1e-4f);
}

TEST_F(MarkerTest, CountShowsItsTexture)
{
    Marker* marker = MakeMarker();
    for (int k = 0; k < 5; ++k) marker->CountTexures.push_back(std::make_shared<Platform::Texture2D>(1, 1));
    marker->SetCount(3);
    EXPECT_EQ(marker->material->GetTexture("_Texture"), marker->CountTexures[3]);
    Platform::LogCapture log;
    // Five textures give indexes 0 to 4; 9 lies beyond them and must leave the earlier picture in
    // place.
    marker->SetCount(9);
    EXPECT_EQ(marker->material->GetTexture("_Texture"), marker->CountTexures[3]);
}

TEST_F(MarkerTest, TextureAnimationFlipsFramesAndNeedsTwoFramesAndARenderer)
{
    Marker* marker = MakeMarker();
    auto off = marker->Object().AddComponent<MarkerTextureAnimation>();
    EXPECT_FALSE(off->Enabled()); // no frames

    auto object = Platform::SceneObject::Create("Animated");
    // Kept inactive until material, rate and frames are set, since the component ends up disabled
    // when it finds no frames on an active object.
    object->SetActive(false);
    object->AddComponent<Platform::MeshRenderer>()->SetSharedMaterial(shared);
    auto animation = object->AddComponent<MarkerTextureAnimation>();
    animation->FramesPerSecond = 10.0f;
    for (int k = 0; k < 3; ++k) animation->Textures.push_back(std::make_shared<Platform::Texture2D>(1, 1));
    object->SetActive(true);
    ASSERT_TRUE(animation->Enabled());
    RunFor(0.5f);
    EXPECT_EQ(animation->index, 0);
    animation->Play();
    RunFor(0.35f);
    // 0.35 s at 10 frames a second is 3.5 frames, so 3 or 4 depending on rounding. The index runs
    // on past the three textures and is wrapped when used: 3 shows texture 0.
    EXPECT_GE(animation->index, 3);
    EXPECT_LE(animation->index, 4);
    EXPECT_EQ(animation->Material->GetTexture("_Texture"), animation->Textures[static_cast<size_t>(animation->index) % 3]);

    // Opened before the component is added, so that a message logged during the add is caught.
    Platform::LogCapture log;
    auto bare = Platform::SceneObject::Create("Bare");
    auto lonely = bare->AddComponent<MarkerTextureAnimation>();
    EXPECT_FALSE(lonely->Enabled());
    EXPECT_TRUE(log.Contains("No mesh render found on Bare!"));
}

} // namespace
