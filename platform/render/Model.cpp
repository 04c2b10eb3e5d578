/*
 * Turns the text of a glTF file into a flat list of parts and builds scene objects from that list.
 * Load fetches the bytes, Parse checks the text and walks the scene's nodes, and ReadMesh and
 * Access copy mesh data out of the parsed buffers. A part names its parent by index, and parents
 * stand before their children; Instantiate relies on this order. Failures come back as a null or
 * false result with a text in the error argument, which Load logs.
 */
#include "platform/render/Model.h"

#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <map>

namespace Platform {
namespace {

// 67,108,864 bytes; Parse compares the text's size with this before any other work.
constexpr std::size_t kMaxFileBytes = 64u << 20;
// 1,048,576 vertices per mesh. Access allows four times as many elements, as it also serves index
// lists, and ReadMesh then applies this tighter limit to positions.
constexpr std::size_t kMaxVertices = 1u << 20;

// No file is read for a model but its own: external buffers and images fail to load.
bool NoFileExists(const std::string&, void*) { return false; }
std::string SamePath(const std::string& path, void*) { return path; }
bool ReadNoFile(std::vector<unsigned char>*, std::string* error, const std::string& path, void*)
{
    if (error) *error = "refused to read " + path + " (buffers must be embedded)";
    return false;
}
bool WriteNoFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*)
{
    if (error) *error = "models are read only";
    return false;
}
bool NoImages(tinygltf::Image*, const int, std::string* error, std::string*, int, int, const unsigned char*, int, void*)
{
    if (error) *error = "images are not read";
    return false;
}

// The bytes of an accessor of float or integer components, checked against its buffer.
struct View {
    // Points into the parsed model's buffer and owns nothing, so a View must not outlive that
    // model.
    const unsigned char* data = nullptr;
    // Bytes from the start of one element to the start of the next, which may be more than the
    // element's size when attributes are interleaved.
    std::size_t stride = 0;
    std::size_t count = 0;
};

// Fills out only on success. A negative componentType accepts any component type, which index
// lists need because they come in several widths. The comma expressions set the error and return
// false in one statement.
bool Access(const tinygltf::Model& model, int index, int type, int componentType, View& out, std::string& error)
{
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return error = "accessor out of range", false;
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) return error = "sparse accessors are not read", false;
    if (a.type != type || (componentType >= 0 && a.componentType != componentType)) return error = "accessor of an unexpected type", false;
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) return error = "accessor without data", false;
    const tinygltf::BufferView& v = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size())) return error = "view without buffer", false;
    const std::vector<unsigned char>& buffer = model.buffers[static_cast<std::size_t>(v.buffer)].data;
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type));
    if (componentSize <= 0 || components <= 0) return error = "accessor of an unknown type", false;
    const std::size_t element = static_cast<std::size_t>(componentSize) * static_cast<std::size_t>(components);
    // A stride of 0 stands for tightly packed elements, such as 12 bytes for three floats.
    const std::size_t stride = v.byteStride ? v.byteStride : element;
    // A count of zero has to be refused here, as count - 1 would wrap around below.
    if (a.count == 0 || a.count > kMaxVertices * 4 || stride < element) return error = "accessor of a bad size", false;
    const std::size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a full stride: three positions of 12 bytes at
    // stride 32 take 2 * 32 + 12 = 76 bytes, not 96.
    const std::size_t end = start + stride * (a.count - 1) + element;
    if (end > v.byteOffset + v.byteLength || end > buffer.size() || start < v.byteOffset) return error = "accessor beyond its buffer", false;
    out = {buffer.data() + start, stride, a.count};
    return true;
}

