#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace Platform {

class Mesh;
class RenderTexture;
class Texture;

struct GlVertex {
    Vec3 position;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv;
    Color color = Color::White();
};

// Vertex and index buffers with their vertex array; refilled whole when the data changes.
class GlGeometry {
public:
    GlGeometry();
    ~GlGeometry();
    GlGeometry(const GlGeometry&) = delete;
    GlGeometry& operator=(const GlGeometry&) = delete;

    void Upload(std::span<const GlVertex> vertices, std::span<const std::uint32_t> indices);
    // Draws `count` indices from `first` as triangles.
    void Draw(std::size_t first, std::size_t count) const;
    std::size_t IndexCount() const { return m_indexCount; }

private:
    unsigned m_vao = 0, m_vbo = 0, m_ebo = 0;
    std::size_t m_vertexCapacity = 0, m_indexCapacity = 0, m_indexCount = 0;
};

// A mesh on the GPU: one geometry and where each sub-mesh's indices lie in it.
struct GlMesh {
    GlGeometry geometry;
    std::vector<std::pair<std::size_t, std::size_t>> subMeshes; // first, count
    std::uint64_t revision = ~0ull;
    int unusedFrames = 0;
};

struct GlTexture {
    unsigned id = 0;
    int width = 0, height = 0;
    std::uint64_t revision = ~0ull;
    int unusedFrames = 0;
};

// A render target: colour texture and depth buffer of one render texture (or the screen).
struct GlTarget {
    unsigned framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // The target's pixel revision that the framebuffer's colour equals.
    std::uint64_t syncedRevision = ~0ull;
    int unusedFrames = 0;
};

// Uploaded copies of the game's meshes and textures, kept by their stamps and dropped after a
// while unused.
class GlResources {
public:
    GlResources() = default;
    ~GlResources();
    GlResources(const GlResources&) = delete;
    GlResources& operator=(const GlResources&) = delete;

    GlMesh& MeshFor(const Mesh& mesh);
    // The texture's id, uploaded when its pixels changed; a 1x1 white texture for none.
    unsigned TextureFor(const Texture* texture);
    // The target's framebuffer, its colour loaded from the pixel array when that changed since
    // the last draw and `keepContents` asks for it.
    GlTarget& TargetFor(RenderTexture& target, bool keepContents);
    // Reads the framebuffer back into the target's pixels.
    void ReadBack(GlTarget& gl, RenderTexture& target);
    // Ages every entry and frees those unused for many frames.
    void EndFrame();

private:
    std::unordered_map<std::uint64_t, GlMesh> m_meshes;
    std::unordered_map<std::uint64_t, GlTexture> m_textures;
    std::unordered_map<std::uint64_t, GlTarget> m_targets;
    unsigned m_white = 0;
    std::vector<std::uint8_t> m_readBuffer;
};

} // namespace Platform
