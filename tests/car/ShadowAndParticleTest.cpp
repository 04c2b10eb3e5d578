/*
 * Tests drop shadows, which measure an object, fit a downward projector to it and keep that
 * projector turned with it, and components that edit a system's particles while a frame runs. The
 * shadow tests build a small object tree, add the shadow component and read the measured size and
 * the projector. The particle tests place particles of a chosen age, run a frame and read the
 * system back. The last test covers a shadow camera that captures at an interval set by the
 * quality level. An Engine has to be alive in all of them, since it runs the frames.
 */
#include "car/effects/DropShadow.h"
#include "car/effects/ParticleUtilities.h"
#include "core/quality/VelkorQualitySettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/math/Quat.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshShapes.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

using Platform::Quat;
using Platform::SceneObject;
using Platform::Vec3;

namespace {

// Compares the axes one by one with a tolerance of 0.0001, so a failure shows the axis, and the
// rounding left by rotations does not count as one.
void ExpectVec(const Vec3& v, const Vec3& e, const char* what)
{
    EXPECT_NEAR(v.x, e.x, 1e-4f) << what;
    EXPECT_NEAR(v.y, e.y, 1e-4f) << what;
    EXPECT_NEAR(v.z, e.z, 1e-4f) << what;
}

// Makes a child with a box mesh for the shadow component to measure. The position is local to the
// parent, and the size is the full edge length, which comes back halved in _vecObjectSize. It must
// be called before the shadow component wakes, as the measuring happens then.
Platform::MeshRenderer* Box(const char* name, SceneObject* parent, const Vec3& size, const Vec3& at)
{
    auto object = SceneObject::Create(name, parent);
    object->GetTransform().SetLocalPosition(at);
    object->AddComponent<Platform::MeshFilter>()->SetSharedMesh(Platform::MeshShapes::Box(size));
    return object->AddComponent<Platform::MeshRenderer>().get();
}

class Shadows : public testing::Test {
protected:
    Platform::Engine engine;
};

TEST_F(Shadows, AnObjectWithoutMeshesMeasuresAsASmallCubeAtTheOrigin)
{
    auto prop = SceneObject::Create("Prop");
    prop->GetTransform().SetPosition({5.0f, 1.0f, -2.0f});
    auto* shadow = prop->AddComponent<DropShadow>().get();
    // With nothing to measure, the size falls back to 0.1 and the centre to the world origin. The
    // offset is then the negated position: 0 − 5 = −5 in x, 0 − 1 = −1 in y.
    ExpectVec(shadow->_vecObjectSize, {0.1f, 0.1f, 0.1f}, "size");
    ExpectVec(shadow->_vecShadowProjectorOffset, {-5.0f, -1.0f, 2.0f}, "offset from the world origin");
    Platform::Projector* projector = shadow->ShadowProjector();
    ASSERT_NE(projector, nullptr);
    EXPECT_EQ(projector->Object().Name(), "DropShadow Projector");
    EXPECT_TRUE(projector->orthographic);
    EXPECT_FLOAT_EQ(projector->farClipPlane, 2.0f);
    EXPECT_FLOAT_EQ(projector->nearClipPlane, 0.0f);
}

// A level prop turned by its yaw: the footprint is its size, centred under it, looking down.
TEST_F(Shadows, ALevelObjectCastsItsFootprintUnderItselfAndFollowsItsHeading)
{
    auto crate = SceneObject::Create("Crate");
    Box("Body", crate.get(), {2.0f, 1.0f, 4.0f}, {0.0f, 0.5f, 0.0f});
    crate->GetTransform().SetPosition({3.0f, 0.0f, 7.0f});
    auto* shadow = crate->AddComponent<DropShadow>().get();
    ExpectVec(shadow->_vecObjectSize, {1.0f, 0.5f, 2.0f}, "half extents");
    Platform::Projector* projector = shadow->ShadowProjector();
    // The offsets are half of _vecObjectSize: 1.0 / 2 = 0.5 in x and 2.0 / 2 = 1.0 in z. The spans
    // are thus 1 and 2, which gives the aspect ratio 1 / 2 = 0.5 and an orthographic size equal to
    // the z span.
    ShadowBounds bounds = shadow->GetShadowBounds();
    EXPECT_NEAR(bounds._fXMaxOffset, 0.5f, 1e-4f);
    EXPECT_NEAR(bounds._fXMinOffset, -0.5f, 1e-4f);
    EXPECT_NEAR(bounds._fZMaxOffset, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds._fZMinOffset, -1.0f, 1e-4f);
    EXPECT_NEAR(projector->aspectRatio, 0.5f, 1e-4f);
    EXPECT_NEAR(projector->orthographicSize, 2.0f, 1e-4f);
    ExpectVec(projector->GetTransform().LocalPosition(), {0.0f, 0.5f, 0.0f}, "centred under the offset");
    ExpectVec(projector->GetTransform().Forward(), {0.0f, -1.0f, 0.0f}, "looks straight down");

    // Only the heading may pass to the projector. If it also took on pitch or roll, the shadow
    // would be thrown sideways instead of onto the ground.
    crate->GetTransform().SetRotation(Quat::Euler(0.0f, 30.0f, 0.0f));
    engine.RunFrame(0.02f);
    EXPECT_NEAR(projector->GetTransform().EulerAngles().y, 30.0f, 0.01f) << "turns with the heading";
    ExpectVec(projector->GetTransform().Forward(), {0.0f, -1.0f, 0.0f}, "still down");

    // Tipped onto its side the footprint grows by the object's height on one side.
    crate->GetTransform().SetRotation(Quat::Euler(0.0f, 0.0f, 90.0f));
    engine.RunFrame(0.02f);
    bounds = shadow->GetShadowBounds();
    EXPECT_GT(bounds._fXMaxOffset - bounds._fXMinOffset, 0.4f);
    // The bound is tiny but above zero, so the projection keeps some width however the object is
    // tipped.
    EXPECT_GE(projector->aspectRatio, 0.01f / 9000.1f);
}

TEST_F(Shadows, CarsMeasureByTheirGroundShadowAndUseTheGarageTexture)
{
    auto car = SceneObject::Create("Car");
    car->GetTransform().SetPosition({1.0f, 0.3f, 0.0f});
    Box("Body", car.get(), {1.8f, 1.2f, 4.2f}, {0.0f, 0.6f, 0.0f});
    // Found by its name, this flat mesh is measured in place of the body, whose half height of 0.6
    // would otherwise show in the size.
    auto* ground = Box("GroundShadow", car.get(), {2.0f, 0.0f, 4.6f}, {0.0f, -0.2f, 0.2f});
    (void)ground;
    auto material = std::make_shared<Platform::Material>(Platform::Shader::Find("Projector/Multiply"), "Shadow");
    auto blob = std::make_shared<Platform::Texture2D>(4, 4, Platform::TextureFormat::RGBA32);
    auto garage = std::make_shared<Platform::Texture2D>(4, 4, Platform::TextureFormat::RGBA32);
    // On an active object the component would wake inside AddComponent, before its material and
    // textures are set. While the object is inactive it waits for SetActive(true) below.
    car->SetActive(false);
    auto* shadow = car->AddComponent<CarDropShadow>().get();
    shadow->_matCarShadowMaterial = material;
    shadow->_texShadowTexture = blob;
    shadow->_texGarageTexture = garage;
    car->SetActive(true);
    ExpectVec(shadow->_vecObjectSize, {1.0f, 0.0f, 2.3f}, "from the ground mesh");
    // Only x and z come from the ground mesh's local centre; y is 0.5 whatever the mesh's own
    // height, here −0.2.
    ExpectVec(shadow->_vecShadowProjectorOffset, {0.0f, 0.5f, 0.2f}, "its centre, 0.5 up");
    Platform::Projector* projector = shadow->ShadowProjector();
    ASSERT_NE(projector->material, nullptr);
    EXPECT_NE(projector->material, material) << "a copy of its own";
    // Outside the garage the general shadow texture is used, in the slot _ShadowTex. In the garage
    // scene below, the garage texture goes into _MainTex instead.
    EXPECT_EQ(projector->material->GetTexture("_ShadowTex"), blob);

    // An empty scene under this name will do. The frame after the load lets the change take effect
    // before the next car wakes in it.
    Platform::Scenes::Register("Garage", [] {});
    Platform::Scenes::Load("Garage");
    engine.RunFrame(0.02f);
    ASSERT_EQ(Platform::Scenes::ActiveSceneName(), "Garage");
    auto other = SceneObject::Create("GarageCar");
    Box("Body", other.get(), {1.8f, 1.2f, 4.2f}, {0.0f, 0.6f, 0.0f});
    other->SetActive(false);
    auto* inGarage = other->AddComponent<CarDropShadow>().get();
    // Neither a material nor a general texture is set on this one, so its projector depends on the
    // shared material.
    inGarage->_texGarageTexture = garage;
    other->SetActive(true);
    EXPECT_NEAR(inGarage->_vecObjectSize.y, 0.6f, 1e-4f) << "no GroundShadow: measured from its meshes";
    ASSERT_NE(inGarage->ShadowProjector()->material, nullptr) << "copied from the shared shadow material";
    EXPECT_EQ(inGarage->ShadowProjector()->material->GetTexture("_MainTex"), garage);
}

class Particles : public testing::Test {
protected:
    void SetUp() override
    {
        auto object = SceneObject::Create("Smoke");
        system = object->AddComponent<Platform::ParticleSystem>().get();
        // The system emits nothing by itself and gives no speed, so a test sees just the particles
        // it added, changed by nothing but the component under test. World space lets positions be
        // compared without regard to the object's place.
        system->playOnAwake = false;
        system->rateOverTime = 0.0f;
        system->simulationSpace = Platform::ParticleSpace::World;
        system->startSpeed = 0.0f;
    }
    // Emits one particle at rest and then rewrites its remaining lifetime, because the emission
    // sets only the full one. The age is start minus remaining, so 5.0 and 3.8 make a particle 1.2
    // old. The new particle is taken to be the last in the list, and the tests count on that order
    // for their indices.
    void Add(const Vec3& at, float start, float remaining, float size = 1.0f)
    {
        Platform::EmitParams p;
        p.position = at;
        p.velocity = Vec3::Zero();
        p.startLifetime = start;
        p.startSize = size;
        system->Emit(p, 1);
        std::vector<Platform::Particle> all;
        system->GetParticles(all);
        all.back().remainingLifetime = remaining;
        system->SetParticles(all);
    }
    Platform::Engine engine;
    Platform::ParticleSystem* system = nullptr;
};

TEST_F(Particles, CullKillsOnlyWhatIsBelowTheGround)
{
    system->Object().AddComponent<ParticleCull>();
    Add({0.0f, 0.0f, 0.0f}, 5.0f, 5.0f);
    Add({1.0f, -0.001f, 0.0f}, 5.0f, 5.0f);
    Add({2.0f, 3.0f, 0.0f}, 5.0f, 5.0f);
    // A frame of zero length runs the components but lets no time pass, so the ages and positions
    // set by Add stay exact.
    engine.RunFrame(0.0f);
    ASSERT_EQ(system->ParticleCount(), 2);
    EXPECT_FLOAT_EQ(system->Particles()[0].position.y, 0.0f) << "exactly on the ground stays";
}

TEST_F(Particles, FloorLiftsParticlesByTheirGrowingSize)
{
    // The size that counts is startSize × age / lifetime: for the second particle 2 × (4 − 2) / 4
    // = 1. A particle below (size + heightOffset) / 2 is raised to that height; one above it is
    // not pulled down.
    system->Object().AddComponent<ParticleFloor>()->heightOffset = 0.4f;
    Add({0.0f, -1.0f, 0.0f}, 4.0f, 4.0f, 2.0f); // newborn: size 0
    Add({1.0f, -1.0f, 0.0f}, 4.0f, 2.0f, 2.0f); // half way: size 1
    Add({2.0f, 5.0f, 0.0f}, 4.0f, 2.0f, 2.0f);  // high up: untouched
    engine.RunFrame(0.0f);
    auto p = system->Particles();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(p[0].position.y, 0.2f, 1e-5f) << "offset / 2";
    EXPECT_NEAR(p[1].position.y, 0.7f, 1e-5f) << "(1 + 0.4) / 2";
    EXPECT_NEAR(p[2].position.y, 5.0f, 1e-5f);
    EXPECT_FLOAT_EQ(p[1].position.x, 1.0f);
}

TEST_F(Particles, LifeControlThinsParticlesInsideTheAgeWindowOnly)
{
    auto* life = system->Object().AddComponent<ParticleLifeControl>().get();
    life->_bActivateParticleRemoval = true;
    // The window runs from 1.0 to 1.0 + 0.5 = 1.5, with the end left out. Removal goes by chance,
    // and a percent of 1 means certainty, so the count below does not depend on luck.
    life->_fRemovalTime = 1.0f;
    life->_fRemovalWindow = 0.5f;
    life->_fRemovalPercent = 1.0f;
    Add({0, 1, 0}, 5.0f, 4.5f); // age 0.5: before
    Add({0, 1, 0}, 5.0f, 3.8f); // age 1.2: inside
    Add({0, 1, 0}, 5.0f, 3.5f); // age 1.5: at the end, outside
    Add({0, 1, 0}, 5.0f, 2.0f); // age 3: after
    engine.RunFrame(0.0f);
    EXPECT_EQ(system->ParticleCount(), 3);
    life->_fRemovalPercent = 0.0f;
    // Joins the three that are left, again at age 1.2 inside the window, so that the chance of 0
    // has something to spare.
    Add({0, 1, 0}, 5.0f, 3.8f);
    engine.RunFrame(0.0f);
    EXPECT_EQ(system->ParticleCount(), 4) << "a chance of 0 removes none";
}

TEST_F(Particles, SubEmitterMovesNewbornsOnceToAnEmitPoint)
{
    auto point = SceneObject::Create("Exhaust");
    point->GetTransform().SetPosition({4.0f, 1.0f, -2.0f});
    auto* sub = system->Object().AddComponent<ParticleSubEmmitterBasic>().get();
    sub->_prsParticleEmmiter = system;
    sub->_trnTargetParticleEmitPoints = {point.get()};
    // Particles younger than this count as newborn and are moved to the emit point.
    sub->_fMaxParticleReposAge = 0.1f;
    Add({0, 0, 0}, 2.0f, 1.95f); // age 0.05: moved
    Add({9, 9, 9}, 2.0f, 1.0f);  // old: stays
    engine.RunFrame(0.0f);
    auto p = system->Particles();
    ExpectVec(p[0].position, {4.0f, 1.0f, -2.0f}, "at the emit point");
    // The remaining life drops from 1.95 to 1.9, which makes the age 2.0 − 1.9 = 0.1 and ends its
    // time as a newborn. Otherwise it would be pulled back to the emit point on later frames as
    // well.
    EXPECT_NEAR(p[0].remainingLifetime, 1.9f, 1e-5f) << "aged past the limit, so it moves once";
    ExpectVec(p[1].position, {9, 9, 9}, "old particles stay");
}

TEST(ParticleShadows, CapturesEveryIntervalFramesAndFollowsQuality)
{
    Platform::Engine engine;
    auto holder = SceneObject::Create("SmokeShadows");
    // Kept inactive until the quality sets and the layer are filled in, since the component reads
    // them when it starts.
    holder->SetActive(false);
    auto* shadows = holder->AddComponent<ParticleShadowBasic>().get();
    shadows->LowConfig.CaptureInterval = 3;
    shadows->LowConfig.RenderTexture = Platform::RenderTexture::GetTemporary(64, 64);
    shadows->HighConfig.CaptureInterval = 1;
    shadows->MedConfig.CaptureInterval = 2;
    // A mask with the single bit of layer 9, which must reach the collector so that it draws that
    // layer and nothing else.
    shadows->_lrmShadowLayer = 1 << 9;
    holder->SetActive(true);
    engine.RunFrame(0.02f); // start
    ASSERT_NE(shadows->_camShadowCollector(), nullptr);
    ASSERT_NE(shadows->_proShadowProjector(), nullptr);
    EXPECT_EQ(shadows->_camShadowCollector()->Object().Name(), "ShadowCollector");
    EXPECT_FALSE(shadows->_camShadowCollector()->Enabled()) << "captures are made by hand";
    EXPECT_EQ(shadows->_camShadowCollector()->cullingMask, 1 << 9);
    ExpectVec(shadows->_camShadowCollector()->GetTransform().LocalPosition(), {0, 0, -30.0f}, "half the far distance back");
    shadows->OnQualityChange(VelkorQualityLevel::Low);
    // Read after the quality change, so captures made before it do not count.
    int framesCaptured = 0, captures = shadows->Captures();
    // Any 12 frames in a row hold exactly four multiples of 3, so the result does not depend on
    // where the frame counter stands.
    for (int i = 0; i < 12; ++i) {
        engine.RunFrame(0.02f);
        if (shadows->Captures() > captures) {
            EXPECT_EQ(shadows->LastCaptureFrame() % 3, 0) << "frame " << shadows->LastCaptureFrame();
            ++framesCaptured;
            captures = shadows->Captures();
        }
    }
    EXPECT_EQ(framesCaptured, 4);
    shadows->OnQualityChange(static_cast<VelkorQualityLevel>(25));
    EXPECT_EQ(shadows->_iShadowCaptureInterval, 3) << "any other level takes the low set";
    shadows->OnQualityChange(VelkorQualityLevel::Medium);
    EXPECT_EQ(shadows->_iShadowCaptureInterval, 2);
}

} // namespace
