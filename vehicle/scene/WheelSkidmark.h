#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <cstdint>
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
    // Brings the mesh up to the ring, writing only what changed since the last time.
    void RebuildMesh();
    // Writes the whole mesh again from the ring; RebuildMesh gives the same mesh by parts.
    void RebuildMeshFully();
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

    // The mesh holds the drawn strips one after the other, oldest first, each point but a
    // strip's first joining one quad. A rebuild writes only what changed since the last one:
    // a skid adds a quad at the end and the ring drops one at the start, so the quads between
    // move down as they are, and only the few whose fade-in or end changed are written again.
    // The bounds come from a min/max tree over the ring's points that are drawn.
    struct BuiltStrip {
        std::uint32_t serial = 0;  // the strip that was in the slot
        int beg = 0;
        int size = 0;
        int offset = 0;  // its first quad in the mesh
        bool stays = false;  // while a rebuild runs: drawn again as the same strip
    };
    struct Placed {
        int slot, beg, size, offset;
        bool kept;  // drawn last time as the same strip
        int from;   // its old first quad, moved on by the points it lost
        int lost;   // points it lost at its start
        int lo, hi;  // its quads [lo, hi) move as they are, the others are written again
    };
    std::vector<Placed> m_placed;
    // Each true when the layout it leaves can be built on by the next rebuild.
    bool RebuildAll();
    bool RebuildChanged();
    void WriteQuad(int quad, int beg, int size, int k);
    int FadeInQuads() const;
    void SetDrawn(int point, bool drawn);
    void SetBoundsFromTree();
    std::vector<BuiltStrip> m_built;        // by strip slot, as of the last rebuild
    std::vector<int> m_builtOrder;          // the slots drawn then, in mesh order
    std::vector<std::uint32_t> m_stripSerial;  // by strip slot, new each time a strip opens there
    std::uint32_t m_nextSerial = 1;
    int m_addsSinceBuild = 0;
    bool m_builtValid = false;
    float m_builtAlpha = 0.0f, m_builtFadeOn = 0.0f, m_builtRepeat = 0.0f;
    int m_builtCursor = 0;
    Platform::Vec3 m_builtAnchor;
    int m_treeLeaves = 0;
    std::vector<Platform::Vec3> m_treeLo, m_treeHi;
    void DropRing();
    void DestroyRenderObject();

    int m_ringSize = 0;
    int m_drawnVertexCount = 0;
};

// Gives each wheel object of the car an accessor (when it has none) bound to its slot and skid
// marks with a ring of ringSize points; returns the skid-mark components in slot order.
std::vector<RUVEXWheelSkidmark*> AttachSkidMarks(Car& car, int ringSize = 256);

} // namespace Ruvex
