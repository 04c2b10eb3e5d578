/*
 * Draws the marks of a skidding tyre as strips of quads in a single mesh. Each late update samples
 * the wheel: AddMark writes a point into a ring that the strips share, and StopMark closes the
 * open strip and begins the next. RebuildMesh then turns strips into mesh quads, reusing the quads
 * already there when little has changed and rewriting everything otherwise. A tree of low and high
 * corners over the ring's points supplies the mesh bounds. Enabling must size the ring, tree and
 * mesh before points can be added; disabling drops them.
 */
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
#include <cstring>
#include <limits>
#include <string>

namespace Ruvex {

using Platform::Color;
using Platform::Vec2;
using Platform::Vec3;

namespace {
// An infinite low and a negative infinite high lose against any finite corner in Lower and Higher,
// so an undrawn point adds nothing to the bounds.
constexpr float kEmptyLow = std::numeric_limits<float>::infinity();
constexpr float kEmptyHigh = -std::numeric_limits<float>::infinity();
} // namespace

// Only settings are copied. The ring, the mesh and the render object belong to one component, and
// a copy builds its own when it is enabled.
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

// Setting the state, even to the same value, makes AddMark discard the next sample it would
// otherwise consider. The open strip is not closed and goes on with the sample after that.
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
    // Stays true until the point ring wraps. While it is true AddMark overwrites no older point,
    // so it takes nothing from the oldest strip.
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
    // The live size is held apart from m_maxMarkCount, so changing that setting leaves the arrays
    // and the index arithmetic consistent until the next initialisation.
    m_ringSize = n;

    _activeMesh.reset();
    _activeMarks.assign(static_cast<size_t>(n), Mark{});
    _activeBeg.assign(static_cast<size_t>(n), 0);
    _activeSize.assign(static_cast<size_t>(n), 0);
    m_stripSerial.assign(static_cast<size_t>(n), 0);
    // Slot 0 is the open strip from the start and needs a serial. The counter is not reset with
    // the other values, so a strip after re-enabling does not repeat an earlier serial.
    m_stripSerial[0] = m_nextSerial++;
    m_built.assign(static_cast<size_t>(n), BuiltStrip{});
    m_builtOrder.clear();
    m_builtValid = false;
    m_addsSinceBuild = 0;
    // The tree is stored as a heap: node 1 is the root, node i has children 2i and 2i + 1, and
    // point p has leaf m_treeLeaves + p. A ring of 100 gets 128 leaves and 256 entries, with point
    // 5 at 133.
    m_treeLeaves = 1;
    while (m_treeLeaves < n) m_treeLeaves *= 2;
    m_treeLo.assign(static_cast<size_t>(2 * m_treeLeaves), Vec3(kEmptyLow, kEmptyLow, kEmptyLow));
    m_treeHi.assign(static_cast<size_t>(2 * m_treeLeaves), Vec3(kEmptyHigh, kEmptyHigh, kEmptyHigh));

