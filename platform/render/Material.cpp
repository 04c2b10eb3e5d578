/*
 * Keeps process-wide tables of shaders, global values and global keywords, and sees to it that a
 * material has a shader. The tables are function-local statics, built at first use, so they can be
 * called during static initialisation. Materials share ownership of their shader, so registering
 * another one under the same name does not change materials made before.
 */
#include "platform/render/Material.h"

#include <algorithm>
#include <map>

namespace Platform {
namespace {

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Shaders()
{
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    return shaders;
}

std::set<std::string>& GlobalKeywords()
{
    static std::set<std::string> keywords;
    return keywords;
}

} // namespace

std::shared_ptr<Shader> Shader::Find(std::string_view name)
{
    auto& all = Shaders();
    auto it = all.find(name);
    if (it != all.end()) return it->second;
    auto shader = std::make_shared<Shader>();
    shader->name = std::string(name);
    // Storing the empty shader makes later calls with this name return the same object, until
    // Register replaces the entry.
    all.emplace(shader->name, shader);
    return shader;
}

void Shader::Register(std::shared_ptr<Shader> shader)
{
    if (!shader) return;
    Shaders()[shader->name] = std::move(shader);
}

MaterialProperties& Shader::Globals()
{
    static MaterialProperties globals;
    return globals;
}

void Shader::EnableKeyword(std::string_view keyword) { GlobalKeywords().insert(std::string(keyword)); }
void Shader::DisableKeyword(std::string_view keyword) { GlobalKeywords().erase(std::string(keyword)); }
bool Shader::IsKeywordEnabled(std::string_view keyword) { return GlobalKeywords().count(std::string(keyword)) > 0; }

Material::Material(std::shared_ptr<Shader> shader, std::string materialName)
    : name(std::move(materialName)), m_shader(shader ? std::move(shader) : Shader::Find("Default"))
{
    // m_shader is set by now even for a null argument, so its name can be read.
    if (name.empty()) name = m_shader->name;
}

void Material::SetShader(std::shared_ptr<Shader> shader)
{
    // Null is ignored because HasProperty reads through m_shader without a check.
    if (shader) m_shader = std::move(shader);
}

bool Material::HasProperty(std::string_view property) const
{
    if (HasValue(property)) return true;
    const auto& declared = m_shader->properties;
    return std::find(declared.begin(), declared.end(), property) != declared.end();
}

} // namespace Platform
