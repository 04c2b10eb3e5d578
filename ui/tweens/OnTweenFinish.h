#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <vector>

namespace Platform::UI {
class AlphaTween;
class Panel;
} // namespace Platform::UI

// A tween's finish listener that hides its object and re-arms the alpha tweens for next time.
// Wire it as a finished message "OnFinish" to this object.
class OnTweenFinish : public Platform::Component {
public:
    PLATFORM_CLONEABLE(OnTweenFinish)
    OnTweenFinish() = default;
    OnTweenFinish(const OnTweenFinish&) = default;

    std::vector<Platform::Ref<Platform::UI::AlphaTween>> tweenAlpha;
    Platform::Ref<Platform::UI::Panel> panel;

    void OnFinish();

    bool OnMessage(std::string_view name, std::string_view argument) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
