#pragma once

#include "platform/math/Mat4.h"
#include "platform/math/Vec3.h"
#include "platform/render/gl/GlResources.h"

#include <memory>
#include <vector>

namespace Platform {

class Camera;
class GlProgram;
class Material;
class MaterialProperties;

// How a material blends and lights, read from its shader's name and render queue.
struct GlLook {
    enum class Blend { Alpha, Additive, Multiply };
    Blend blend = Blend::Alpha;
    bool lit = true;
    bool transparent = false; // drawn after the opaque ones, far to near, without depth writes
};
GlLook LookOf(const Material* material);

// One camera's 3D content: meshes, skid-mark and path strips, lines and trails, particles and
// projector shadows, drawn with the scene program into the bound framebuffer.
class GlSceneDraw {
public:
    GlSceneDraw(GlResources& resources, GlProgram& lit, GlProgram& unlit, GlProgram& projector)
        : m_resources(resources), m_lit(lit), m_unlit(unlit), m_projector(projector) {}

    void Draw(const Camera& camera);

private:
    struct Item {
        const Material* material = nullptr;
        const MaterialProperties* block = nullptr;
        Mat4 model;
        const GlGeometry* geometry = nullptr;
        std::size_t first = 0, count = 0;
        GlLook look;
        int queue = 2000;
        int sortingOrder = 0;
        float distance = 0.0f;
        const Texture* fallbackTexture = nullptr;
        int layer = 0;
        bool receivesShadows = true;
    };

    void Collect(const Camera& camera);
    void CollectMeshes(int mask);
    void CollectStrips(const Camera& camera, int mask);
    void CollectParticles(const Camera& camera, int mask);
    void AddStreamItem(const Material* material, std::size_t first, const Vec3& centre, int sortingOrder,
                       const Texture* fallbackTexture = nullptr);
    void DrawItem(const Item& item);
    void DrawProjectors(int mask);
    void ScissorToVolume(const Mat4& volumeToWorld, const int viewport[4]) const;
    void SetLights();

    GlResources& m_resources;
    GlProgram& m_lit;
    GlProgram& m_unlit;
    GlProgram& m_projector;
    GlGeometry m_stream;
    std::vector<GlVertex> m_streamVertices;
    std::vector<std::uint32_t> m_streamIndices;
    std::vector<Item> m_items;
    Mat4 m_viewProjection;
    Vec3 m_cameraPosition;
    std::shared_ptr<Texture> m_particleSprite;
};

} // namespace Platform
