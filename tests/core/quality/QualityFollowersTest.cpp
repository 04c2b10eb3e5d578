/*
 * Checks the components that adapt part of a scene to the quality level. The usual path is to
 * build an object, attach the follower, run a frame where it needs to start, change the level
 * through VelkorQualitySettings and look at the effect. Most effects are expected inside the
 * SetQualityLevel call itself; only the reflection probe waits. The light map test stands apart:
 * it is driven by a flag and a directory, not by the level.
 */
#include "QualityTestSupport.h"

#include "core/quality/CarSkidmarkQualitySetter.h"
#include "core/quality/LightMapSwapper.h"
#include "core/quality/QualityFollowers.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/quality/QualitySettings.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ReflectionProbe.h"
#include "platform/render/Texture.h"
#include "vehicle/scene/WheelSkidmark.h"

namespace QualityTest {
namespace {

using Platform::SceneObject;

class Followers : public Fresh {
protected:
    Followers()
    {
        // The platform's quality level is shared by the whole process and the base fixture does
        // not touch it, so it is reset here and again in the destructor.
        Platform::QualitySettings::Reset();
        // Choosing Low here gives followers a known level to start from; otherwise the first read
        // would pick one from the device profile.
        VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
    }
    ~Followers() override { Platform::QualitySettings::Reset(); }
};

// One row: a follower that needs at least `lowest`, the level then set, and whether its object
// should be shown.
struct ShownCase {
    VelkorQualityLevel lowest;
    VelkorQualityLevel level;
    bool active;
};

TEST_F(Followers, DisableWhenBelowPerfShowsItsObjectFromItsLevelUp)
{
    const ShownCase cases[] = {
        {VelkorQualityLevel::Medium, VelkorQualityLevel::Low, false},
        {VelkorQualityLevel::Medium, VelkorQualityLevel::Medium, true},
        {VelkorQualityLevel::Medium, VelkorQualityLevel::High, true},
        {VelkorQualityLevel::High, VelkorQualityLevel::Medium, false},
        {VelkorQualityLevel::Low, VelkorQualityLevel::Low, true},
    };
    for (const auto& c : cases) {
        // Starting each case at High means every object begins visible, so a hidden one must be
        // the work of the later change and not of the start.
        VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
        auto object = SceneObject::Create("Detail");
        object->AddComponent<DisableWhenBelowPerf>()->LowestQualityLevel = c.lowest;
        engine().RunFrame(0.02f);
        ASSERT_TRUE(object->ActiveSelf());
        VelkorQualitySettings::SetQualityLevel(c.level);
        EXPECT_EQ(object->ActiveSelf(), c.active) << static_cast<int>(c.lowest) << " at " << static_cast<int>(c.level);
        // Each follower is destroyed before the next case, so one case never reacts to another's
        // changes and the listener count after the loop must be zero.
        SceneObject::DestroyImmediate(object.get());
    }
    // A destroyed follower no longer listens.
    EXPECT_EQ(VelkorQualitySettings::OnQualityLevelChange.Count(), 0u);
}

TEST_F(Followers, DisableWhenBelowPerfAppliesTheLevelWhenItStarts)
{
    auto object = SceneObject::Create("Detail");
    // The threshold is assigned after the component was added, so the level can only be judged
    // correctly once the component starts in the next frame.
    object->AddComponent<DisableWhenBelowPerf>()->LowestQualityLevel = VelkorQualityLevel::Medium;
    engine().RunFrame(0.02f);
    EXPECT_FALSE(object->ActiveSelf());
    // If the follower stopped listening when it hid its own object, nothing would ever show that
    // object again.
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Medium);
    EXPECT_TRUE(object->ActiveSelf()) << "an inactive follower still listens";
}

TEST_F(Followers, SnowFallsOnlyAtHigh)
{
    auto object = SceneObject::Create("Snow");
    auto* particles = object->AddComponent<Platform::ParticleSystem>().get();
    object->AddComponent<SnowParticleQualitySetter>();
    particles->Play();
    // Live particles are needed to show that Low also clears what is already in the air, not just
    // stops new emission.
    particles->Emit(5);
    engine().RunFrame(0.02f);
    EXPECT_FALSE(particles->IsPlaying());
    EXPECT_EQ(particles->ParticleCount(), 0);

    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
    EXPECT_TRUE(particles->IsPlaying());
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Medium);
    EXPECT_FALSE(particles->IsPlaying());
}

TEST_F(Followers, TheEngineProfileFollowsTheFirstMatchingEntryAndOneSwapperLives)
{
    auto object = SceneObject::Create("Swapper");
    auto swapper = object->AddComponent<EngineQualitySettingsSwapper>();
    // Each entry pairs an engine level with the quality level that selects it. High appears twice,
    // so getting 4 and not 5 proves that the first match wins.
    swapper->QualityProfiles = {{1, VelkorQualityLevel::Low}, {4, VelkorQualityLevel::High}, {5, VelkorQualityLevel::High}};
    // Applied at creation, before the profiles were set: no match, nothing changed.
    EXPECT_EQ(Platform::QualitySettings::GetQualityLevel(), 3);

    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
    EXPECT_EQ(Platform::QualitySettings::GetQualityLevel(), 4);
    EXPECT_TRUE(Platform::QualitySettings::LastChangeAppliedExpensive());
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Medium);
    EXPECT_EQ(Platform::QualitySettings::GetQualityLevel(), 4) << "no entry for Medium";
    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::Low);
    EXPECT_EQ(Platform::QualitySettings::GetQualityLevel(), 1);

    auto other = SceneObject::Create("Swapper 2");
    auto second = other->AddComponent<EngineQualitySettingsSwapper>();
    engine().RunFrame(0.02f);
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_FALSE(other->IsDestroyed()) << "only the component goes";
    EXPECT_EQ(EngineQualitySettingsSwapper::CurrentInstance(), swapper.get());
}

