/*
 * Checks that starting the game before any engine exists is enough for arenas to come alive on
 * their own. The first test starts the game, creates an engine, and then loads three arenas in
 * turn, looking up crowd, props and surfaces through static accessors after a few frames. The
 * second leaves loading and stepping to RunRace and watches the same crowd from a per-frame
 * callback. Both work on process-wide state, so each pairs StartGame with StopGame.
 */
#include <gtest/gtest.h>

#include "arena/ArenaLinks.h"
#include "arena/collisions/CollisionEventConsolidator.h"
#include "arena/collisions/CollisionSounds.h"
#include "arena/crowd/CrowdBatcher.h"
#include "arena/crowd/CrowdManager.h"
#include "arena/screens/RurozaziziScreenPan.h"
#include "flow/GameStartup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "scoring/props/ForceGenerator.h"
#include "scoring/props/LevelBounds.h"
#include "scoring/props/PhysicsSwing.h"
#include "scoring/props/RaceObstacle.h"
#include "scoring/rewards/ScoringHooks.h"
#include "vehicle/scene/RUVEXCar.h"

namespace {

using namespace Platform;
using CollisionEffects::SurfaceType;
using CollisionEffects::SurfaceTypeDefinition;

// Gives -1 both when no object has this name and when the object carries no surface definition, so
// a missing prop ends in a failed comparison rather than a null dereference.
SurfaceType SurfaceOf(std::string_view name)
{
    SceneObject* o = SceneObject::Find(name);
    auto* def = o ? o->GetComponent<SurfaceTypeDefinition>() : nullptr;
    return def ? def->surfaceType : static_cast<SurfaceType>(-1);
}

// As app/ runs it: the game starts before any engine; an engine made afterwards builds each
// arena's life when its scene loads, and the scoring reaches that arena's crowd.
TEST(ArenaStartup, AnArenaLoadedAfterStartUpComesToLife)
{
    // The case is about the order game first, engine second. An engine left over from elsewhere
    // would void it, so the test stops here before anything is started.
    ASSERT_EQ(Engine::Current(), nullptr);
    StartGame();
    {
        // The engine lives only for this block: it is destroyed at the closing brace, before
        // StopGame runs.
        Engine engine;
        EXPECT_TRUE(ArenaLinks::EngineInstalled());
        EXPECT_TRUE(Resources::HasTemplate("FX/ScrapeParticles"));
        EXPECT_FALSE(ScoringHooks::CrowdExists()) << "no arena yet";

        Scenes::Load("Rurozazizi");
        engine.RunFrames(2, 1.0f / 60.0f);
        CrowdManager* crowd = CrowdManager::instance();
        ASSERT_NE(crowd, nullptr);
        EXPECT_TRUE(crowd->enable);
        EXPECT_EQ(crowd->crowdMembers.size(), 400u);
        EXPECT_EQ(crowd->crowdGroups.size(), 3u);
        EXPECT_FALSE(crowd->LookAtGroups.empty());
        EXPECT_NE(SceneObject::FindObjectOfType<CrowdBatcher>(), nullptr);
        EXPECT_NE(SceneObject::FindObjectOfType<RurozaziziScreenPan>(), nullptr);
        EXPECT_EQ(LevelBounds::Current().Size(), (Vec3{400, 200, 400}));
        EXPECT_EQ(SurfaceOf("Stand_North"), SurfaceType::Metal);
        EXPECT_EQ(SurfaceOf("Jump"), SurfaceType::Wood);
        // The scoring's crowd hooks reach this crowd; the stand next to the car cheers most.
        ASSERT_TRUE(ScoringHooks::CrowdExists());
        // The position decides each group's share of 0.4: group 0 takes all of it and group 1
        // half, 0.2. Group 2 takes nothing, which shows below, where it reads exactly 0.1 after
        // the cheer without a position.
        ScoringHooks::addCrowdExcitementAt(Vec3{-60.0f, 0.0f, 70.0f}, 0.4f);
        EXPECT_FLOAT_EQ(crowd->crowdGroups[0].excitement, 0.4f);
        EXPECT_FLOAT_EQ(crowd->crowdGroups[1].excitement, 0.2f);
        ScoringHooks::addCrowdExcitement(0.1f);
        EXPECT_FLOAT_EQ(crowd->crowdGroups[2].excitement, 0.1f);
        // The average is read only after half a second of frames, which gives it time to follow
        // the groups. The exact comparison afterwards shows that the hook passes on the manager's
        // own figure.
        engine.RunFor(0.5f, 1.0f / 60.0f);
        EXPECT_GT(ScoringHooks::CrowdExcitementAverage(), 0.1f);
        EXPECT_EQ(ScoringHooks::CrowdExcitementAverage(), crowd->excitementAverage);

        // A car in the arena gets its collision effects.
        auto carObject = SceneObject::Create("Car");
        {
            LogCapture quiet;
            carObject->AddComponent<Ruvex::RUVEXCar>();
        }
        // The test adds nothing but the car component; the effects looked up next have to be
        // attached while these frames run.
        engine.RunFor(0.5f, 1.0f / 60.0f);
        EXPECT_NE(carObject->GetComponent<CollisionEffects::CollisionEventConsolidator>(), nullptr);
        EXPECT_NE(carObject->GetComponent<CollisionEffects::ScrapeCollisionSound>(), nullptr);
        EXPECT_EQ(carObject->GetComponent<SurfaceTypeDefinition>()->surfaceType, SurfaceType::Car);

        // Another arena replaces the crowd with its props and fields.
        Scenes::Load("ShippingYard");
        // The crowd pointer taken in the first arena is not used after this load, since instance()
        // is null from here on.
        engine.RunFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(CrowdManager::instance(), nullptr);
        EXPECT_FALSE(ScoringHooks::CrowdExists());
        EXPECT_EQ(ForceGenerator::forceGenerators().size(), 2u);
        EXPECT_NE(SceneObject::Find("Barrel_1"), nullptr);
        EXPECT_NE(SceneObject::Find("Barrel_1")->GetComponent<PreventOutOfBounds>(), nullptr);

        Scenes::Load("ConcreteRiver");
        engine.RunFrames(2, 1.0f / 60.0f);
        EXPECT_EQ(SceneObject::FindObjectsOfType<RaceObstacle>().size(), 3u);
        EXPECT_EQ(SceneObject::FindObjectsOfType<RacePositionTrigger>().size(), 3u);
        EXPECT_NE(SceneObject::FindObjectOfType<PhysicsSwing>(), nullptr);
        // The two fields counted in the previous arena have to leave the static list when their
        // scene is replaced, or they would still be counted here.
        EXPECT_TRUE(ForceGenerator::forceGenerators().empty());
    }
    StopGame();
}

} // namespace

