/*
 * Draws what one camera sees of the scene: meshes, line and trail ribbons, particles and projector
 * shadows. Collecting comes first and turns visible objects into a flat item list; meshes point at
 * cached geometry, while ribbons and particles are built in world space into one shared stream.
 * That stream must be uploaded before any item is drawn. Items are then split into opaque and
 * transparent and sorted, and the shadows go between the two groups. Items borrow raw pointers to
 * materials, textures and geometry, so those must live until the draw ends.
 */
#include "platform/render/gl/GlSceneDraw.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/math/Projection.h"
#include "platform/math/Quat.h"
#include "platform/math/Scalar.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleSystemRenderer.h"
#include "platform/render/Projector.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/GlProgram.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace Platform {
namespace {

// Sizes the arrays in SetLights; further lights are ignored.
constexpr int kMaxLights = 8;
// A material at this queue or above counts as transparent, so 2500 itself does and 2499 does not
// by queue alone.
constexpr int kTransparentQueue = 2500;

// Bit n of the mask stands for layer n: a mask of 8 shows layer 3 and hides the others.
bool InMask(int mask, const SceneObject& object) { return ((mask >> object.Layer()) & 1) != 0; }

bool Drawn(const Component& c, int mask) { return c.IsActiveAndEnabled() && InMask(mask, c.Object()); }

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The last two factors handle alpha apart from colour. Alpha blending accumulates coverage in the
// target, while additive and multiply leave the target's alpha as it was.
void SetBlend(GlLook::Blend blend)
{
    switch (blend) {
    case GlLook::Blend::Alpha: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA); break;
    case GlLook::Blend::Additive: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); break;
    case GlLook::Blend::Multiply: glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE); break;
    }
}

// A ribbon through the points facing the eye, two vertices per point.
template <class Width, class Tint>
void AppendRibbon(std::vector<GlVertex>& vertices, std::vector<std::uint32_t>& indices, const std::vector<Vec3>& points,
                  const Vec3& eye, Width widthAt, Tint colorAt)
{
    // A single point has no direction, and the division by n - 1 below needs at least two.
    std::size_t n = points.size();
    if (n < 2) return;
    // Several ribbons share the vertex list, so indices must start from what is already there.
    auto base = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t i = 0; i < n; ++i) {
        // The direction runs from the previous point to the next, which smooths the bends; the two
        // end points use their one neighbour.
        Vec3 along = points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1];
        // Perpendicular to both the path and the line of sight, so the flat side faces the eye.
        // Half the width goes to either side.
        Vec3 side = Vec3::Cross(along, eye - points[i]).Normalized() * (0.5f * widthAt(i));
        // Runs from 0 to 1 by point number, not by length, so unevenly spaced points stretch the
        // texture.
        float t = static_cast<float>(i) / static_cast<float>(n - 1);
        Color c = colorAt(i);
        vertices.push_back({points[i] - side, (eye - points[i]).Normalized(), {t, 0.0f}, c});
        vertices.push_back({points[i] + side, (eye - points[i]).Normalized(), {t, 1.0f}, c});
    }
    // Each pair of neighbouring points gives two triangles. With base 10 and i = 1, a is 12 and
    // the triangles are 12, 13, 14 and 13, 15, 14.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        std::uint32_t a = base + 2 * i;
        indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
}

// A soft round sprite for particles without a texture of their own.
std::shared_ptr<Texture> MakeParticleSprite()
{
    constexpr int size = 32;
    auto sprite = std::make_shared<Texture2D>(size, size, TextureFormat::RGBA32);
    sprite->name = "ParticleSprite";
    // Clamping keeps the sprite's edges from wrapping and also means no mip levels are made for
    // it.
    sprite->wrapMode = TextureWrap::Clamp;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Maps pixel centres to the range -1 to 1, so x = 0 gives -0.96875.
            float dx = (x + 0.5f) / size * 2.0f - 1.0f, dy = (y + 0.5f) / size * 2.0f - 1.0f;
            // Opacity falls from the centre to zero at the rim and is squared for a softer edge:
            // halfway out, 0.5 becomes 0.25, stored as 63.
            float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            sprite->SetPixel32(x, y, Color32(255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f)));
        }
    sprite->Apply();
    return sprite;
}

