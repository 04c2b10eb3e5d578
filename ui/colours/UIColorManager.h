#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "ui/colours/UIColorLibrary.h"

#include <memory>
#include <string_view>

// Holds the colour library for the whole run: the first manager is kept across scene loads,
// later ones remove their objects. While it exists the alerts' named-colour hooks read from it.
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

    void OnCreate() override;
    void OnDestroy() override;

private:
    static void InstallServiceHooks();
    static inline Platform::Ref<UIColorManager> _instance;
};
