#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <vector>

namespace Platform {
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class SceneObject;
} // namespace Platform

namespace Ruvex {

class Car;
class RUVEXWheelAccessor;

// Skid marks of one wheel. While the tyre skids hard on marked asphalt, each frame lays a point
// of the tyre's footprint; consecutive points form strips of quads. All strips live in one ring
// of m_maxMarkCount points (the quality level sets it, then disables and re-enables the
// component) and are drawn by one mesh on a hidden object, in world coordinates.
class RUVEXWheelSkidmark : public Platform::Component {
public:
    // One ring point: the footprint's left and right edges, the strip length there.
    class Mark {
    public:
        Platform::Vec3 l;
        Platform::Vec3 r;
        float len = 0.0f;
        bool TyreBlown = false;
    };

    RUVEXWheelSkidmark() = default;
    RUVEXWheelSkidmark(const RUVEXWheelSkidmark& other);
    PLATFORM_CLONEABLE(RUVEXWheelSkidmark)

    static constexpr int kMinMarkCount = 4;
    static constexpr int kMaxMarkCount = 16384;
    static constexpr float kMinPointDistance = 0.1f;
    static constexpr float kLift = 0.01f;
    static constexpr float kSkidAngleVolume = 1.4f;
    static constexpr float kSkidRatioVolume = 0.7f;

    // Marks of a blown tyre; the first point after a change is dropped.
    bool TyresBlown() const { return _tyresBlown; }
    void TyresBlown(bool value);
    const std::shared_ptr<Platform::Material>& SkidmarkMaterial() const { return m_materialSkidMark; }
    void SkidmarkMaterial(std::shared_ptr<Platform::Material> material) { m_materialSkidMark = std::move(material); }

    void Initialize();
    void ResetValues();
    void _Initialize();
    void AddMark(const Platform::Vec3& l, const Platform::Vec3& r);
    void StopMark();
    void RebuildMesh();
    static Platform::Vec3 EliminateNaN(const Platform::Vec3& toCheck, const Platform::Vec3& backup);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

    // The marks mesh (none while disabled) and how many of its vertices hold quads now.
    std::shared_ptr<Platform::Mesh> ActiveMesh() const { return _activeMesh; }
    int DrawnVertexCount() const { return m_drawnVertexCount; }
    Platform::SceneObject* RenderObject() const { return _renderHolder.Get(); }
    // The ring size the current ring and mesh were built with (0 before).
    int RingSize() const { return m_ringSize; }

    float skidMarkMaxAlpha = 0.4f;
    float skidMarkMappingRepeat = 0.5f;
    float skidMarkFadeOnRate = 0.1f;
    float skidMarkFadeOffRate = 0.001f;
    int m_maxMarkCount = 256;
    std::shared_ptr<Platform::Material> m_materialSkidMark;
    bool m_manualUpdate = false;
    bool _tyresBlown = false;
    bool _skipSample = false;
    Platform::Ref<RUVEXWheelAccessor> m_wheelAccessor;
    std::shared_ptr<Platform::Mesh> _activeMesh;
    std::vector<Mark> _activeMarks;
    Platform::Ref<Platform::MeshRenderer> _renderer;
    Platform::Ref<Platform::MeshFilter> _filter;
    std::vector<int> _activeBeg;
    std::vector<int> _activeSize;
    std::vector<Platform::Vec3> _activeVerts;
    std::vector<Platform::Vec2> _activeUVs;
    std::vector<Platform::Color> _activeColor;
    int m_markCount = 0;
    int m_first = 0;
    int m_curMark = 0;
    int m_curPos = 0;
    float m_prevLen = 0.0f;
    Platform::Vec3 m_prevPos;
    bool m_firstTime = true;
    bool m_needRebuildMesh = false;
    Platform::Ref<Platform::SceneObject> _renderHolder;
    Platform::Vec3 oldL, oldR, oldC, oldN;

private:
    bool Ready() const { return m_ringSize > 0 && static_cast<int>(_activeMarks.size()) == m_ringSize; }
    // Vertices from `from` on draw nothing: all at anchor, clear, with their blank mapping.
    void ClearVertices(int from, const Platform::Vec3& anchor);
    void DropRing();
    void DestroyRenderObject();

    int m_ringSize = 0;
    int m_drawnVertexCount = 0;
};

// Gives each wheel object of the car an accessor (when it has none) bound to its slot and skid
// marks with a ring of ringSize points; returns the skid-mark components in slot order.
std::vector<RUVEXWheelSkidmark*> AttachSkidMarks(Car& car, int ringSize = 256);

} // namespace Ruvex
