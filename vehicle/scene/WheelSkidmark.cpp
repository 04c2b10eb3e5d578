#include "vehicle/scene/WheelSkidmark.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "vehicle/Car.h"
#include "vehicle/IWheel.h"
#include "vehicle/Material.h"
#include "vehicle/scene/WheelAccessor.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Ruvex {

using Platform::Color;
using Platform::Vec2;
using Platform::Vec3;

RUVEXWheelSkidmark::RUVEXWheelSkidmark(const RUVEXWheelSkidmark& other)
    : Platform::Component(other),
      skidMarkMaxAlpha(other.skidMarkMaxAlpha),
      skidMarkMappingRepeat(other.skidMarkMappingRepeat),
      skidMarkFadeOnRate(other.skidMarkFadeOnRate),
      skidMarkFadeOffRate(other.skidMarkFadeOffRate),
      m_maxMarkCount(other.m_maxMarkCount),
      m_materialSkidMark(other.m_materialSkidMark),
      m_manualUpdate(other.m_manualUpdate),
      _tyresBlown(other._tyresBlown)
{
}

void RUVEXWheelSkidmark::TyresBlown(bool value)
{
    _tyresBlown = value;
    _skipSample = true;
}

void RUVEXWheelSkidmark::OnCreate() { m_wheelAccessor = GetComponent<RUVEXWheelAccessor>(); }

void RUVEXWheelSkidmark::OnEnable() { Initialize(); }

void RUVEXWheelSkidmark::OnDisable()
{
    DropRing();
    DestroyRenderObject();
}

void RUVEXWheelSkidmark::Initialize()
{
    // No marks on the garage floor.
    if (Platform::Scenes::ActiveSceneName() == "Garage") return;
    ResetValues();
    _Initialize();
}

void RUVEXWheelSkidmark::ResetValues()
{
    m_markCount = 0;
    m_first = 0;
    m_curMark = 0;
    m_curPos = 0;
    m_prevLen = 0.0f;
    m_prevPos = Vec3::Zero();
    m_firstTime = true;
    m_needRebuildMesh = false;
    m_drawnVertexCount = 0;
}

void RUVEXWheelSkidmark::_Initialize()
{
    if (m_maxMarkCount < kMinMarkCount || m_maxMarkCount > kMaxMarkCount) {
        int clamped = std::clamp(m_maxMarkCount, kMinMarkCount, kMaxMarkCount);
        Platform::Log::Warning("[RUVEXWheelSkidmark] Ring size " + std::to_string(m_maxMarkCount) + " out of range; using " +
                               std::to_string(clamped));
        m_maxMarkCount = clamped;
    }
    const int n = m_maxMarkCount;
    m_ringSize = n;

    _activeMesh.reset();
    _activeMarks.assign(static_cast<size_t>(n), Mark{});
    _activeBeg.assign(static_cast<size_t>(n), 0);
    _activeSize.assign(static_cast<size_t>(n), 0);

    // At most n - 1 quads: every point but a strip's first joins one quad.
    const int vertexCount = 4 * n - 4;
    _activeVerts.resize(static_cast<size_t>(vertexCount));
    _activeColor.resize(static_cast<size_t>(vertexCount));
    _activeUVs.resize(static_cast<size_t>(vertexCount));
    ClearVertices(0, Vec3::Zero());
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(6 * (n - 1)));
    for (int q = 0; q < n - 1; ++q) {
        int v = 4 * q;
        triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }

    _activeMesh = std::make_shared<Platform::Mesh>();
    _activeMesh->name = "Skidmarks";
    _activeMesh->MarkDynamic();
    _activeMesh->SetVertices(_activeVerts);
    _activeMesh->SetUV(_activeUVs);
    _activeMesh->SetColors(_activeColor);
    _activeMesh->SetTriangles(std::move(triangles), 0);
    _activeMesh->RecalculateBounds();

    DestroyRenderObject();
    std::shared_ptr<Platform::SceneObject> holder = Platform::SceneObject::Create("Skidmark Renderer");
    if (!holder) return;
    holder->SetHideFlags(1 | 2);  // hidden, not saved
    auto filter = holder->AddComponent<Platform::MeshFilter>();
    filter->SetMesh(_activeMesh);
    auto renderer = holder->AddComponent<Platform::MeshRenderer>();
    renderer->sortingOrder -= 1;
    renderer->receiveShadows = false;
    renderer->shadowCasting = Platform::ShadowCasting::Off;
    if (m_materialSkidMark) renderer->SetSharedMaterial(m_materialSkidMark);
    // Marks are written in world coordinates and float just above the ground.
    holder->GetTransform().SetPosition(Vec3(0.0f, kLift, 0.0f));
    _renderHolder = holder.get();
    _filter = filter.get();
    _renderer = renderer.get();
}

