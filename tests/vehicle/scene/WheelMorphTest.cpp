/*
 * Reshapes a small template wheel through RUVEXWheelMorph and checks the vertices against the rim
 * diameter, tyre width and profile set on the car. MorphRig hangs an object with a fake wheel and
 * the template mesh under a real car; a test sets sizes, runs a frame and reads the filter's mesh.
 * The component works on a copy held by the filter and starts from the authored vertices, so the
 * tests compare the two meshes. The later tests cover a disabled wheel, bad sub-mesh indices and a
 * mesh swapped at run time.
 */
#include "SceneTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "vehicle/Car.h"
#include "vehicle/CarBuilder.h"

#include <optional>
#include "vehicle/scene/WheelMorph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using Platform::Vec3;
using Ruvex::RUVEXWheelMorph;
using SceneTest::FakeWheel;

namespace {

// Distance from the x axis, which is the wheel's axle, so a change of width does not alter it.
float Radial(const Vec3& v) { return std::sqrt(v.y * v.y + v.z * v.z); }

// A template wheel: sub-mesh 0 the rim (radius 0.15 m), sub-mesh 1 the tyre with a sidewall
// ring inside the morph limit (0.2 m) and a tread ring outside it (0.25 m), at x = +-0.1 m.
std::shared_ptr<Platform::Mesh> TemplateWheel()
{
    auto mesh = std::make_shared<Platform::Mesh>();
    std::vector<Vec3> v;
    const float radii[3] = {0.15f, 0.2f, 0.25f};
    // Gives 3 x 8 x 2 = 48 vertices: 0 to 15 rim, 16 to 31 sidewall, 32 to 47 tread, with even
    // indices at x = -0.1. The tests rely on this order.
    for (float r : radii)
        for (int k = 0; k < 8; ++k) {
            // Steps of 45 degrees from the +y axis, so k = 0 and k = 4 lie on that axis and the
            // mesh height equals the full diameter.
            float a = 0.7853982f * static_cast<float>(k);
            for (float x : {-0.1f, 0.1f}) v.push_back(Vec3(x, r * std::cos(a), r * std::sin(a)));
        }
    mesh->SetVertices(v);
    mesh->SetSubMeshCount(2);
    auto ring = [](int first) {
        std::vector<int> t;
        for (int k = 0; k < 8; ++k) {
            // The modulo closes the ring: for first = 16 and k = 7, a is 30 and b is back at 16.
            int a = first + 2 * k, b = first + 2 * ((k + 1) % 8);
            t.insert(t.end(), {a, a + 1, b, b, a + 1, b + 1});
        }
        return t;
    };
    mesh->SetTriangles(ring(0), 0);
    std::vector<int> tyre = ring(16);
    std::vector<int> tread = ring(32);
    tyre.insert(tyre.end(), tread.begin(), tread.end());
    mesh->SetTriangles(tyre, 1);
    mesh->RecalculateBounds();
    return mesh;
}

struct MorphRig {
    Platform::Engine engine;
    FakeWheel wheel;
    Ruvex::Car* car = nullptr;
    std::shared_ptr<Platform::Mesh> authored = TemplateWheel();
    Platform::MeshFilter* filter = nullptr;
    RUVEXWheelMorph* morph = nullptr;

    explicit MorphRig(Ruvex::WheelIndex index = Ruvex::WheelIndex::FrontLeft, int rimSubMesh = 0)
    {
        std::optional<Ruvex::CarLayout> layout = Ruvex::LoadDefaultCarLayout();
        EXPECT_TRUE(layout.has_value());
        car = Ruvex::BuildCar(*layout, Vec3(0.0f, 0.5f, 0.0f), Platform::Quat::Identity(), 8, ~(1u << 8));
        auto object = Platform::SceneObject::Create("Wheel", &car->Object());
        // Inactive while it is wired, so the component starts with its mesh, car, slot and rim
        // index already set.
        object->SetActive(false);
        auto accessor = object->AddComponent<SceneTest::FakeAccessor>(&wheel);
        accessor->car(car);
        accessor->index(index);
        filter = object->AddComponent<Platform::MeshFilter>().get();
        filter->SetSharedMesh(authored);
        morph = object->AddComponent<RUVEXWheelMorph>().get();
        morph->UpdateWheelPart();
        // Written after UpdateWheelPart so that the index passed to the rig is the one in force at
        // activation.
        morph->m_discWheelPart.subMeshIndex = rimSubMesh;
        object->SetActive(true);
    }
    // Changes one axle and leaves the other alone. The rim is in inches, the width in millimetres
    // and the profile in percent of the width.
    void Sizes(bool front, float rimInches, float widthMm, float profile)
    {
        if (front) {
            car->frontTyreDiscDiam(rimInches);
            car->frontTyreWidth(widthMm);
            car->frontTyreProfile(profile);
        } else {
            car->rearTyreDiscDiam(rimInches);
            car->rearTyreWidth(widthMm);
            car->rearTyreProfile(profile);
        }
    }
    // Refers to the filter's current mesh, so a test that needs the shape from before a frame must
    // take a copy.
    const std::vector<Vec3>& Vertices() const { return filter->SharedMesh()->Vertices(); }
};

} // namespace

