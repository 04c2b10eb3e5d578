#pragma once

#include "platform/math/Color.h"
#include "ui/colours/UIColorType.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One named colour of the library; colorName is the member name of the UIColorType it stands for.
struct UIColor {
    std::string colorName;
    Platform::Color color = Platform::Color::Magenta();

    UIColor() = default;
    UIColor(std::string name, const Platform::Color& c) : colorName(std::move(name)), color(c) {}
};

// The table that gives every named colour its value. Screens ask for a UIColorType; entries are
// found by the member's name, searched over the six groups in order.
class UIColorLibrary {
public:
    static constexpr const char* kDefaultPath = "UI/Colours/UIColorLibrary";

    bool debug = false;
    Platform::Color debugColor = Platform::Color::Magenta(); // the colour of unknown names
    float defaultFadedAlpha = 0.2f;
    std::string defaultFadedAlphaHex = "808080";
    std::vector<UIColor> generalColors;
    std::vector<UIColor> buttonColors;
    std::vector<UIColor> barColors;
    std::vector<UIColor> panelColors;
    std::vector<UIColor> gameColors;
    std::vector<UIColor> storeColors;

    // The entry itself (writes change the library). Undefined, or a name with no entry (after a
    // warning), gives a fresh "Unidentified" entry in debugColor.
    UIColor& GetUIColor(UIColorType colorType);
    Platform::Color GetColor(UIColorType colorType);
    // Writes into the entry GetUIColor finds; for an unknown name nothing in the library changes.
    void SetColor(UIColorType colorType, const Platform::Color& color);
    // The first entry whose colour equals `color`; null when none.
    const UIColor* GetUIColor(const Platform::Color& color) const;
    // The member named by that entry; Undefined when there is none.
    UIColorType GetUIColorType(const Platform::Color& color) const;

    // {"debug", "debugColor", "defaultFadedAlpha", "defaultFadedAlphaHex", "generalColors": [
    //  {"colorName", "color"}], "buttonColors", ...}; a colour is "RRGGBB", "RRGGBBAA" or
    // [r, g, b, a] in 0..1. Bad entries are logged and skipped.
    static std::shared_ptr<UIColorLibrary> FromJson(const nlohmann::json& data);
    // The data asset at a resource path; none (logged) when missing.
    static std::shared_ptr<UIColorLibrary> Load(std::string_view path = kDefaultPath);

private:
    std::vector<UIColor>* Groups(std::size_t index);
    const std::vector<UIColor>* Groups(std::size_t index) const;

    UIColor m_scratch; // what unknown names get; never part of the groups
};
