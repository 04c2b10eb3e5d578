/*
 * Drives a crowd manager on a built stand and checks how excitement spreads over its three groups,
 * reaches the members, fades and shows in animation, flashes and sound. Added excitement changes a
 * group's value at once, but the group passes it to its members one per frame, while a smoothed
 * average follows and feeds the sound. The groups are formed at start, so the fixture runs a frame
 * before anything is added. Tests that need steady values switch the fade off first.
 */
#include "ArenaTestSupport.h"

#include "arena/ArenaLinks.h"
#include "arena/crowd/CrowdManager.h"
#include "arena/crowd/CrowdSound.h"
#include "arena/crowd/CrowdSprite.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardScoring.h"
#include "scoring/rewards/RewardStatistics.h"
#include "scoring/rewards/Rewards.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>
#include <vector>

using namespace Platform;

namespace {

class Crowd : public ArenaScene {
protected:
    void Build(CrowdSettings settings = Stand())
    {
        built = CrowdBuilder::Build(settings);
        crowd = built.crowd;
        Frame(); // start: groups built
        ASSERT_TRUE(crowd->enable);
        ASSERT_EQ(crowd->crowdGroups.size(), 3u);
    }
    // One value per group in the order of the list, which runs from left to right along the stand.
    std::vector<float> Groups() const
    {
        std::vector<float> e;
        for (const auto& g : crowd->crowdGroups) e.push_back(g.excitement);
        return e;
    }
    CrowdBuilder::Built built;
    CrowdManager* crowd = nullptr;
};

TEST_F(Crowd, MembersFallIntoGroupsAlongTheStand)
{
    Build();
    EXPECT_EQ(crowd->crowdMembers.size(), 30u);
    std::size_t placed = 0;
    for (const auto& g : crowd->crowdGroups) {
        EXPECT_EQ(static_cast<std::size_t>(g.memberCount), g.groupMembers.size());
        placed += g.groupMembers.size();
        EXPECT_FLOAT_EQ(g.bounds.Min().y, -10.0f);
        EXPECT_NEAR(g.bounds.Size().z, 60.0f, 1e-3f);
        // A depth of 60 around a centre moved by -20 reaches from 50 in front of the crowd's
        // centre to 10 behind it, so a car on the field in front still falls into a group.
        EXPECT_NEAR(g.bounds.center.z, crowd->crowdBounds.center.z - 20.0f, 1e-3f);
    }
    // The group sizes must add up to the whole crowd; a member missing from the groups would get
    // no excitement.
    EXPECT_EQ(placed, 30u);
    // Left to right, with the ends grown by the shuffle.
    EXPECT_LT(crowd->crowdGroups[0].bounds.center.x, crowd->crowdGroups[1].bounds.center.x);
    EXPECT_LT(crowd->crowdGroups[1].bounds.center.x, crowd->crowdGroups[2].bounds.center.x);
    EXPECT_LT(crowd->crowdGroups[0].bounds.Min().x, crowd->crowdGroups[0].boundsGizmo.Min().x - 5.0f);
    EXPECT_GT(crowd->crowdGroups[2].bounds.Max().x, crowd->crowdGroups[2].boundsGizmo.Max().x + 5.0f);
    EXPECT_EQ(CrowdManager::instance(), crowd);
}

// Excitement at a position: the group there gets it all, its neighbours half.
TEST_F(Crowd, ExcitementAtAPositionGoesToItsGroupAndHalfToTheNeighbours)
{
    Build();
    // For 0.4 at x = -25 the left group gets 0.4, the middle one 0.2 and the far one nothing. In
    // the middle both sides are neighbours and get 0.2 each.
    struct Case {
        Vec3 at;
        std::vector<float> expected;
    } cases[] = {
        {{-25.0f, 1.0f, -10.0f}, {0.4f, 0.2f, 0.0f}},
        {{0.0f, 1.0f, -10.0f}, {0.2f, 0.4f, 0.2f}},
        {{25.0f, 1.0f, -10.0f}, {0.0f, 0.2f, 0.4f}},
        {{0.0f, -20.0f, -10.0f}, {0.2f, 0.4f, 0.2f}}, // under the ground: tested at 0.1
        {{0.0f, 1.0f, 40.0f}, {0.0f, 0.0f, 0.0f}},    // behind the stand: nobody
        {{60.0f, 1.0f, -10.0f}, {0.0f, 0.0f, 0.0f}},   // past its end: nobody
    };
    for (const auto& c : cases) {
        // Amounts add up, so each case has to start again from zero.
        crowd->SetExcitement(0.0f);
        crowd->AddExcitement(0.4f, c.at);
        // Halving a float is exact, so plain equality holds for the neighbours too.
        EXPECT_EQ(Groups(), c.expected) << c.at.x << ", " << c.at.y << ", " << c.at.z;
    }
}

TEST_F(Crowd, AGroupAtItsLimitIsLeftAloneAndKeepsItsWalk)
{
    Build();
    // The amount is twice the range and is cut off at 1.
    crowd->AddExcitement(2.0f);
    EXPECT_EQ(Groups(), (std::vector<float>{1.0f, 1.0f, 1.0f}));
    CrowdGroup& g = crowd->crowdGroups[0];
    Frame(3);
    // Three frames have served three members. They are also few enough that the fade has not yet
    // lowered the group, which would make the next addition a real change and restart the walk.
    EXPECT_EQ(g.updatedMemberCount, 3);
    crowd->AddExcitement(0.3f);
    EXPECT_EQ(g.updatedMemberCount, 3) << "no change, no restart";
    crowd->SetExcitement(0.0f);
    crowd->AddExcitement(-0.3f);
    EXPECT_EQ(g.excitement, 0.0f);
    EXPECT_EQ(g.updatedMemberCount, 0) << "the set to 0 restarted it, the drop below 0 did not change it";
}

// One member of each group takes the new value per frame, in list order.
TEST_F(Crowd, GroupsHandTheirExcitementToOneMemberAFrame)
{
    Build();
    // A fade would change the group's value during the four frames, and each change restarts the
    // walk at the first member.
    crowd->excitementFade = false;
    crowd->AddExcitement(0.6f);
    for (int frame = 1; frame <= 4; ++frame) {
        Frame();
        // After frame 2, members 0 and 1 hold 0.6 and the rest still 0.
        for (const auto& g : crowd->crowdGroups)
            for (std::size_t i = 0; i < g.groupMembers.size(); ++i)
                EXPECT_EQ(g.groupMembers[i]->excitement, i < static_cast<std::size_t>(frame) ? 0.6f : 0.0f)
                    << "frame " << frame << " member " << i;
    }
}

// With nothing added a full crowd needs 10 s to calm down; the average follows and snaps.
TEST_F(Crowd, ExcitementDecaysAndTheAverageFollows)
{
    Build();
    crowd->AddExcitement(1.0f);
    RunFor(0.2f);
    // The average does not jump to its target, so it gets 0.2 s to climb.
    EXPECT_GT(crowd->excitementAverage, 0.6f);
    RunFor(4.8f);
    // Five seconds at 0.1 a second take 1.0 down to 0.5. The fade moves in steps, and the
    // tolerance leaves room for one of them.
    EXPECT_NEAR(crowd->crowdGroups[0].excitement, 0.5f, 0.051f);
    EXPECT_NEAR(crowd->excitementAverage, crowd->excitementAverageTarget, 0.06f) << "within a decay step";
    // Brings the total to 10.1 s, just past the 10 s a full crowd needs.
    RunFor(5.1f);
    EXPECT_EQ(Groups(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
    RunFor(0.5f);
    EXPECT_EQ(crowd->excitementAverage, 0.0f) << "snapped once within the threshold";
}

// The car's banked moves excite the crowd through the scoring's hooks as the game installs
// them, most the stand next to the car; then it calms down again.
TEST_F(Crowd, TheCarsMovesNearAStandExciteItMost)
{
    Build();
    crowd->excitementFade = false;
    // The hooks are shared by the whole program. They must be in place before the first score and
    // be removed at the end, or later tests would excite a crowd that is gone.
    ArenaLinks::InstallGameHooks();
    auto carObject = SceneObject::Create("Car");
    // The x of -25 lies in the left group, as in the cases for excitement at a position.
    carObject->GetTransform().SetPosition({-25.0f, 0.5f, -8.0f});
    Ruvex::RUVEXCar* car = nullptr;
    {
        LogCapture quiet; // a car without wheels says so
        car = carObject->AddComponent<Ruvex::RUVEXCar>().get();
    }
    auto managerObject = SceneObject::Create("CarRewardManager");
    managerObject->AddComponent<RewardStatistics>();
    managerObject->AddComponent<RewardScoring>();
    auto* manager = managerObject->AddComponent<RewardManager>().get();
    manager->SetCar(car);
    for (int i = 0; i < 3; ++i)
        manager->AddScore(std::make_shared<RewardSingle>(RewardType::Donut, "Donut", 0.0f, 0, 0)); // excites by 0.1
    auto e = Groups();
    EXPECT_NEAR(e[0], 0.3f, 1e-5f) << "0.02 everywhere and 0.08 at the car, three times";
    // Each reward gives the middle group 0.02 plus half of 0.08, so 0.06, and three make 0.18. The
    // right group is no neighbour of the left one and gets just 3 × 0.02 = 0.06.
    EXPECT_NEAR(e[1], 0.18f, 1e-5f);
    EXPECT_NEAR(e[2], 0.06f, 1e-5f);
    crowd->excitementFade = true;
    // At 0.1 a second the 0.3 of the left group is used up after about 3 s.
    RunFor(3.1f);
    EXPECT_LT(Groups()[0], e[0] - 0.25f);
    ArenaLinks::RemoveGameHooks();
}

TEST_F(Crowd, AMembersOffsetSpreadsItMostAtMidExcitement)
{
    Build();
    CrowdMember* m = crowd->crowdMembers[0].Get();
    m->SetExcitementOffset(0.3f);
    // The value shown is e + sin(e × pi) × 0.3. At 0.5 the sine is 1 and gives 0.8, at 0.25 it is
    // 0.707 and gives about 0.462, and at both ends the offset has no effect. The speed stays at 1
    // up to a shown value of 0.8 and rises from there to 1.25 at 1.
    struct Case {
        float e, shown, speed;
    } cases[] = {{0.0f, 0.0f, 1.0f}, {0.5f, 0.8f, 1.0f}, {1.0f, 1.0f, 1.25f}, {0.25f, 0.25f + std::sin(0.25f * 3.14159265f) * 0.3f, 1.0f}};
    for (const auto& c : cases) {
        m->SetExcitement(c.e);
        EXPECT_NEAR(m->currentExcitement, c.shown, 1e-5f) << c.e;
        EXPECT_NEAR(m->animator->GetFloat("Excitement"), c.shown, 1e-5f) << c.e;
        EXPECT_NEAR(m->animator->speed, c.speed, 1e-5f) << c.e;
    }
    m->SetExcitement(0.95f); // 0.95 + 0.3 clamps to 1, spread by sin(0.95 pi)
    // The offset is cut to the 0.05 left below 1 before the sine scales it. The sine is about
    // 0.156, so the shown value is about 0.958 and the speed about 1.197.
    float shown = 0.95f + std::sin(0.95f * 3.14159265f) * 0.05f;
    EXPECT_NEAR(m->animator->speed, 1.0f + (shown - 0.8f) / 0.2f * 0.25f, 1e-5f);
}

TEST_F(Crowd, CheeringMembersPlayTheirCheerAndTheResetCalmsThem)
{
    Build();
    crowd->AddExcitement(1.0f);
    RunFor(1.0f);
    // The first member of a group is the first to take a new value, so it has had the longest time
    // to react.
    CrowdMember* m = crowd->crowdGroups[0].groupMembers[0].Get();
    EXPECT_GT(m->currentExcitement, 0.5f);
    RunFor(1.0f);
    // A special animation may run in place of the cheer, so either state will do.
    EXPECT_TRUE(m->animator->IsInState("cheer_01") || m->animator->IsInState("special_01")) << m->animator->CurrentStateName();
    crowd->ResetCrowdManager();
    // No frame runs between the reset and these checks, so the reset itself must put the animator
    // back.
    EXPECT_TRUE(m->animator->IsInState(CrowdMember::kIdleState));
    EXPECT_EQ(m->animator->GetFloat("Excitement"), 0.0f);
    EXPECT_EQ(Groups(), (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(Crowd, SpecialBatchesScaleWithFrameTime)
{
    Build();
    crowd->specialAnimTriggerRate = 20.0f;
    Frame(1, 0.1f); // M = 20 × 0.1 × 30 = 60
    RunFor(0.6f, 0.1f);
    EXPECT_GE(crowd->specialAnimTriggerCount, 0);
    // The count stays below M = 60; M itself is excluded.
    EXPECT_LT(crowd->specialAnimTriggerCount, 60);
    crowd->specialAnimTriggerRate = 0.1f;
    // 0.1 × 0.0167 × 30 is about 0.05, so at this low rate a short frame gives no batch at all.
    RunFor(0.6f, kFrame); // M = 0.1 × 0.0167 × 30 truncates to 0
    EXPECT_EQ(crowd->specialAnimTriggerCount, 0);
}

TEST_F(Crowd, QualityHidesTheMembersThatNeedMore)
{
    CrowdSettings s = Stand(10, 3);
    Build(s);
    // Asks for each object's own active flag, which is what the culling switches.
    auto visible = [&] {
        int n = 0;
        for (auto& m : crowd->crowdMembers) n += m->Object().ActiveSelf() ? 1 : 0;
        return n;
    };
    crowd->CullCrowd(VelkorQualityLevel::Low);
    EXPECT_EQ(visible(), 20) << "the back row needs Medium";
    // The first level was set by a direct call; here it goes through the event that the game
    // raises. The hidden row has to come back, so culling must work in both directions.
    VelkorQualitySettings::OnQualityLevelChange.Raise(VelkorQualityLevel::Medium);
    EXPECT_EQ(visible(), 30) << "a quality change during play re-culls at once";
}

TEST_F(Crowd, WithoutMembersTheCrowdStaysIdle)
{
    auto object = SceneObject::Create("EmptyCrowd");
    auto* c = object->AddComponent<CrowdManager>().get();
    // Installed before the first frame, because the failure is logged when the crowd starts.
    LogCapture log;
    Frame();
    EXPECT_FALSE(c->enable);
    EXPECT_TRUE(log.Contains("CrowdManager failed to initialize."));
    // Both forms of adding have to cope with a crowd without groups, where there is nothing to
    // raise and no neighbour to look up.
    c->AddExcitement(0.5f);
    c->AddExcitement(0.5f, Vec3::Zero());
    Frame();
    EXPECT_EQ(c->excitementAverage, 0.0f);
}

// ---- flashes and sound ----

class CrowdNoise : public Crowd {};

TEST_F(CrowdNoise, FlashesFollowTheExcitementAndTheirPool)
{
    Build(Stand(30, 2, true));
    auto* flashes = crowd->crowdCameraFlashTrigger.Get();
    ASSERT_NE(flashes, nullptr);
    ASSERT_TRUE(flashes->enable);
    ASSERT_EQ(flashes->cameraFlashes.size(), 3u);
    RunFor(6.0f);
    EXPECT_EQ(flashes->activeFlashes, 0) << "a calm crowd takes no pictures";
    crowd->excitementFade = false;
    crowd->AddExcitement(1.0f);
    // The crowd's average needs time to rise before the flashes are counted.
    RunFor(1.0f);
    int fired = 0, most = 0;
    for (int f = 0; f < 600; ++f) {
        int before = flashes->activeFlashes;
        Frame();
        // Counts frames in which more flashes show than before. A flash that starts in the frame
        // in which another ends goes unnoticed, which is one reason for the generous lower limit.
        fired += flashes->activeFlashes > before ? 1 : 0;
        most = std::max(most, flashes->activeFlashes);
        EXPECT_LE(flashes->activeFlashes, flashes->flashPool);
    }
    EXPECT_GE(fired, 8) << "about one attempt every 0.6 s, nearly all firing";
    // 600 frames are about 10 s, and one attempt every 0.6 s gives at most about 17.
    EXPECT_LE(fired, 17);
    EXPECT_GE(most, 1);
    RunFor(1.0f);
    crowd->SetExcitement(0.0f);
    // Time for the flashes still showing to run out and lower the count; one that did not report
    // its end would keep its place in the pool.
    RunFor(2.0f);
    EXPECT_EQ(flashes->activeFlashes, 0) << "each flash reports its end";
}

// Attempts every frame and flashes that outlast them: the pool caps how many show at once,
// and the skipped attempts still restart the timer.
TEST_F(CrowdNoise, NoMoreFlashesShowThanThePoolHolds)
{
    Build(Stand(30, 2, true));
    auto* flashes = crowd->crowdCameraFlashTrigger.Get();
    ASSERT_NE(flashes, nullptr);
    flashes->flashRate = 1.0f; // an attempt every frame
    crowd->excitementFade = false;
    crowd->AddExcitement(1.0f);
    int most = 0;
    for (int f = 0; f < 120; ++f) {
        Frame();
        most = std::max(most, flashes->activeFlashes);
        // An assertion that ends the test, so a breach is reported once with its frame instead of
        // in every later one.
        ASSERT_LE(flashes->activeFlashes, flashes->flashPool) << f;
    }
    // Equality checks both directions: the pool is never exceeded, and it can be filled
    // completely.
    EXPECT_EQ(most, 3);
}

TEST_F(CrowdNoise, SoundBandsCrossFadeOverTheirGaps)
{
    CrowdSettings s = Stand();
    s.sound = {{0.0f, 0.3f, AudioClip::Create("low", 5.0f)},
               {0.4f, 0.7f, AudioClip::Create("mid", 5.0f)},
               {0.8f, 1.0f, AudioClip::Create("high", 5.0f)}};
    Build(s);
    CrowdSound* sound = crowd->crowdSound.Get();
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->soundRanges.size(), 3u);
    // A band starts to fade in where its lower neighbour ends, at 0.3, and has faded out where its
    // upper neighbour begins, at 0.8. At 0.35 the low and the middle band are both halfway through
    // their gap and play at 0.5.
    EXPECT_EQ(sound->soundRanges[1].startIn, 0.3f);
    EXPECT_EQ(sound->soundRanges[1].endOut, 0.8f);
    auto level = [&](std::size_t i) {
        AudioSource* src = sound->soundRanges[i].audioSource.Get();
        // Returns -1 for a stopped source, to tell it from one that plays at volume 0, as the low
        // band does at excitement 0.
        return src->IsPlaying() ? src->volume : -1.0f;
    };
    struct Case {
        float e;
        float low, mid, high; // before the curve; -1: stopped
    } cases[] = {{0.35f, 0.5f, 0.5f, -1.0f}, {0.75f, -1.0f, 0.5f, 0.5f}, {0.0f, 0.0f, -1.0f, -1.0f}, {0.5f, -1.0f, 1.0f, -1.0f}};
    for (const auto& c : cases) {
        sound->excitement = c.e;
        // Called directly, without a frame in between, because the crowd would overwrite the value
        // with its own average.
        sound->UpdateCrowdSound();
        // The curve scales the whole crowd's loudness on top of the blend, so the expected volume
        // is the band's share times the curve.
        float curve = sound->volumeCurve.Evaluate(c.e);
        const float want[] = {c.low, c.mid, c.high};
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(level(i), want[i] < 0.0f ? -1.0f : want[i] * curve, 1e-5f) << c.e << " band " << i;
    }
    // The crowd writes its average in every frame, and its reset silences the noise.
    crowd->AddExcitement(0.6f);
    RunFor(1.0f);
    EXPECT_EQ(sound->excitement, crowd->excitementAverage);
    // 0.6 fades to about 0.5 within the second, and both lie inside the middle band from 0.4 to
    // 0.7.
    EXPECT_TRUE(sound->soundRanges[1].audioSource->IsPlaying());
    crowd->ResetCrowdManager();
    for (auto& r : sound->soundRanges) EXPECT_FALSE(r.audioSource->IsPlaying());
}

} // namespace