TEST(WheelMorph, TheMeshFitsRimAndTyreSizes)
{
    struct Case {
        float rim, width, profile;
        float disc, wheelDiam;
    };
    // The last two columns are the expected metres: 16 in is 0.4064, and two sidewalls of 0.225 x
    // 0.6 add 0.27, giving 0.6764.
    const Case cases[] = {
        {16.0f, 225.0f, 60.0f, 0.4064f, 0.6764f},
        {18.0f, 245.0f, 40.0f, 0.4572f, 0.6532f},
        {14.0f, 175.0f, 70.0f, 0.3556f, 0.6006f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rim);
        MorphRig rig;
        rig.Sizes(true, c.rim, c.width, c.profile);
        rig.engine.RunFrame(0.02f);
        EXPECT_NEAR(c.wheelDiam * 0.5f, rig.morph->_fWheelRadious, 1e-4f);
        EXPECT_NEAR(c.width * 0.001f, rig.morph->_fWheelWidth, 1e-6f);

        // Width scales against the template's 0.2 m; rim and sidewall scale against a reference
        // diameter of 0.375 m, not the rim ring's own 0.3 m. For the first case sx is 1.125 and sr
        // about 1.084, taking the rim radius from 0.15 to about 0.163.
        const float sx = c.width * 0.001f / 0.2f, sr = c.disc / 0.375f;
        const std::vector<Vec3>& v = rig.Vertices();
        const std::vector<Vec3>& a = rig.authored->Vertices();
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_NEAR(a[i].x * sx, v[i].x, 1e-5f) << i;
            float expected = i < 32 ? Radial(a[i]) * sr : c.wheelDiam * 0.5f;  // rim and sidewall scale, tread fits
            EXPECT_NEAR(expected, Radial(v[i]), 1e-4f) << i;
            // Radial directions are kept.
            EXPECT_NEAR(std::atan2(a[i].z, a[i].y), std::atan2(v[i].z, v[i].y), 1e-4f) << i;
        }
        // The tread is the tyre's outer diameter; bounds follow.
        EXPECT_NEAR(c.wheelDiam, rig.filter->SharedMesh()->GetBounds().Size().y, 1e-4f);
    }
}

