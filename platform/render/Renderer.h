#pragma once

#include "platform/engine/Component.h"
#include "platform/math/Bounds.h"
#include "platform/render/MaterialProperties.h"

#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Material;
class Mesh;

enum class ShadowCasting { Off, On, TwoSided, ShadowsOnly };

// Base of everything drawn: its materials (shared, or this renderer's own copies made on first
// use of Materials()), a property block, sorting and shadow flags, and world bounds.
class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>>& SharedMaterials() { return m_materials; }
    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return m_materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    std::shared_ptr<Material> SharedMaterial() const { return m_materials.empty() ? nullptr : m_materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // Copies the shared materials once ("<name> (Instance)") so changes stay on this renderer.
    std::vector<std::shared_ptr<Material>>& Materials();
    std::shared_ptr<Material> GetMaterial();
    bool HasOwnMaterials() const { return m_ownMaterials; }

    void SetPropertyBlock(const MaterialPropertyBlock& block) { m_block = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = m_block; }
    const MaterialPropertyBlock& PropertyBlock() const { return m_block; }

    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;
    bool useLightProbes = true;

    // The drawn volume in world space.
    virtual Bounds WorldBounds() const;
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    Renderer() = default;
    Renderer(const Renderer& other);

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_ownMaterials = false;
    MaterialPropertyBlock m_block;
};

// Holds the mesh a mesh renderer draws: shared, or its own copy made on first use of GetMesh().
class MeshFilter : public Component {
public:
    PLATFORM_CLONEABLE(MeshFilter)
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), m_shared(other.m_shared) {}

    std::shared_ptr<Mesh> SharedMesh() const { return m_shared; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { m_shared = std::move(mesh); m_own = false; }
    // This filter's copy (made from the shared mesh once); later changes never touch the shared.
    std::shared_ptr<Mesh> GetMesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_shared = std::move(mesh); m_own = true; }

private:
    std::shared_ptr<Mesh> m_shared;
    bool m_own = false;
};

class MeshRenderer : public Renderer {
public:
    PLATFORM_CLONEABLE(MeshRenderer)
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;

    // The mesh filter's mesh bounds through the object's transform (all eight corners).
    Bounds WorldBounds() const override;
};

} // namespace Platform