TEST_F(Followers, TheProbeIsRenderedHalfASecondAfterAChange)
{
    auto object = SceneObject::Create("Probe");
    auto* probe = object->AddComponent<Platform::ReflectionProbe>().get();
    object->AddComponent<ReflectionProbeUpdater>();
    // No frame has run yet, so both renders happen while the component is being added. Later
    // checks are relative to this count.
    const int atStart = probe->RenderCount();
    EXPECT_EQ(atStart, 2) << "rendered at creation and when enabled";

    VelkorQualitySettings::SetQualityLevel(VelkorQualityLevel::High);
    // 24 frames of 0.02 s make 0.48 s, just short of the half second; two more reach 0.52 s, just
    // past it.
    engine().RunFrames(24, 0.02f); // 0.48 s
    EXPECT_EQ(probe->RenderCount(), atStart);
    engine().RunFrames(2, 0.02f);
    EXPECT_EQ(probe->RenderCount(), atStart + 1);

    engine().SendPause(true);
    engine().SendPause(false);
    // One frame of 0.02 s is enough here, so the render on resume does not go through the half
    // second delay.
    engine().RunFrame(0.02f);
    EXPECT_EQ(probe->RenderCount(), atStart + 2) << "rendered again on resume";
}

struct RingCase {
    VelkorQualityLevel level;
    int marks;
};

TEST_F(Followers, SkidMarkRingsAreSizedByTheLevelAndRebuilt)
{
    auto wheel = SceneObject::Create("Wheel");
    auto* marks = wheel->AddComponent<Ruvex::RUVEXWheelSkidmark>().get();
    wheel->AddComponent<CarSkidmarkQualitySetter>();
    engine().RunFrame(0.02f);
    EXPECT_EQ(marks->RingSize(), 256);

    // The wheel already has the Low size, so the rows begin with Medium and come back to Low last;
    // that way each row asks for a different size from the one before.
    const RingCase cases[] = {{VelkorQualityLevel::Medium, 512},
                              {VelkorQualityLevel::High, 1024},
                              {VelkorQualityLevel::Low, 256}};
    for (const auto& c : cases) {
        VelkorQualitySettings::SetQualityLevel(c.level);
        EXPECT_EQ(marks->m_maxMarkCount, c.marks);
        EXPECT_EQ(marks->RingSize(), c.marks) << "the ring is rebuilt at once";
    }
    // 75 matches none of the levels handled above, so the ring keeps the 256 left by the last row.
    VelkorQualitySettings::SetQualityLevel(static_cast<VelkorQualityLevel>(75));
    EXPECT_EQ(marks->RingSize(), 256) << "another value leaves the size";
}

TEST_F(Followers, LightMapsPairNearAndFarUntilBothAreMissing)
{
    auto texture = [](const char* name) {
        auto t = std::make_shared<Platform::Texture2D>(2, 2);
        t->name = name;
        return t;
    };
    // Index 0 has both textures, index 1 only the far one and index 2 neither, which ends the
    // search. The result is two entries, although a texture with index 3 exists.
    TextureResources::Register("Maps/LightmapNear-0", texture("near0"));
    TextureResources::Register("Maps/LightmapFar-0", texture("far0"));
    TextureResources::Register("Maps/LightmapFar-1", texture("far1"));
    TextureResources::Register("Maps/LightmapNear-3", texture("near3")); // after the gap: never reached

    auto object = SceneObject::Create("Maps");
    auto* swapper = object->AddComponent<LightMapSwapper>().get();
    // The directory is joined directly to names such as "LightmapNear-0", so it must end with a
    // slash.
    swapper->_strTargetLightMapDirectory = "Maps/";
    engine().RunFrame(0.02f);
    // Taken after the first frame, so that a replacement made at start would not be counted as the
    // requested swap.
    const int replaced = Platform::LightmapSettings::ReplaceCount();

    // The flag is a one-time request: the component clears it when it swaps, so one request
    // replaces the maps once.
    swapper->_bSwapLightMaps = true;
    engine().RunFrame(0.02f);
    EXPECT_FALSE(swapper->_bSwapLightMaps);
    EXPECT_EQ(Platform::LightmapSettings::ReplaceCount(), replaced + 1);
    const auto& maps = Platform::LightmapSettings::Lightmaps();
    ASSERT_EQ(maps.size(), 2u);
    // The near texture becomes the direction map and the far one the colour map. A missing half
    // stays null and does not drop the entry.
    EXPECT_EQ(maps[0].lightmapDirection->name, "near0");
    EXPECT_EQ(maps[0].lightmapColor->name, "far0");
    EXPECT_EQ(maps[1].lightmapDirection, nullptr);
    EXPECT_EQ(maps[1].lightmapColor->name, "far1");
    EXPECT_TRUE(log.Contains("Swapping light maps"));
    EXPECT_TRUE(log.Contains("Adding Lightmap 1"));
    EXPECT_FALSE(log.Contains("Adding Lightmap 2"));

    // With nothing found at index 0 the list is still replaced, so the earlier maps do not linger.
    LightMapSwapper::SetLightMaps("Nowhere/");
    EXPECT_TRUE(Platform::LightmapSettings::Lightmaps().empty());
}

} // namespace
} // namespace QualityTest
