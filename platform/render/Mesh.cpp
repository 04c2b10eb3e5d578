/*
 * Checks and stores geometry, and computes normals and bounds from it on request. Sub-meshes are
 * index lists into one shared vertex array, so vertices go in before triangles. Changing vertex
 * data or index lists touches the stamp, while RecalculateBounds leaves it alone. Setting vertices
 * does not update normals or bounds; the caller asks for those afterwards.
 */
#include "platform/render/Mesh.h"

#include "platform/engine/Log.h"

namespace Platform {

void Mesh::SetVertices(std::vector<Vec3> vertices)
{
    m_vertices = std::move(vertices);
    m_stamp.Touch();
}

std::vector<Color32> Mesh::Colors32() const
{
    std::vector<Color32> out;
    out.reserve(m_colors.size());
    for (const Color& c : m_colors) out.push_back(Color32::FromColor(c));
    return out;
}

void Mesh::SetColors32(const std::vector<Color32>& colors)
{
    m_colors.clear();
    for (const Color32& c : colors) m_colors.push_back(c.ToColor());
    m_stamp.Touch();
}

void Mesh::SetSubMeshCount(int count)
{
    // Lists below the new count are kept and those above it are dropped; a count of 0 or less
    // still leaves one sub-mesh.
    m_subMeshes.resize(static_cast<std::size_t>(std::max(count, 1)));
    m_stamp.Touch();
}

// The checks all come before the move, so a refused list leaves the sub-mesh as it was. An empty
// list passes and empties the sub-mesh.
bool Mesh::SetTriangles(std::vector<int> triangles, int subMesh)
{
    if (subMesh < 0 || subMesh >= SubMeshCount()) {
        Log::Error("[Mesh] Sub-mesh " + std::to_string(subMesh) + " out of range on '" + name + "'");
        return false;
    }
    if (triangles.size() % 3 != 0) {
        Log::Error("[Mesh] Triangle list of '" + name + "' is not a multiple of 3");
        return false;
    }
    for (int i : triangles) {
        if (i < 0 || i >= VertexCount()) {
            Log::Error("[Mesh] Triangle index " + std::to_string(i) + " out of range on '" + name + "'");
            return false;
        }
    }
    m_subMeshes[static_cast<std::size_t>(subMesh)] = std::move(triangles);
    m_stamp.Touch();
    return true;
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const
{
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> none;
    if (subMesh < 0 || subMesh >= SubMeshCount()) return none;
    return m_subMeshes[static_cast<std::size_t>(subMesh)];
}

std::vector<int> Mesh::Triangles() const
{
    std::vector<int> all;
    // Indices need no shifting, since the sub-meshes share one vertex array.
    for (const auto& s : m_subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::RecalculateNormals()
{
    std::vector<Vec3> n(m_vertices.size(), Vec3::Zero());
    for (const auto& sub : m_subMeshes) {
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            auto a = static_cast<std::size_t>(sub[i]), b = static_cast<std::size_t>(sub[i + 1]),
                 c = static_cast<std::size_t>(sub[i + 2]);
            // Clockwise triangles seen from the front face the viewer, as the engine draws them.
            Vec3 face = Vec3::Cross(m_vertices[b] - m_vertices[a], m_vertices[c] - m_vertices[a]);
            // The cross product is twice as long as the triangle's area, so large faces weigh
            // more: right triangles with both legs 1 or both legs 2 add lengths of 1 and 4.
            // Normalising has to wait until the sums are complete.
            n[a] += face;
            n[b] += face;
            n[c] += face;
        }
    }
    for (Vec3& v : n) v = v.Normalized();
    m_normals = std::move(n);
    m_stamp.Touch();
}

void Mesh::RecalculateBounds()
{
    if (m_vertices.empty()) {
        m_bounds = Bounds();
        return;
    }
    // Seeded from a vertex, not from zero: x values of 3 and 5 give 3 to 5, not 0 to 5.
    Vec3 lo = m_vertices[0], hi = m_vertices[0];
    for (const Vec3& v : m_vertices) {
        lo = Vec3::Min(lo, v);
        hi = Vec3::Max(hi, v);
    }
    m_bounds = Bounds::FromMinMax(lo, hi);
}

void Mesh::Clear(bool keepVertexLayout)
{
    m_vertices.clear();
    m_normals.clear();
    m_tangents.clear();
    m_uv.clear();
    m_uv2.clear();
    m_colors.clear();
    // Keeping the layout empties the lists but keeps their number; otherwise one empty sub-mesh
    // remains.
    if (keepVertexLayout) for (auto& s : m_subMeshes) s.clear();
    else m_subMeshes.assign(1, {});
    m_bounds = Bounds();
    m_stamp.Touch();
}

} // namespace Platform
