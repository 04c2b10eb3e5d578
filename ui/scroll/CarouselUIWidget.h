#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/math/Color.h"

#include <vector>

namespace Platform::UI {
class Widget;
}

// Page indicators of a carousel: the current page's indicator in one colour, the rest in
// another. Its left and right buttons step the page, wrapping round at either end; their click
// messages are "OnLeftButton" and "OnRightButton".
class CarouselUIWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CarouselUIWidget)
    CarouselUIWidget() = default;
    CarouselUIWidget(const CarouselUIWidget&) = default;

    Platform::Event<int> OnIndexChanged;
    Platform::Color selectedColor = Platform::Color::White();
    Platform::Color unselectedColor = Platform::Color::Gray();
    std::vector<Platform::Ref<Platform::UI::Widget>> indicators;
    int currentIndex = 0;

    void OnLeftButton() { Step(-1); }
    void OnRightButton() { Step(1); }
    void Step(int step);
    void UpdateIndicators();

    void OnCreate() override;
    bool OnMessage(std::string_view name, std::string_view argument) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