// Inverts the pose with unit scale, so the object's own scale does not distort the projection. The
// flip turns forward +z into the -z that GL-style projections look along.
Mat4 ViewOf(const Transform& t) { return Mat4::Scale(Vec3(1.0f, 1.0f, -1.0f)) * Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse(); }

} // namespace

// Derives lighting, blending and sorting from the shader's name and the render queue. A null
// material keeps GlLook's defaults.
GlLook LookOf(const Material* material)
{
    GlLook look;
    if (material == nullptr) return look;
    std::string name = material->GetShader() ? Lower(material->GetShader()->name) : std::string();
    auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
    // The short prefixes are matched at the start only: "ui/default" is unlit, but "building" also
    // contains "ui" and stays lit.
    look.lit = !(has("unlit") || name.starts_with("ui") || name.starts_with("gui") || has("particle") || has("sprite") ||
                 name.starts_with("hidden") || has("skid") || has("text"));
    if (has("additive"))
        look.blend = GlLook::Blend::Additive;
    else if (has("multiply"))
        look.blend = GlLook::Blend::Multiply;
    // Any blend other than alpha forces the transparent pass, because its result depends on what
    // is already behind it.
    look.transparent = material->RenderQueue() >= kTransparentQueue || has("transparent") || has("particle") ||
                       look.blend != GlLook::Blend::Alpha;
    return look;
}

// The steps depend on their order: the camera position feeds Collect, Collect fills the stream,
// and the upload must precede the first DrawItem.
void GlSceneDraw::Draw(const Camera& camera)
{
    m_viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    m_cameraPosition = camera.GetTransform().Position();
    Collect(camera);
    m_stream.Upload(m_streamVertices, m_streamIndices);

    // These values hold for the whole camera, so they are set once here and DrawItem sets just the
    // per-item ones.
    for (GlProgram* p : {&m_unlit, &m_lit}) {
        p->Use();
        p->Set("uViewProjection", m_viewProjection);
        p->Set("uTexture", 0);
        p->Set("uAlphaTexture", 0);
    }
    SetLights();
    glEnable(GL_DEPTH_TEST);
    // Less-or-equal lets geometry at the same depth draw again, as overlaid surfaces do.
    glDepthFunc(GL_LEQUAL);
    // Both faces are drawn, since a ribbon's winding changes with its direction and the eye.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    // Stable partition and sorts keep the collection order among equals, so ties do not depend on
    // the sort's internals.
    auto opaqueEnd = std::stable_partition(m_items.begin(), m_items.end(), [](const Item& i) { return !i.look.transparent; });
    std::stable_sort(m_items.begin(), opaqueEnd, [](const Item& a, const Item& b) { return a.queue < b.queue; });
    // Queue decides first, then sorting order, then distance from far to near: of two equal items
    // at 5 and 20 units, the one at 20 is drawn first so the nearer blends over it.
    std::stable_sort(opaqueEnd, m_items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.distance > b.distance;
    });
    glDepthMask(GL_TRUE);
    for (auto it = m_items.begin(); it != opaqueEnd; ++it) DrawItem(*it);
    // Shadows need the opaque depth in place to land on, and must come before the transparent
    // items so that those blend over them.
    DrawProjectors(camera.cullingMask);
    // Transparent items still test depth but do not write it, so they do not cut holes in each
    // other.
    glDepthMask(GL_FALSE);
    for (auto it = opaqueEnd; it != m_items.end(); ++it) DrawItem(*it);
    glDepthMask(GL_TRUE);
}

// Rebuilt for each camera, because distances, ribbons and billboards depend on where it stands.
void GlSceneDraw::Collect(const Camera& camera)
{
    m_items.clear();
    m_streamVertices.clear();
    m_streamIndices.clear();
    CollectMeshes(camera.cullingMask);
    CollectStrips(camera, camera.cullingMask);
    CollectParticles(camera, camera.cullingMask);
}

