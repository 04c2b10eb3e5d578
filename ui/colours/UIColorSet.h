#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"
#include "ui/colours/UIColorType.h"

#include <string>

namespace Platform::UI {
class Widget;
}

// Colours one widget with a named colour, shifted by optional hue, saturation, brightness and
// alpha offsets. At run time it colours the widget once when created and then switches itself off.
class UIColorSet : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIColorSet)
    UIColorSet() = default;
    UIColorSet(const UIColorSet&) = default;

    Platform::Ref<Platform::UI::Widget> uIWidget;
    bool debug = false;
    UIColorType colorType = UIColorType::Undefined;
    float hueOffset = 0.0f, hueOffsetOld = 0.0f;
    float saturationOffset = 0.0f, saturationOffsetOld = 0.0f;
    float brightnessOffset = 0.0f, brightnessOffsetOld = 0.0f;
    float alphaOffset = 0.0f, alphaOffsetOld = 0.0f;
    bool saveToLibrary = false; // used by the colour editing tools
    int colorTypeIndexOld = 0;
    UIColorType colorTypeOld = UIColorType::Undefined;
    std::string colorTypeNameOld;
    Platform::Color currentWidgetColor;
    Platform::Color currentColor;
    bool debugEnabled = false;
    bool intialized = false;

    void Initialize();
    // Screens call it after changing colorType.
    void SetUIColor();
    void Bake();

    void RemapReferences(const Platform::CloneMap& map) override;
    void OnCreate() override;
};
