/*
 * Follows tyre fire from the condition that starts it to the flames, smoke and sounds that show
 * it. A fake monitor is handed to the car's player, the arch fires look it up there, and the
 * blow-out manager decides from it whether thrown rubber pieces burn. The tests change the monitor
 * or a chance, run frames and then inspect the scene. Frames matter for removal as well, because
 * replaced fires leave at the end of a frame.
 */
#include "SoundTestScene.h"

#include "car/blowouts/BlowoutLinks.h"
#include "car/blowouts/TyreBlowoutManager.h"
#include "car/effects/WheelFlames.h"
#include "car/effects/WheelSmoke.h"
#include "car/effects/WheelSmokeKit.h"
#include "car/parts/CarWheelManager.h"
#include "car/sound/RUVEXTyreSound.h"
#include "catalogue/PlayerManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "profile/ColorProfile.h"
#include "vehicle/scene/RUVEXCar.h"

#include <cmath>

using namespace Platform;

namespace {

// The rear tyres' condition as a car monitor would report it.
class FakeTyreCondition : public Component, public ITyreCondition {
public:
    PLATFORM_CLONEABLE(FakeTyreCondition)
    FakeTyreCondition() = default;
    FakeTyreCondition(const FakeTyreCondition&) = default;
    // Plain fields that a test writes between frames; the overrides hand them out unchanged, so a
    // new value counts from the next read.
    bool onFire = false;
    float slip = 0.0f, heat = 0.0f;
    bool TyreOnFire() const override { return onFire; }
    float SmoothedTyreSlip() const override { return slip; }
    float AlloyHeat() const override { return heat; }
};

// Puts a player on the held car and gives it the fake monitor. The flames are not given the
// monitor directly: they find it through the player, so a test can take it away by clearing
// player->carMoniter.
class Flames : public HeldCar {
protected:
    void SetUp() override
    {
        // The base builds the car first, since the player and the monitor's object are both
        // attached to it.
        HeldCar::SetUp();
        PlayerManager::Reset();
        Hold();
        LogCapture quiet;
        player = PlayerManager::AddPlayer(&car->Object());
        ASSERT_TRUE(player);
        auto holder = SceneObject::Create("CarMonitor", &car->Object());
        monitor = holder->AddComponent<FakeTyreCondition>().get();
        player->carMoniter = monitor;
    }
    // The player list outlives a single test, so it is cleared while the engine and the car still
    // exist; the fixture's members are destroyed after TearDown.
    void TearDown() override { PlayerManager::Reset(); }

    // The game's arch fire under an object of the car.
    WheelFlameManager* ArchFire(SceneObject& parent)
    {
        // The template has to be registered before it can be loaded by name. The pointer returned
        // is used after `copy` has gone, so it relies on the scene keeping the object under its
        // parent.
        WheelFlames::RegisterTemplates();
        auto copy = SceneObject::Instantiate(*Resources::LoadTemplate(WheelFlames::kWheelArchTemplate), &parent);
        return copy->GetComponent<WheelFlameManager>();
    }

