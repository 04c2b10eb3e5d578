/*
 * Checks the strip mesh that PathMesh lays along a path: grid size, triangle order, vertex
 * positions, texture coordinates, and what a later change to the strip or its path does. The
 * fixture owns the engine and one straight path. Strip makes an object on that path, or on another
 * one passed in, and runs a single frame, after which the mesh is built and Vertex can read it by
 * row and column. Tests that change a setting later must run another frame before they look again.
 */
#include "PathTestSupport.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "scoring/paths/PathMesh.h"

#include <functional>

using Platform::Vec3;

namespace {

class PathMeshTest : public ::testing::Test {
protected:
    // A straight path along +z, 10 m long and 2 m wide (left line at x = +1), its handles a third
    // of the way along so that z = 10 x progress.
    PathMeshTest()
    {
        // Handles at thirds make the cubic linear in its parameter. At 0.5 the inner points give
        // 0.375 x 3.333 + 0.375 x 6.667 = 3.75 and the end gives 0.125 x 10 = 1.25, so z is 5.
        // Other handle lengths would bend this relation, and the distances expected below would no
        // longer hold.
        const float third = 10.0f / 3.0f;
        pathObject = MakePath({{{0, 0, 0}, Vec3(0, 0, -third), Vec3(0, 0, third)},
                               {{0, 0, 10}, Vec3(0, 0, -third), Vec3(0, 0, third)}});
        path = pathObject->GetComponent<PathBase>();
    }

    // The object stays inactive until the path and the test's settings are in place, so the
    // component's first active frame already works with them. With no path passed in, the strip
    // lies on the fixture's straight one.
    PathMesh* Strip(const std::function<void(PathMesh&)>& setup, PathBase* on = nullptr)
    {
        auto object = Platform::SceneObject::Create("Strip");
        object->SetActive(false);
        auto mesh = object->AddComponent<PathMesh>();
        mesh->pathBase = on ? on : path;
        setup(*mesh);
        object->SetActive(true);
        // The returned pointer does not own the component, so the fixture keeps the object alive
        // until the test ends.
        strips.push_back(object);
        engine.RunFrames(1, 1.0f / 60.0f);
        return mesh.get();
    }

    static const Vec3& Vertex(const PathMesh& mesh, int row, int column)
    {
        // Vertices are stored row by row, from the left column to the right one. With two width
        // segments a row holds 3 vertices, so row 1, column 1 is index 4. Row and column must lie
        // inside the grid; the index is not checked here.
        return mesh.pathMesh->Vertices()[static_cast<size_t>(row * mesh.meshVertexWidthCount + column)];
    }

    // Declared first and so destroyed last, after the path and the strips that were created while
    // it existed.
    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> pathObject;
    PathBase* path = nullptr;
    std::vector<std::shared_ptr<Platform::SceneObject>> strips;
};

TEST_F(PathMeshTest, GridSizesAreClampedAndGiveTheirVertexAndTriangleCounts)
{
    struct Case { int rows, columns, n, w; };
    // Requested rows and columns, then the values expected after clamping: 500 rows become 100, 20
    // columns become 10, and 0 becomes 1 for either. The 3 x 2 grid passes unchanged and has 4 x 3
    // = 12 vertices and 6 x 3 x 2 = 36 indices.
    const Case cases[] = {{50, 1, 50, 1}, {500, 0, 100, 1}, {0, 20, 1, 10}, {3, 2, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " x " << c.columns);
        PathMesh* mesh = Strip([&](PathMesh& m) {
            m.pathMeshLengthSegments = c.rows;
            m.pathMeshWidthSegments = c.columns;
        });
        // The clamped sizes are written back to the settings themselves, so these fields no longer
        // hold what the test asked for.
        EXPECT_EQ(mesh->pathMeshLengthSegments, c.n);
        EXPECT_EQ(mesh->pathMeshWidthSegments, c.w);
        EXPECT_EQ(mesh->pathMesh->VertexCount(), (c.n + 1) * (c.w + 1));
        EXPECT_EQ(static_cast<int>(mesh->pathMesh->Triangles().size()), 6 * c.n * c.w);
        EXPECT_EQ(mesh->meshVertexCount, (c.n + 1) * (c.w + 1));
        // The last row's texture coordinate v is 1, the last column's u is 1.
        EXPECT_FLOAT_EQ(mesh->pathMesh->UV().back().x, 1.0f);
        EXPECT_FLOAT_EQ(mesh->pathMesh->UV().back().y, 1.0f);
    }
}

TEST_F(PathMeshTest, TrianglesOfAQuadFollowTheRowAndColumnLayout)
{
    PathMesh* mesh = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 2;
        m.pathMeshWidthSegments = 2;
    });
    // Row 0, column 1: a = 0, b = 1, c = 3, d = 4; then column 2: a = 1, b = 2, c = 4, d = 5.
    const std::vector<int> first{0, 1, 3, 1, 4, 3, 1, 2, 4, 2, 5, 4};
    const std::vector<int> triangles = mesh->pathMesh->Triangles();
    // A quad is split into (a, b, c) and (b, d, c). Twelve indices cover the two quads of row 0; a
    // changed order would flip the faces or join the wrong rows.
    EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 12), first);
}