// Makes one item per drawn sub-mesh. An object needs an enabled renderer on a visible layer and a
// filter with a mesh that has vertices.
void GlSceneDraw::CollectMeshes(int mask)
{
    for (MeshRenderer* renderer : SceneObject::FindObjectsOfType<MeshRenderer>()) {
        if (!Drawn(*renderer, mask)) continue;
        MeshFilter* filter = renderer->Object().GetComponent<MeshFilter>();
        std::shared_ptr<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh || mesh->VertexCount() == 0) continue;
        GlMesh& gl = m_resources.MeshFor(*mesh);
        const auto& materials = renderer->SharedMaterials();
        // Measured to the centre of the bounds and shared by all sub-meshes, so ties between them
        // keep their order.
        float distance = Vec3::Distance(renderer->WorldBounds().center, m_cameraPosition);
        for (std::size_t s = 0; s < gl.subMeshes.size(); ++s) {
            // Sub-meshes past the material list are not drawn; no materials at all draws the default look.
            if (!materials.empty() && s >= materials.size()) break;
            Item item;
            item.material = materials.empty() ? nullptr : materials[s].get();
            // An empty block becomes null, which lets DrawItem skip it.
            item.block = renderer->PropertyBlock().IsEmpty() ? nullptr : &renderer->PropertyBlock();
            item.model = renderer->GetTransform().LocalToWorld();
            item.geometry = &gl.geometry;
            item.first = gl.subMeshes[s].first;
            item.count = gl.subMeshes[s].second;
            item.look = LookOf(item.material);
            // Without a material the queue is 2000, below the transparent limit.
            item.queue = item.material ? item.material->RenderQueue() : 2000;
            item.sortingOrder = renderer->sortingOrder;
            item.distance = distance;
            item.layer = renderer->Object().Layer();
            item.receivesShadows = renderer->receiveShadows;
            m_items.push_back(item);
        }
    }
}

// Claims the indices from `first` to the end of the stream, so it must be called right after one
// object's geometry is appended and before the next one's.
void GlSceneDraw::AddStreamItem(const Material* material, std::size_t first, const Vec3& centre, int sortingOrder,
                                const Texture* fallbackTexture)
{
    if (m_streamIndices.size() == first) return;
    Item item;
    item.material = material;
    item.geometry = &m_stream;
    item.first = first;
    item.count = m_streamIndices.size() - first;
    item.look = LookOf(material);
    // Stream geometry is drawn unlit and blended whatever its material says. The queue is raised
    // to at least 3000: 2000 becomes 3000, while 3100 stays.
    item.look.lit = false;
    item.look.transparent = true;
    item.queue = material ? std::max(material->RenderQueue(), 3000) : 3000;
    item.sortingOrder = sortingOrder;
    item.distance = Vec3::Distance(centre, m_cameraPosition);
    item.fallbackTexture = fallbackTexture;
    m_items.push_back(item);
}

// Lines and trails both become ribbons in the stream. `first` is noted before the append so that
// AddStreamItem can measure what was added.
void GlSceneDraw::CollectStrips(const Camera&, int mask)
{
    std::vector<Vec3> points;
    for (LineRenderer* line : SceneObject::FindObjectsOfType<LineRenderer>()) {
        if (!Drawn(*line, mask) || line->PositionCount() < 2) continue;
        points.clear();
        // The stream holds world positions, so points stored relative to the line are transformed
        // here.
        for (const Vec3& p : line->Positions()) points.push_back(line->useWorldSpace ? p : line->GetTransform().TransformPoint(p));
        std::size_t first = m_streamIndices.size();
        // At least 1 after the count check above, so the fractions below are defined: with 5
        // points, point 1 sits at 0.25.
        float last = static_cast<float>(points.size() - 1);
        AppendRibbon(
            m_streamVertices, m_streamIndices, points, m_cameraPosition, [&](std::size_t i) { return line->WidthAt(i / last); },
            [&](std::size_t i) { return Color::Lerp(line->startColor, line->endColor, i / last); });
        AddStreamItem(line->SharedMaterial().get(), first, line->WorldBounds().center, line->sortingOrder);
    }
    for (TrailRenderer* trail : SceneObject::FindObjectsOfType<TrailRenderer>()) {
        if (!Drawn(*trail, mask) || trail->PositionCount() < 2) continue;
        points.clear();
        const auto& trailPoints = trail->Points();
        for (const auto& p : trailPoints) points.push_back(p.position);
        std::size_t first = m_streamIndices.size();
        // Oldest first: the head of the trail (newest point) has the start width.
        auto ageAt = [&](std::size_t i) { return trail->time > 0.0f ? Clamp01(trailPoints[i].age / trail->time) : 1.0f; };
        // Width and opacity follow age, not position along the trail. With a time of 2, a point
        // aged 0.5 is a quarter of the way to the end width and has alpha 0.75. A time of zero
        // counts as fully aged, hence invisible.
        AppendRibbon(
            m_streamVertices, m_streamIndices, points, m_cameraPosition,
            [&](std::size_t i) { return Lerp(trail->startWidth, trail->endWidth, ageAt(i)); },
            [&](std::size_t i) { return Color(1.0f, 1.0f, 1.0f, 1.0f - ageAt(i)); });
        // The newest point stands for the whole trail when sorting by distance.
        AddStreamItem(trail->SharedMaterial().get(), first, points.back(), trail->sortingOrder);
    }
}

