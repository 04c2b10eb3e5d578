/*
 * Builds a colour table from JSON and answers lookups by type or by colour value. Load fetches the
 * resource and hands it to FromJson, which fills six groups of named entries. Lookups scan those
 * groups in a fixed order, so the first match wins and a later duplicate is not reached. A failed
 * lookup by type ends in one shared scratch entry, which keeps callers supplied with a valid
 * reference.
 */
#include "ui/colours/UIColorLibrary.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// The order must match the array in Groups, because both are indexed by the same number; a swap
// would load one group's colours into another.
constexpr std::array<const char*, 6> kGroupKeys{"generalColors", "buttonColors", "barColors",
                                                 "panelColors",   "gameColors",   "storeColors"};

float SquaredDistance(const Platform::Color& a, const Platform::Color& b)
{
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

std::optional<Platform::Color> ReadColor(const nlohmann::json& value)
{
    if (value.is_string()) {
        if (auto c = Platform::ParseHexColor(value.get<std::string>()))
            return c->ToColor();
        return std::nullopt;
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha is preset to 1, so a list of three is opaque: [1, 0.5, 0] becomes (1, 0.5, 0, 1).
        // One element that is not a number rejects the whole colour.
        std::array<float, 4> channels{0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_number())
                return std::nullopt;
            channels[i] = value[i].get<float>();
        }
        return Platform::Color(channels[0], channels[1], channels[2], channels[3]);
    }
    return std::nullopt;
}

} // namespace

std::vector<UIColor>* UIColorLibrary::Groups(std::size_t index)
{
    std::array<std::vector<UIColor>*, 6> groups{&generalColors, &buttonColors, &barColors,
                                                &panelColors,   &gameColors,   &storeColors};
    return index < groups.size() ? groups[index] : nullptr;
}

const std::vector<UIColor>* UIColorLibrary::Groups(std::size_t index) const
{
    // The other overload only takes addresses, so casting const away here modifies nothing, and
    // the result is const again.
    return const_cast<UIColorLibrary*>(this)->Groups(index);
}

UIColor& UIColorLibrary::GetUIColor(UIColorType colorType)
{
    if (colorType != UIColorType::Undefined) {
        const std::string name = ToString(colorType);
        for (std::size_t g = 0; g < kGroupKeys.size(); ++g)
            for (UIColor& entry : *Groups(g))
                if (entry.colorName == name)
                    return entry;
        Platform::Log::Warning("'" + name + "' UIColorType not found in UIColorLibrary!");
    }
    // The scratch entry is rebuilt on each miss, so a reference from an earlier miss changes with
    // it, and a colour that SetColor wrote there is lost.
    m_scratch = UIColor("Unidentified", debugColor);
    return m_scratch;
}

Platform::Color UIColorLibrary::GetColor(UIColorType colorType) { return GetUIColor(colorType).color; }

void UIColorLibrary::SetColor(UIColorType colorType, const Platform::Color& color)
{
    GetUIColor(colorType).color = color;
}

const UIColor* UIColorLibrary::GetUIColor(const Platform::Color& color) const
{
    for (std::size_t g = 0; g < kGroupKeys.size(); ++g)
        for (const UIColor& entry : *Groups(g))
            if (SquaredDistance(entry.color, color) < 1e-10f)
                return &entry;
    return nullptr;
}

UIColorType UIColorLibrary::GetUIColorType(const Platform::Color& color) const
{
    const UIColor* entry = GetUIColor(color);
    // The way back goes through the entry's name, so when two names share a colour, the type of
    // the earlier entry is returned.
    return entry ? FindUIColorTypeByName(entry->colorName) : UIColorType::Undefined;
}

std::shared_ptr<UIColorLibrary> UIColorLibrary::FromJson(const nlohmann::json& data)
{
    if (!data.is_object()) {
        Platform::Log::Error("[UIColorLibrary] the colour library is not an object");
        return nullptr;
    }
    // Fields start at their header defaults, and a key that is absent or of the wrong type leaves
    // its default in place.
    auto library = std::make_shared<UIColorLibrary>();
    if (auto it = data.find("debug"); it != data.end() && it->is_boolean())
        library->debug = it->get<bool>();
    if (auto it = data.find("debugColor"); it != data.end()) {
        if (auto c = ReadColor(*it))
            library->debugColor = *c;
        else
            Platform::Log::Warning("[UIColorLibrary] debugColor is not a colour; magenta is kept");
    }
    if (auto it = data.find("defaultFadedAlpha"); it != data.end() && it->is_number())
        library->defaultFadedAlpha = it->get<float>();
    if (auto it = data.find("defaultFadedAlphaHex"); it != data.end() && it->is_string())
        library->defaultFadedAlphaHex = it->get<std::string>();
    for (std::size_t g = 0; g < kGroupKeys.size(); ++g) {
        auto it = data.find(kGroupKeys[g]);
        // An absent group is accepted silently and stays empty; only a group of the wrong type is
        // logged.
        if (it == data.end())
            continue;
        if (!it->is_array()) {
            Platform::Log::Warning(std::string("[UIColorLibrary] ") + kGroupKeys[g] + " is not a list; skipped");
            continue;
        }
        for (const auto& entry : *it) {
            // For an entry that is not an object both iterators are end(), so no colour is read
            // and it takes the same warning path as one lacking a key.
            const auto name = entry.is_object() ? entry.find("colorName") : entry.end();
            const auto value = entry.is_object() ? entry.find("color") : entry.end();
            std::optional<Platform::Color> color;
            if (name != entry.end() && name->is_string() && value != entry.end())
                color = ReadColor(*value);
            if (!color) {
                Platform::Log::Warning(std::string("[UIColorLibrary] an entry of ") + kGroupKeys[g] +
                                       " has no name or no colour; skipped");
                continue;
            }
            library->Groups(g)->emplace_back(name->get<std::string>(), *color);
        }
    }
    return library;
}

std::shared_ptr<UIColorLibrary> UIColorLibrary::Load(std::string_view path)
{
    auto json = Platform::Resources::LoadJson(path);
    if (!json)
        return nullptr;
    return FromJson(*json);
}
