/*
 * Gives a widget its named colour, looked up through UIColorManager and shifted by the offsets.
 * OnCreate runs Initialize, which finds the widget and, during play, applies the colour and
 * disables the component. Outside play it only derives a missing colour type from the widget's
 * present colour. SetUIColor can be called again later and always starts from the library colour,
 * so offsets do not add up over repeated calls.
 */
#include "ui/colours/UIColorSet.h"

#include "platform/engine/Application.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"
#include "ui/colours/UIColorManager.h"

#include <cmath>

void UIColorSet::OnCreate() { Initialize(); }

void UIColorSet::RemapReferences(const Platform::CloneMap& map) { uIWidget = map.Remap(uIWidget); }

void UIColorSet::Initialize()
{
    // A reference to a widget on another object is replaced by this object's own; SetUIColor looks
    // one up only when the reference is empty.
    if (!uIWidget || &uIWidget->Object() != &Object())
        uIWidget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
    if (!uIWidget) {
        Platform::Log::Warning("[UIColorSet] No UIWidget found on '" + Object().Name() + "'.", &Object());
        SetEnabled(false);
        return;
    }
    UIColorManager* manager = UIColorManager::Instance();
    if (manager == nullptr) {
        Platform::Log::Warning("[UIColorSet] No UIColorManager instance found.", &Object());
        // Unlike the case with no widget, the component stays enabled here.
        return;
    }
    if (Platform::Application::IsPlaying()) {
        SetUIColor();
        SetEnabled(false);
        return;
    }
    if (colorType == UIColorType::Undefined && manager->ColorLibrary())
        colorType = manager->ColorLibrary()->GetUIColorType(uIWidget->GetColor());
    intialized = true;
}

void UIColorSet::SetUIColor()
{
    if (!uIWidget)
        uIWidget = Platform::Ref<Platform::UI::Widget>(Object().GetComponent<Platform::UI::Widget>());
    if (!uIWidget) {
        Platform::Log::Warning("[UIColorSet] The UIColorSet on '" + Object().Name() + "' has no UIWidget.", &Object());
        SetEnabled(false);
        return;
    }
    if (debug)
        Platform::Log::Info("[UIColorSet] Setting color to type '" + ToString(colorType) + "' on '" +
                                Object().Name() + "'.",
                            &Object());
    UIColorManager* manager = UIColorManager::Instance();
    if (manager == nullptr) {
        Platform::Log::Warning("[UIColorSet] No UIColorManager instance found.", &Object());
        return;
    }
    currentColor = manager->GetColor(colorType);
    currentWidgetColor = currentColor;
    if (alphaOffset != 0.0f)
        currentWidgetColor.a = Platform::Clamp(currentWidgetColor.a + alphaOffset, 0.0f, 1.0f);
    if (hueOffset != 0.0f || saturationOffset != 0.0f || brightnessOffset != 0.0f) {
        float h = 0, s = 0, v = 0;
        Platform::Color::RGBToHSV(currentWidgetColor, h, s, v);
        // Adding 1 before fmod wraps small negative sums: 0.1 - 0.3 gives 0.8, and 0.9 + 0.3 gives
        // 0.2. An offset below -1 can still leave a negative rest, such as 0.1 - 1.5 giving -0.4,
        // which the next step turns into 0.6.
        h = std::fmod(h + hueOffset + 1.0f, 1.0f);
        if (h < 0.0f)
            h += 1.0f;
        // Hue, saturation and value carry no alpha, so the already shifted alpha is saved and put
        // back after the conversion.
        const float alpha = currentWidgetColor.a;
        currentWidgetColor = Platform::Color::HSVToRGB(h, s + saturationOffset, v + brightnessOffset).WithAlpha(alpha);
    }
    uIWidget->SetColor(currentWidgetColor);
    if (Platform::Application::IsPlaying())
        SetEnabled(false);
    colorTypeOld = colorType;
    colorTypeIndexOld = static_cast<int>(colorType);
    colorTypeNameOld = ToString(colorType);
    hueOffsetOld = hueOffset;
    saturationOffsetOld = saturationOffset;
    brightnessOffsetOld = brightnessOffset;
    alphaOffsetOld = alphaOffset;
}

void UIColorSet::Bake()
{
    Initialize();
    // This disables the component outside play too, where Initialize leaves it enabled once a
    // widget is found.
    SetEnabled(false);
}