// Builds one camera-facing square per particle and one item per system. Systems are therefore
// sorted as wholes by their own position, and particles inside one keep the order in which the
// system lists them.
void GlSceneDraw::CollectParticles(const Camera& camera, int mask)
{
    const Transform& eye = camera.GetTransform();
    Vec3 right = eye.Right(), up = eye.Up(), facing = -eye.Forward();
    for (ParticleSystem* system : SceneObject::FindObjectsOfType<ParticleSystem>()) {
        if (!Drawn(*system, mask) || system->ParticleCount() == 0) continue;
        auto* renderer = system->Object().GetComponent<ParticleSystemRenderer>();
        // A disabled renderer hides the system, but a missing one does not: the particles are then
        // drawn with the default material look and sprite.
        if (renderer && !renderer->IsActiveAndEnabled()) continue;
        const Material* material = renderer ? renderer->SharedMaterial().get() : nullptr;
        bool local = system->simulationSpace == ParticleSpace::Local;
        const Mat4& toWorld = system->GetTransform().LocalToWorld();
        std::size_t first = m_streamIndices.size();
        for (const Particle& p : system->Particles()) {
            Vec3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            float half = 0.5f * p.startSize;
            // No sprite grows past the system's largest size on screen (a fraction of the view).
            float depth = Vec3::Dot(centre - eye.Position(), eye.Forward());
            // Half the view's height at this depth is depth * tan(fov / 2). For a limit of 0.5,
            // depth 10 and a 60 degree view, half is capped at about 2.89, a sprite half as tall
            // as the view. Orthographic views and particles behind the eye skip the cap.
            if (!camera.orthographic && depth > 0.0f)
                half = std::min(half, system->maxParticleSize * depth * std::tan(camera.fieldOfView * 0.5f * kDeg2Rad));
            float turn = p.rotation * kDeg2Rad;
            // Rotates the camera's right and up axes within the view plane, so the square keeps
            // facing the camera. At 90 degrees, a points up and b points left.
            Vec3 a = (right * std::cos(turn) + up * std::sin(turn)) * half;
            Vec3 b = (up * std::cos(turn) - right * std::sin(turn)) * half;
            Color c = p.startColor.ToColor();
            // With 1 second left of 4, alpha is multiplied by 0.25. The lifetime check avoids
            // dividing by zero.
            if (renderer && renderer->fadeOut && p.startLifetime > 0.0f) c.a *= Clamp01(p.remainingLifetime / p.startLifetime);
            auto base = static_cast<std::uint32_t>(m_streamVertices.size());
            m_streamVertices.push_back({centre - a - b, facing, {0.0f, 0.0f}, c});
            m_streamVertices.push_back({centre + a - b, facing, {1.0f, 0.0f}, c});
            m_streamVertices.push_back({centre + a + b, facing, {1.0f, 1.0f}, c});
            m_streamVertices.push_back({centre - a + b, facing, {0.0f, 1.0f}, c});
            m_streamIndices.insert(m_streamIndices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Made once and held by this object, because the items keep a bare pointer to it.
        if (!m_particleSprite) m_particleSprite = MakeParticleSprite();
        AddStreamItem(material, first, system->GetTransform().Position(), renderer ? renderer->sortingOrder : 0,
                      m_particleSprite.get());
    }
}

// Packs the lights into two arrays for the lit shader, taking the first eight in list order.
void GlSceneDraw::SetLights()
{
    Vec4 vectors[kMaxLights], colors[kMaxLights];
    int count = 0;
    for (const Light* light : Light::Lights()) {
        if (count == kMaxLights) break;
        const Transform& t = light->GetTransform();
        if (light->type == LightType::Directional) {
            Vec3 towards = -t.Forward();
            // A w of 0 marks a direction towards the light, and a w of 1 below marks a position.
            vectors[count] = Vec4(towards.x, towards.y, towards.z, 0.0f);
        } else {
            Vec3 p = t.Position();
            vectors[count] = Vec4(p.x, p.y, p.z, 1.0f);
        }
        Color c = light->color * light->intensity;
        // The fourth component carries the light's range in place of an alpha.
        colors[count] = Vec4(c.r, c.g, c.b, light->range);
        ++count;
    }
    // Without lights the scene is lit from above and in front, so shapes still read.
    if (count == 0) {
        Vec3 towards = Vec3(0.3f, 1.0f, -0.5f).Normalized();
        vectors[0] = Vec4(towards.x, towards.y, towards.z, 0.0f);
        colors[0] = Vec4(0.75f, 0.75f, 0.75f, 0.0f);
        count = 1;
    }
    MaterialProperties& globals = Shader::Globals();
    // The scene's global ambient colour wins; the bluish grey is the fallback when none is set.
    Color ambient = globals.HasValue("_AmbientLight") ? globals.GetColor("_AmbientLight") : Color(0.4f, 0.4f, 0.45f, 1.0f);
    m_lit.Use();
    m_lit.Set("uAmbient", Vec3(ambient.r, ambient.g, ambient.b));
    m_lit.Set("uLightCount", count);
    m_lit.SetArray("uLightVector", vectors, count);
    m_lit.SetArray("uLightColor", colors, count);
}

// Draws one index range with the item's look. The material is read first and the property block
// second, so the block overrides just the values it holds.
void GlSceneDraw::DrawItem(const Item& item)
{
    const Material* material = item.material;
    Color color = Color::White();
    const Texture* texture = nullptr;
    Vec2 scale = Vec2::One(), offset;
    auto read = [&](const MaterialProperties& p) {
        // `_Color` wins over `_TintColor` within one set of properties. A block's `_TintColor`
        // still replaces a material's `_Color`, since the block is read later.
        if (p.HasValue("_Color")) color = p.GetColor("_Color");
        else if (p.HasValue("_TintColor")) color = p.GetColor("_TintColor");
        // Scale and offset come from the same place as the texture, so a block without a texture
        // leaves all three as the material set them.
        if (auto t = p.GetTexture("_MainTex")) {
            texture = t.get();
            scale = p.GetTextureScale("_MainTex");
            offset = p.GetTextureOffset("_MainTex");
        }
    };
    if (material) read(*material);
    if (item.block) read(*item.block);
    if (!texture) texture = item.fallbackTexture;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_resources.TextureFor(texture));
    GlProgram& program = item.look.lit ? m_lit : m_unlit;
    program.Use();
    // Set from the texture itself, as TextureFor hands back a white one when there is none.
    program.Set("uUseTexture", texture ? 1 : 0);
    program.Set("uTextureST", Vec4(scale.x, scale.y, offset.x, offset.y));
    program.Set("uColor", color);
    // Stream vertices are already in world space, so a model matrix would move them twice.
    program.Set("uModel", item.geometry == &m_stream ? Mat4::Identity() : item.model);
    SetBlend(item.look.blend);
    item.geometry->Draw(item.first, item.count);
}

// Projects the projector's volume to the screen and limits drawing to the rectangle around it. If
// a corner cannot be projected, it falls back to the full viewport, which costs time but loses no
// pixels.
void GlSceneDraw::ScissorToVolume(const Mat4& volumeToWorld, const int viewport[4]) const
{
    // The screen rectangle of the volume's eight corners, so only pixels it can reach are shaded.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the signs, so i = 5 is the corner (1, -1, 1).
        Vec4 corner(i & 1 ? 1.0f : -1.0f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.0f : -1.0f, 1.0f);
        Vec4 world = volumeToWorld * corner;
        // A w near zero puts the corner at infinity, and the division below would fail.
        if (std::fabs(world.w) < 1e-12f) return glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        Vec4 clip = m_viewProjection * Vec4(world.x / world.w, world.y / world.w, world.z / world.w, 1.0f);
        // A corner behind the eye: the whole view may be reached.
        if (clip.w <= 1e-6f) return glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        x0 = std::min(x0, clip.x / clip.w);
        x1 = std::max(x1, clip.x / clip.w);
        y0 = std::min(y0, clip.y / clip.w);
        y1 = std::max(y1, clip.y / clip.w);
    }
    // Maps -1..1 to pixels: 0 in a viewport 800 wide starting at 0 is pixel 400.
    auto px = [&](float ndc, int origin, int size) { return origin + static_cast<int>(std::floor((ndc * 0.5f + 0.5f) * size)); };
    // One extra pixel on the low side and two on the high side make up for rounding down. In that
    // 800 wide viewport, -0.5 to 0.5 gives 199 to 602. A volume wholly off to one side clamps to
    // zero width, so nothing is drawn, and the size cannot go negative.
    int left = std::clamp(px(x0, viewport[0], viewport[2]) - 1, viewport[0], viewport[0] + viewport[2]);
    int right = std::clamp(px(x1, viewport[0], viewport[2]) + 2, viewport[0], viewport[0] + viewport[2]);
    int bottom = std::clamp(px(y0, viewport[1], viewport[3]) - 1, viewport[1], viewport[1] + viewport[3]);
    int top = std::clamp(px(y1, viewport[1], viewport[3]) + 2, viewport[1], viewport[1] + viewport[3]);
    glScissor(left, bottom, right - left, top - bottom);
}

