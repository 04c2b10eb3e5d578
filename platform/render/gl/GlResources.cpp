/*
 * Keeps GPU copies of meshes, textures and render targets in maps keyed by stamp id. A lookup
 * resets the entry's age and compares revisions, so data is uploaded again only after it changed.
 * Render targets go both ways: pixels can be loaded into the framebuffer before drawing and are
 * read back afterwards, with one revision recording when the two sides agree. Ending the frame
 * ages the entries and frees the stale ones, so ids and references handed out earlier should not
 * be kept across it. Every call needs the GL context current.
 */
#include "platform/render/gl/GlResources.h"

#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GlApi.h"

#include <cstddef>

namespace Platform {
namespace {

// Counted in EndFrame calls, so about two seconds at 60 frames a second.
constexpr int kFramesKeptUnused = 120;

// Repeating surface textures get mip levels, so far ground does not shimmer.
bool WantsMipmaps(const Texture& texture)
{
    return texture.wrapMode == TextureWrap::Repeat && texture.filterMode != TextureFilter::Point;
}

// Acts on the texture currently bound. Any wrap mode other than Clamp repeats.
void SetSampling(const Texture& texture)
{
    GLint wrap = texture.wrapMode == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    GLint filter = texture.filterMode == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // Mip levels apply only when shrinking; GL accepts no mipmap filter for magnification.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, WantsMipmaps(texture) ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

// Rows from the bottom, 8-bit RGBA: the pixel arrays' order is GL's.
void UploadPixels(const Texture& texture, bool resize)
{
    // With no pixels, a null pointer makes glTexImage2D reserve the storage without filling it.
    const void* data = texture.Pixels32().empty() ? nullptr : texture.Pixels32().data();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (resize)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture.Width(), texture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, data);
}

// Lookups set the counter to zero and this raises it, so an entry survives 120 calls without use
// and goes on the 121st. erase returns the next entry, which is why the iterator advances only in
// the other branch.
template <class Map, class Free>
void Age(Map& map, Free free)
{
    for (auto it = map.begin(); it != map.end();) {
        if (++it->second.unusedFrames > kFramesKeptUnused) {
            free(it->second);
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Leaves the old ids in the struct, so a caller must drop the entry or overwrite them straight
// away.
void FreeTarget(GlTarget& t)
{
    glDeleteFramebuffers(1, &t.framebuffer);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
}

} // namespace

// The vertex array records the attribute layout, the buffer behind each attribute and the index
// buffer, so Draw binds nothing else. Locations 0 to 3 carry position, normal, uv and colour, and
// the shaders' inputs must use the same numbers.
GlGeometry::GlGeometry()
{
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ebo);
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ebo);
    const auto stride = static_cast<GLsizei>(sizeof(GlVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(GlVertex, color)));
    // Unbinding keeps a later index buffer binding from being recorded in this vertex array.
    glBindVertexArray(0);
}

GlGeometry::~GlGeometry()
{
    glDeleteBuffers(1, &m_vbo);
    glDeleteBuffers(1, &m_ebo);
    glDeleteVertexArrays(1, &m_vao);
}

// Buffers grow by half more than needed and do not shrink. A first upload of 100 vertices reserves
// 150, 140 then fit as they are, and 151 reserve 226.
void GlGeometry::Upload(std::span<const GlVertex> vertices, std::span<const std::uint32_t> indices)
{
    // The index buffer binding belongs to the vertex array, so this must be bound before the index
    // data is written.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    if (vertices.size() > m_vertexCapacity) {
        m_vertexCapacity = vertices.size() + vertices.size() / 2;
        // Reallocating drops the old contents, which is fine because the whole data follows. The
        // buffer keeps its id, so the vertex array stays valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertexCapacity * sizeof(GlVertex)), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!vertices.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data());
    if (indices.size() > m_indexCapacity) {
        m_indexCapacity = indices.size() + indices.size() / 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indexCapacity * sizeof(std::uint32_t)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    if (!indices.empty())
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data());
    m_indexCount = indices.size();
    glBindVertexArray(0);
}

void GlGeometry::Draw(std::size_t first, std::size_t count) const
{
    if (count == 0) return;
    glBindVertexArray(m_vao);
    // GL takes the start as a byte offset into the index buffer: first 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(std::uint32_t)));
}

// Mesh buffers are not listed here because GlGeometry's destructor frees them with the map.
GlResources::~GlResources()
{
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.id);
    for (auto& [id, t] : m_targets) FreeTarget(t);
    if (m_white) glDeleteTextures(1, &m_white);
}

// The reference stays good while more meshes are added, since unordered_map does not move its
// elements; it ends when EndFrame drops the entry.
GlMesh& GlResources::MeshFor(const Mesh& mesh)
{
    GlMesh& gl = m_meshes[mesh.Stamp().Id()];
    gl.unusedFrames = 0;
    // A new entry starts at revision ~0, which differs from the mesh's, so the first call falls
    // through to the upload.
    if (gl.revision == mesh.Stamp().Revision()) return gl;
    gl.revision = mesh.Stamp().Revision();
    const auto& positions = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.UV();
    const auto& colors = mesh.Colors();
    std::vector<GlVertex> vertices(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        vertices[i].position = positions[i];
        // Attribute arrays shorter than the positions leave GlVertex's defaults, such as an upward
        // normal and white.
        if (i < normals.size()) vertices[i].normal = normals[i];
        if (i < uvs.size()) vertices[i].uv = uvs[i];
        if (i < colors.size()) vertices[i].color = colors[i];
    }
    std::vector<std::uint32_t> indices;
    gl.subMeshes.clear();
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const auto& triangles = mesh.GetTriangles(s);
        // Taken before the indices are appended, so sub-meshes of 6 and 3 indices become (0, 6)
        // and (6, 3). The index values need no shift because all sub-meshes share one vertex list.
        gl.subMeshes.emplace_back(indices.size(), triangles.size());
        for (int index : triangles) indices.push_back(static_cast<std::uint32_t>(index));
    }
    gl.geometry.Upload(vertices, indices);
    return gl;
}