    // At most n - 1 quads: every point but a strip's first joins one quad.
    const int vertexCount = 4 * n - 4;
    std::vector<int> triangles;
    triangles.reserve(static_cast<size_t>(6 * (n - 1)));
    for (int q = 0; q < n - 1; ++q) {
        int v = 4 * q;
        // Vertices v and v + 1 are the left and right of the earlier point, v + 2 and v + 3 those
        // of the later one. Quad 1 gives 4, 5, 6 and 6, 5, 7. These indices stay fixed; rebuilds
        // change only vertex data.
        triangles.insert(triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }

    _activeMesh = std::make_shared<Platform::Mesh>();
    _activeMesh->name = "Skidmarks";
    _activeMesh->MarkDynamic();
    _activeMesh->SetVertices(std::vector<Vec3>(static_cast<size_t>(vertexCount)));
    _activeMesh->SetUV(std::vector<Vec2>(static_cast<size_t>(vertexCount)));
    _activeMesh->SetColors(std::vector<Color>(static_cast<size_t>(vertexCount)));
    ClearVertices(0, Vec3::Zero());
    _activeMesh->SetTriangles(std::move(triangles), 0);
    _activeMesh->RecalculateBounds();
    m_builtCursor = 0;
    m_builtAnchor = Vec3::Zero();

    // Removes the holder of an earlier initialisation, so that calling this twice does not leave
    // two objects drawing marks.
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

// Puts all vertices from the given one onward on a single point, which leaves their quads with no
// area although the triangle list still names them.
void RUVEXWheelSkidmark::ClearVertices(int from, const Vec3& anchor)
{
    std::vector<Vec3>& verts = _activeMesh->EditVertices();
    std::vector<Color>& colors = _activeMesh->EditColors();
    std::vector<Vec2>& uvs = _activeMesh->EditUV();
    for (size_t i = static_cast<size_t>(from); i < verts.size(); ++i) {
        verts[i] = anchor;
        colors[i] = Color(0.0f, 0.0f, 0.0f, 0.0f);
        uvs[i] = Vec2(static_cast<float>(i % 2), 0.0f);
    }
}

void RUVEXWheelSkidmark::DropRing()
{
    _activeMarks.clear();
    _activeBeg.clear();
    _activeSize.clear();
    m_stripSerial.clear();
    m_built.clear();
    m_builtOrder.clear();
    m_builtValid = false;
    m_treeLo.clear();
    m_treeHi.clear();
    m_treeLeaves = 0;
    _activeMesh.reset();
    m_ringSize = 0;
    m_drawnVertexCount = 0;
}

void RUVEXWheelSkidmark::DestroyRenderObject()
{
    if (Platform::SceneObject* holder = _renderHolder.Get()) {
        Platform::Engine* engine = Platform::Engine::Current();
        // While the engine is tearing down the object is left alone, but the references below are
        // dropped either way.
        if (!engine || !engine->IsTearingDown()) Platform::SceneObject::Destroy(holder);
    }
    _renderHolder.Reset();
    _filter.Reset();
    _renderer.Reset();
}

// Works per component: (NaN, 1, 2) with backup (5, 6, 7) gives (5, 1, 2). OnLateUpdate passes its
// previous values as the backup.
Vec3 RUVEXWheelSkidmark::EliminateNaN(const Vec3& toCheck, const Vec3& backup)
{
    return {std::isnan(toCheck.x) ? backup.x : toCheck.x, std::isnan(toCheck.y) ? backup.y : toCheck.y,
            std::isnan(toCheck.z) ? backup.z : toCheck.z};
}

// Samples first and rebuilds last, so a new point is drawn in the same frame. With manual update
// on, only the rebuild runs, for points added from elsewhere. A missing or disabled wheel neither
// adds a point nor closes the open strip.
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
    // Closed strips occupy m_markCount slots from m_first, and the open strip is the slot after
    // them. With 100 slots, first 98 and three closed strips, the open one is slot 1.
    const int open = (m_markCount + m_first) % n;
    Vec3 centre = (l + r) * 0.5f;
    if (_activeSize[static_cast<size_t>(open)] > 0) {
        float d = Vec3::Distance(centre, m_prevPos);
        // m_prevPos stays at the last accepted point, so slow movement still yields a new point
        // once its distance from there is large enough.
        if (d < kMinPointDistance) return;
        m_prevLen += d;
    } else {
        m_prevLen = 0.0f;
    }

    m_prevPos = centre;
    m_curMark = open;
    m_curPos = _activeBeg[static_cast<size_t>(m_curMark)] + _activeSize[static_cast<size_t>(m_curMark)];
    // A strip may run over the end of the ring: with 100 slots, a start of 97 and 3 points, the
    // next point goes to slot 0, and from then on slots are being reused.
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
        // If the oldest strip starts at 0 with 5 points and slot 0 was just overwritten, it now
        // starts at 1 with 4. When it runs empty, m_first goes up as m_markCount goes down, so
        // their sum still names the same open slot.
        _activeBeg[first] = (_activeBeg[first] + 1) % n;
        _activeSize[first] -= 1;
        if (_activeSize[first] <= 0) {
            _activeSize[first] = 0;
            m_first = (m_first + 1) % n;
            if (m_markCount > 0) --m_markCount;
        }
    }
    ++m_addsSinceBuild;
    m_needRebuildMesh = true;
}