// Reads component k of element i. The view must come from an accessor of floats with more than k
// components; nothing is checked here.
float FloatAt(const View& v, std::size_t i, int k)
{
    float f;
    // Copied as bytes because the data may lie at an address not aligned for a float.
    std::memcpy(&f, v.data + v.stride * i + sizeof(float) * static_cast<std::size_t>(k), sizeof f);
    return f;
}

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Returns null with the error set when the mesh cannot be used. On success material receives the
// primitive's material index in the file, which is negative if it has none.
std::shared_ptr<Mesh> ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& source, int& material, std::string& error)
{
    if (source.primitives.size() != 1) return error = "mesh " + source.name + ": one primitive per mesh", nullptr;
    const tinygltf::Primitive& p = source.primitives[0];
    if (p.mode != TINYGLTF_MODE_TRIANGLES) return error = "mesh " + source.name + ": triangles only", nullptr;
    auto position = p.attributes.find("POSITION");
    if (position == p.attributes.end()) return error = "mesh " + source.name + ": no positions", nullptr;
    View pos;
    if (!Access(model, position->second, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, pos, error)) return error = "mesh " + source.name + ": " + error, nullptr;
    if (pos.count > kMaxVertices) return error = "mesh " + source.name + ": too many vertices", nullptr;
    std::vector<Vec3> vertices(pos.count);
    for (std::size_t i = 0; i < pos.count; ++i) {
        vertices[i] = {FloatAt(pos, i, 0), FloatAt(pos, i, 1), FloatAt(pos, i, 2)};
        // A NaN or infinity here would spread into the normals computed from this vertex.
        if (!Finite(vertices[i])) return error = "mesh " + source.name + ": a position is not finite", nullptr;
    }
    std::vector<int> triangles;
    if (p.indices >= 0) {
        View idx;
        if (!Access(model, p.indices, TINYGLTF_TYPE_SCALAR, -1, idx, error)) return error = "mesh " + source.name + ": " + error, nullptr;
        // The view does not carry the component type, so it is looked up again; Access has already
        // checked this accessor index.
        const int type = model.accessors[static_cast<std::size_t>(p.indices)].componentType;
        triangles.resize(idx.count);
        for (std::size_t i = 0; i < idx.count; ++i) {
            const unsigned char* at = idx.data + idx.stride * i;
            std::uint32_t value = 0;
            if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) value = *at;
            else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) { std::uint16_t s; std::memcpy(&s, at, 2); value = s; }
            else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT) std::memcpy(&value, at, 4);
            else return error = "mesh " + source.name + ": indices of an unexpected type", nullptr;
            // Compared while still unsigned, so a large 32-bit index is refused before the cast
            // could make it negative.
            if (value >= vertices.size()) return error = "mesh " + source.name + ": an index beyond the vertices", nullptr;
            triangles[i] = static_cast<int>(value);
        }
    } else {
        // Without an index list, each three vertices in a row form a triangle: six vertices give
        // the indices 0 to 5.
        for (std::size_t i = 0; i < vertices.size(); ++i) triangles.push_back(static_cast<int>(i));
    }
    if (triangles.empty() || triangles.size() % 3 != 0) return error = "mesh " + source.name + ": not whole triangles", nullptr;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = source.name;
    mesh->SetVertices(std::move(vertices));
    if (!mesh->SetTriangles(std::move(triangles))) return error = "mesh " + source.name + ": bad triangles", nullptr;
    auto normal = p.attributes.find("NORMAL");
    View nrm;
    // Normals are optional: if they are missing, unreadable or differ in number from the
    // positions, they are computed and the mesh still loads.
    if (normal != p.attributes.end() && Access(model, normal->second, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT, nrm, error) &&
        nrm.count == pos.count) {
        std::vector<Vec3> normals(nrm.count);
        for (std::size_t i = 0; i < nrm.count; ++i) normals[i] = {FloatAt(nrm, i, 0), FloatAt(nrm, i, 1), FloatAt(nrm, i, 2)};
        mesh->SetNormals(std::move(normals));
    } else {
        mesh->RecalculateNormals();
    }
    // A failed attempt at the normals leaves its text in error although the mesh is good.
    error.clear();
    mesh->RecalculateBounds();
    material = p.material;
    return mesh;
}

} // namespace

