#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class Material;
}

namespace Platform::UI {

// One sprite of an atlas: its rectangle in the atlas texture, slice borders and the
// transparent padding trimmed from each side.
struct SpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
};

// A sprite sheet: the sprite list and the material that holds its texture. A reference atlas
// holds no sprites of its own and forwards every lookup to its replacement, so swapping the
// replacement re-skins every sprite that points at the reference.
class Atlas : public Component {
public:
    PLATFORM_CLONEABLE(Atlas)
    Atlas() = default;
    Atlas(const Atlas&) = default;

    std::vector<SpriteData> sprites;
    std::shared_ptr<Material> spriteMaterial;
    float pixelSize = 1.0f;

    // Forwarding: a cycle is refused with a log line.
    Atlas* Replacement() const { return m_replacement.Get(); }
    void SetReplacement(Atlas* atlas);
    bool IsReference() const { return static_cast<bool>(m_replacement); }
    // The atlas lookups end at after following replacements.
    const Atlas* Resolved() const;

    const SpriteData* GetSprite(std::string_view name) const;
    // Names in list order, only those starting with prefix when given.
    std::vector<std::string> SpriteNames(std::string_view prefix = {}) const;
    std::shared_ptr<Material> SpriteMaterial() const;

    // Fills the sprite list from {"sprites": [{"name", "x", "y", "width", "height",
    // "border": [l, r, t, b], "padding": [l, r, t, b]}], "pixelSize"}; bad entries are skipped
    // with a log line. False when the data is not an object.
    bool LoadJson(const nlohmann::json& data);

    void RemapReferences(const CloneMap& map) override;

private:
    Ref<Atlas> m_replacement;
};

} // namespace Platform::UI