// Draws the opaque, shadow-receiving items again for each projector, blending its texture over
// them. It needs their depth already written, and it leaves blending set to alpha.
void GlSceneDraw::DrawProjectors(int mask)
{
    bool any = false;
    int viewport[4] = {0, 0, 0, 0};
    for (Projector* projector : SceneObject::FindObjectsOfType<Projector>()) {
        if (!Drawn(*projector, mask)) continue;
        // Shared state is set at the first visible projector, so a scene without one changes
        // nothing.
        if (!any) {
            m_projector.Use();
            m_projector.Set("uViewProjection", m_viewProjection);
            m_projector.Set("uTexture", 0);
            glDepthMask(GL_FALSE);
            glEnable(GL_POLYGON_OFFSET_FILL);
            // Pulls the redrawn surface slightly towards the eye, so it passes the depth test
            // against itself without flicker.
            glPolygonOffset(-1.0f, -1.0f);
            SetBlend(GlLook::Blend::Alpha);
            glGetIntegerv(GL_VIEWPORT, viewport);
            any = true;
        }
        const Transform& t = projector->GetTransform();
        Mat4 projection = projector->orthographic
                              ? OrthographicProjection(projector->orthographicSize, projector->aspectRatio, projector->nearClipPlane,
                                                   projector->farClipPlane)
                              : PerspectiveProjection(projector->fieldOfView, projector->aspectRatio, projector->nearClipPlane,
                                                  projector->farClipPlane);
        // Takes a world position to the projector's clip space. Its inverse, passed to
        // ScissorToVolume, takes the clip cube's corners back to the world.
        Mat4 toProjector = projection * ViewOf(t);
        m_projector.Set("uProjector", toProjector);
        ScissorToVolume(toProjector.Inverse(), viewport);
        m_projector.Set("uProjectorForward", t.Forward());
        const Material* material = projector->material.get();
        // The shadow texture is preferred, then the main texture. Without a `_Color` the shadow is
        // black at 60 percent.
        auto texture = material ? material->GetTexture("_ShadowTex") : nullptr;
        if (!texture && material) texture = material->GetTexture("_MainTex");
        Color color = material && material->HasValue("_Color") ? material->GetColor("_Color") : Color(0.0f, 0.0f, 0.0f, 0.6f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_resources.TextureFor(texture.get()));
        m_projector.Set("uUseTexture", texture ? 1 : 0);
        m_projector.Set("uColor", color);
        for (const Item& item : m_items) {
            // Bit n of ignoreLayers excludes layer n, the reverse of a culling mask: a value of
            // 256 leaves out layer 8.
            if (item.look.transparent || !item.receivesShadows || ((projector->ignoreLayers >> item.layer) & 1)) continue;
            if (item.geometry == &m_stream) continue;
            m_projector.Set("uModel", item.model);
            item.geometry->Draw(item.first, item.count);
        }
    }
    if (any) {
        // The last projector's rectangle would otherwise clip the transparent items and the UI
        // drawn after it.
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
    }
}

} // namespace Platform