void RUVEXWheelSkidmark::StopMark()
{
    if (!Enabled() || !Ready()) return;
    const int n = m_ringSize;
    m_curMark = (m_markCount + m_first) % n;
    // An empty open strip is left as it is, so calling this every frame without a skid uses up no
    // strip slots.
    if (_activeSize[static_cast<size_t>(m_curMark)] == 0) return;

    // The strip ring holds at most n strips, the open one included: make room by letting the
    // oldest go, so that the next strip never lands on it.
    if (m_markCount >= n - 1) {
        _activeSize[static_cast<size_t>(m_first)] = 0;
        m_first = (m_first + 1) % n;
        --m_markCount;
        m_needRebuildMesh = true;
    }

    // The slot after the open one becomes the new open strip once the count is raised: first 0
    // with two closed strips gives slot 3. Closing alone alters no quad, so it asks for no
    // rebuild.
    const int next = (m_markCount + m_first + 1) % n;
    ++m_markCount;
    // A strip that starts at slot 0 does not trip the wrap test in AddMark, so the flag has to be
    // cleared here or old points would not be given up.
    if (m_curPos == n - 1) {
        _activeBeg[static_cast<size_t>(next)] = 0;
        m_firstTime = false;
    } else {
        _activeBeg[static_cast<size_t>(next)] = m_curPos + 1;
    }
    _activeSize[static_cast<size_t>(next)] = 0;
    // A fresh serial tells RebuildChanged that this slot now holds a different strip from the one
    // it may have drawn there before.
    m_stripSerial[static_cast<size_t>(next)] = m_nextSerial++;
}

// With a rate of 0.2 and a maximum of 0.5 the result is 3, as 0.4 is still below and 0.6 is not.
// The ring size bounds the loop even for a rate of zero.
int RUVEXWheelSkidmark::FadeInQuads() const
{
    // Quads from this one on have both ends at the full opacity (unless one is a strip's end).
    int k = 0;
    while (k < m_ringSize && skidMarkFadeOnRate * static_cast<float>(k) < skidMarkMaxAlpha) ++k;
    return k;
}

// Joins the strip's points k - 1 and k, so k runs from 1 to size - 1, while quad is the position
// in the mesh.
void RUVEXWheelSkidmark::WriteQuad(int quad, int beg, int size, int k)
{
    const int n = m_ringSize;
    auto opacity = [&](int i) {
        // Both ends are clear. Six points with a rate of 0.2 and a maximum of 0.5 get 0, 0.2, 0.4,
        // 0.5, 0.5 and 0.
        return i == size - 1 ? 0.0f : std::min(skidMarkMaxAlpha, skidMarkFadeOnRate * static_cast<float>(i));
    };
    const Mark& p = _activeMarks[static_cast<size_t>((beg + k - 1) % n)];
    const Mark& m = _activeMarks[static_cast<size_t>((beg + k) % n)];
    const float ap = opacity(k - 1);
    const float am = opacity(k);
    const float vp = p.len * skidMarkMappingRepeat;
    const float vm = m.len * skidMarkMappingRepeat;
    // The red channel carries the tyre state to the material: 0 for a blown tyre, 1 otherwise.
    const float rp = p.TyreBlown ? 0.0f : 1.0f;
    const float rm = m.TyreBlown ? 0.0f : 1.0f;
    const size_t c = static_cast<size_t>(4 * quad);
    Vec3* verts = _activeMesh->EditVertices().data();
    Color* colors = _activeMesh->EditColors().data();
    Vec2* uvs = _activeMesh->EditUV().data();
    verts[c] = p.l;
    verts[c + 1] = p.r;
    verts[c + 2] = m.l;
    verts[c + 3] = m.r;
    colors[c] = colors[c + 1] = Color(rp, 0.0f, 0.0f, ap);
    colors[c + 2] = colors[c + 3] = Color(rm, 0.0f, 0.0f, am);
    uvs[c] = Vec2(0.0f, vp);
    uvs[c + 1] = Vec2(1.0f, vp);
    uvs[c + 2] = Vec2(0.0f, vm);
    uvs[c + 3] = Vec2(1.0f, vm);
}