TEST(WheelMorph, TemplateSizesChangeNothingAndTheAuthoredMeshIsKept)
{
    MorphRig rig;
    // These sizes make both factors 1: 14.7638 in is 0.375 m, and 0.375 + 2 x 0.2 x 0.3125 = 0.5
    // m, twice the tread radius.
    rig.Sizes(true, 14.7638f, 200.0f, 31.25f);
    rig.engine.RunFrame(0.02f);
    const std::vector<Vec3>& v = rig.Vertices();
    // Built afresh, so the comparison does not lean on the mesh that was handed to the component.
    const std::vector<Vec3> authored = TemplateWheel()->Vertices();
    ASSERT_EQ(authored.size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(0.0f, Vec3::Distance(authored[i], v[i]), 1e-5f) << i;

    rig.Sizes(true, 18.0f, 255.0f, 35.0f);
    rig.engine.RunFrame(0.02f);
    EXPECT_NE(rig.authored, rig.filter->SharedMesh()) << "the filter's own copy is reshaped";
    for (size_t i = 0; i < authored.size(); ++i) EXPECT_EQ(authored[i], rig.authored->Vertices()[i]);
}

TEST(WheelMorph, RemorphsFromTheAuthoredShapeOnlyWhenASizeChanges)
{
    MorphRig rig;
    rig.Sizes(true, 16.0f, 225.0f, 60.0f);
    rig.engine.RunFrame(0.02f);
    const std::vector<Vec3> first = rig.Vertices();

    // Unchanged sizes leave the mesh alone (a vertex moved by hand stays moved).
    std::vector<Vec3> touched = first;
    // Far outside the wheel, so a reshape would visibly overwrite it.
    touched[0] = Vec3(9.0f, 9.0f, 9.0f);
    rig.filter->SharedMesh()->SetVertices(touched);
    rig.engine.RunFrame(0.02f);
    EXPECT_EQ(Vec3(9.0f, 9.0f, 9.0f), rig.Vertices()[0]);

    // Each single size change reshapes from the authored vertices, never from the last shape.
    const std::function<void()> changes[] = {
        [&] { rig.car->frontTyreDiscDiam(17.0f); },
        [&] { rig.car->frontTyreWidth(205.0f); },
        [&] { rig.car->frontTyreProfile(45.0f); },
    };
    for (const auto& change : changes) {
        change();
        rig.engine.RunFrame(0.02f);
    }
    // Back to the first sizes after three reshapes: error carried over from one shape to the next
    // would show against the first result.
    rig.Sizes(true, 16.0f, 225.0f, 60.0f);
    rig.engine.RunFrame(0.02f);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(0.0f, Vec3::Distance(first[i], rig.Vertices()[i]), 1e-5f) << i;
}

TEST(WheelMorph, RearWheelsTakeTheRearTyre)
{
    MorphRig rig(Ruvex::WheelIndex::RearRight);
    // The front gets different sizes, so reading the wrong axle shows: its radius would be 0.3382
    // m, against 0.32835 m for the rear.
    rig.Sizes(true, 16.0f, 225.0f, 60.0f);
    rig.Sizes(false, 18.0f, 285.0f, 35.0f);
    rig.engine.RunFrame(0.02f);
    EXPECT_NEAR((0.4572f + 0.285f * 0.35f * 2.0f) * 0.5f, rig.morph->_fWheelRadious, 1e-4f);
    EXPECT_NEAR(0.285f, rig.morph->_fWheelWidth, 1e-6f);
}

TEST(WheelMorph, WithoutAWheelNothingChanges)
{
    MorphRig rig;
    rig.engine.RunFrame(0.02f);
    const std::vector<Vec3> before = rig.Vertices();
    const float radius = rig.morph->_fWheelRadious;
    rig.wheel.isEnabled = false;
    rig.Sizes(true, 19.0f, 275.0f, 30.0f);
    rig.engine.RunFrame(0.02f);
    EXPECT_EQ(radius, rig.morph->_fWheelRadious);
    EXPECT_EQ(before, rig.Vertices());
    rig.wheel.isEnabled = true;
    // The sizes set while the wheel was disabled are not lost; the first frame with the wheel back
    // applies them.
    rig.engine.RunFrame(0.02f);
    EXPECT_NEAR((0.4826f + 0.275f * 0.3f * 2.0f) * 0.5f, rig.morph->_fWheelRadious, 1e-4f);
}

TEST(WheelMorph, MissingMeshesOrSubMeshesDisableTheComponent)
{
    {
        // Capture starts before the rig so that it also covers the component's start-up.
        Platform::LogCapture log;
        MorphRig rig(Ruvex::WheelIndex::FrontLeft, 0);
        rig.morph->SetEnabled(false);
        // The template has sub-meshes 0 and 1, so 5 and 2 both miss; 2 is the first index past the
        // end.
        rig.morph->m_tyreWheelPart.subMeshIndex = 5;  // out of range
        rig.morph->m_discWheelPart.subMeshIndex = 2;  // out of range
        rig.morph->InitializeWheelMorph();
        EXPECT_FALSE(rig.morph->Enabled());
        EXPECT_FALSE(rig.morph->m_tyreMorphingOk);
        EXPECT_FALSE(rig.morph->m_discMorphingOk);
        EXPECT_TRUE(log.Contains("[RUVEXWheelMorph] No wheel mesh to reshape on Wheel"));
    }
    {
        // The rim on the tyre's own part is no rim: the tyre still morphs.
        MorphRig rig(Ruvex::WheelIndex::FrontLeft, -1);
        // One usable part keeps the component on; the block above shows it off when both parts
        // fail.
        EXPECT_TRUE(rig.morph->Enabled());
        EXPECT_TRUE(rig.morph->m_tyreMorphingOk);
        EXPECT_FALSE(rig.morph->m_discMorphingOk);
    }
    {
        Platform::LogCapture log;
        Platform::Engine engine;
        // Has neither a mesh filter nor a car, so both calls below must cope with finding no mesh.
        auto object = Platform::SceneObject::Create("Bare wheel");
        auto morph = object->AddComponent<RUVEXWheelMorph>();
        morph->UpdateWheelPart();
        morph->InitializeWheelMorph();
        EXPECT_FALSE(morph->Enabled());
    }
}

TEST(WheelMorph, AnotherMeshOnTheFilterIsTakenUp)
{
    MorphRig rig;
    rig.Sizes(true, 16.0f, 225.0f, 60.0f);
    rig.engine.RunFrame(0.02f);
    // A smaller template wheel (half size) replaces the mesh.
    auto other = TemplateWheel();
    std::vector<Vec3> half = other->Vertices();
    for (Vec3& v : half) v = v * 0.5f;
    other->SetVertices(half);
    rig.filter->SetSharedMesh(other);
    // The car's sizes have not changed since the last frame, so a reshape here can come only from
    // noticing the new mesh.
    rig.engine.RunFrame(0.02f);
    // Re-initialised: its sizes count as the template's again, so the car's sizes apply anew.
    EXPECT_NE(other, rig.filter->SharedMesh());
    // The halved rim radius of 0.075 scales to about 0.0813; an untouched mesh would still give
    // 0.075.
    EXPECT_NEAR(0.075f * 0.4064f / 0.375f, Radial(rig.Vertices()[0]), 1e-4f);
    EXPECT_EQ(rig.filter->SharedMesh(), rig.morph->m_tyreMesh);
}