// On failure the result is null and error holds the reason; a half-built model is dropped, so the
// caller does not get part of one.
std::shared_ptr<const Model> Model::Parse(std::string_view text, std::string& error)
{
    if (text.size() > kMaxFileBytes) return error = "larger than 64 MiB", nullptr;
    // Has to come before the loader, so that text nested too deep does not reach its parser.
    if (!JsonText::NestedWithin(text)) return error = "not JSON, or nested too deep", nullptr;
    tinygltf::TinyGLTF loader;
    loader.SetFsCallbacks({&NoFileExists, &SamePath, &ReadNoFile, &WriteNoFile, nullptr});
    loader.SetImageLoader(&NoImages, nullptr);
    tinygltf::Model source;
    std::string err, warn;
    bool read = false;
    // A std::exception from the loader ends up as ordinary error text, handled like a failed read.
    try {
        read = loader.LoadASCIIFromString(&source, &err, &warn, text.data(), static_cast<unsigned int>(text.size()), "");
    } catch (const std::exception& e) {
        err = e.what();
    }
    if (!read) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        return error = err.empty() ? "not a glTF model" : err, nullptr;
    }
    auto model = std::make_shared<Model>();
    // Part index for each node of the file, -1 while the node has not been placed.
    std::vector<int> placed(source.nodes.size(), -1);
    // Keyed by the mesh's index in the file: nodes that name the same mesh share one Mesh, which
    // is read once.
    std::map<int, std::shared_ptr<Mesh>> meshes;
    std::map<int, int> meshMaterials;
    // Depth first from the scene's roots, so parents come first; a node met twice is refused.
    std::vector<std::pair<int, int>> open; // node, parent part
    // A file that names no default scene leaves a negative value here, and its first scene is
    // used.
    const int scene = source.defaultScene >= 0 ? source.defaultScene : 0;
    if (scene >= static_cast<int>(source.scenes.size())) return error = "no scene", nullptr;
    const auto& roots = source.scenes[static_cast<std::size_t>(scene)].nodes;
    // Pushed in reverse so that popping follows the file's order. With roots 0 and 3, and nodes 1
    // and 2 as children of 0, the parts come out as 0, 1, 2, 3 with parents -1, 0, 0, -1.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) open.emplace_back(*it, -1);
    while (!open.empty()) {
        auto [index, parent] = open.back();
        open.pop_back();
        if (index < 0 || index >= static_cast<int>(source.nodes.size())) return error = "a node out of range", nullptr;
        // This also ends cycles: a node that lists one of its ancestors as a child brings that
        // ancestor up a second time.
        if (placed[static_cast<std::size_t>(index)] >= 0) return error = "node " + std::to_string(index) + " is placed twice", nullptr;
        const tinygltf::Node& node = source.nodes[static_cast<std::size_t>(index)];
        Part part;
        part.name = node.name;
        part.parent = parent;
        if (!node.matrix.empty()) return error = "node " + node.name + ": matrices are not read (translation, rotation, scale)", nullptr;
        // A translation, rotation or scale that the file leaves out has an empty array, and the
        // part keeps its initial value.
        if (node.translation.size() == 3) part.position = Vec3(float(node.translation[0]), float(node.translation[1]), float(node.translation[2]));
        if (node.rotation.size() == 4)
            part.rotation = Quat{float(node.rotation[0]), float(node.rotation[1]), float(node.rotation[2]), float(node.rotation[3])};
        if (node.scale.size() == 3) part.scale = Vec3(float(node.scale[0]), float(node.scale[1]), float(node.scale[2]));
        if (!Finite(part.position) || !Finite(part.scale) || !std::isfinite(part.rotation.w) || !std::isfinite(part.rotation.x) ||
            !std::isfinite(part.rotation.y) || !std::isfinite(part.rotation.z))
            return error = "node " + node.name + ": a pose that is not finite", nullptr;
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(source.meshes.size())) return error = "node " + node.name + ": mesh out of range", nullptr;
            if (!meshes.count(node.mesh)) {
                int material = -1;
                auto mesh = ReadMesh(source, source.meshes[static_cast<std::size_t>(node.mesh)], material, error);
                // ReadMesh has already put the reason in error.
                if (!mesh) return nullptr;
                meshes[node.mesh] = mesh;
                meshMaterials[node.mesh] = material;
            }
            part.mesh = meshes[node.mesh];
            const int material = meshMaterials[node.mesh];
            // A missing or out-of-range material is no error; the part keeps its initial material
            // name and colour.
            if (material >= 0 && material < static_cast<int>(source.materials.size())) {
                const tinygltf::Material& m = source.materials[static_cast<std::size_t>(material)];
                part.materialName = m.name;
                const auto& c = m.pbrMetallicRoughness.baseColorFactor;
                if (c.size() == 4) part.color = Color(float(c[0]), float(c[1]), float(c[2]), float(c[3]));
            }
        }
        // The size before the push is the index this part is about to get, and its children
        // receive it as their parent.
        placed[static_cast<std::size_t>(index)] = static_cast<int>(model->m_parts.size());
        model->m_parts.push_back(std::move(part));
        const int self = placed[static_cast<std::size_t>(index)];
        for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) open.emplace_back(*it, self);
    }
    if (model->m_parts.empty()) return error = "no nodes", nullptr;
    return model;
}

