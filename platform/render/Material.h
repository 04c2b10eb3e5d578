#pragma once

#include "platform/render/MaterialProperties.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A shader by name with the properties it declares (HasProperty answers from these) and its
// default render queue. Shaders are registered by name; Find makes an empty one for an
// unknown name so materials always have a shader.
class Shader {
public:
    std::string name;
    std::vector<std::string> properties;
    int renderQueue = 2000;

    static std::shared_ptr<Shader> Find(std::string_view name);
    static void Register(std::shared_ptr<Shader> shader);

    // Values every material falls back to.
    static MaterialProperties& Globals();
    static void SetGlobalFloat(std::string_view name, float value) { Globals().SetFloat(name, value); }
    static void SetGlobalColor(std::string_view name, const Color& value) { Globals().SetColor(name, value); }
    static void SetGlobalVector(std::string_view name, const Vec4& value) { Globals().SetVector(name, value); }
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> t) { Globals().SetTexture(name, std::move(t)); }
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
};

// A shader with property values, keywords and a render queue. Copies are independent.
class Material : public MaterialProperties {
public:
    explicit Material(std::shared_ptr<Shader> shader, std::string name = {});
    // A copy of another material under the same name.
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;
    std::shared_ptr<Shader> GetShader() const { return m_shader; }
    void SetShader(std::shared_ptr<Shader> shader);

    // Set on this material, or declared by its shader.
    bool HasProperty(std::string_view name) const;

    // The shader's queue unless set (-1 resets).
    int RenderQueue() const { return m_renderQueue >= 0 ? m_renderQueue : (m_shader ? m_shader->renderQueue : 2000); }
    void SetRenderQueue(int queue) { m_renderQueue = queue; }

    void EnableKeyword(std::string_view keyword) { m_keywords.insert(std::string(keyword)); }
    void DisableKeyword(std::string_view keyword) { m_keywords.erase(std::string(keyword)); }
    bool IsKeywordEnabled(std::string_view keyword) const { return m_keywords.count(std::string(keyword)) > 0; }
    const std::set<std::string>& Keywords() const { return m_keywords; }

    // "_Color" and "_MainTex", the names most shaders use.
    Color MainColor() const { return GetColor("_Color"); }
    void SetMainColor(const Color& c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

private:
    std::shared_ptr<Shader> m_shader;
    int m_renderQueue = -1;
    std::set<std::string> m_keywords;
};

} // namespace Platform
