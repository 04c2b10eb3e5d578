/*
 * Stores shader values by name and hands out integer ids for names. The id table is shared by the
 * whole process and only grows, so an id keeps its meaning until exit. Overloads that take an id
 * turn it back into a name and go through the same maps. Each kind of value has its own map, so
 * one name can hold a float and a colour at once.
 */
#include "platform/render/MaterialProperties.h"

#include <vector>

namespace Platform {
namespace {

struct Ids {
    std::map<std::string, int, std::less<>> byName;
    std::vector<std::string> names;
};

Ids& Table()
{
    static Ids ids;
    return ids;
}

} // namespace

int MaterialProperties::PropertyToId(std::string_view name)
{
    Ids& t = Table();
    auto it = t.byName.find(name);
    if (it != t.byName.end()) return it->second;
    // Ids start at 1 and are one ahead of the position in names: the first name gets id 1 at
    // names[0], the third id 3 at names[2]. The size must be read before the name is appended.
    int id = static_cast<int>(t.names.size()) + 1;
    t.names.emplace_back(name);
    t.byName.emplace(std::string(name), id);
    return id;
}

std::string MaterialProperties::IdToName(int id)
{
    const Ids& t = Table();
    if (id < 1 || id > static_cast<int>(t.names.size())) return {};
    return t.names[static_cast<std::size_t>(id - 1)];
}

// In these getters a missing name reads the same as a stored default; HasValue tells the two
// apart.
Color MaterialProperties::GetColor(std::string_view name) const { return Find(m_colors, name).value_or(Color(0, 0, 0, 0)); }
float MaterialProperties::GetFloat(std::string_view name) const { return Find(m_floats, name).value_or(0.0f); }
int MaterialProperties::GetInt(std::string_view name) const { return Find(m_ints, name).value_or(0); }
Vec4 MaterialProperties::GetVector(std::string_view name) const { return Find(m_vectors, name).value_or(Vec4()); }
Mat4 MaterialProperties::GetMatrix(std::string_view name) const { return Find(m_matrices, name).value_or(Mat4::Identity()); }
std::shared_ptr<Texture> MaterialProperties::GetTexture(std::string_view name) const { return Find(m_textures, name).value_or(nullptr); }
Vec2 MaterialProperties::GetTextureOffset(std::string_view name) const { return Find(m_offsets, name).value_or(Vec2::Zero()); }
Vec2 MaterialProperties::GetTextureScale(std::string_view name) const { return Find(m_scales, name).value_or(Vec2::One()); }

bool MaterialProperties::HasValue(std::string_view name) const
{
    return m_colors.count(name) || m_floats.count(name) || m_ints.count(name) || m_vectors.count(name) ||
           m_matrices.count(name) || m_textures.count(name) || m_offsets.count(name) || m_scales.count(name);
}

bool MaterialProperties::IsEmpty() const
{
    return m_colors.empty() && m_floats.empty() && m_ints.empty() && m_vectors.empty() && m_matrices.empty() &&
           m_textures.empty() && m_offsets.empty() && m_scales.empty();
}

// On a Material this resets the stored values only: its shader, queue and keywords are not part of
// the base object assigned here.
void MaterialProperties::Clear() { *this = MaterialProperties(); }

} // namespace Platform
