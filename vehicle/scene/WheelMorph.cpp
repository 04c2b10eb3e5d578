/*
 * Stretches a wheel's tyre and rim meshes to the sizes the car has now. InitializeWheelMorph takes
 * the meshes from the filters, decides which parts can be reshaped and captures their vertices.
 * Each late update compares the car's sizes with the last applied ones and calls MorphWheel when
 * they differ. A morph starts from the captured vertices rather than the previous result, so
 * rounding does not build up. Initialisation has to come first, because it sets the flags and
 * vertex lists that MorphWheel reads.
 */
#include "vehicle/scene/WheelMorph.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/WheelAccessor.h"

#include <cmath>
#include <unordered_set>

namespace Ruvex {

using Platform::Vec3;

// Copies only the parts and the template sizes. Mesh handles, vertex lists, flags and the accessor
// keep their defaults, so a copy must run InitializeWheelMorph before it can morph.
RUVEXWheelMorph::RUVEXWheelMorph(const RUVEXWheelMorph& other)
    : Platform::Component(other),
      m_tyreWheelPart(other.m_tyreWheelPart),
      m_discWheelPart(other.m_discWheelPart),
      m_templateWheelDiam(other.m_templateWheelDiam),
      m_templateDiscDiam(other.m_templateDiscDiam),
      m_templateTyreWidth(other.m_templateTyreWidth),
      m_tyreMorphDiam(other.m_tyreMorphDiam)
{
}

void RUVEXWheelMorph::RemapReferences(const Platform::CloneMap& map)
{
    m_tyreWheelPart.meshFilter = map.Remap(m_tyreWheelPart.meshFilter);
    m_discWheelPart.meshFilter = map.Remap(m_discWheelPart.meshFilter);
}

// Changes the part descriptions only: the held meshes and captured vertices stay as they were
// until InitializeWheelMorph runs again. The differing sub-mesh numbers let rim and tyre share one
// mesh there.
void RUVEXWheelMorph::UpdateWheelPart()
{
    Platform::MeshFilter* own = GetComponent<Platform::MeshFilter>();
    m_tyreWheelPart.meshFilter = own;
    m_tyreWheelPart.subMeshIndex = -1;
    m_discWheelPart.meshFilter = own;
    m_discWheelPart.subMeshIndex = 0;
}

void RUVEXWheelMorph::GetWheelPathMeshData(const WheelPart& part, std::vector<int>& indices,
                                           std::vector<Vec3>& vertices) const
{
    indices.clear();
    vertices.clear();
    Platform::MeshFilter* filter = part.meshFilter.Get();
    std::shared_ptr<Platform::Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return;
    std::vector<int> triangles = part.subMeshIndex < 0 ? mesh->Triangles() : mesh->GetTriangles(part.subMeshIndex);
    std::unordered_set<int> seen;
    // Triangles 4, 5, 6, 6, 5, 7 give indices 4, 5, 6, 7. They index the whole vertex list
    // returned below, not a compacted one.
    for (int i : triangles)
        if (seen.insert(i).second) indices.push_back(i);
    vertices = mesh->Vertices();
}

void RUVEXWheelMorph::InitializeWheelMorph()
{
    m_wheelAccessor = GetComponent<RUVEXWheelAccessor>();
    // Starting from the template sizes means the next CheckMorphing reshapes only if the car's
    // sizes differ from the template.
    m_currentWheelDiam = m_templateWheelDiam;
    m_currentDiscDiam = m_templateDiscDiam;
    m_currentTyreWidth = m_templateTyreWidth;

    // The filters' own instances, so the shared (authored) meshes stay as they are.
    Platform::MeshFilter* tyreFilter = m_tyreWheelPart.meshFilter.Get();
    Platform::MeshFilter* discFilter = m_discWheelPart.meshFilter.Get();
    m_tyreMesh = tyreFilter ? tyreFilter->GetMesh() : nullptr;
    m_discMesh = discFilter ? discFilter->GetMesh() : nullptr;

    // The rim needs a tyre mesh as well, and is refused when both parts name the same sub-mesh of
    // the same mesh. A negative sub-mesh index passes the range test.
    m_discMorphingOk = m_discMesh && m_discWheelPart.subMeshIndex < m_discMesh->SubMeshCount() && m_tyreMesh &&
                       (m_discMesh != m_tyreMesh || m_discWheelPart.subMeshIndex != m_tyreWheelPart.subMeshIndex);
    m_tyreMorphingOk = m_tyreMesh && m_tyreWheelPart.subMeshIndex < m_tyreMesh->SubMeshCount();

    m_discVertexIndices.clear();
    m_discVertices.clear();
    m_tyreVertexIndices.clear();
    m_tyreVertices.clear();
    if (m_discMorphingOk) GetWheelPathMeshData(m_discWheelPart, m_discVertexIndices, m_discVertices);
    if (m_tyreMorphingOk) GetWheelPathMeshData(m_tyreWheelPart, m_tyreVertexIndices, m_tyreVertices);
    if (!m_discMorphingOk && !m_tyreMorphingOk) {
        Platform::Log::Warning("[RUVEXWheelMorph] No wheel mesh to reshape on " + Object().Name() + "; disabled", &Object());
        SetEnabled(false);
    }
}

void RUVEXWheelMorph::ResizeWheel(float discDiam, float tyreWidth, float wheelDiam, Platform::MeshFilter* meshFilter)
{
    (void)meshFilter;
    InitializeWheelMorph();
    MorphWheel(discDiam, tyreWidth, wheelDiam);
}

void RUVEXWheelMorph::OnCreate() { InitializeWheelMorph(); }

void RUVEXWheelMorph::OnEnable() { Refresh(); }

void RUVEXWheelMorph::OnLateUpdate() { Refresh(); }

bool RUVEXWheelMorph::PartChanged(const WheelPart& part, const std::shared_ptr<Platform::Mesh>& held) const
{
    Platform::MeshFilter* filter = part.meshFilter.Get();
    return filter && filter->SharedMesh() != held;
}

void RUVEXWheelMorph::Refresh()
{
    if (_bRunMeshMorph) {
        _bRunMeshMorph = false;
        InitializeWheelMorph();
    } else if (PartChanged(m_tyreWheelPart, m_tyreMesh) || PartChanged(m_discWheelPart, m_discMesh)) {
        InitializeWheelMorph();
    }
    // Enabled is read after initialising, which switches the component off when neither part can
    // be reshaped.
    if (Enabled()) CheckMorphing();
}

void RUVEXWheelMorph::CheckMorphing()
{
    RUVEXWheelAccessor* accessor = m_wheelAccessor.Get();
    IWheel* wheel = accessor ? accessor->wheel() : nullptr;
    Car* car = accessor ? accessor->car() : nullptr;
    if (!wheel || !wheel->enabled() || !car) return;

    const bool front = accessor->isFront();
    // Inches, millimetres and percent become metres: a 16 inch rim with a 205 mm tyre of profile
    // 55 gives 0.4064, 0.205 and 0.4064 + 0.205 * 0.55 * 2 = 0.6319.
    const float disc = (front ? car->frontTyreDiscDiam() : car->rearTyreDiscDiam()) * 0.0254f;
    const float width = (front ? car->frontTyreWidth() : car->rearTyreWidth()) * 0.001f;
    const float profile = front ? car->frontTyreProfile() : car->rearTyreProfile();
    const float wheelDiam = disc + width * profile * 0.01f * 2.0f;
    if (disc != m_currentDiscDiam || width != m_currentTyreWidth || wheelDiam != m_currentWheelDiam) {
        MorphWheel(disc, width, wheelDiam);
        m_currentDiscDiam = disc;
        m_currentTyreWidth = width;
        m_currentWheelDiam = wheelDiam;
    }
    _fWheelRadious = wheelDiam * 0.5f;
    _fWheelWidth = width;
}

void RUVEXWheelMorph::MorphWheel(float discDiam, float tyreWidth, float wheelDiam)
{
    // The template width and rim diameter are divisors here and must not be zero. Width scales x
    // along the axle; the rim ratio scales y and z.
    const float sx = tyreWidth / m_templateTyreWidth;
    const float sr = discDiam / m_templateDiscDiam;
    std::vector<Vec3> discResult;
    if (m_discMorphingOk && m_discMesh) {
        discResult = m_discVertices;
        for (int i : m_discVertexIndices) {
            if (i < 0 || i >= static_cast<int>(discResult.size())) continue;
            const Vec3& a = m_discVertices[static_cast<size_t>(i)];
            discResult[static_cast<size_t>(i)] = Vec3(a.x * sx, a.y * sr, a.z * sr);
        }
        m_discMesh->SetVertices(discResult);
        m_discMesh->RecalculateBounds();
    }
    if (m_tyreMorphingOk && m_tyreMesh) {
        // A tyre sharing the rim's mesh starts from the reshaped rim.
        std::vector<Vec3> result = m_tyreMesh == m_discMesh && !discResult.empty() ? discResult : m_tyreVertices;
        const float innerLimit = m_tyreMorphDiam * 0.5f;
        const float templateRim = m_templateDiscDiam * 0.5f;
        const float templateSpan = m_templateWheelDiam * 0.5f - templateRim;
        const float rim = discDiam * 0.5f;
        const float span = wheelDiam * 0.5f - rim;
        for (int i : m_tyreVertexIndices) {
            if (i < 0 || i >= static_cast<int>(result.size())) continue;
            const Vec3& a = m_tyreVertices[static_cast<size_t>(i)];
            const float d = std::sqrt(a.y * a.y + a.z * a.z);
            Vec3 v(a.x * sx, a.y * sr, a.z * sr);
            if (d > innerLimit) {
                // Maps the template's rim-to-tread distance linearly onto the new one. With the
                // default template and a wheel of rim radius 0.2032 and outer radius 0.31595, a
                // vertex at 0.25 lands on 0.31595 and one at 0.23 on 0.2032 + 0.11275 * 0.68,
                // about 0.2799. Vertices up to the inner limit scale with the rim instead.
                const float radial = rim + span * (d - templateRim) / templateSpan;
                v.y = a.y / d * radial;
                v.z = a.z / d * radial;
            }
            result[static_cast<size_t>(i)] = v;
        }
        m_morphedTyreVertices = result;
        m_tyreMesh->SetVertices(std::move(result));
        m_tyreMesh->RecalculateBounds();
        m_tyreMesh->UploadMeshData(false);
    }
}

} // namespace Ruvex