namespace {

// Vec3::Min and Max (fmin and fmax: a NaN gives way) without the library calls.
inline float Lower(float a, float b) { return (b < a || a != a) ? b : a; }
inline float Higher(float a, float b) { return (b > a || a != a) ? b : a; }
inline Vec3 Lower(const Vec3& a, const Vec3& b) { return {Lower(a.x, b.x), Lower(a.y, b.y), Lower(a.z, b.z)}; }
inline Vec3 Higher(const Vec3& a, const Vec3& b) { return {Higher(a.x, b.x), Higher(a.y, b.y), Higher(a.z, b.z)}; }

// Comparing bits lets a NaN match itself. A zero of the other sign counts as different, which
// merely costs RebuildChanged a longer fill.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

} // namespace

void RUVEXWheelSkidmark::SetDrawn(int point, bool drawn)
{
    size_t i = static_cast<size_t>(m_treeLeaves + point);
    if (drawn) {
        const Mark& m = _activeMarks[static_cast<size_t>(point)];
        m_treeLo[i] = Lower(m.l, m.r);
        m_treeHi[i] = Higher(m.l, m.r);
    } else {
        m_treeLo[i] = Vec3(kEmptyLow, kEmptyLow, kEmptyLow);
        m_treeHi[i] = Vec3(kEmptyHigh, kEmptyHigh, kEmptyHigh);
    }
    // Refreshes only the ancestors of the one leaf: with 128 leaves, leaf 133 updates nodes 66,
    // 33, 16, 8, 4, 2 and 1.
    for (i /= 2; i >= 1; i /= 2) {
        m_treeLo[i] = Lower(m_treeLo[2 * i], m_treeLo[2 * i + 1]);
        m_treeHi[i] = Higher(m_treeHi[2 * i], m_treeHi[2 * i + 1]);
    }
}

void RUVEXWheelSkidmark::SetBoundsFromTree()
{
    // Nothing drawn: every vertex sits at the origin. Otherwise the undrawn ones sit on a drawn
    // one, so the drawn points alone give the bounds.
    if (m_drawnVertexCount == 0) {
        _activeMesh->SetBounds(Platform::Bounds::FromMinMax(Vec3::Zero(), Vec3::Zero()));
        return;
    }
    _activeMesh->SetBounds(Platform::Bounds::FromMinMax(m_treeLo[1], m_treeHi[1]));
}

void RUVEXWheelSkidmark::RebuildMeshFully()
{
    m_builtValid = false;
    m_needRebuildMesh = true;
    RebuildMesh();
}

void RUVEXWheelSkidmark::RebuildMesh()
{
    if (!m_needRebuildMesh || !Ready() || !_activeMesh) return;
    // RebuildChanged makes all its refusals before it touches the mesh or the tree, so RebuildAll
    // can safely follow it. A false result from RebuildAll makes the next rebuild a full one as
    // well.
    m_builtValid = RebuildChanged() || RebuildAll();
    m_addsSinceBuild = 0;
    m_builtAlpha = skidMarkMaxAlpha;
    m_builtFadeOn = skidMarkFadeOnRate;
    m_builtRepeat = skidMarkMappingRepeat;
    m_needRebuildMesh = false;
}

