/*
 * Runs the particle rotator on a live particle system: one frame emits a particle, and a second
 * frame applies the print, turn and spin flags to that same particle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/debug/ParticleRotator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ParticleSystem.h"

using namespace Platform;

namespace {

TEST(ParticleRotatorTool, EmitsLogsSpinsAndTurnsParticlesOnItsFlags)
{
    Engine engine;
    auto object = SceneObject::Create("Sparks");
    // The object stays inactive until playOnAwake is off and the emitter is assigned. A system
    // that started by itself could add particles of its own and break the count of exactly 1.
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>().get();
    system->playOnAwake = false;
    auto* rotator = object->AddComponent<ParticleRotator>().get();
    rotator->_parParticleEmitter = system;
    object->SetActive(true);
    LogCapture log;

    rotator->_bEmitParticel = true;
    engine.RunFrame(0.02f);
    std::vector<Particle> particles;
    ASSERT_EQ(system->GetParticles(particles), 1);
    EXPECT_EQ(particles[0].startSize, 10.0f);
    EXPECT_EQ(particles[0].startLifetime, 10.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Particel Angular valocity On Create 90"));
    EXPECT_FALSE(rotator->_bEmitParticel);

    const float before = particles[0].rotation;
    rotator->_bAddRotation = true;
    rotator->_bAddRotationVelocity = true;
    rotator->_bPrintOutAngularRotation = true;
    // With a step of zero no time passes, so angular velocity cannot turn the particle and the 45
    // degrees come from the tool alone.
    engine.RunFrame(0.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Particel Angular valocity On Emit"));
    ASSERT_EQ(system->GetParticles(particles), 1);
    EXPECT_NEAR(particles[0].rotation, before + 45.0f, 1e-3f);
    EXPECT_GE(particles[0].angularVelocity, -90.0f);
    EXPECT_LE(particles[0].angularVelocity, 89.0f);
    // Casting to int and back changes any value with a fraction, so this admits only whole
    // numbers, here from -90 to 89.
    EXPECT_EQ(particles[0].angularVelocity, static_cast<float>(static_cast<int>(particles[0].angularVelocity)));
}

} // namespace
