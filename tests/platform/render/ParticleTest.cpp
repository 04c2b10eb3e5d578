/*
 * Exercises particle emission, ageing, stopping and write-back by stepping the engine in fixed
 * frames and counting what is alive. The fixture makes one system that emits nothing by itself, so
 * each test decides the rate, lifetime and cap it needs. Frames last 0.1 seconds, which makes the
 * expected counts plain products of rate and time. Time scale and gravity are static and are
 * therefore set again for every test.
 */
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/ParticleSystem.h"

#include <gtest/gtest.h>

using namespace Platform;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest()
    {
        Time::SetTimeScale(1.0f);
        Physics::SetGravity({0, -10, 0});
        auto o = SceneObject::Create("Sparks");
        // The object is inactive while the component is added, so playOnAwake is already false
        // when activation wakes the system.
        o->SetActive(false);
        system = o->AddComponent<ParticleSystem>().get();
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        o->SetActive(true);
        object = o;
    }
    Engine engine;
    std::shared_ptr<SceneObject> object;
    ParticleSystem* system = nullptr;
};

TEST_F(ParticleTest, EmittedParticlesAgeMoveAndLeaveAtTheEndOfTheirLife)
{
    EmitParams p;
    p.position = Vec3(0, 10, 0);
    p.velocity = Vec3(1, 0, 0);
    p.startLifetime = 0.5f;
    p.startSize = 0.2f;
    p.startColor = Color32(255, 128, 0, 255);
    // These three carry the lifetime of 0.5 from the parameters; the two emitted next take the
    // system's own 2 seconds.
    system->Emit(p, 3);
    system->startLifetime = 2.0f;
    system->Emit(2);
    EXPECT_EQ(system->ParticleCount(), 5);
    // 0.3 seconds pass: 0.5 - 0.3 leaves 0.2 of life, and a speed of 1 along x gives 0.3.
    engine.RunFrames(3, 0.1f);
    std::vector<Particle> live;
    ASSERT_EQ(system->GetParticles(live), 5);
    EXPECT_NEAR(live[0].remainingLifetime, 0.2f, 1e-5f);
    EXPECT_NEAR(live[0].position.x, 0.3f, 1e-5f);
    EXPECT_EQ(live[0].startColor, Color32(255, 128, 0, 255));
    EXPECT_FLOAT_EQ(live[0].startSize, 0.2f);
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 2) << "the short-lived three are gone";
    // Gravity of -10 over one frame of 0.1 seconds changes the vertical speed by -1.
    system->gravityModifier = 1.0f;
    float before = system->Particles()[0].velocity.y;
    engine.RunFrame(0.1f);
    EXPECT_NEAR(system->Particles()[0].velocity.y, before - 1.0f, 1e-5f);
    system->Clear();
    EXPECT_EQ(system->ParticleCount(), 0);
}

TEST_F(ParticleTest, PlayEmitsAtItsRateStopClearsAndPausedTimeFreezesThem)
{
    system->rateOverTime = 10.0f;
    // Longer than the whole test, so no particle dies of age and the count depends on emission
    // alone.
    system->startLifetime = 10.0f;
    system->Play();
    EXPECT_TRUE(system->IsPlaying());
    engine.RunFrames(10, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 10);
    Time::SetTimeScale(0.0f);
    engine.RunFrames(10, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 10) << "scaled time: nothing ages while the game is paused";
    Time::SetTimeScale(1.0f);
    system->Stop();
    engine.RunFrames(5, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 10) << "stopping only ends emission";
    EXPECT_TRUE(system->IsAlive());
    system->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_TRUE(system->IsStopped());
}

TEST_F(ParticleTest, ReadChangeAndWriteBackLiveParticles)
{
    system->startLifetime = 1.0f;
    system->maxParticles = 3;
    system->Emit(5);
    EXPECT_EQ(system->ParticleCount(), 3) << "capped at the maximum";
    std::vector<Particle> live;
    system->GetParticles(live);
    // Writing back drops the entry with no life left and the others move up, so the particle
    // changed at index 1 is found at index 0.
    live[0].remainingLifetime = 0.0f; // removed
    live[1].position = Vec3(7, 7, 7);
    system->SetParticles(live);
    ASSERT_EQ(system->ParticleCount(), 2);
    EXPECT_EQ(system->Particles()[0].position, Vec3(7, 7, 7));
}

TEST_F(ParticleTest, ChildrenFollowPlayAndTheSameSeedRepeats)
{
    auto child = SceneObject::Create("Child", object.get());
    ParticleSystem* c = child->AddComponent<ParticleSystem>().get();
    c->playOnAwake = false;
    system->Play();
    EXPECT_TRUE(c->IsPlaying());
    // False leaves the children out, so the child goes on playing.
    system->Stop(false);
    EXPECT_TRUE(c->IsPlaying());
    system->rateOverTime = 10.0f;
    system->Simulate(1.0f, false);
    std::vector<Particle> first;
    system->GetParticles(first);
    // Matching results need this call to start over with the same seed instead of continuing from
    // the first run.
    system->Simulate(1.0f, false);
    std::vector<Particle> second;
    system->GetParticles(second);
    ASSERT_EQ(first.size(), second.size());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0].position, second[0].position);
}

TEST_F(ParticleTest, OneShotSystemStopsOnceItsParticlesAreGone)
{
    system->loop = false;
    system->duration = 0.5f;
    system->rateOverTime = 10.0f;
    system->startLifetime = 0.3f;
    system->Play();
    // After 0.6 seconds the duration of 0.5 is over, but the latest particles still have part of
    // their 0.3 seconds left. By 1.1 seconds all of them have run out.
    engine.RunFrames(6, 0.1f);
    EXPECT_FALSE(system->IsEmitting());
    EXPECT_TRUE(system->IsAlive());
    engine.RunFrames(5, 0.1f);
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleTest, RatesThatAreNotNumbersOrEndlessEmitAtMostAFullSystem)
{
    system->startLifetime = 10.0f;
    system->maxParticles = 50;
    system->Play();
    system->rateOverTime = std::numeric_limits<float>::quiet_NaN();
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 0);
    // A sum that has once taken in NaN stays NaN, so the two particles expected from 10 x 0.2 show
    // that none was kept from the frames before.
    system->rateOverTime = 10.0f;
    engine.RunFrames(2, 0.1f);
    EXPECT_EQ(system->ParticleCount(), 2) << "a normal rate emits again after one that was not a number";

    // One frame would owe 1e29 particles, far beyond the range of an int, so the amount has to be
    // limited before it becomes a count.
    system->rateOverTime = 1.0e30f;
    engine.RunFrame(0.1f);
    EXPECT_EQ(system->ParticleCount(), 50);
    system->rateOverTime = std::numeric_limits<float>::infinity();
    engine.RunFrame(0.1f);
    EXPECT_EQ(system->ParticleCount(), 50);

    // A one-shot system pays what it owes up to the end of its duration.
    system->Clear();
    system->loop = false;
    // Shorter than one frame, so the system reaches its end within the single step below, where a
    // negative rate must owe nothing.
    system->duration = 0.05f;
    system->rateOverTime = -1.0e30f;
    system->Play();
    engine.RunFrame(0.1f);
    EXPECT_EQ(system->ParticleCount(), 0);
}

} // namespace
