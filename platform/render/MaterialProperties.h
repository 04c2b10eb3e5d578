#pragma once

#include "platform/math/Color.h"
#include "platform/math/Mat4.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec4.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

class Texture;

// Named shader properties: colours, floats, ints, vectors, matrices and textures with their
// offset and scale. Shared by materials, property blocks and shader globals. Names map to
// ids with PropertyToId; both forms reach the same value.
class MaterialProperties {
public:
    static int PropertyToId(std::string_view name);
    static std::string IdToName(int id);

    void SetColor(std::string_view name, const Color& value) { m_colors[std::string(name)] = value; }
    void SetFloat(std::string_view name, float value) { m_floats[std::string(name)] = value; }
    void SetInt(std::string_view name, int value) { m_ints[std::string(name)] = value; }
    void SetVector(std::string_view name, const Vec4& value) { m_vectors[std::string(name)] = value; }
    void SetMatrix(std::string_view name, const Mat4& value) { m_matrices[std::string(name)] = value; }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) { m_textures[std::string(name)] = std::move(value); }
    void SetTextureOffset(std::string_view name, const Vec2& value) { m_offsets[std::string(name)] = value; }
    void SetTextureScale(std::string_view name, const Vec2& value) { m_scales[std::string(name)] = value; }

    void SetColor(int id, const Color& v) { SetColor(IdToName(id), v); }
    void SetFloat(int id, float v) { SetFloat(IdToName(id), v); }
    void SetInt(int id, int v) { SetInt(IdToName(id), v); }
    void SetVector(int id, const Vec4& v) { SetVector(IdToName(id), v); }
    void SetTexture(int id, std::shared_ptr<Texture> v) { SetTexture(IdToName(id), std::move(v)); }

    // Unset values read as the type's default (black, 0, zero, identity, none; scale one).
    Color GetColor(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Mat4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    Vec2 GetTextureOffset(std::string_view name) const;
    Vec2 GetTextureScale(std::string_view name) const;
    Color GetColor(int id) const { return GetColor(IdToName(id)); }
    float GetFloat(int id) const { return GetFloat(IdToName(id)); }
    Vec4 GetVector(int id) const { return GetVector(IdToName(id)); }

    // Any value of any type was set under the name.
    bool HasValue(std::string_view name) const;
    bool IsEmpty() const;
    void Clear();
    // Values of `other` replace these where both are set.
    void CopyFrom(const MaterialProperties& other) { *this = other; }

private:
    template <class M>
    static auto Find(const M& map, std::string_view name) -> std::optional<typename M::mapped_type>
    {
        auto it = map.find(name);
        if (it == map.end()) return std::nullopt;
        return it->second;
    }

    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, float, std::less<>> m_floats;
    std::map<std::string, int, std::less<>> m_ints;
    std::map<std::string, Vec4, std::less<>> m_vectors;
    std::map<std::string, Mat4, std::less<>> m_matrices;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    std::map<std::string, Vec2, std::less<>> m_offsets;
    std::map<std::string, Vec2, std::less<>> m_scales;
};

// Per-renderer overrides set without copying the material.
class MaterialPropertyBlock : public MaterialProperties {};

} // namespace Platform
