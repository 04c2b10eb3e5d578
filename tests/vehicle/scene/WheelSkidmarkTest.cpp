#include "SceneTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scenes.h"
#include "platform/math/Random.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelSkidmark.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using Platform::Vec3;
using Ruvex::RUVEXWheelSkidmark;
using SceneTest::FakeWheel;

namespace {

// A skidding wheel rolling forward 0.25 m a frame on marked asphalt.
struct SkidRig {
    Platform::Engine engine;
    std::shared_ptr<Ruvex::RUVEXMaterial> asphalt = std::make_shared<Ruvex::RUVEXMaterial>();
    FakeWheel wheel;
    RUVEXWheelSkidmark* marks = nullptr;
    float z = 0.0f;

    explicit SkidRig(int ringSize = 256)
    {
        wheel.material = asphalt.get();
        wheel.saVolValue = 1.5f;
        std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Wheel");
        object->SetActive(false);
        object->AddComponent<SceneTest::FakeAccessor>(&wheel);
        marks = object->AddComponent<RUVEXWheelSkidmark>().get();
        marks->m_maxMarkCount = ringSize;
        object->SetActive(true);
    }
    // One frame with the footprint moved on by step metres.
    void Frame(float step = 0.25f)
    {
        z += step;
        wheel.FootprintAt(0.0f, z);
        engine.RunFrame(0.02f);
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i) Frame();
    }
    int OpenSize() const
    {
        return marks->_activeSize[static_cast<size_t>((marks->m_markCount + marks->m_first) % marks->RingSize())];
    }
    int Quads() const { return marks->DrawnVertexCount() / 4; }
    const Platform::Mesh& Mesh() const { return *marks->ActiveMesh(); }
};

// Marks on a wheel object of their own, fed by the test (no wheel behind them).
std::shared_ptr<RUVEXWheelSkidmark> ManualMarks(int ring)
{
    std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Wheel");
    object->SetActive(false);
    auto marks = object->AddComponent<RUVEXWheelSkidmark>();
    marks->m_maxMarkCount = ring;
    marks->m_manualUpdate = true;
    object->SetActive(true);
    return marks;
}

} // namespace

TEST(WheelSkidmark, BuildsARenderObjectAndAMeshSizedByTheRing)
{
    struct Case {
        int ring;
    };
    for (Case c : {Case{256}, Case{512}, Case{1024}}) {
        SkidRig rig(c.ring);
        SCOPED_TRACE(c.ring);
        Platform::SceneObject* holder = Platform::SceneObject::Find("Skidmark Renderer");
        ASSERT_NE(nullptr, holder);
        EXPECT_EQ(holder, rig.marks->RenderObject());
        EXPECT_FLOAT_EQ(0.01f, holder->GetTransform().Position().y);
        auto* renderer = holder->GetComponent<Platform::MeshRenderer>();
        ASSERT_NE(nullptr, renderer);
        EXPECT_EQ(-1, renderer->sortingOrder);
        EXPECT_FALSE(renderer->receiveShadows);
        EXPECT_EQ(Platform::ShadowCasting::Off, renderer->shadowCasting);
        EXPECT_EQ(rig.marks->ActiveMesh(), holder->GetComponent<Platform::MeshFilter>()->SharedMesh());

        const Platform::Mesh& mesh = rig.Mesh();
        EXPECT_EQ(4 * c.ring - 4, mesh.VertexCount());
        const std::vector<int> triangles = mesh.Triangles();
        ASSERT_EQ(static_cast<size_t>(6 * (c.ring - 1)), triangles.size());
        // The last quad uses the last vertex: the whole mesh is reachable.
        const size_t q = static_cast<size_t>(c.ring - 2);
        EXPECT_EQ((std::vector<int>{int(4 * q), int(4 * q + 1), int(4 * q + 2), int(4 * q + 2), int(4 * q + 1),
                                    int(4 * q + 3)}),
                  std::vector<int>(triangles.end() - 6, triangles.end()));
        EXPECT_EQ(Platform::Vec2(1.0f, 0.0f), mesh.UV()[1]);
        EXPECT_FLOAT_EQ(0.0f, mesh.Colors()[5].a);
        EXPECT_EQ(c.ring, rig.marks->RingSize());

        // A strip as long as the ring fills every quad of it.
        rig.Frames(c.ring + 10);
        EXPECT_EQ(c.ring, rig.OpenSize());
        EXPECT_EQ(c.ring - 1, rig.Quads());
    }
}