    std::shared_ptr<PlayerManager::Player> player;
    FakeTyreCondition* monitor = nullptr;
};

TEST_F(Flames, ArchFireBurnsWhileTheMonitorReportsTheTyreOnFire)
{
    auto arch = SceneObject::Create("WheelSmoke_2", &car->Object());
    WheelFlameManager* flames = ArchFire(*arch);
    ASSERT_NE(flames, nullptr);
    ASSERT_EQ(flames->flameParticleSystems.size(), 2u);
    Frames(2);
    EXPECT_EQ(flames->carMoniter(), monitor) << "found through the player of the car's id";
    // Counts the flames playing, so that one system left behind gives 1 and fails against both 0
    // and 2.
    auto playing = [&] {
        int n = 0;
        for (const auto& s : flames->flameParticleSystems) n += s->IsPlaying() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(playing(), 0) << "not before the tyre burns";
    // On, off and on again: each change reaches every flame in the frame it happens.
    for (bool fire : {true, false, true}) {
        monitor->onFire = fire;
        Frames(1);
        EXPECT_EQ(playing(), fire ? 2 : 0) << fire;
    }
    // Playing alone does not prove that anything is drawn; ten frames give the systems time to
    // emit.
    Frames(10);
    int particles = 0;
    for (const auto& s : flames->flameParticleSystems) particles += s->ParticleCount();
    EXPECT_GT(particles, 0) << "a burning tyre shows flames";
    EXPECT_TRUE(flames->Object().ActiveSelf());
}

TEST_F(Flames, ArchFireOfACarWithoutMonitorSwitchesItselfOff)
{
    // Cleared before the arch fire is made, so its first frame already finds no monitor.
    player->carMoniter = nullptr;
    auto arch = SceneObject::Create("WheelSmoke_3", &car->Object());
    WheelFlameManager* flames = ArchFire(*arch);
    Frames(1);
    EXPECT_FALSE(flames->Object().ActiveSelf());
    // It stays off: nothing wakes an inactive object.
    player->carMoniter = monitor;
    monitor->onFire = true;
    Frames(3);
    EXPECT_FALSE(flames->Object().ActiveSelf());
    for (const auto& s : flames->flameParticleSystems) EXPECT_FALSE(s->IsPlaying());
}

TEST_F(Flames, ATyreChangeKeepsOneArchFireOnEachRearWheelAndNoneAtTheFront)
{
    auto colour = std::make_shared<ColorProfile>();
    // Fitting three times shows that a new kit replaces the fires of the one before: fires that
    // piled up would number six at the end, not two.
    for (int change = 0; change < 3; ++change) {
        WheelSmokeKit::Fit(car->Object(), colour);
        Frames(1); // replaced fires go at the end of the frame
    }
    auto fires = car->Object().GetComponentsInChildren<WheelFlameManager>(true);
    ASSERT_EQ(fires.size(), 2u);
    auto* kit = dynamic_cast<Ruvex::RUVEXCar*>(car);
    ASSERT_NE(kit, nullptr);
    for (WheelFlameManager* fire : fires) {
        // The link is checked from both ends: the fire's parent carries the smoke manager, and
        // that manager must point back to this fire and not to one already replaced.
        auto* manager = fire->GetTransform().Parent()->Object().GetComponent<WheelSmokeManager>();
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(manager->_bIsFront);
        EXPECT_EQ(manager->wheelFlameManager.Get(), fire);
        // The fire sits at its wheel, not at the middle of the car.
        const Vec3 wheel = manager->_objTargetWheel->GetTransform().Position();
        EXPECT_LT(Vec3::Distance(fire->GetTransform().Position(), wheel), 0.01f);
    }
}

TEST_F(Flames, ABurningPieceRidesOnItsPieceSizedByIt)
{
    auto piece = SceneObject::Create("Piece");
    piece->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    auto* renderer = piece->AddComponent<MeshRenderer>().get();
    auto cube = std::make_shared<Mesh>();
    // A unit cube has extents of 0.5 on each axis, so their length is √3 × 0.5, about 0.866. With
    // a size factor of 0.5 the largest particle comes to about 0.433.
    cube->SetBounds(Bounds(Vec3::Zero(), Vec3::One()));
    piece->AddComponent<MeshFilter>()->SetSharedMesh(cube);
    WheelFlames::RegisterTemplates();
    auto burning = SceneObject::Instantiate(*Resources::LoadTemplate(WheelFlames::kRubberPieceTemplate), nullptr);
    auto* flames = burning->GetComponent<RubberPieceFlamesParticleSystem>();
    auto* system = burning->GetComponent<ParticleSystem>();
    ASSERT_TRUE(flames && system);
    EXPECT_FALSE(system->IsPlaying());
    // Set before Init, which works out the particle size and starts the system.
    flames->sizeFactor = 0.5f;
    flames->Init(piece->GetTransform());
    EXPECT_EQ(burning->GetTransform().Parent(), &piece->GetTransform());
    EXPECT_EQ(burning->GetTransform().LocalPosition(), Vec3::Zero());
    EXPECT_NEAR(system->maxParticleSize, renderer->WorldBounds().extents.Magnitude() * 0.5f, 1e-6f);
    // Repeats the check with the plain number, so that wrong world bounds cannot agree with
    // themselves.
    EXPECT_NEAR(system->maxParticleSize, std::sqrt(3.0f) * 0.5f * 0.5f, 1e-4f);
    EXPECT_TRUE(system->IsPlaying());
}

// With an increment of 0.25 every 0.5 s the size goes from 0.75 to 0.5 at 0.5 s. At 1 s it would
// reach the 0.25 limit, so it drops to 0. An increment of zero or less could never get there, and
// such a fire goes out at once.
TEST_F(Flames, APiecesFireShrinksInStepsThenGoesOutAndIsRemoved)
{
    struct Case {
        float increment;
        float outAt; // seconds until the fire is out (size 0)
        bool halfway; // the fire was seen at 0.5 on its way down
    } cases[] = {{0.25f, 1.0f, true}, {0.0f, 0.0f, false}, {-0.25f, 0.0f, false}};
    for (const Case& c : cases) {
        auto holder = SceneObject::Create("Burning");
        // Kept inactive while the components are added, so the fade starts with the values set
        // below and not with its defaults.
        holder->SetActive(false);
        auto* system = holder->AddComponent<ParticleSystem>().get();
        system->startSize = 0.75f;
        auto* fade = holder->AddComponent<RubberParticleFireFadeOff>().get();
        // Equal ends leave one possible rate, which makes the times below predictable.
        fade->fadeRateMin = fade->fadeRateMax = 0.5f;
        fade->maxFireSize = 0.25f; // 0.75 -> 0.5 -> 0.25, then out
        fade->sizeIncrement = c.increment;
        // Watches the object without owning it. The test's own pointer is dropped below, so that
        // the fade's removal can really end the object.
        Ref<SceneObject> alive(holder.get());
        holder->SetActive(true);
        holder.reset();
        const float dt = 0.1f;
        float t = 0.0f, outAt = -1.0f, goneAt = -1.0f;
        bool halfway = false;
        // Allows 60 × 0.1 = 6 s. A fire that is never removed leaves goneAt at -1 and fails the
        // last check instead of looping on.
        for (int frame = 0; frame < 60; ++frame) {
            engine.RunFrame(dt);
            t += dt;
            // Tested before `system` is read, because that raw pointer dies with the object.
            if (!alive) {
                goneAt = t;
                break;
            }
            // Exact comparison works here, as 0.75, 0.5 and 0.25 have exact binary values.
            halfway |= system->startSize == 0.5f;
            if (outAt < 0.0f && system->startSize == 0.0f) outAt = t;
        }
        EXPECT_EQ(halfway, c.halfway) << c.increment;
        // The extra dt is there because t is read after the frame has run, so a fire out in its
        // first frame is seen at 0.1 s.
        EXPECT_NEAR(outAt, c.outAt + dt, 0.15f) << c.increment;
        EXPECT_NEAR(goneAt - outAt, 1.0f, 0.15f) << "removed a second after it went out, increment " << c.increment;
    }
}

// A car with rear tyres of rubber pieces, a wheel manager and the blow-out.
class BurningTyres : public Flames {
protected:
    // Builds ten pieces under each rear wheel, 20 in all, before the blow-out manager is added. A
    // frame then runs, after which the manager must report itself enabled.
    void SetUp() override
    {
        Flames::SetUp();
        car->Object().AddComponent<CarWheelManager>();
        for (const char* wheel : {"Wheel_RL", "Wheel_RR"}) {
            auto holder = SceneObject::Create(wheel, &car->Object());
            auto pieces = SceneObject::Create("TyreRubberPieces", holder.get());
            for (int i = 0; i < 10; ++i) {
                auto piece = SceneObject::Create("Piece", pieces.get());
                // Heights run from 3.0 to 5.7 in steps of 0.3. With boxes 0.1 high that leaves
                // gaps of 0.2, so the pieces of a wheel do not start out overlapping.
                piece->GetTransform().SetLocalPosition({0.0f, 3.0f + 0.3f * static_cast<float>(i), 0.0f});
                piece->SetLayer(9);
                piece->AddComponent<BoxCollider>()->SetSize({0.1f, 0.1f, 0.1f});
                piece->AddComponent<Rigidbody>();
                piece->AddComponent<MeshRenderer>();
            }
        }
        tyres = car->Object().AddComponent<TyreBlowoutManager>().get();
        WheelFlames::RegisterTemplates();
        Frames(1);
        ASSERT_TRUE(tyres->enable);
    }

    // Counts pieces with a fire anywhere beneath them, a piece with several fires once. Empty
    // entries in the lists are skipped.
    int BurningPieces() const
    {
        int n = 0;
        for (auto* list : {&tyres->rubberPiecesLeft, &tyres->rubberPiecesRight})
            for (const auto& piece : *list)
                if (piece && piece->Object().GetComponentInChildren<RubberPieceFlamesParticleSystem>(true)) ++n;
        return n;
    }
    TyreBlowoutManager* tyres = nullptr;
};

// Each case after a reset: the pieces go back on the wheel without the fire of the last throw,
// which would otherwise come out again burning for good (its fade stopped with the piece).
TEST_F(BurningTyres, PiecesBurnOnlyWhileTheTyreIsOnFireAndAtTheirChance)
{
    // Chances of 1 and 0 take the luck out of the draw, so the counts are exact. The last case
    // shows that a certain chance still needs a burning tyre.
    struct Case {
        bool onFire;
        float chance;
        int burning; // of 20 pieces
    } cases[] = {{true, 1.0f, 20}, {true, 0.0f, 0}, {false, 1.0f, 0}};
    for (const Case& c : cases) {
        tyres->ResetTyres();
        monitor->onFire = c.onFire;
        tyres->rubberPieceFlameProb = c.chance;
        Frames(1); // the reset's fires go at the end of the frame
        tyres->BlowoutTyres();
        // Even at the lowest rate, 4 × 3 = 12 covers the ten pieces of a side.
        Frames(4); // 3..7 pieces a frame per side: all ten are out by then
        EXPECT_EQ(BurningPieces(), c.burning) << c.onFire << " " << c.chance;
    }
}

TEST_F(BurningTyres, FireTakesNoneOfTheGamesRandomDrawsAndTheSmokeTakesTheBlownColours)
{
    WheelSmokeKit::Fit(car->Object(), nullptr);
    tyres->_fSmokeDensity = 0.7f;
    tyres->_colSmokeMinColour = Color(0.2f, 0.2f, 0.2f, 0.0f);
    tyres->_colSmokeMaxColour = Color(0.1f, 0.1f, 0.1f, 1.0f);
    // The same throw twice from the same shared random state, once burning and once not: the
    // game's sequence goes on alike.
    float next[2] = {0, 0};
    for (int run = 0; run < 2; ++run) {
        tyres->ResetTyres();
        Frames(1);
        monitor->onFire = run == 1;
        tyres->rubberPieceFlameProb = 1.0f;
        // Seeded after the reset and its frame, so both runs start the throw from the same state
        // whatever was drawn before.
        Random::Engine().Seed(5);
        tyres->BlowoutTyres();
        Frames(3);
        // The next value gives away how many draws the throw took: one more in the burning run
        // would shift the sequence and change it.
        next[run] = Random::Engine().Value();
    }
    // Shows that the second run did burn; without flames the equality below would prove nothing.
    EXPECT_EQ(BurningPieces(), 20);
    EXPECT_EQ(next[0], next[1]);
    auto smokes = car->Object().GetComponentsInChildren<BasicWheelSmoke>(true);
    ASSERT_FALSE(smokes.empty());
    for (BasicWheelSmoke* smoke : smokes) {
        EXPECT_FLOAT_EQ(smoke->_fMaxDensity, 0.7f);
        EXPECT_EQ(smoke->_colMinDensityColor, tyres->_colSmokeMinColour);
        EXPECT_EQ(smoke->_colMaxDensityColor, tyres->_colSmokeMaxColour);
    }
}

// On its rims the car skids and rolls with the rims' sounds; a second burst before the refit
// must not take the rims' sounds for the tyre's own, or the refitted tyre would keep them.
TEST_F(BurningTyres, BlownTyresSoundOfTheirRimsUntilTheTyresAreRefitted)
{
    auto tyreSkid = AudioClip::Create("TyreSkid", 1.0f), tyreRoll = AudioClip::Create("TyreRoll", 1.0f);
    tyres->wheelAlloySkidAudioClip = AudioClip::Create("AlloySkid", 1.0f);
    tyres->wheelAlloyRollAudioClip = AudioClip::Create("AlloyRoll", 1.0f);
    std::vector<RUVEXTyreSound*> sounds;
    // Indices 2 and 3 are the rear wheels, the ones whose tyres burst.
    for (size_t i = 2; i <= 3; ++i) {
        SceneObject* wheel = car->WheelObject(static_cast<int>(i)).Get();
        ASSERT_NE(wheel, nullptr);
        auto* sound = wheel->AddComponent<RUVEXTyreSound>().get();
        ASSERT_TRUE(sound->m_skidInstance && sound->m_rollInstance);
        sound->m_skidInstance->clip = tyreSkid;
        sound->m_rollInstance->clip = tyreRoll;
        // The blow-out reaches the sounds through the wheel manager's table, so each one is
        // entered there by its wheel index.
        tyres->carWheelManager->wheelSound[i] = sound;
        sounds.push_back(sound);
    }
    auto clips = [&](const std::shared_ptr<AudioClip>& skid, const std::shared_ptr<AudioClip>& roll, const char* when) {
        for (RUVEXTyreSound* sound : sounds) {
            EXPECT_EQ(sound->m_skidInstance->clip, skid) << when;
            EXPECT_EQ(sound->m_rollInstance->clip, roll) << when;
        }
    };
    tyres->BlowoutTyres();
    Frames(3);
    clips(tyres->wheelAlloySkidAudioClip, tyres->wheelAlloyRollAudioClip, "blown");
    // No frame runs between this burst and the reset, so the reset has to cope with a burst that
    // has only just begun.
    tyres->BlowoutTyres();
    tyres->ResetTyres();
    Frames(1);
    clips(tyreSkid, tyreRoll, "refitted");
    // A reset with no burst before it leaves the tyre's sounds as they are.
    tyres->ResetTyres();
    clips(tyreSkid, tyreRoll, "reset again");
}

} // namespace