void RUVEXWheelSkidmark::ClearVertices(int from, const Vec3& anchor)
{
    for (size_t i = static_cast<size_t>(from); i < _activeVerts.size(); ++i) {
        _activeVerts[i] = anchor;
        _activeColor[i] = Color(0.0f, 0.0f, 0.0f, 0.0f);
        _activeUVs[i] = Vec2(static_cast<float>(i % 2), 0.0f);
    }
}

void RUVEXWheelSkidmark::DropRing()
{
    _activeMarks.clear();
    _activeBeg.clear();
    _activeSize.clear();
    _activeVerts.clear();
    _activeUVs.clear();
    _activeColor.clear();
    _activeMesh.reset();
    m_ringSize = 0;
    m_drawnVertexCount = 0;
}

void RUVEXWheelSkidmark::DestroyRenderObject()
{
    if (Platform::SceneObject* holder = _renderHolder.Get()) {
        Platform::Engine* engine = Platform::Engine::Current();
        if (!engine || !engine->IsTearingDown()) Platform::SceneObject::Destroy(holder);
    }
    _renderHolder.Reset();
    _filter.Reset();
    _renderer.Reset();
}

Vec3 RUVEXWheelSkidmark::EliminateNaN(const Vec3& toCheck, const Vec3& backup)
{
    return {std::isnan(toCheck.x) ? backup.x : toCheck.x, std::isnan(toCheck.y) ? backup.y : toCheck.y,
            std::isnan(toCheck.z) ? backup.z : toCheck.z};
}

void RUVEXWheelSkidmark::OnLateUpdate()
{
    if (!_renderHolder) return;
    if (!m_manualUpdate) {
        RUVEXWheelAccessor* accessor = m_wheelAccessor.Get();
        IWheel* wheel = accessor ? accessor->wheel() : nullptr;
        if (wheel && wheel->enabled()) {
            const auto* material = dynamic_cast<const RUVEXMaterial*>(wheel->patchMaterial());
            bool skidding = wheel->saVol() > kSkidAngleVolume || wheel->srVol() > kSkidRatioVolume;
            if (!material || material->surfaceType() != SurfaceType::Asphalt || !skidding) {
                StopMark();
            } else {
                Vec3 l, r, c, n;
                if (!wheel->GetMarkPatch(l, r, c, n)) {
                    StopMark();
                } else {
                    oldL = EliminateNaN(l, oldL);
                    oldR = EliminateNaN(r, oldR);
                    oldC = EliminateNaN(c, oldC);
                    oldN = EliminateNaN(n, oldN);
                    AddMark(oldL, oldR);
                }
            }
        }
    }
    RebuildMesh();
}

void RUVEXWheelSkidmark::AddMark(const Vec3& l, const Vec3& r)
{
    if (!Enabled() || !Ready()) return;
    if (_skipSample) {
        _skipSample = false;
        return;
    }
    const int n = m_ringSize;
    const int open = (m_markCount + m_first) % n;
    Vec3 centre = (l + r) * 0.5f;
    if (_activeSize[static_cast<size_t>(open)] > 0) {
        float d = Vec3::Distance(centre, m_prevPos);
        if (d < kMinPointDistance) return;
        m_prevLen += d;
    } else {
        m_prevLen = 0.0f;
    }

    m_prevPos = centre;
    m_curMark = open;
    m_curPos = _activeBeg[static_cast<size_t>(m_curMark)] + _activeSize[static_cast<size_t>(m_curMark)];
    if (m_curPos >= n) {
        m_firstTime = false;
        m_curPos %= n;
    }
    _activeMarks[static_cast<size_t>(m_curPos)] = Mark{l, r, m_prevLen, _tyresBlown};
    _activeSize[static_cast<size_t>(m_curMark)] += 1;

    // Once wrapped, the point just written was the oldest strip's first: that strip gives it up.
    // (A strip that has just begun is never its own oldest point.)
    const size_t first = static_cast<size_t>(m_first);
    if (!m_firstTime && _activeBeg[first] == m_curPos && (m_first != m_curMark || _activeSize[first] > 1)) {
        _activeBeg[first] = (_activeBeg[first] + 1) % n;
        _activeSize[first] -= 1;
        if (_activeSize[first] <= 0) {
            _activeSize[first] = 0;
            m_first = (m_first + 1) % n;
            if (m_markCount > 0) --m_markCount;
        }
    }
    m_needRebuildMesh = true;
}