TEST(WheelSkidmark, AStripStartsGrowsAndEndsWithTheSkid)
{
    SkidRig rig;
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(2, rig.OpenSize());
    EXPECT_EQ(0, rig.Quads()) << "two points are not drawn";
    rig.Frame();
    ASSERT_EQ(2, rig.Quads());

    // Quads join consecutive footprints: left and right edges of the earlier point, then the later.
    const Platform::Mesh& mesh = rig.Mesh();
    EXPECT_EQ(Vec3(-0.1f, 0.0f, 0.25f), mesh.Vertices()[0]);
    EXPECT_EQ(Vec3(0.1f, 0.0f, 0.25f), mesh.Vertices()[1]);
    EXPECT_EQ(Vec3(-0.1f, 0.0f, 0.5f), mesh.Vertices()[2]);
    EXPECT_EQ(Vec3(0.1f, 0.0f, 0.5f), mesh.Vertices()[3]);
    EXPECT_EQ(mesh.Vertices()[2], mesh.Vertices()[4]);
    // Opacity fades in from the tail and is 0 at the head; v runs with length x 0.5.
    EXPECT_FLOAT_EQ(0.0f, mesh.Colors()[0].a);
    EXPECT_FLOAT_EQ(0.1f, mesh.Colors()[2].a);
    EXPECT_FLOAT_EQ(0.0f, mesh.Colors()[7].a);
    EXPECT_FLOAT_EQ(1.0f, mesh.Colors()[0].r);
    EXPECT_FLOAT_EQ(0.125f, mesh.UV()[2].y);
    EXPECT_FLOAT_EQ(1.0f, mesh.UV()[3].x);

    rig.Frames(7);
    EXPECT_EQ(10, rig.OpenSize());
    EXPECT_EQ(9, rig.Quads());
    // Past the fade-in the opacity holds at its maximum.
    EXPECT_FLOAT_EQ(0.4f, rig.Mesh().Colors()[4 * 6 + 2].a);
    EXPECT_NEAR(2.25f * 0.5f, rig.Mesh().UV()[4 * 8 + 2].y, 1e-5f);

    // The skid ends: the strip is finished and stays drawn.
    rig.wheel.saVolValue = 1.0f;
    rig.Frames(3);
    EXPECT_EQ(1, rig.marks->m_markCount);
    EXPECT_EQ(0, rig.OpenSize());
    EXPECT_EQ(9, rig.Quads());

    // A new skid starts a new strip with its own length.
    rig.wheel.srVolValue = 0.8f;
    rig.Frames(4);
    EXPECT_EQ(4, rig.OpenSize());
    EXPECT_EQ(9 + 3, rig.Quads());
    EXPECT_FLOAT_EQ(0.0f, rig.Mesh().UV()[4 * 9].y);
}

