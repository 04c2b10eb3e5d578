/*
 * Merges the crowd into one dynamic mesh with four vertices per member. Start-up collects the
 * members of the manager's look-at groups, turns off their own renderers and lays out a fixed
 * triangle list. Each late update then compares every member's current sprite with the one last
 * drawn and rewrites the quads that differ. Setting a quad's remembered sprite to null is how a
 * rebuild is requested.
 */
#include "arena/crowd/CrowdBatcher.h"

#include "arena/crowd/CrowdManager.h"
#include "arena/crowd/CrowdSprite.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "scoring/props/LevelBounds.h"
#include "scoring/rewards/ScoringHooks.h"

#include <set>

using namespace Platform;

CrowdBatcher::CrowdBatcher(const CrowdBatcher& o)
    : Component(o), SpriteFromAtlasA(o.SpriteFromAtlasA), SpriteFromAtlasB(o.SpriteFromAtlasB),
      SpriteFromAtlasC(o.SpriteFromAtlasC), SpriteFromAtlasD(o.SpriteFromAtlasD), crowdManager(o.crowdManager)
{
}

// Points a cloned batcher at the cloned manager when that was copied along with it.
void CrowdBatcher::RemapReferences(const CloneMap& map) { crowdManager = map.Remap(crowdManager); }

void CrowdBatcher::OnStart()
{
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    MeshFilter* filter = GetComponent<MeshFilter>();
    CrowdManager* crowd = crowdManager.Get();
    if (!renderer || !filter || !crowd) {
        Log::Warning("[CrowdBatcher] Needs a mesh renderer, a mesh filter and a crowd.", &Object());
        return;
    }
    if (auto material = renderer->GetMaterial()) {
        const std::shared_ptr<const CrowdSprite>* atlases[] = {&SpriteFromAtlasA, &SpriteFromAtlasB, &SpriteFromAtlasC, &SpriteFromAtlasD};
        const char* slots[] = {"_AtlasA", "_AtlasB", "_AtlasC", "_AtlasD"};
        for (int i = 0; i < 4; ++i)
            if (*atlases[i]) material->SetTexture(slots[i], (*atlases[i])->texture);
    }
    _crowdMesh = std::make_shared<Mesh>();
    _crowdMesh->name = "CrowdMesh";
    _crowdMesh->MarkDynamic();
    std::set<const CrowdMember*> placed;
    for (std::size_t g = 0; g < crowd->LookAtGroups.size(); ++g)
        for (auto& ref : crowd->LookAtGroups[g].Members) {
            CrowdMember* m = ref.Get();
            // A member listed in several groups gets one quad, facing as the first of those groups
            // does.
            if (!m || !placed.insert(m).second) continue;
            _quads.push_back(Quad{ref, static_cast<int>(g), nullptr});
            // Left enabled, this renderer would draw the member a second time.
            if (CrowdSpriteRenderer* own = m->Renderer.Get()) own->SetEnabled(false);
        }
    const std::size_t n = _quads.size();
    std::vector<int> triangles(6 * n);
    for (std::size_t k = 0; k < n; ++k) {
        int v = static_cast<int>(4 * k);
        int* t = &triangles[6 * k];
        // Two triangles share the edge between corners 1 and 2. For k = 1 the indices are 4, 5, 6
        // and 6, 5, 7, which never change afterwards.
        t[0] = v; t[1] = v + 1; t[2] = v + 2; t[3] = v + 2; t[4] = v + 1; t[5] = v + 3;
    }
    // All corners start at zero, so a quad has no area until its first rebuild.
    _crowdMesh->SetVertices(std::vector<Vec3>(4 * n, Vec3::Zero()));
    _crowdMesh->SetUV(std::vector<Vec2>(4 * n, Vec2::Zero()));
    _crowdMesh->SetColors(std::vector<Color>(4 * n, Color::White()));
    _crowdMesh->SetTriangles(std::move(triangles));
    // Fixed to the arena, so nothing is recomputed as members move.
    _crowdMesh->SetBounds(LevelBounds::Current());
    filter->SetMesh(_crowdMesh);
    _camera = Ref<Camera>(Camera::Main());
    _ready = true;
}

