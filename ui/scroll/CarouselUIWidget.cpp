/*
 * Keeps the current page index, recolours the indicators to match it and tells listeners when a
 * button steps it.
 */
#include "ui/scroll/CarouselUIWidget.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/ui/Widget.h"

using namespace Platform;

void CarouselUIWidget::OnCreate() { UpdateIndicators(); }

void CarouselUIWidget::UpdateIndicators()
{
    for (std::size_t i = 0; i < indicators.size(); ++i)
        if (UI::Widget* w = indicators[i].Get()) w->SetColor(static_cast<int>(i) == currentIndex ? selectedColor : unselectedColor);
}

void CarouselUIWidget::Step(int step)
{
    if (indicators.empty()) return;
    // Both bounds are inclusive: with five indicators, 4 + 1 wraps to 0 and 0 - 1 wraps to 4. An
    // empty list has no valid index, hence the return above.
    currentIndex = HelperMethods::WrapNumber(currentIndex + step, 0, static_cast<int>(indicators.size()) - 1);
    UpdateIndicators();
    OnIndexChanged.Raise(currentIndex);
}

bool CarouselUIWidget::OnMessage(std::string_view name, std::string_view)
{
    if (name == "OnLeftButton") OnLeftButton();
    else if (name == "OnRightButton") OnRightButton();
    else return false;
    return true;
}

void CarouselUIWidget::RemapReferences(const CloneMap& map)
{
    for (auto& w : indicators) w = map.Remap(w);
}
