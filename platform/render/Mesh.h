#pragma once

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/math/Vec4.h"
#include "platform/render/RenderStamp.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

// Geometry built at run time: vertex streams, triangle lists per sub-mesh and bounds.
class Mesh {
public:
    std::string name;

    const std::vector<Vec3>& Vertices() const { return m_vertices; }
    void SetVertices(std::vector<Vec3> vertices);
    int VertexCount() const { return static_cast<int>(m_vertices.size()); }
    const std::vector<Vec3>& Normals() const { return m_normals; }
    void SetNormals(std::vector<Vec3> normals) { m_normals = std::move(normals); m_stamp.Touch(); }
    const std::vector<Vec4>& Tangents() const { return m_tangents; }
    void SetTangents(std::vector<Vec4> tangents) { m_tangents = std::move(tangents); m_stamp.Touch(); }
    const std::vector<Vec2>& UV() const { return m_uv; }
    void SetUV(std::vector<Vec2> uv) { m_uv = std::move(uv); m_stamp.Touch(); }
    const std::vector<Vec2>& UV2() const { return m_uv2; }
    void SetUV2(std::vector<Vec2> uv) { m_uv2 = std::move(uv); m_stamp.Touch(); }
    const std::vector<Color>& Colors() const { return m_colors; }
    void SetColors(std::vector<Color> colors) { m_colors = std::move(colors); m_stamp.Touch(); }
    std::vector<Color32> Colors32() const;
    void SetColors32(const std::vector<Color32>& colors);

    int SubMeshCount() const { return static_cast<int>(m_subMeshes.size()); }
    void SetSubMeshCount(int count);
    // Indices are checked against the vertex count; a bad list is refused with a log line.
    bool SetTriangles(std::vector<int> triangles, int subMesh);
    const std::vector<int>& GetTriangles(int subMesh) const;
    // Every sub-mesh's triangles in order.
    std::vector<int> Triangles() const;
    // One sub-mesh with all the given triangles.
    bool SetTriangles(std::vector<int> triangles) { SetSubMeshCount(1); return SetTriangles(std::move(triangles), 0); }

    // Area-weighted face normals averaged at each vertex.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return m_bounds; }
    void SetBounds(const Bounds& bounds) { m_bounds = bounds; }

    // In-place writes for a dynamic mesh that changes a little each frame; the caller keeps the
    // lengths and the bounds (SetBounds) right.
    std::vector<Vec3>& EditVertices() { m_stamp.Touch(); return m_vertices; }
    std::vector<Vec2>& EditUV() { m_stamp.Touch(); return m_uv; }
    std::vector<Color>& EditColors() { m_stamp.Touch(); return m_colors; }

    void MarkDynamic() { m_dynamic = true; }
    bool IsDynamic() const { return m_dynamic; }
    bool IsReadable() const { return m_readable; }
    void UploadMeshData(bool markNoLongerReadable) { if (markNoLongerReadable) m_readable = false; }
    void Clear(bool keepVertexLayout = true);

    // Identity and change count for renderers that keep uploaded copies.
    const RenderStamp& Stamp() const { return m_stamp; }

private:
    std::vector<Vec3> m_vertices;
    std::vector<Vec3> m_normals;
    std::vector<Vec4> m_tangents;
    std::vector<Vec2> m_uv;
    std::vector<Vec2> m_uv2;
    std::vector<Color> m_colors;
    std::vector<std::vector<int>> m_subMeshes{1};
    Bounds m_bounds;
    bool m_dynamic = false;
    bool m_readable = true;
    RenderStamp m_stamp;
};

} // namespace Platform