// Four segments over 4 m from a start at 2 m put the rows at 2, 3, 4, 5 and 6 m, which is progress
// 0.2 to 0.6. The zero tolerance demands the very positions that the path itself returns.
TEST_F(PathMeshTest, ColumnsRunFromTheLeftLineToTheRightLine)
{
    PathMesh* one = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 4;
        m.pathMeshLength = 4.0f;
        m.pathMeshStart = 2.0f;
    });
    for (int row = 0; row <= 4; ++row) {
        ExpectNear(Vertex(*one, row, 0), path->GetPosition((2.0f + row) / 10.0f, PathOffset::Left), 0.0f);
        ExpectNear(Vertex(*one, row, 1), path->GetPosition((2.0f + row) / 10.0f, PathOffset::Right), 0.0f);
    }
    PathMesh* two = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 2;
        m.pathMeshWidthSegments = 2;
        m.pathMeshLength = 10.0f;
        m.pathMeshVerticalOffset = 0.05f;
    });
    // With two width segments the middle column runs on the centre line, and the vertical offset
    // lifts it by 0.05.
    ExpectNear(Vertex(*two, 1, 1), path->GetPosition(0.5f) + Vec3(0, 0.05f, 0), 0.0f);
    ExpectNear(Vertex(*two, 1, 0), {1, 0.05f, 5});
}

TEST_F(PathMeshTest, VerticesAreRelativeToTheStripObject)
{
    PathMesh* mesh = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 1;
        m.pathMeshLength = 10.0f;
        m.GetTransform().SetPosition({3, 0, 4});
    });
    // The left line starts at (1, 0, 0) in the world. With the object at (3, 0, 4) the stored
    // vertex must be (-2, 0, -4), or the strip would be shifted by the object's position a second
    // time when drawn.
    ExpectNear(Vertex(*mesh, 0, 0), Vec3(1, 0, 0) - Vec3(3, 0, 4));
}

// On the open path the rows fall at 6, 8, 10, 12 and 14 m, and those past 10 m stay on the end
// point. The closed square is 40 m round, so rows at 35, 40 and 45 m wrap to progress 0.875, 0 and
// 5 / 40 = 0.125.
TEST_F(PathMeshTest, RowsBeyondAnOpenEndCollapseAndOnAClosedPathWrap)
{
    PathMesh* open = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 4;
        m.pathMeshLength = 8.0f;
        m.pathMeshStart = 6.0f;
    });
    ExpectNear(Vertex(*open, 3, 0), Vertex(*open, 4, 0), 0.0f);
    ExpectNear(Vertex(*open, 4, 0), {1, 0, 10});

    auto loop = MakePath({{{0, 0, 0}}, {{10, 0, 0}}, {{10, 0, 10}}, {{0, 0, 10}}}, true, false, "Loop");
    PathMesh* closed = Strip(
        [](PathMesh& m) {
            m.pathMeshLengthSegments = 2;
            m.pathMeshLength = 10.0f;
            m.pathMeshStart = 35.0f;
        },
        loop->GetComponent<PathBase>());
    ExpectNear(Vertex(*closed, 1, 0), loop->GetComponent<PathBase>()->GetPosition(0.0f, PathOffset::Left), 1e-4f);
    ExpectNear(Vertex(*closed, 2, 0), loop->GetComponent<PathBase>()->GetPosition(0.125f, PathOffset::Left), 1e-4f);
}

TEST_F(PathMeshTest, StripLengthFromStartAndEnd)
{
    struct Case { bool invert, normalize; float start, end, firstZ, lastZ; };
    // An inverted end is measured back from the end of the path: 7 gives 10 - 7 = 3 m. Normalised
    // values are fractions of the path length, so an inverted 0.3 gives (1 - 0.3) x 10 = 7 m.
    const Case cases[] = {
        {false, false, 2.0f, 7.0f, 2.0f, 7.0f}, // 5 m long
        {true, false, 2.0f, 7.0f, 2.0f, 3.0f},  // reaches to 7 m before the end
        {false, true, 0.2f, 0.7f, 2.0f, 7.0f},
        {true, true, 0.2f, 0.3f, 2.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "invert " << c.invert << " normalised " << c.normalize);
        PathMesh* mesh = Strip([&](PathMesh& m) {
            m.pathMeshLengthSegments = 5;
            m.usePathEnd = true;
            m.invertPathMeshEnd = c.invert;
            m.normalizePathPosition = c.normalize;
            m.pathMeshStart = c.start;
            m.pathMeshEnd = c.end;
        });
        EXPECT_NEAR(Vertex(*mesh, 0, 0).z, c.firstZ, 1e-4f);
        EXPECT_NEAR(Vertex(*mesh, 5, 0).z, c.lastZ, 1e-4f);
    }
}

