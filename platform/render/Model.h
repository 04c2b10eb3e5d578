#pragma once

#include "platform/math/Color.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Mesh;
class SceneObject;

// A model read from a glTF 2.0 file (the text form with its buffers embedded as data URIs)
// through tinygltf: its node tree with names, local poses, meshes and material colours. The
// file's axes are taken as the game's (x right, y up, z forward). Nothing outside the file
// is read: buffers or images by file name are refused.
class Model {
public:
    struct Part {
        std::string name;
        int parent = -1; // index of the parent part; parents come before their children
        Vec3 position = Vec3::Zero();
        Quat rotation = Quat::Identity();
        Vec3 scale = Vec3::One();
        std::shared_ptr<Mesh> mesh; // none for a bare node
        std::string materialName;
        Color color = Color::White();
    };

    // Data assets path (Resources::LoadBytes). None, with one "[Model] <path>: <reason>" error
    // line, when it is missing or not a model this reads.
    static std::shared_ptr<const Model> Load(std::string_view path);
    // From the file's text; none with the reason in error.
    static std::shared_ptr<const Model> Parse(std::string_view text, std::string& error);

    const std::vector<Part>& Parts() const { return m_parts; }
    // The first part of that name, else -1.
    int Find(std::string_view name) const;
    // Scene objects for the part and all below it, under parent on that layer; each call gets
    // materials of its own ("Standard", the part's colour, named after the file's material), so
    // one copy can be recoloured alone. Returns the part's object.
    SceneObject* Instantiate(int part, SceneObject* parent, int layer) const;
    // Every part without a parent, so the whole model.
    void InstantiateAll(SceneObject* parent, int layer) const;

private:
    std::vector<Part> m_parts;
};

} // namespace Platform
