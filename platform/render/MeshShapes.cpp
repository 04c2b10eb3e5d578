/*
 * Builds box, plane, quad and cylinder meshes out of four-cornered faces. Each shape function adds
 * faces to a Builder and ends with Build, which moves the arrays into a new Mesh, so a Builder
 * serves for one mesh. Faces do not share vertices, even where their corners coincide, so each
 * keeps its own normal and edges look hard.
 */
#include "platform/render/MeshShapes.h"

#include "platform/render/Mesh.h"

#include <cmath>
#include <vector>

namespace Platform::MeshShapes {
namespace {

struct Builder {
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uvs;
    std::vector<int> triangles;

    // A face from four corners in clockwise order seen from outside.
    void Face(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal, const Vec2& uvSize = Vec2::One())
    {
        // Indices count on from the vertices already present: the second face has base 4 and adds
        // 4, 5, 6 and 4, 6, 7. The two triangles share the diagonal from a to c.
        int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        normals.insert(normals.end(), 4, normal);
        uvs.insert(uvs.end(), {{0.0f, 0.0f}, {0.0f, uvSize.y}, {uvSize.x, uvSize.y}, {uvSize.x, 0.0f}});
        triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    std::shared_ptr<Mesh> Build(const char* name)
    {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        // Vertices go in before triangles, because SetTriangles checks each index against the
        // vertex count.
        mesh->SetVertices(std::move(vertices));
        mesh->SetNormals(std::move(normals));
        mesh->SetUV(std::move(uvs));
        mesh->SetTriangles(std::move(triangles));
        mesh->RecalculateBounds();
        return mesh;
    }
};

} // namespace

std::shared_ptr<Mesh> Box(const Vec3& size)
{
    // The size is the full extent: 2 along x puts corners at -1 and 1. Six separate faces give 24
    // vertices and 36 indices.
    Vec3 h = size * 0.5f;
    Builder b;
    // Each face: corners clockwise seen from outside.
    b.Face({-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {0, 0, -1});
    b.Face({h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {0, 0, 1});
    b.Face({-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {-1, 0, 0});
    b.Face({h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {1, 0, 0});
    b.Face({-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {0, 1, 0});
    b.Face({-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {0, -1, 0});
    return b.Build("Box");
}

std::shared_ptr<Mesh> Plane(float width, float depth, float uvTile)
{
    float hx = width * 0.5f, hz = depth * 0.5f;
    // A plane of 10 by 20 with uvTile 5 gets UVs up to (2, 4). Zero or a negative tile takes the
    // other branch, which also keeps the division away from zero.
    Vec2 uv = uvTile > 0.0f ? Vec2(width / uvTile, depth / uvTile) : Vec2::One();
    Builder b;
    b.Face({-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, {0, 1, 0}, uv);
    return b.Build("Plane");
}

std::shared_ptr<Mesh> Quad(float width, float height)
{
    float hx = width * 0.5f, hy = height * 0.5f;
    Builder b;
    b.Face({-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}, {hx, -hy, 0}, {0, 0, -1});
    return b.Build("Quad");
}

std::shared_ptr<Mesh> Cylinder(float radius, float width, int segments)
{
    // Fewer than three segments would enclose no space.
    segments = segments < 3 ? 3 : segments;
    float hx = width * 0.5f;
    Builder b;
    auto ring = [&](int i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        return Vec3(0.0f, std::cos(a) * radius, std::sin(a) * radius);
    };
    // The last segment ends at ring(segments), a full turn, which meets the first point again up
    // to rounding.
    for (int i = 0; i < segments; ++i) {
        Vec3 p = ring(i), q = ring(i + 1);
        // The sum of the two rim points aims at the middle of the segment, so a side face is
        // shaded flat. With 4 segments the first normal lies halfway between +y and +z.
        Vec3 n = (p + q).Normalized();
        b.Face({-hx, p.y, p.z}, {-hx, q.y, q.z}, {hx, q.y, q.z}, {hx, p.y, p.z}, n);
        // Caps as fans of thin faces around the axle.
        b.Face({hx, 0, 0}, {hx, 0, 0}, {hx, q.y, q.z}, {hx, p.y, p.z}, {1, 0, 0});
        b.Face({-hx, 0, 0}, {-hx, p.y, p.z}, {-hx, q.y, q.z}, {-hx, 0, 0}, {-1, 0, 0});
    }
    return b.Build("Cylinder");
}

} // namespace Platform::MeshShapes