// The offset must enter the start a single time: 4 - 1.5 = 2.5 m, where adding it twice would give
// 1 m. Normalised, it is a fraction of the path, 0.3 x 10 = 3 m, and GetPathMeshOffset returns it
// in metres.
TEST_F(PathMeshTest, OffsetShiftsTheStripOnce)
{
    PathMesh* metres = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 1;
        m.pathMeshLength = 2.0f;
        m.pathMeshStart = 4.0f;
        m.pathMeshOffset = -1.5f;
    });
    EXPECT_NEAR(Vertex(*metres, 0, 0).z, 2.5f, 1e-4f);
    EXPECT_NEAR(metres->pathProgress, 2.5f, 1e-6f);
    PathMesh* fraction = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 1;
        m.pathMeshLength = 2.0f;
        m.normalizePathOffset = true;
        m.pathMeshOffset = 0.3f;
    });
    EXPECT_NEAR(Vertex(*fraction, 0, 0).z, 3.0f, 1e-4f);
    EXPECT_NEAR(fraction->GetPathMeshOffset(), 3.0f, 1e-5f);
}

TEST_F(PathMeshTest, RowCountFromTheRowLengthRoundsHalvesToEvenAndKeepsOneRow)
{
    auto long12 = MakePath({{{0, 0, 0}}, {{0, 0, 12.5f}}}, false, false, "Long");
    PathMesh* mesh = Strip([](PathMesh& m) { m.usePathMeshSegmentLength = true; }, long12->GetComponent<PathBase>());
    // 12.5 goes to the even neighbour 12; rounding halves up would give 13 rows and 28 vertices.
    EXPECT_EQ(mesh->_pathMeshLengthSegments, 12);
    EXPECT_EQ(mesh->pathMesh->VertexCount(), 13 * 2);

    auto tiny = MakePath({{{0, 0, 0}}, {{0, 0, 0.3f}}}, false, false, "Tiny");
    PathMesh* short1 = Strip([](PathMesh& m) { m.usePathMeshSegmentLength = true; }, tiny->GetComponent<PathBase>());
    // 0.3 would round to no rows at all, so the count is held at 1. The finite checks below guard
    // against a division by a zero row count.
    EXPECT_EQ(short1->_pathMeshLengthSegments, 1);
    for (const Vec3& v : short1->pathMesh->Vertices()) EXPECT_TRUE(Finite(v));
    for (const auto& uv : short1->pathMesh->UV()) EXPECT_TRUE(std::isfinite(uv.y));
}

TEST_F(PathMeshTest, MovingTheStartMovesTheVerticesAndResizingRebuildsTheMesh)
{
    PathMesh* mesh = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 2;
        m.pathMeshLength = 2.0f;
    });
    const auto first = mesh->pathMesh;
    mesh->pathMeshStart = 5.0f;
    engine.RunFrames(1, 1.0f / 60.0f);
    // A moved start refills the same mesh object, whereas a new row count changes the vertex count
    // and needs a new one.
    EXPECT_EQ(mesh->pathMesh, first);
    EXPECT_NEAR(Vertex(*mesh, 0, 0).z, 5.0f, 1e-4f);
    mesh->pathMeshLengthSegments = 4;
    engine.RunFrames(1, 1.0f / 60.0f);
    EXPECT_NE(mesh->pathMesh, first);
    EXPECT_EQ(mesh->pathMesh->VertexCount(), 10);
    // Start 5 m plus length 2 m puts the last of the four rows at 7 m.
    EXPECT_NEAR(Vertex(*mesh, 4, 0).z, 7.0f, 1e-4f);
    // The renderer was added and set up for a floor decal.
    auto* renderer = mesh->Object().GetComponent<Platform::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shadowCasting, Platform::ShadowCasting::Off);
    EXPECT_FALSE(renderer->useLightProbes);
    EXPECT_EQ(mesh->Object().GetComponent<Platform::MeshFilter>()->SharedMesh(), mesh->pathMesh);
}

TEST_F(PathMeshTest, APathRebuildMovesTheStripAndNoPathWarns)
{
    PathMesh* mesh = Strip([](PathMesh& m) {
        m.pathMeshLengthSegments = 1;
        m.pathMeshLength = 1.0f;
    });
    pathObject->GetTransform().Child(0)->Object().GetTransform().SetPosition({0, 0, 5});
    // The path works from built data, so the moved waypoint counts after a rebuild. Row 0 lies at
    // progress 0 and therefore lands on that waypoint whatever its handles do.
    path->BuildWaypointData();
    engine.RunFrames(1, 1.0f / 60.0f);
    EXPECT_NEAR(Vertex(*mesh, 0, 0).z, 5.0f, 1e-3f);

    Platform::LogCapture log;
    mesh->pathBase = nullptr;
    engine.RunFrames(1, 1.0f / 60.0f);
    EXPECT_TRUE(log.Contains("Path not selected."));
}

} // namespace