bool RUVEXWheelSkidmark::RebuildAll()
{
    const int n = m_ringSize;
    const int vertexCount = _activeMesh->VertexCount();
    for (int s : m_builtOrder) m_built[static_cast<size_t>(s)] = BuiltStrip{};
    m_builtOrder.clear();
    std::fill(m_treeLo.begin(), m_treeLo.end(), Vec3(kEmptyLow, kEmptyLow, kEmptyLow));
    std::fill(m_treeHi.begin(), m_treeHi.end(), Vec3(kEmptyHigh, kEmptyHigh, kEmptyHigh));
    int cursor = 0;
    bool cut = false;
    // Runs up to and including m_markCount to take in the open strip; the second test keeps a slot
    // from being visited twice.
    for (int j = 0; j <= m_markCount && j < n; ++j) {
        const int s = (m_first + j) % n;
        const int size = _activeSize[static_cast<size_t>(s)];
        // A strip of two points has only its two clear ends, so its quad would be invisible.
        if (size <= 2) continue;
        const int beg = _activeBeg[static_cast<size_t>(s)];
        const int offset = cursor / 4;
        int k = 1;
        for (; k < size && cursor + 4 <= vertexCount; ++k) {
            WriteQuad(cursor / 4, beg, size, k);
            cursor += 4;
        }
        if (k < size) {
            cut = true;  // not kept for the next rebuild, which starts over
            continue;
        }
        m_built[static_cast<size_t>(s)] = BuiltStrip{m_stripSerial[static_cast<size_t>(s)], beg, size, offset};
        m_builtOrder.push_back(s);
        // Fills the leaves directly and leaves the inner nodes to the single pass below, which
        // saves a walk to the root for each point.
        for (int i = 0; i < size; ++i) {
            const size_t leaf = static_cast<size_t>(m_treeLeaves + (beg + i) % n);
            const Mark& m = _activeMarks[static_cast<size_t>((beg + i) % n)];
            m_treeLo[leaf] = Lower(m.l, m.r);
            m_treeHi[leaf] = Higher(m.l, m.r);
        }
    }
    for (int i = m_treeLeaves - 1; i >= 1; --i) {
        m_treeLo[static_cast<size_t>(i)] = Lower(m_treeLo[static_cast<size_t>(2 * i)], m_treeLo[static_cast<size_t>(2 * i + 1)]);
        m_treeHi[static_cast<size_t>(i)] = Higher(m_treeHi[static_cast<size_t>(2 * i)], m_treeHi[static_cast<size_t>(2 * i + 1)]);
    }
    // Quads past the cursor held strips that are gone: fold them onto one drawn point, clear,
    // so they draw nothing and keep the bounds tight.
    const Vec3 anchor = cursor > 0 ? _activeMesh->Vertices()[0] : Vec3::Zero();
    ClearVertices(cursor, anchor);
    m_drawnVertexCount = cursor;
    m_builtCursor = cursor;
    m_builtAnchor = anchor;
    if (cut) {
        // The points of a strip that was cut off are not in the tree, so the bounds have to come
        // from the vertices.
        _activeMesh->RecalculateBounds();
        return false;  // the next rebuild starts over too
    }
    SetBoundsFromTree();
    return true;
}

