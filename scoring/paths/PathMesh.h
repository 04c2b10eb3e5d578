#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"
#include "platform/render/MaterialProperties.h"

#include <memory>
#include <vector>

class PathBase;
namespace Platform {
class Mesh;
class MeshFilter;
class MeshRenderer;
}

// A stretch of a path drawn as a flat strip on the floor: a grid of rows along the path and
// columns from its left line to its right line. Each setting keeps last frame's value (the
// "Old" copy); a change of the grid's size re-creates the mesh, any other change (or the path's
// OnUpdate) only moves its vertices. The grid always has at least one row and one column.
class PathMesh : public Platform::Component {
public:
    PLATFORM_CLONEABLE(PathMesh)
    PathMesh() = default;
    PathMesh(const PathMesh& other);

    Platform::Ref<PathBase> pathBase;
    bool debug = false;
    Platform::Ref<Platform::MeshFilter> meshFilter;
    Platform::Ref<Platform::MeshRenderer> meshRenderer;
    float pathProgress = 0.0f; // metres: the strip's start, computed each frame
    float pathMeshVerticalOffset = 0.0f;
    float pathMeshStart = 0.0f, pathMeshStartOld = 0.0f;
    float pathMeshEnd = 0.0f, pathMeshEndOld = 0.0f;
    bool usePathEnd = false, usePathEndOld = false;
    bool invertPathMeshEnd = false, invertPathMeshEndOld = false;
    bool normalizePathPosition = false, normalizePathPositionOld = false;
    float pathMeshLength = 0.1f, pathMeshLengthOld = 0.1f;
    bool normalizePathLength = false, normalizePathLengthOld = false;
    float pathMeshOffset = 0.0f, pathMeshOffsetOld = 0.0f;
    bool normalizePathOffset = false, normalizePathOffsetOld = false;
    int pathMeshLengthSegments = 50, pathMeshLengthSegmentsOld = 50;
    int pathMeshWidthSegments = 1, pathMeshWidthSegmentsOld = 1;
    float pathMeshSegmentLength = 1.0f, pathMeshSegmentLengthOld = 1.0f;
    bool usePathMeshSegmentLength = false, usePathMeshSegmentLengthOld = false;
    int _pathMeshLengthSegments = 0;
    int sortingOrder = 0;
    int meshVertexCount = 0, meshVertexWidthCount = 0, meshVertexLengthCount = 0;
    std::vector<Platform::Vec3> meshVertices;
    std::vector<Platform::Vec2> meshUVs;
    std::vector<Platform::Color> meshColors;
    std::vector<int> meshTriangles;
    std::shared_ptr<Platform::Mesh> pathMesh;
    bool meshNeedsUpdate = false;
    Platform::MaterialPropertyBlock block;

    void SetMeshToUpdate() { meshNeedsUpdate = true; }
    float GetPathMeshLength() const;
    float GetPathMeshOffset() const;
    bool CheckInitializePathMesh() const;
    bool CheckMovePathMesh() const;
    void InitializePathMesh();
    void UpdatePathMesh();

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    float PathLength() const;
    void CopySettingsToOld();
    void PrepareRenderer();
    void Release();
};
