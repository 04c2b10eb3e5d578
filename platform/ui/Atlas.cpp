/*
 * Answers sprite and material lookups, either from this atlas or from the one its replacements
 * lead to, and fills the sprite list from JSON. GetSprite, SpriteNames and SpriteMaterial go
 * through Resolved first. LoadJson writes to this atlas's own list, so what it loads into an atlas
 * with a replacement stays out of lookups until the replacement is removed.
 */
#include "platform/ui/Atlas.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

#include <nlohmann/json.hpp>

namespace Platform::UI {
namespace {
// The most links Resolved follows, so a lookup ends however the atlases are linked.
constexpr int kMaxForwarding = 16;
} // namespace

void Atlas::SetReplacement(Atlas* atlas)
{
    // The walk starts at the new atlas itself, so an atlas cannot replace itself either. If A
    // forwards to B, giving B the replacement A walks A, then B, and is refused. Null skips the
    // walk and ends the forwarding.
    for (const Atlas* a = atlas; a; a = a->Replacement()) {
        if (a == this) {
            Log::Error("[Atlas] Replacing '" + Object().Name() + "' would make a loop of atlases; ignored");
            return;
        }
    }
    m_replacement = Ref<Atlas>(atlas);
}

const Atlas* Atlas::Resolved() const
{
    const Atlas* a = this;
    for (int i = 0; i < kMaxForwarding && a->m_replacement; ++i) a = a->m_replacement.Get();
    return a;
}

// Of sprites with equal names the first wins. The pointer leads into the sprites vector, so it
// must not be kept across LoadJson or another change to that list.
const SpriteData* Atlas::GetSprite(std::string_view name) const
{
    for (const SpriteData& s : Resolved()->sprites)
        if (s.name == name) return &s;
    return nullptr;
}

std::vector<std::string> Atlas::SpriteNames(std::string_view prefix) const
{
    std::vector<std::string> names;
    // compare stops at the end of the name, so a name shorter than the prefix does not match; an
    // empty prefix matches every name.
    for (const SpriteData& s : Resolved()->sprites)
        if (s.name.compare(0, prefix.size(), prefix) == 0) names.push_back(s.name);
    return names;
}

std::shared_ptr<Material> Atlas::SpriteMaterial() const { return Resolved()->spriteMaterial; }

// Data that is not an object leaves the atlas untouched. Otherwise the old content is replaced,
// and a missing "sprites" array still counts as success with an empty list.
bool Atlas::LoadJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Log::Warning("[Atlas] Atlas data is not an object");
        return false;
    }
    pixelSize = 1.0f;
    if (!JsonText::Read(data, "pixelSize", pixelSize)) Log::Warning("[Atlas] pixelSize is not a number; using 1");
    sprites.clear();
    auto list = data.find("sprites");
    if (list == data.end() || !list->is_array()) return true;
    for (const auto& e : *list) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Log::Warning("[Atlas] Skipping a sprite without a name");
            continue;
        }
        SpriteData s;
        s.name = e["name"].get<std::string>();
        // A number that cannot be had becomes 0 and the sprite is kept; only a missing or non-text
        // name drops it.
        auto num = [&](const char* key) { return JsonText::Int(e, key).value_or(0); };
        s.x = num("x");
        s.y = num("y");
        s.width = num("width");
        s.height = num("height");
        // All four sides or none: they are collected first and assigned at the end, so one bad
        // entry leaves the whole set at 0.
        auto four = [&](const char* key, int& l, int& r, int& t, int& b) {
            auto it = e.find(key);
            if (it == e.end() || !it->is_array() || it->size() != 4) return;
            int side[4];
            for (std::size_t i = 0; i < 4; ++i) {
                auto v = JsonText::IntValue((*it)[i]);
                if (!v) return;
                side[i] = *v;
            }
            l = side[0]; r = side[1]; t = side[2]; b = side[3];
        };
        four("border", s.borderLeft, s.borderRight, s.borderTop, s.borderBottom);
        four("padding", s.paddingLeft, s.paddingRight, s.paddingTop, s.paddingBottom);
        sprites.push_back(std::move(s));
    }
    return true;
}

void Atlas::RemapReferences(const CloneMap& map) { m_replacement = map.Remap(m_replacement); }

} // namespace Platform::UI
