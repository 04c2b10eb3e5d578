/*
 * Builds a strip of triangles lying along a stretch of a path and keeps it in step with its
 * settings. InitializePathMesh sizes the grid and creates the mesh with its vertices at zero;
 * UpdatePathMesh then places them from the path and hands the mesh to the filter. OnUpdate picks
 * between the two by comparing the settings with last frame's copies, while the path's event only
 * raises a flag, so several events in one frame cost a single update. Disabling drops the mesh and
 * enabling builds a new one.
 */
#include "scoring/paths/PathMesh.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Scalar.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "scoring/paths/PathBase.h"

#include <algorithm>
#include <cmath>

using Platform::Vec3;

// A memberwise copy, so the new object holds the source's mesh pointer until RemapReferences drops
// it.
PathMesh::PathMesh(const PathMesh& other) = default;

float PathMesh::PathLength() const
{
    if (!pathBase) return 0.0f;
    pathBase->CheckWaypointData();
    return pathBase->pathLength;
}

// A normalized length is a share of the path: 0.1 on a 200 m path gives 20 m, otherwise 0.1 means
// 10 cm.
float PathMesh::GetPathMeshLength() const { return normalizePathLength ? pathMeshLength * PathLength() : pathMeshLength; }

float PathMesh::GetPathMeshOffset() const { return normalizePathOffset ? pathMeshOffset * PathLength() : pathMeshOffset; }

bool PathMesh::CheckInitializePathMesh() const
{
    return pathMeshLengthSegments != pathMeshLengthSegmentsOld || pathMeshWidthSegments != pathMeshWidthSegmentsOld ||
           pathMeshSegmentLength != pathMeshSegmentLengthOld || usePathMeshSegmentLength != usePathMeshSegmentLengthOld;
}

bool PathMesh::CheckMovePathMesh() const
{
    return pathMeshStart != pathMeshStartOld || pathMeshEnd != pathMeshEndOld || pathMeshOffset != pathMeshOffsetOld ||
           pathMeshLength != pathMeshLengthOld || normalizePathPosition != normalizePathPositionOld ||
           normalizePathLength != normalizePathLengthOld || normalizePathOffset != normalizePathOffsetOld ||
           usePathEnd != usePathEndOld || invertPathMeshEnd != invertPathMeshEndOld;
}

void PathMesh::CopySettingsToOld()
{
    pathMeshStartOld = pathMeshStart;
    pathMeshEndOld = pathMeshEnd;
    usePathEndOld = usePathEnd;
    invertPathMeshEndOld = invertPathMeshEnd;
    normalizePathPositionOld = normalizePathPosition;
    pathMeshLengthOld = pathMeshLength;
    normalizePathLengthOld = normalizePathLength;
    pathMeshOffsetOld = pathMeshOffset;
    normalizePathOffsetOld = normalizePathOffset;
    pathMeshLengthSegmentsOld = pathMeshLengthSegments;
    pathMeshWidthSegmentsOld = pathMeshWidthSegments;
    pathMeshSegmentLengthOld = pathMeshSegmentLength;
    usePathMeshSegmentLengthOld = usePathMeshSegmentLength;
}

void PathMesh::OnCreate()
{
    block = Platform::MaterialPropertyBlock();
    CopySettingsToOld();
    if (pathBase) {
        // Removing the handler first keeps a repeated call from subscribing it twice.
        pathBase->OnUpdate.Unsubscribe(this, &PathMesh::SetMeshToUpdate);
        pathBase->OnUpdate.Subscribe(this, &PathMesh::SetMeshToUpdate);
    }
}

void PathMesh::OnEnable() { InitializePathMesh(); }

void PathMesh::OnDisable() { Release(); }

void PathMesh::Release()
{
    meshVertices.clear();
    meshUVs.clear();
    meshColors.clear();
    pathMesh.reset();
    if (meshFilter) meshFilter->SetMesh(nullptr);
    if (debug) Platform::Log::Info("[PathMesh] Path mesh deinitialised.", &Object());
}