std::shared_ptr<const Model> Model::Load(std::string_view path)
{
    auto bytes = Resources::LoadBytes(path);
    if (!bytes) {
        Log::Error("[Model] " + std::string(path) + ": cannot be read");
        return nullptr;
    }
    std::string error;
    // The text is only a view of bytes, which must stay alive until Parse returns; the model keeps
    // its own copies.
    auto model = Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    if (!model) Log::Error("[Model] " + std::string(path) + ": " + error);
    return model;
}

// Names may repeat; the first match in part order wins. The result is -1 if there is none, which
// Instantiate answers with null.
int Model::Find(std::string_view name) const
{
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].name == name) return static_cast<int>(i);
    return -1;
}

// Builds one part with all its descendants and returns the object of that part, or null for an
// index out of range. Meshes are shared with the model, while materials are made anew in each
// call.
SceneObject* Model::Instantiate(int index, SceneObject* parent, int layer) const
{
    if (index < 0 || index >= static_cast<int>(m_parts.size())) return nullptr;
    std::map<std::string, std::shared_ptr<Material>> materials;
    // Indexed like m_parts; null marks a part that was not built in this call.
    std::vector<SceneObject*> made(m_parts.size(), nullptr);
    // Parts come after their parents, so one pass in order builds the subtree.
    for (std::size_t i = static_cast<std::size_t>(index); i < m_parts.size(); ++i) {
        const Part& part = m_parts[i];
        SceneObject* above = nullptr;
        // The starting part goes under the caller's parent, whatever its parent in the model. With
        // part parents -1, 0, 0, -1, index 0 builds parts 0, 1 and 2 and skips 3, while index 1
        // builds part 1 alone, because part 2 hangs on part 0, which was not made.
        if (static_cast<int>(i) == index) above = parent;
        else if (part.parent >= 0 && made[static_cast<std::size_t>(part.parent)]) above = made[static_cast<std::size_t>(part.parent)];
        else continue;
        auto object = SceneObject::Create(part.name, above);
        object->SetLayer(layer);
        Transform& t = object->GetTransform();
        t.SetLocalPosition(part.position);
        t.SetLocalRotation(part.rotation);
        t.SetLocalScale(part.scale);
        if (part.mesh) {
            object->AddComponent<MeshFilter>()->SetSharedMesh(part.mesh);
            std::string key = part.materialName + "#" + std::to_string(part.color.r) + std::to_string(part.color.g) + std::to_string(part.color.b);
            // Parts with an equal key get the same Material object. A new key inserts a null
            // pointer, which the next test turns into a material.
            auto& material = materials[key];
            if (!material) {
                material = std::make_shared<Material>(Shader::Find("Standard"), part.materialName);
                material->SetMainColor(part.color);
            }
            object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        }
        made[i] = object.get();
    }
    return made[static_cast<std::size_t>(index)];
}

// Only parts without a parent start a call, and each call builds the descendants itself. Materials
// are therefore shared within one root's tree but not between roots.
void Model::InstantiateAll(SceneObject* parent, int layer) const
{
    for (std::size_t i = 0; i < m_parts.size(); ++i)
        if (m_parts[i].parent < 0) Instantiate(static_cast<int>(i), parent, layer);
}

} // namespace Platform