unsigned GlResources::TextureFor(const Texture* texture)
{
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        // Made on first need, outside the aged maps, and kept until the destructor.
        if (!m_white) {
            const std::uint8_t white[4] = {255, 255, 255, 255};
            glGenTextures(1, &m_white);
            glBindTexture(GL_TEXTURE_2D, m_white);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
            // GL's default minifying filter expects mip levels; without them the texture would be
            // incomplete and would not sample as white.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        }
        return m_white;
    }
    GlTexture& gl = m_textures[texture->Stamp().Id()];
    gl.unusedFrames = 0;
    bool fresh = gl.id == 0;
    if (fresh) glGenTextures(1, &gl.id);
    glBindTexture(GL_TEXTURE_2D, gl.id);
    // Set on every lookup, not just on upload, because Blit overrides the wrap mode on the same
    // texture.
    SetSampling(*texture);
    if (gl.revision != texture->Stamp().Revision()) {
        // Storage is reallocated only for a new texture or a changed size; otherwise the pixels
        // are overwritten in place.
        bool resize = fresh || gl.width != texture->Width() || gl.height != texture->Height();
        UploadPixels(*texture, resize);
        if (WantsMipmaps(*texture)) glGenerateMipmap(GL_TEXTURE_2D);
        gl.width = texture->Width();
        gl.height = texture->Height();
        gl.revision = texture->Stamp().Revision();
    }
    return gl.id;
}

// Leaves the target's framebuffer bound for the draws that follow. A change of size rebuilds all
// three GL objects.
GlTarget& GlResources::TargetFor(RenderTexture& target, bool keepContents)
{
    GlTarget& gl = m_targets[target.Stamp().Id()];
    gl.unusedFrames = 0;
    if (gl.framebuffer == 0 || gl.width != target.Width() || gl.height != target.Height()) {
        if (gl.framebuffer) FreeTarget(gl);
        gl.width = target.Width();
        gl.height = target.Height();
        glGenTextures(1, &gl.color);
        glBindTexture(GL_TEXTURE_2D, gl.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gl.width, gl.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &gl.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, gl.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, gl.width, gl.height);
        glGenFramebuffers(1, &gl.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gl.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, gl.depth);
        // The new storage holds undefined pixels, so no revision may count as synced and a keeping
        // caller gets the pixel array loaded.
        gl.syncedRevision = ~0ull;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    // After a ReadBack the revisions match, so a second camera drawing over the same target skips
    // the upload. It happens only if other code changed the pixels in between.
    if (keepContents && gl.syncedRevision != target.Stamp().Revision()) {
        glBindTexture(GL_TEXTURE_2D, gl.color);
        UploadPixels(target, false);
        gl.syncedRevision = target.Stamp().Revision();
    }
    return gl;
}

void GlResources::ReadBack(GlTarget& gl, RenderTexture& target)
{
    // Four bytes a pixel, so 640 by 480 needs 1,228,800. Widening before the multiplication keeps
    // large sizes from overflowing int.
    m_readBuffer.resize(std::size_t(gl.width) * std::size_t(gl.height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, gl.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, gl.width, gl.height, GL_RGBA, GL_UNSIGNED_BYTE, m_readBuffer.data());
    static_assert(sizeof(Color32) == 4);
    target.WritePixels({reinterpret_cast<const Color32*>(m_readBuffer.data()), std::size_t(gl.width) * std::size_t(gl.height)});
    // Read after WritePixels, so a revision that call advances still counts as being in the
    // framebuffer.
    gl.syncedRevision = target.Stamp().Revision();
}

void GlResources::EndFrame()
{
    Age(m_meshes, [](GlMesh&) {});
    Age(m_textures, [](GlTexture& t) { glDeleteTextures(1, &t.id); });
    Age(m_targets, FreeTarget);
}

} // namespace Platform