void RUVEXWheelSkidmark::StopMark()
{
    if (!Enabled() || !Ready()) return;
    const int n = m_ringSize;
    m_curMark = (m_markCount + m_first) % n;
    if (_activeSize[static_cast<size_t>(m_curMark)] == 0) return;

    // The strip ring holds at most n strips, the open one included: make room by letting the
    // oldest go, so that the next strip never lands on it.
    if (m_markCount >= n - 1) {
        _activeSize[static_cast<size_t>(m_first)] = 0;
        m_first = (m_first + 1) % n;
        --m_markCount;
        m_needRebuildMesh = true;
    }

    const int next = (m_markCount + m_first + 1) % n;
    ++m_markCount;
    if (m_curPos == n - 1) {
        _activeBeg[static_cast<size_t>(next)] = 0;
        m_firstTime = false;
    } else {
        _activeBeg[static_cast<size_t>(next)] = m_curPos + 1;
    }
    _activeSize[static_cast<size_t>(next)] = 0;
}

void RUVEXWheelSkidmark::RebuildMesh()
{
    if (!m_needRebuildMesh || !Ready() || !_activeMesh) return;
    const int n = m_ringSize;
    const int vertexCount = static_cast<int>(_activeVerts.size());
    int cursor = 0;
    for (int j = 0; j <= m_markCount && j < n; ++j) {
        const int s = (m_first + j) % n;
        const int size = _activeSize[static_cast<size_t>(s)];
        if (size <= 2) continue;
        const int beg = _activeBeg[static_cast<size_t>(s)];
        auto opacity = [&](int k) {
            return k == size - 1 ? 0.0f : std::min(skidMarkMaxAlpha, skidMarkFadeOnRate * static_cast<float>(k));
        };
        for (int k = 1; k < size && cursor + 4 <= vertexCount; ++k) {
            const Mark& p = _activeMarks[static_cast<size_t>((beg + k - 1) % n)];
            const Mark& m = _activeMarks[static_cast<size_t>((beg + k) % n)];
            const float ap = opacity(k - 1);
            const float am = opacity(k);
            const float vp = p.len * skidMarkMappingRepeat;
            const float vm = m.len * skidMarkMappingRepeat;
            const float rp = p.TyreBlown ? 0.0f : 1.0f;
            const float rm = m.TyreBlown ? 0.0f : 1.0f;
            const size_t c = static_cast<size_t>(cursor);
            _activeVerts[c] = p.l;
            _activeVerts[c + 1] = p.r;
            _activeVerts[c + 2] = m.l;
            _activeVerts[c + 3] = m.r;
            _activeColor[c] = _activeColor[c + 1] = Color(rp, 0.0f, 0.0f, ap);
            _activeColor[c + 2] = _activeColor[c + 3] = Color(rm, 0.0f, 0.0f, am);
            _activeUVs[c] = Vec2(0.0f, vp);
            _activeUVs[c + 1] = Vec2(1.0f, vp);
            _activeUVs[c + 2] = Vec2(0.0f, vm);
            _activeUVs[c + 3] = Vec2(1.0f, vm);
            cursor += 4;
        }
    }
    // Quads past the cursor held strips that are gone: fold them onto one drawn point, clear,
    // so they draw nothing and keep the bounds tight.
    ClearVertices(cursor, cursor > 0 ? _activeVerts[0] : Vec3::Zero());
    _activeMesh->SetVertices(_activeVerts);
    _activeMesh->SetColors(_activeColor);
    _activeMesh->SetUV(_activeUVs);
    _activeMesh->RecalculateBounds();
    m_drawnVertexCount = cursor;
    m_needRebuildMesh = false;
}

std::vector<RUVEXWheelSkidmark*> AttachSkidMarks(Car& car, int ringSize)
{
    std::vector<RUVEXWheelSkidmark*> all;
    for (int i = 0; i < CarRig::maxNumberOfWheels; ++i) {
        Platform::SceneObject* wheel = car.WheelObject(i).Get();
        if (!wheel) continue;
        if (!wheel->GetComponent<RUVEXWheelAccessor>()) wheel->AddComponent<RUVEXWheelAccessor>();
        auto marks = wheel->AddComponent<RUVEXWheelSkidmark>();
        if (!marks) continue;
        if (marks->m_maxMarkCount != ringSize) {
            // As a quality change does: the new size, then off and on to rebuild.
            marks->m_maxMarkCount = ringSize;
            marks->SetEnabled(false);
            marks->SetEnabled(true);
        }
        all.push_back(marks.get());
    }
    BindWheelAccessors(car);
    return all;
}

} // namespace Ruvex
