/*
 * Feeds hand-made collisions to a car's impact sounds, scrape sounds and spark emission and checks
 * how loud, how high and how many come out. No physics is involved: tests build a TrackedCollision
 * and a TrackedContact and raise the consolidator's events, to which the responders subscribed
 * during the fixture's first frame. Clips and sparks are chosen by the pair of surfaces from
 * matrices shared between components, which is why the test that removes a matrix must put it
 * back.
 */
#include "ArenaTestSupport.h"

#include "arena/ArenaLife.h"
#include "arena/collisions/CollisionEventConsolidator.h"
#include "arena/collisions/CollisionMatrices.h"
#include "arena/collisions/CollisionSounds.h"
#include "arena/collisions/ScrapeCollisionSparkEmission.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Resources.h"
#include "platform/render/ParticleSystem.h"

#include <string>

using namespace Platform;
using namespace CollisionEffects;

namespace {

// A car with every collision responder, against partners of chosen surfaces; the shared
// matrices are the game's own (data/Audio, data/FX).
class Effects : public ArenaScene {
protected:
    Effects()
    {
        ArenaLife::RegisterTemplates();
        car = SceneObject::Create("Car");
        car->AddComponent<SurfaceTypeDefinition>()->surfaceType = SurfaceType::Car;
        consolidator = car->AddComponent<CollisionEventConsolidator>().get();
        impacts = car->AddComponent<OneShotCollisionSound>().get();
        // Volume is the speed above MinVelocity divided by MaxVelocity: at 7 m/s, (7 - 2) / 10 =
        // 0.5.
        impacts->MinVelocity = 2.0f;
        impacts->MaxVelocity = 10.0f;
        scrapes = car->AddComponent<ScrapeCollisionSound>().get();
        // In order: the speeds at which the pitch is lowest and highest, those two pitches, and
        // the volume change per second.
        scrapes->SoundConfig = {1.0f, 11.0f, 0.8f, 1.2f, 3.5f};
        sparks = car->AddComponent<ScrapeCollisionSparkEmission>().get();
        // The first two numbers are the speed range and the last two the particle counts at its
        // ends.
        sparks->EmitConfig = {1.0f, 11.0f, 1.0f, 2.5f, 12.0f};
        Frame(); // start: matrices loaded, events subscribed
    }
    // A partner touched at `speed` along x.
    TrackedCollision With(SurfaceType surface, float speed)
    {
        auto o = SceneObject::Create(std::string(ToString(surface)));
        o->AddComponent<SurfaceTypeDefinition>()->surfaceType = surface;
        // The collision holds its partner through a Ref; this list keeps the owning pointer for
        // the length of the test.
        partners.push_back(o);
        TrackedCollision c;
        c.TrackedObject = Ref<SceneObject>(o.get());
        c.MySurfaceTypeDef = Ref<SurfaceTypeDefinition>(car->GetComponent<SurfaceTypeDefinition>());
        c.OtherSurfaceTypeDef = Ref<SurfaceTypeDefinition>(o->GetComponent<SurfaceTypeDefinition>());
        c.InitialRelativeVelocity = c.CurrentRelativeVelocity = {speed, 0.0f, 0.0f};
        return c;
    }
    std::shared_ptr<SceneObject> car;
    std::vector<std::shared_ptr<SceneObject>> partners;
    CollisionEventConsolidator* consolidator = nullptr;
    OneShotCollisionSound* impacts = nullptr;
    ScrapeCollisionSound* scrapes = nullptr;
    ScrapeCollisionSparkEmission* sparks = nullptr;
};

// Full volume is reached at MinVelocity + MaxVelocity.
TEST_F(Effects, AnImpactSoundsByTheFirstTouchsSpeedAndTheSurfacePair)
{
    struct Case {
        SurfaceType surface;
        float speed;
        float volume; // -1: no sound
        std::string clipPrefix;
    } cases[] = {
        {SurfaceType::Metal, 1.9f, -1.0f, ""},
        {SurfaceType::Metal, 2.0f, 0.0f, "impact_car_metal_0"},
        {SurfaceType::Metal, 7.0f, 0.5f, "impact_car_metal_0"},
        {SurfaceType::Wood, 12.0f, 1.0f, "impact_car_wood_01"},
        {SurfaceType::Wood, 30.0f, 1.0f, "impact_car_wood_01"},
        {SurfaceType::Grass, 8.0f, 0.6f, "impact_generic"}, // no clips for the pair: the default
    };
    for (const auto& c : cases) {
        const std::size_t before = impacts->ActiveSources().size();
        TrackedCollision collision = With(c.surface, c.speed);
        // At 100 m/s any use of the current velocity would give full volume and fail the quieter
        // cases.
        collision.CurrentRelativeVelocity = {100.0f, 0.0f, 0.0f}; // the first touch counts, not the latest
        TrackedContact contact{{1.0f, 0.5f, 2.0f}, 0.0f};
        consolidator->OnContact.Raise(collision, contact);
        if (c.volume < 0.0f) {
            // Below MinVelocity no source is made at all, whereas exactly at it one is started
            // with volume 0.
            EXPECT_EQ(impacts->ActiveSources().size(), before) << c.speed;
            continue;
        }
        ASSERT_EQ(impacts->ActiveSources().size(), before + 1) << c.speed;
        AudioSource* src = impacts->ActiveSources().back().Get();
        EXPECT_NEAR(src->volume, c.volume, 1e-5f) << c.speed;
        // rfind with position 0 can match just at the start, so this tests for a prefix.
        EXPECT_EQ(src->clip->Name().rfind(c.clipPrefix, 0), 0u) << src->clip->Name();
        EXPECT_FALSE(src->loop);
        EXPECT_TRUE(src->IsPlaying());
        // The pitch is checked as a range because no single value is expected.
        EXPECT_GE(src->pitch, 0.7f);
        EXPECT_LE(src->pitch, 1.2f);
        EXPECT_EQ(src->GetTransform().Position(), contact.Point);
    }
    RunFor(1.2f);
    EXPECT_TRUE(impacts->ActiveSources().empty()) << "finished impacts are cleared away";
}

TEST_F(Effects, AScrapeLoopsWhileItLastsAndFadesAfter)
{
    TrackedCollision collision = With(SurfaceType::Metal, 11.0f);
    TrackedContact a{{0, 0, 0}, 0.2f}, b{{3, 0, 0}, 0.2f};
    // Scrapes are told apart by the address of their contact, so a and b must stay in place from
    // enter to exit.
    consolidator->OnScrapeEnter.Raise(collision, a);
    consolidator->OnScrapeEnter.Raise(collision, b);
    ASSERT_EQ(scrapes->Sounding().size(), 2u) << "two scrapes, two loops";
    AudioSource* src = scrapes->Sounding().at(&a)._src.Get();
    EXPECT_TRUE(src->loop);
    EXPECT_TRUE(src->IsPlaying());
    // A loop starts silent and is raised by the stay events that follow.
    EXPECT_EQ(src->volume, 0.0f);
    EXPECT_EQ(src->clip->Name(), "scrape_car_metal_loop");
    // At full speed the volume climbs 3.5 a second: about 0.29 s to full.
    int steps = 0;
    // The limit of 100 steps ends the loop if the volume never reaches full.
    while (src->volume < 1.0f && steps < 100) {
        // Moving the contact lets the position check below show that the source follows it.
        a.Point.x += 0.1f;
        consolidator->OnScrapeStay.Raise(collision, a);
        Frame(1, 0.02f);
        ++steps;
    }
    // A step adds 3.5 × 0.02 = 0.07, so 14 steps reach 0.98 and the fifteenth reaches 1.
    EXPECT_EQ(steps, 15) << "0.29 s at 0.02 s a step";
    EXPECT_FLOAT_EQ(src->pitch, 1.2f);
    EXPECT_EQ(src->GetTransform().Position(), a.Point);
    collision.CurrentRelativeVelocity = {1.0f, 0.0f, 0.0f};
    consolidator->OnScrapeStay.Raise(collision, a);
    EXPECT_FLOAT_EQ(src->pitch, 0.8f) << "slow: the low pitch";
    // The ended scrape moves from Sounding to Decaying, while b keeps its own loop.
    consolidator->OnScrapeExit.Raise(collision, a);
    EXPECT_EQ(scrapes->Sounding().size(), 1u);
    ASSERT_EQ(scrapes->Decaying().size(), 1u);
    // Fading from full at 3.5 a second takes about 0.29 s: after 0.25 s some volume is left, after
    // 0.35 s none.
    RunFor(0.25f, 0.02f);
    EXPECT_EQ(scrapes->Decaying().size(), 1u) << "still fading";
    RunFor(0.1f, 0.02f);
    EXPECT_TRUE(scrapes->Decaying().empty()) << "silent, stopped and gone";
}

// Sparks at the scrape point from one shared emitter, more the faster; none where the pair
// does not spark.
TEST_F(Effects, SparksFollowTheScrapesSpeedAndSurfacePair)
{
    ParticleSystem* emitter = ScrapeCollisionSparkEmission::SharedEmitter();
    ASSERT_NE(emitter, nullptr);
    auto other = SceneObject::Create("OtherCar");
    other->AddComponent<CollisionEventConsolidator>();
    auto* second = other->AddComponent<ScrapeCollisionSparkEmission>().get();
    // Gives the second car's components their start, the point at which another emitter could have
    // appeared.
    Frame();
    EXPECT_EQ(ScrapeCollisionSparkEmission::SharedEmitter(), emitter) << "one emitter for the arena";
    (void)second;
    // The count runs from 2.5 at 1 m/s to 12 at 11 m/s and is held at those ends. At 6 m/s it is
    // halfway, 7.25, emitted as 7; the low end's 2.5 is emitted as 2. Unlike impacts, a speed
    // below the range still gives the minimum.
    struct Case {
        SurfaceType surface;
        float speed;
        int particles;
    } cases[] = {{SurfaceType::Metal, 0.5f, 2}, {SurfaceType::Metal, 1.0f, 2}, {SurfaceType::Metal, 6.0f, 7},
                 {SurfaceType::Metal, 20.0f, 12}, {SurfaceType::Asphalt, 11.0f, 12}, {SurfaceType::Wood, 11.0f, 0}};
    for (const auto& c : cases) {
        // Empties the shared emitter, so the count belongs to this case alone.
        emitter->Clear();
        TrackedCollision collision = With(c.surface, c.speed);
        TrackedContact contact{{4.0f, 0.2f, -1.0f}, 1.0f};
        consolidator->OnScrapeStay.Raise(collision, contact);
        EXPECT_EQ(emitter->ParticleCount(), c.particles) << ToString(c.surface) << " " << c.speed;
        if (c.particles > 0) {
            EXPECT_EQ(emitter->GetTransform().Position(), contact.Point);
        }
    }
}

// A fast hit on a wall is an impact, a slow rub is only a scrape.
TEST_F(Effects, ImpactOrScrapeByTheSpeedOfTheTouch)
{
    struct Case {
        float speed;
        bool impact;
    } cases[] = {{12.0f, true}, {0.5f, false}};
    for (const auto& c : cases) {
        TrackedCollision collision = With(SurfaceType::Metal, c.speed);
        TrackedContact contact{{0, 0, 0}, 0.0f};
        const std::size_t before = impacts->ActiveSources().size();
        consolidator->OnContact.Raise(collision, contact);
        // Both events are raised for both speeds. The responders decide: the impact sound ignores
        // 0.5 m/s, being under its minimum of 2, and the scrape starts either way.
        consolidator->OnScrapeEnter.Raise(collision, contact);
        EXPECT_EQ(impacts->ActiveSources().size() - before, c.impact ? 1u : 0u) << c.speed;
        EXPECT_EQ(scrapes->Sounding().count(&contact), 1u) << c.speed;
        // The contact is a local whose address is the key in Sounding, so the scrape has to end
        // before the contact goes out of scope.
        consolidator->OnScrapeExit.Raise(collision, contact);
    }
}

TEST_F(Effects, AMissingMatrixLeavesTheResponderQuiet)
{
    // A copy of the shared pointer, which keeps the matrix alive through the reset below.
    auto saved = OneShotCollisionSound::SharedMatrix();
    // The fixture's car has already loaded the matrix; without the reset the new component would
    // find it and never try to load.
    OneShotCollisionSound::SharedMatrix().reset();
    const std::string dir = Resources::AssetsDirectory();
    Resources::SetAssetsDirectory("/nonexistent");
    LogCapture log;
    auto other = SceneObject::Create("Other");
    auto* c = other->AddComponent<CollisionEventConsolidator>().get();
    auto* sound = other->AddComponent<OneShotCollisionSound>().get();
    // The load is attempted here, so the assets directory has to be wrong until this frame is over
    // and is restored right after it.
    Frame();
    Resources::SetAssetsDirectory(dir);
    EXPECT_TRUE(log.Contains("Failed to load resource Audio/OneShotSoundMatrix"));
    EXPECT_EQ(OneShotCollisionSound::SharedMatrix(), nullptr);
    TrackedCollision collision = With(SurfaceType::Metal, 20.0f);
    TrackedContact contact;
    c->OnContact.Raise(collision, contact);
    EXPECT_TRUE(sound->ActiveSources().empty());
    // The matrix is static and outlives this test. The checks above are non-fatal, so a failed one
    // still lets this line run.
    OneShotCollisionSound::SharedMatrix() = saved;
}

} // namespace