void CrowdBatcher::CameraChanged()
{
    for (auto& q : _quads) q.last = nullptr;
}

Color CrowdBatcher::AtlasCode(const CrowdSprite& sprite) const
{
    // Compares textures rather than sprites, so one sample sprite per slot identifies all frames
    // cut from that atlas. A texture that matches none of the first three is treated as atlas D.
    auto is = [&](const std::shared_ptr<const CrowdSprite>& atlas) { return atlas && atlas->texture == sprite.texture; };
    if (is(SpriteFromAtlasA)) return {1, 0, 0, 0};
    if (is(SpriteFromAtlasB)) return {0, 1, 0, 0};
    if (is(SpriteFromAtlasC)) return {0, 0, 1, 0};
    return {0, 0, 0, 1};
}

// Places the corners in the plane spanned by the group's left vector and world up, around the
// member's current position. The caller must have checked that the member is alive and filled the
// streams.
void CrowdBatcher::Rebuild(std::size_t k, const CrowdSprite& sprite, const Vec3& left, Streams& out)
{
    _quads[k].last = &sprite;
    const Vec3 origin = _quads[k].member->GetTransform().Position();
    const Color code = AtlasCode(sprite);
    for (std::size_t q = 0; q < 4; ++q) {
        (*out.vertices)[4 * k + q] = left * sprite.corners[q].x + Vec3::Up() * sprite.corners[q].y + origin;
        (*out.uv)[4 * k + q] = sprite.uvs[q];
        (*out.colors)[4 * k + q] = code;
    }
}

void CrowdBatcher::UpdateMesh()
{
    CrowdManager* crowd = crowdManager.Get();
    if (!_ready || !crowd) return;
    // A change of the camera that renders turns the crowd; draw it turned.
    if (Camera::Main() != _camera.Get()) {
        _camera = Ref<Camera>(Camera::Main());
        CameraChanged();
    }
    // In photo mode the game may be paused while the camera moves: every quad follows the
    // turning members ten times a second of real time. The state is asked only then, since
    // outside a state tree the question walks the scene.
    bool force = false;
    if (_lastPhotoModeUpdateTime > 0.1f) {
        // The timer runs on unscaled time so that it advances while the game is paused, and this
        // branch is reached once it exceeds 0.1 s.
        force = ScoringHooks::CurrentStateIs("InGamePhotoState");
        _lastPhotoModeUpdateTime = 0.0f;
    } else {
        _lastPhotoModeUpdateTime += Time::UnscaledDeltaTime();
    }
    // The mesh's own arrays are written in place, and touched (one upload) only when a quad
    // changed.
    Streams out;
    for (std::size_t k = 0; k < _quads.size(); ++k) {
        Quad& quad = _quads[k];
        const CrowdMember* m = quad.member.Get();
        const CrowdSpriteRenderer* r = m ? m->Renderer.Get() : nullptr;
        const CrowdSprite* sprite = r ? r->Sprite() : nullptr;
        // Groups may have changed since the quads were collected, so the stored index is checked
        // before use.
        if (!sprite || static_cast<std::size_t>(quad.group) >= crowd->LookAtGroups.size()) continue;
        const Vec3& left = crowd->LookAtGroups[static_cast<std::size_t>(quad.group)]._lastLeft;
        // A zero left vector means there is no facing to draw with yet: the quad would collapse to
        // zero width. Skipping leaves last unchanged, so the quad is tried again next frame.
        if (!force && (sprite == quad.last || left == Vec3::Zero())) continue;
        if (!out.vertices) {
            // Fetched at the first changed quad and reused for the rest, so a frame without
            // changes does not touch the mesh.
            out = {&_crowdMesh->EditVertices(), &_crowdMesh->EditUV(), &_crowdMesh->EditColors()};
            ++_uploads;
        }
        Rebuild(k, *sprite, left, out);
    }
}

void CrowdBatcher::OnLateUpdate() { UpdateMesh(); }

void CrowdBatcher::OnDestroy()
{
    // Another mesh may have been put in the filter meanwhile, and that one is left in place.
    if (MeshFilter* filter = GetComponent<MeshFilter>(); filter && filter->SharedMesh() == _crowdMesh) filter->SetMesh(nullptr);
    _crowdMesh.reset();
}