bool RUVEXWheelSkidmark::RebuildChanged()
{
    const int n = m_ringSize;
    // Half a ring of new points, such as 50 of 100, makes a full rebuild the choice. So does a
    // changed opacity, fade or repeat setting, since it can alter quads that would otherwise be
    // kept.
    if (!m_builtValid || 2 * m_addsSinceBuild >= n || m_builtAlpha != skidMarkMaxAlpha ||
        m_builtFadeOn != skidMarkFadeOnRate || m_builtRepeat != skidMarkMappingRepeat)
        return false;
    const int vertexCount = _activeMesh->VertexCount();
    const int fade = FadeInQuads();

    // The new layout first, to know it fits and that only its last strip is new or grew.
    m_placed.clear();
    int quads = 0;
    for (int j = 0; j <= m_markCount && j < n; ++j) {
        const int s = (m_first + j) % n;
        const int size = _activeSize[static_cast<size_t>(s)];
        if (size <= 2) continue;
        const int beg = _activeBeg[static_cast<size_t>(s)];
        const BuiltStrip& old = m_built[static_cast<size_t>(s)];
        Placed p{s, beg, size, quads, false, 0, 0, 0, 0};
        if (old.serial == m_stripSerial[static_cast<size_t>(s)] && old.size > 2) {
            // Counts the points given up at the start, across the ring's end if need be: an old
            // start of 98 and a new one of 1 in a ring of 100 give 3.
            const int lost = (beg - old.beg + n) % n;
            if (lost <= old.size && size >= old.size - lost) {
                p.kept = true;
                p.lost = lost;
                p.from = old.offset + lost;
            }
        }
        if (!m_placed.empty()) {
            const Placed& before = m_placed.back();
            const BuiltStrip& was = m_built[static_cast<size_t>(before.slot)];
            // A strip that is new or has grown may only be the last one. Otherwise the strips
            // behind it could move up and overwrite quads not yet copied.
            if (!before.kept || before.size > was.size - before.lost) return false;
        }
        m_placed.push_back(p);
        quads += size - 1;
    }
    if (4 * quads > vertexCount) return false;

    // Points that are no longer drawn leave the bounds first (a point's slot may be written
    // again by a new point in the same step).
    for (const Placed& p : m_placed) m_built[static_cast<size_t>(p.slot)].stays = p.kept;
    for (int s : m_builtOrder) {
        BuiltStrip& old = m_built[static_cast<size_t>(s)];
        // A strip that is gone or replaced takes all its old points out of the tree, a kept one
        // just those lost at its start.
        const int leaving = old.stays ? (_activeBeg[static_cast<size_t>(s)] - old.beg + n) % n : old.size;
        for (int i = 0; i < leaving; ++i) SetDrawn((old.beg + i) % n, false);
        if (!old.stays) old = BuiltStrip{};
        old.stays = false;
    }

    // Strips move down in mesh order, never up: each one's kept quads move as they are, then
    // those whose fade-in or end changed are written again. A strip new to the mesh is written
    // whole.
    std::vector<Vec3>& verts = _activeMesh->EditVertices();
    std::vector<Color>& colors = _activeMesh->EditColors();
    std::vector<Vec2>& uvs = _activeMesh->EditUV();
    // Neighbouring strips that move by the same amount move in one go.
    size_t runFrom = 0, runTo = 0, runLength = 0;
    auto flush = [&] {
        if (runLength == 0) return;
        const auto from = static_cast<std::ptrdiff_t>(runFrom), to = static_cast<std::ptrdiff_t>(runTo),
                   end = static_cast<std::ptrdiff_t>(runFrom + runLength);
        // Copying forwards is correct for overlapping ranges here because the destination lies
        // below the source.
        std::copy(verts.begin() + from, verts.begin() + end, verts.begin() + to);
        std::copy(colors.begin() + from, colors.begin() + end, colors.begin() + to);
        std::copy(uvs.begin() + from, uvs.begin() + end, uvs.begin() + to);
        runLength = 0;
    };
    for (Placed& p : m_placed) {
        // Quads below lo and from hi on are written anew; those between keep their values and are
        // only moved.
        const int count = p.size - 1;
        p.lo = count;  // without an old strip the head loop below writes every quad
        p.hi = count;
        if (!p.kept) {
            for (int i = 0; i < p.size; ++i) SetDrawn((p.beg + i) % n, true);
            continue;
        }
        const BuiltStrip& old = m_built[static_cast<size_t>(p.slot)];
        // A quad keeps its values when both its points keep their fade (the strip lost no point
        // at its start, or both are past the fade-in) and neither became or stopped being the
        // strip's end (the strip did not grow).
        const int grew = p.size - (old.size - p.lost);
        p.lo = p.lost == 0 ? 0 : std::min(fade, count);
        // Growth makes the old end point visible, so the quad that held it must be rewritten. If
        // 10 points lose 2 and become 11, with a fade of 3, then lo is 3 and hi is min(10, 10 - 2
        // - 2) = 6: quads 3 to 5 move, 0 to 2 and 6 to 9 are written.
        p.hi = grew == 0 ? count : std::max(p.lo, std::min(count, old.size - 2 - p.lost));
        if (p.hi > p.lo && p.from != p.offset) {
            const size_t from = static_cast<size_t>(4 * (p.from + p.lo));
            const size_t to = static_cast<size_t>(4 * (p.offset + p.lo));
            const size_t length = static_cast<size_t>(4 * (p.hi - p.lo));
            // A run continues only if this block follows the last one without a gap in both source
            // and destination.
            if (runLength == 0 || from != runFrom + runLength || to != runTo + runLength) {
                flush();
                runFrom = from;
                runTo = to;
            }
            runLength += length;
        }
        // Points added at its end join the bounds.
        for (int i = old.size - p.lost; i < p.size; ++i) SetDrawn((p.beg + i) % n, true);
    }
    flush();
    // Every move is done before any write: a strip's new quads may land where a later move
    // still reads.
    for (const Placed& p : m_placed) {
        for (int q = 0; q < p.lo; ++q) WriteQuad(p.offset + q, p.beg, p.size, q + 1);
        for (int q = p.hi; q < p.size - 1; ++q) WriteQuad(p.offset + q, p.beg, p.size, q + 1);
    }

    // The undrawn rest sits on the first drawn point, clear.
    const int cursor = 4 * quads;
    const Vec3 anchor = cursor > 0 ? verts[0] : Vec3::Zero();
    if (cursor < m_builtCursor) {
        for (size_t i = static_cast<size_t>(cursor); i < static_cast<size_t>(m_builtCursor); ++i) {
            colors[i] = Color(0.0f, 0.0f, 0.0f, 0.0f);
            uvs[i] = Vec2(static_cast<float>(i % 2), 0.0f);
        }
    }
    // Past the old cursor the vertices already sit on the old anchor.
    const int settled = SameBits(anchor, m_builtAnchor) ? std::max(cursor, m_builtCursor) : vertexCount;
    // With 396 vertices, a cursor of 40 and an old cursor of 60, an unchanged anchor needs only 40
    // to 59 filled. A changed anchor needs everything from 40 on.
    std::fill(verts.begin() + cursor, verts.begin() + settled, anchor);

    // Recorded only now, since the moves above still needed the old sizes and offsets.
    m_builtOrder.clear();
    for (const Placed& p : m_placed) {
        m_built[static_cast<size_t>(p.slot)] = BuiltStrip{m_stripSerial[static_cast<size_t>(p.slot)], p.beg, p.size, p.offset};
        m_builtOrder.push_back(p.slot);
    }
    m_drawnVertexCount = cursor;
    m_builtCursor = cursor;
    m_builtAnchor = anchor;
    SetBoundsFromTree();
    return true;
}

// Wheels without an object are skipped, so a position in the returned list need not be the wheel's
// number. The pointers returned do not own the components.
std::vector<RUVEXWheelSkidmark*> AttachSkidMarks(Car& car, int ringSize)
{
    std::vector<RUVEXWheelSkidmark*> all;
    for (int i = 0; i < CarRig::maxNumberOfWheels; ++i) {
        Platform::SceneObject* wheel = car.WheelObject(i).Get();
        if (!wheel) continue;
        // The accessor has to be there before the skidmark component is added, because that
        // component looks it up in OnCreate.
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
    // Runs after the loop, when each wheel object found has an accessor to bind.
    BindWheelAccessors(car);
    return all;
}

} // namespace Ruvex
