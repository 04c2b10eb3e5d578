#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
class Mesh;
class MeshFilter;
} // namespace Platform

namespace Ruvex {

class RUVEXWheelAccessor;

// Reshapes a wheel's authored meshes (template: tyre 0.5 m, rim 0.375 m, width 0.2 m) to the
// rim diameter, tyre width and profile the car uses now, from the authored vertices each
// time a size changes. The axle is the mesh's local x axis.
class RUVEXWheelMorph : public Platform::Component {
public:
    // One part of the wheel: a mesh filter and a sub-mesh (negative: all triangles).
    class WheelPart {
    public:
        Platform::Ref<Platform::MeshFilter> meshFilter;
        int subMeshIndex = -1;
    };

    RUVEXWheelMorph() = default;
    RUVEXWheelMorph(const RUVEXWheelMorph& other);
    PLATFORM_CLONEABLE(RUVEXWheelMorph)

    void InitializeWheelMorph();
    void CheckMorphing();
    // Sizes in metres.
    void MorphWheel(float discDiam, float tyreWidth, float wheelDiam);
    // The part's distinct triangle vertices in first-appearance order and the mesh's vertices.
    void GetWheelPathMeshData(const WheelPart& part, std::vector<int>& indices,
                              std::vector<Platform::Vec3>& vertices) const;
    // Re-initialises, then morphs to the sizes; the mesh filter is not used.
    void ResizeWheel(float discDiam, float tyreWidth, float wheelDiam, Platform::MeshFilter* meshFilter);
    // Both parts on this object's mesh filter: the tyre all of it, the rim sub-mesh 0.
    void UpdateWheelPart();

    void OnCreate() override;
    void OnEnable() override;
    void OnLateUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

    float _fWheelRadious = 0.0f;
    float _fWheelWidth = 0.0f;
    WheelPart m_tyreWheelPart;
    WheelPart m_discWheelPart;
    float m_templateWheelDiam = 0.5f;
    float m_templateDiscDiam = 0.375f;
    float m_templateTyreWidth = 0.2f;
    float m_tyreMorphDiam = 0.44f;
    Platform::Ref<RUVEXWheelAccessor> m_wheelAccessor;
    std::shared_ptr<Platform::Mesh> m_tyreMesh;
    std::shared_ptr<Platform::Mesh> m_discMesh;
    float m_currentWheelDiam = 0.0f;
    float m_currentDiscDiam = 0.0f;
    float m_currentTyreWidth = 0.0f;
    std::vector<int> m_discVertexIndices;
    std::vector<int> m_tyreVertexIndices;
    std::vector<Platform::Vec3> m_discVertices;
    std::vector<Platform::Vec3> m_tyreVertices;
    std::vector<Platform::Vec3> m_morphedTyreVertices;
    bool m_discMorphingOk = false;
    bool m_tyreMorphingOk = false;
    bool _bRunMeshMorph = false;

private:
    void Refresh();
    bool PartChanged(const WheelPart& part, const std::shared_ptr<Platform::Mesh>& held) const;
};

} // namespace Ruvex
