#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "ui/colours/UIColorLibrary.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Holds the colour library for the whole run: the first manager is kept across scene loads,
// later ones remove their objects. The alerts and labels read their named colours through it.
class UIColorManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIColorManager)
    UIColorManager() = default;
    UIColorManager(const UIColorManager&) = default;

    std::shared_ptr<UIColorLibrary> colorLibrary; // scene value

    // The recorded manager, else the first one in the loaded scenes (then recorded).
    static UIColorManager* Instance();

    const std::shared_ptr<UIColorLibrary>& ColorLibrary() const { return colorLibrary; }
    // Without a library: a warning and magenta.
    Platform::Color GetColor(UIColorType colorType);
    void SetColor(UIColorType colorType, const Platform::Color& color);
    static UIColorType FindColorTypeByName(std::string_view name) { return FindUIColorTypeByName(name); }
    // The manager's colour of a named type ("PlayerReputation"); none without a manager.
    static std::optional<Platform::Color> NamedColor(std::string_view colorType);
    // The library's faded alpha as hexadecimal ("7f"); none without a manager or library.
    static std::optional<std::string> FadedAlphaHex();

    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline PerEngineStatic<struct UIColorManagerInstanceTag, Platform::Ref<UIColorManager>> _instance;
};