#include "flow/race/RaceHarness.h"
#include "profile/ProfileSave.h"

#include <sstream>

namespace {

// A race in the crowd's arena: the stands cheer the start and the car wears its collision
// effects from the first frames.
TEST(ArenaStartup, ARaceInTheCrowdsArenaExcitesItsStands)
{
    StartGame();
    RaceOptions options;
    options.arena = "Rurozazizi_Freestyle_01";
    options.seconds = 3.0f;
    options.printMoves = false;
    float startCheer = 0.0f;
    bool fitted = false;
    // Captures locals by reference, so they are declared before RunRace and outlive each call. The
    // cheer is kept as a peak because the excitement at the end of the race may differ from that
    // at the start, and `fitted` stays true once the component has been seen.
    options.onFrame = [&](RaceSession& session) {
        if (CrowdManager* crowd = CrowdManager::instance()) startCheer = std::max(startCheer, crowd->excitementAverage);
        fitted = fitted || session.car->Object().GetComponent<CollisionEffects::CollisionEventConsolidator>() != nullptr;
    };
    std::ostringstream out;
    RaceReport report;
    {
        LogCapture quiet;
        report = RunRace(out, options);
    }
    EXPECT_TRUE(report.ran) << out.str();
    EXPECT_EQ(report.arena, "Rurozazizi");
    // The bound lies 0.05 under the expected 0.5, which leaves room for the average to lag or fade
    // between frames.
    EXPECT_GE(startCheer, 0.45f) << "play began with half the stands' excitement";
    EXPECT_TRUE(fitted);
    // Clears the live profile, which is static state, so that a later test does not begin with the
    // one from this race.
    ProfileSave::SetLive(nullptr);
    StopGame();
}

} // namespace