TEST(WheelSkidmark, WhatEndsAStrip)
{
    Ruvex::RUVEXMaterial grass;
    grass.surfaceType(Ruvex::SurfaceType::Grass);
    struct PlainSurface final : Ruvex::IMaterial {
        float rollFriction() const override { return 0.01f; }
        float bumpMin() const override { return 0.0f; }
        float bumpMax() const override { return 0.0f; }
        float bumpScale() const override { return 30.0f; }
        float friction() const override { return 1.0f; }
        Ruvex::SurfaceType surfaceType() const override { return Ruvex::SurfaceType::Asphalt; }
    } plain;

    struct Case {
        const char* name;
        std::function<void(FakeWheel&)> change;
        bool ends;
    };
    const Case cases[] = {
        {"grass", [&](FakeWheel& w) { w.material = &grass; }, true},
        {"surface without the kit's material", [&](FakeWheel& w) { w.material = &plain; }, true},
        {"default surface", [](FakeWheel& w) { w.material = &Ruvex::DefaultSurfaceMaterial::Shared(); }, true},
        {"no surface", [](FakeWheel& w) { w.material = nullptr; }, true},
        {"airborne", [](FakeWheel& w) { w.contact = false; }, true},
        {"slip angle volume at 1.4", [](FakeWheel& w) { w.saVolValue = 1.4f; }, true},
        {"slip ratio volume 0.75 alone",
         [](FakeWheel& w) {
             w.saVolValue = 0.0f;
             w.srVolValue = 0.75f;
         },
         false},
        {"disabled wheel", [](FakeWheel& w) { w.isEnabled = false; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkidRig rig;
        rig.Frames(4);
        c.change(rig.wheel);
        rig.Frame();
        EXPECT_EQ(c.ends ? 1 : 0, rig.marks->m_markCount);
    }
}

TEST(WheelSkidmark, NearPointsAreDroppedAndAStripNeedsThreePoints)
{
    SkidRig rig;
    rig.Frame();
    rig.Frame(0.05f);
    rig.Frame(0.04f);
    EXPECT_EQ(1, rig.OpenSize());
    rig.Frame(0.02f);  // 0.11 m from the last point kept
    rig.Frame(0.3f);
    EXPECT_EQ(3, rig.OpenSize());
    EXPECT_EQ(2, rig.Quads());
    EXPECT_NEAR(0.41f, rig.marks->m_prevLen, 1e-5f);
}

TEST(WheelSkidmark, ALongStripWrapsAroundTheRing)
{
    SkidRig rig(16);
    rig.Frames(40);
    EXPECT_FALSE(rig.marks->m_firstTime);
    EXPECT_EQ(16, rig.OpenSize());
    EXPECT_EQ(15, rig.Quads());
    // The oldest kept point is the 25th: points 1..24 were overwritten one by one.
    EXPECT_NEAR(25 * 0.25f, rig.Mesh().Vertices()[0].z, 1e-4f);
    EXPECT_NEAR(40 * 0.25f, rig.Mesh().Vertices()[59].z, 1e-4f);
}

TEST(WheelSkidmark, OverwrittenStripsLeaveTheRingAndAreNotDrawn)
{
    SkidRig rig(16);
    // Three strips of five points.
    for (int s = 0; s < 3; ++s) {
        rig.wheel.saVolValue = 1.5f;
        rig.Frames(5);
        rig.wheel.saVolValue = 0.0f;
        rig.Frame();
    }
    EXPECT_EQ(3, rig.marks->m_markCount);
    EXPECT_EQ(12, rig.Quads());

    // A fourth strip of eight points takes the last free slot, then overwrites the first strip
    // and two points of the second.
    rig.wheel.saVolValue = 1.5f;
    rig.Frames(8);
    EXPECT_EQ(2, rig.marks->m_markCount);
    EXPECT_EQ(1, rig.marks->m_first);
    EXPECT_EQ(3, rig.marks->_activeSize[1]);
    EXPECT_EQ(2 + 4 + 7, rig.Quads());

    // Once the second strip is down to two points it is no longer drawn.
    rig.Frames(1);
    EXPECT_EQ(2, rig.marks->_activeSize[1]);
    EXPECT_EQ(4 + 8, rig.Quads());
    // Nothing past the drawn quads shows: no opacity, no area.
    const Platform::Mesh& mesh = rig.Mesh();
    for (int i = rig.marks->DrawnVertexCount(); i < mesh.VertexCount(); ++i) {
        EXPECT_FLOAT_EQ(0.0f, mesh.Colors()[static_cast<size_t>(i)].a) << i;
        EXPECT_EQ(mesh.Vertices()[0], mesh.Vertices()[static_cast<size_t>(i)]) << i;
    }
}

// Any order of points and stops gives the strips a plain model gives: each strip its points in
// order, the oldest point leaving once the ring holds more than it can, at most ring - 1
// finished strips (the oldest leaves whole when one more finishes), and a strip drawn from its
// third point on.
TEST(WheelSkidmark, RingAgreesWithAModelOfStripsUnderRandomSkids)
{
    for (int ring : {4, 8, 16}) {
        SCOPED_TRACE(ring);
        Platform::Engine engine;
        auto marks = ManualMarks(ring);

        std::deque<std::vector<int>> model(1);  // oldest first; the last one is open
        int total = 0;
        Platform::Random random(static_cast<std::uint32_t>(ring));
        for (int step = 0, id = 0; step < 3000; ++step) {
            if (random.Range(0, 4) == 0) {
                marks->StopMark();
                if (!model.back().empty()) {
                    if (static_cast<int>(model.size()) - 1 >= ring - 1) {
                        total -= static_cast<int>(model.front().size());
                        model.pop_front();
                    }
                    model.emplace_back();
                }
            } else {
                ++id;
                marks->AddMark(Vec3(static_cast<float>(id), 0.0f, 0.0f), Vec3(static_cast<float>(id), 0.0f, 1.0f));
                model.back().push_back(id);
                if (++total > ring) {
                    model.front().erase(model.front().begin());
                    --total;
                    if (model.front().empty() && model.size() > 1) model.pop_front();
                }
            }
            marks->RebuildMesh();

            std::vector<float> expected;  // left x of each quad's two points
            for (const auto& strip : model)
                if (strip.size() > 2)
                    for (size_t k = 1; k < strip.size(); ++k) {
                        expected.push_back(static_cast<float>(strip[k - 1]));
                        expected.push_back(static_cast<float>(strip[k]));
                    }
            std::vector<float> drawn;
            const auto& v = marks->ActiveMesh()->Vertices();
            for (int q = 0; q < marks->DrawnVertexCount() / 4; ++q) {
                drawn.push_back(v[static_cast<size_t>(4 * q)].x);
                drawn.push_back(v[static_cast<size_t>(4 * q + 2)].x);
            }
            ASSERT_EQ(expected, drawn) << "step " << step;
            ASSERT_LE(marks->m_markCount, ring - 1);
        }
    }
}

TEST(WheelSkidmark, ChangingTyresBlownDropsOnePointAndMarksTheRest)
{
    SkidRig rig;
    rig.Frames(3);
    rig.marks->TyresBlown(true);
    rig.Frame();
    EXPECT_EQ(3, rig.OpenSize()) << "the first point after the change is dropped";
    rig.Frames(3);
    EXPECT_EQ(6, rig.OpenSize());
    const Platform::Mesh& mesh = rig.Mesh();
    EXPECT_FLOAT_EQ(1.0f, mesh.Colors()[4 * 1].r);   // quad 1 starts at point 2 (intact)
    EXPECT_FLOAT_EQ(0.0f, mesh.Colors()[4 * 2 + 2].r); // quad 2 ends at the first blown point
    EXPECT_FLOAT_EQ(0.0f, mesh.Colors()[4 * 4].r);
    // The gap across the dropped point still counts toward the length (0.75 m to 1.25 m).
    EXPECT_NEAR(1.0f * 0.5f, mesh.UV()[4 * 2 + 2].y, 1e-5f);
}

TEST(WheelSkidmark, AFootprintThatIsNotANumberTakesTheLastValidOne)
{
    SkidRig rig;
    rig.Frames(3);
    rig.z += 0.25f;
    rig.wheel.FootprintAt(0.0f, rig.z);
    rig.wheel.left.x = std::numeric_limits<float>::quiet_NaN();
    rig.wheel.right.z = std::numeric_limits<float>::quiet_NaN();
    rig.engine.RunFrame(0.02f);
    ASSERT_EQ(4, rig.OpenSize());
    const Platform::Mesh& mesh = rig.Mesh();
    EXPECT_EQ(Vec3(-0.1f, 0.0f, 1.0f), mesh.Vertices()[4 * 2 + 2]);
    EXPECT_EQ(Vec3(0.1f, 0.0f, 0.75f), mesh.Vertices()[4 * 2 + 3]);
    for (const Vec3& v : mesh.Vertices()) ASSERT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
}

TEST(WheelSkidmark, TheGarageHasNoMarks)
{
    Platform::Engine engine;
    FakeWheel wheel;
    Ruvex::RUVEXMaterial asphalt;
    wheel.material = &asphalt;
    wheel.saVolValue = 1.5f;
    RUVEXWheelSkidmark* marks = nullptr;
    Platform::Scenes::Register("Garage", [&] { marks = SceneTest::WheelObjectWith<RUVEXWheelSkidmark>(wheel).get(); });
    Platform::Scenes::Load("Garage");
    engine.RunFrame(0.02f);
    ASSERT_NE(nullptr, marks);
    for (int i = 0; i < 5; ++i) {
        wheel.FootprintAt(0.0f, 0.3f * static_cast<float>(i));
        engine.RunFrame(0.02f);
    }
    EXPECT_EQ(nullptr, Platform::SceneObject::Find("Skidmark Renderer"));
    EXPECT_EQ(nullptr, marks->ActiveMesh());
    EXPECT_EQ(0, marks->DrawnVertexCount());
}

TEST(WheelSkidmark, DisablingDropsTheRingAndTheRenderObjectAndANewSizeApplies)
{
    SkidRig rig(256);
    rig.Frames(5);
    rig.marks->SetEnabled(false);
    rig.engine.RunFrame(0.02f);
    EXPECT_EQ(nullptr, Platform::SceneObject::Find("Skidmark Renderer"));
    EXPECT_EQ(nullptr, rig.marks->ActiveMesh());
    EXPECT_TRUE(rig.marks->_activeMarks.empty());
    rig.marks->AddMark(Vec3(0, 0, 0), Vec3(1, 0, 0));  // nothing to write to; no harm
    rig.marks->StopMark();

    // As the quality level does: a new ring size, then off and on again.
    rig.marks->m_maxMarkCount = 512;
    rig.marks->SetEnabled(true);
    EXPECT_EQ(512, rig.marks->RingSize());
    EXPECT_EQ(4 * 512 - 4, rig.Mesh().VertexCount());
    EXPECT_EQ(0, rig.Quads());
    rig.Frames(3);
    EXPECT_EQ(2, rig.Quads());
}

TEST(WheelSkidmark, ARingTooSmallIsRaisedWithALogLine)
{
    Platform::LogCapture log;
    SkidRig rig(1);
    EXPECT_TRUE(log.Contains("[RUVEXWheelSkidmark] Ring size 1 out of range"));
    EXPECT_EQ(RUVEXWheelSkidmark::kMinMarkCount, rig.marks->RingSize());
    rig.Frames(10);
    EXPECT_EQ(RUVEXWheelSkidmark::kMinMarkCount - 1, rig.Quads());
}

TEST(WheelSkidmark, ManualUpdateLeavesMarksToTheCaller)
{
    SkidRig rig;
    rig.marks->m_manualUpdate = true;
    rig.Frames(5);
    EXPECT_EQ(0, rig.OpenSize());
    for (int i = 0; i < 4; ++i)
        rig.marks->AddMark(Vec3(0.0f, 0.0f, static_cast<float>(i)), Vec3(0.3f, 0.0f, static_cast<float>(i)));
    rig.Frame();
    EXPECT_EQ(3, rig.Quads());
}

// The rebuild writes only what changed; the mesh it gives is the one written whole from the
// ring, to the bit, bounds included, under any order of points, stops and blown tyres.
TEST(WheelSkidmark, RebuildingByPartsGivesTheWholeMeshToTheBit)
{
    for (int ring : {4, 5, 16, 1024}) {
        SCOPED_TRACE(ring);
        Platform::Engine engine;
        auto parts = ManualMarks(ring);
        auto whole = ManualMarks(ring);
        Platform::Random random(static_cast<std::uint32_t>(ring) * 7u);
        float x = 0.0f;
        const int steps = ring < 100 ? 3000 : 6000;
        for (int step = 0; step < steps; ++step) {
            const int roll = random.Range(0, 40);
            // Mostly long skids; now and then a stop, a blown tyre, a point too near to keep,
            // or a few points before the next rebuild.
            int adds = roll == 0 ? 0 : (roll == 1 ? 3 : 1);
            if (roll == 0 || (ring < 100 && roll < 8)) {
                parts->StopMark();
                whole->StopMark();
            }
            if (roll == 2) {
                parts->TyresBlown(!parts->TyresBlown());
                whole->TyresBlown(!whole->TyresBlown());
            }
            for (int a = 0; a < adds; ++a) {
                x += roll == 3 ? 0.05f : 0.25f;
                const float y = random.Range(-1.0f, 1.0f);
                const Vec3 l(x, y, random.Range(-0.5f, 0.5f)), r(x + 0.1f, -y, random.Range(-0.5f, 0.5f));
                parts->AddMark(l, r);
                whole->AddMark(l, r);
            }
            parts->RebuildMesh();
            whole->RebuildMeshFully();
            const Platform::Mesh& a = *parts->ActiveMesh();
            const Platform::Mesh& b = *whole->ActiveMesh();
            ASSERT_EQ(whole->DrawnVertexCount(), parts->DrawnVertexCount()) << "step " << step;
            ASSERT_EQ(0, std::memcmp(b.Vertices().data(), a.Vertices().data(), b.Vertices().size() * sizeof(Vec3)))
                << "step " << step;
            ASSERT_EQ(0, std::memcmp(b.Colors().data(), a.Colors().data(), b.Colors().size() * sizeof(Platform::Color)))
                << "step " << step;
            ASSERT_EQ(0, std::memcmp(b.UV().data(), a.UV().data(), b.UV().size() * sizeof(Platform::Vec2))) << "step " << step;
            // The bounds as the mesh's own pass over every vertex finds them.
            Platform::Mesh check;
            check.SetVertices(a.Vertices());
            check.RecalculateBounds();
            ASSERT_EQ(check.GetBounds().Min(), a.GetBounds().Min()) << "step " << step;
            ASSERT_EQ(check.GetBounds().Max(), a.GetBounds().Max()) << "step " << step;
        }
    }
}
