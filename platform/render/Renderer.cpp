/*
 * Gives renderers and mesh filters private copies of shared assets on first request, and computes
 * world bounds. Materials and GetMesh put the copies in place of the shared pointers and set an
 * ownership flag. The setters for shared assets clear that flag, so the next request copies again.
 */
#include "platform/render/Renderer.h"

#include "platform/engine/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Platform {

// The clone points at the same materials as its source, even ones the source owns, so its flag
// starts false and its first Materials call makes separate copies.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingOrder(other.sortingOrder), sortingLayerName(other.sortingLayerName),
      shadowCasting(other.shadowCasting), receiveShadows(other.receiveShadows), useLightProbes(other.useLightProbes),
      m_materials(other.m_materials), m_ownMaterials(false), m_block(other.m_block)
{
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials)
{
    m_materials = std::move(materials);
    m_ownMaterials = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    if (m_materials.empty()) m_materials.push_back(std::move(material));
    else m_materials[0] = std::move(material);
    m_ownMaterials = false;
}

std::vector<std::shared_ptr<Material>>& Renderer::Materials()
{
    if (!m_ownMaterials) {
        for (auto& m : m_materials) {
            // Empty slots stay null, which keeps the slot indices unchanged.
            if (!m) continue;
            auto copy = std::make_shared<Material>(*m);
            copy->name = m->name + " (Instance)";
            m = std::move(copy);
        }
        m_ownMaterials = true;
    }
    return m_materials;
}

std::shared_ptr<Material> Renderer::GetMaterial()
{
    auto& list = Materials();
    return list.empty() ? nullptr : list[0];
}

Bounds Renderer::WorldBounds() const { return Bounds(GetTransform().Position(), Vec3::Zero()); }

std::shared_ptr<Mesh> MeshFilter::GetMesh()
{
    if (!m_own) {
        // Without a shared mesh the caller gets a new empty one to fill.
        auto copy = m_shared ? std::make_shared<Mesh>(*m_shared) : std::make_shared<Mesh>();
        if (m_shared) copy->name = m_shared->name + " Instance";
        m_shared = std::move(copy);
        m_own = true;
    }
    return m_shared;
}

Bounds MeshRenderer::WorldBounds() const
{
    MeshFilter* filter = Object().GetComponent<MeshFilter>();
    std::shared_ptr<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return Renderer::WorldBounds();
    const Bounds& b = mesh->GetBounds();
    Vec3 lo = b.Min(), hi = b.Max();
    const Transform& t = GetTransform();
    Bounds world(t.TransformPoint(lo), Vec3::Zero());
    for (int i = 0; i < 8; ++i)
        world.Encapsulate(t.TransformPoint(Vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z)));
    return world;
}

} // namespace Platform