void PathMesh::InitializePathMesh()
{
    pathMeshWidthSegments = std::clamp(pathMeshWidthSegments, 1, 10);
    pathMeshLengthSegments = std::clamp(pathMeshLengthSegments, 1, 100);
    const int w = pathMeshWidthSegments;
    int n = pathMeshLengthSegments;
    if (usePathMeshSegmentLength) {
        // A 100 m path with 3 m rows gives 33.3, rounded to 33 rows; the cap keeps a tiny row
        // length from overflowing the int conversion.
        const float rows = pathMeshSegmentLength > 0.0f ? PathLength() / pathMeshSegmentLength : 0.0f;
        // A path shorter than half a row (or no row length) still gets one row.
        n = std::isfinite(rows) ? static_cast<int>(std::min(Platform::RoundHalfEven(rows), 1e6f)) : 1;
        n = std::max(n, 1);
    }
    // UpdatePathMesh must walk this count, not the setting, which the row length may have
    // overruled.
    _pathMeshLengthSegments = n;
    meshVertexWidthCount = w + 1;
    meshVertexLengthCount = n + 1;
    meshVertexCount = meshVertexWidthCount * meshVertexLengthCount;

    meshVertices.assign(static_cast<size_t>(meshVertexCount), Vec3::Zero());
    meshColors.assign(static_cast<size_t>(meshVertexCount), Platform::Color(0, 0, 0, 0));
    meshUVs.resize(static_cast<size_t>(meshVertexCount));
    // u runs across the strip and v along it, both from 0 to 1: with one column and 50 rows,
    // vertex 3 gets (1, 0.02).
    for (int k = 0; k < meshVertexCount; ++k)
        meshUVs[static_cast<size_t>(k)] = {static_cast<float>(k % (w + 1)) / static_cast<float>(w),
                                           static_cast<float>(k / (w + 1)) / static_cast<float>(n)};
    meshTriangles.clear();
    meshTriangles.reserve(static_cast<size_t>(n * w * 6));
    for (int l = 0; l < n; ++l)
        for (int m = 1; m <= w; ++m) {
            // a and b are neighbours on one row, c and d the same columns on the next. With w = 2
            // the first cell is 0, 1, 3, 4, cut into triangles 0-1-3 and 1-4-3, which wind the
            // same way.
            const int a = l * (w + 1) + m - 1, b = a + 1, c = a + w + 1, d = c + 1;
            meshTriangles.insert(meshTriangles.end(), {a, b, c, b, d, c});
        }

    pathMesh = std::make_shared<Platform::Mesh>();
    pathMesh->name = "PathMesh";
    pathMesh->MarkDynamic();
    pathMesh->SetVertices(meshVertices);
    pathMesh->SetColors(meshColors);
    pathMesh->SetUV(meshUVs);
    pathMesh->SetTriangles(meshTriangles);
    pathMesh->RecalculateNormals();
    PrepareRenderer();
    // The vertices are still zero here, so after OnEnable this flag makes the next OnUpdate place
    // them although no setting has changed.
    meshNeedsUpdate = true;
    if (debug) Platform::Log::Info("[PathMesh] Path mesh initialised.", &Object());
}

void PathMesh::PrepareRenderer()
{
    if (meshFilter && meshRenderer) return;
    if (!meshFilter) {
        meshFilter = Object().GetComponent<Platform::MeshFilter>();
        if (!meshFilter) meshFilter = Object().AddComponent<Platform::MeshFilter>().get();
    }
    if (!meshRenderer) {
        meshRenderer = Object().GetComponent<Platform::MeshRenderer>();
        if (!meshRenderer) meshRenderer = Object().AddComponent<Platform::MeshRenderer>().get();
    }
    meshRenderer->shadowCasting = Platform::ShadowCasting::Off;
    meshRenderer->sortingOrder = sortingOrder;
    meshRenderer->useLightProbes = false;
}

void PathMesh::OnUpdate()
{
    pathMeshStart = std::max(pathMeshStart, 0.0f);
    const float length = PathLength();
    pathProgress = (normalizePathPosition ? pathMeshStart * length : pathMeshStart) + GetPathMeshOffset();
    if (!pathBase) {
        Platform::Log::Warning("[PathMesh] Path not selected.", &Object());
    } else if (CheckInitializePathMesh()) {
        InitializePathMesh();
        UpdatePathMesh();
    } else if (meshNeedsUpdate || CheckMovePathMesh()) {
        UpdatePathMesh();
    }
    // Must come after the comparisons above; copying earlier would hide this frame's changes from
    // them.
    CopySettingsToOld();
}

void PathMesh::UpdatePathMesh()
{
    if (!pathBase || !pathMesh) return;
    pathBase->CheckWaypointData();
    const float length = pathBase->pathLength;
    // The strip's length in metres. On a 100 m path with normalized positions, start 0.2 and end
    // 0.9 give 70 m; inverted, the end is measured back from the path's finish, so start 0.2 and
    // end 0.1 give 70 m as well.
    float a = 0.0f;
    if (!usePathEnd) a = GetPathMeshLength();
    else if (invertPathMeshEnd)
        a = normalizePathPosition ? length * (1.0f - pathMeshEnd - pathMeshStart) : length - pathMeshEnd - pathMeshStart;
    else a = normalizePathPosition ? (pathMeshEnd - pathMeshStart) * length : pathMeshEnd - pathMeshStart;

    const int n = _pathMeshLengthSegments, w = meshVertexWidthCount - 1;
    // pathProgress already holds the offset: the strip starts there.
    const float s0 = pathProgress;
    const Vec3 origin = GetTransform().Position();
    for (int i = 0; i <= n; ++i) {
        const float s = s0 + static_cast<float>(i) * a / static_cast<float>(n);
        float p = length > 0.0f ? s / length : 0.0f;
        if (!std::isfinite(p)) p = 0.0f;
        // On a 100 m path a row at 110 m wraps to 0.1 if the path loops; on an open one it is
        // clamped, so rows past the end pile up on the last point.
        p = pathBase->loopPath ? std::fmod(p, 1.0f) : Platform::Clamp01(p);
        for (int j = 0; j <= w; ++j) {
            const float o = static_cast<float>(j) / static_cast<float>(w);
            Vec3 v = pathBase->GetPosition(p, o) - origin;
            v.y += pathMeshVerticalOffset;
            meshVertices[static_cast<size_t>(i * (w + 1) + j)] = v;
        }
    }
    pathMesh->SetVertices(meshVertices);
    // Bounds left from the strip's former place could get it culled while in view.
    pathMesh->RecalculateBounds();
    meshNeedsUpdate = false;
    if (meshFilter) meshFilter->SetMesh(pathMesh);
    if (debug) Platform::Log::Info("[PathMesh] Path mesh updated.", &Object());
}

void PathMesh::RemapReferences(const Platform::CloneMap& map)
{
    pathBase = map.Remap(pathBase);
    meshFilter = map.Remap(meshFilter);
    meshRenderer = map.Remap(meshRenderer);
    // The copy makes its own mesh when it is enabled.
    pathMesh.reset();
}
