#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"

#include <vector>

namespace Platform::UI {
class Button;
}

// The photo screen's help: both help buttons toggle it, each visit starts with it shown and it
// hides itself after three seconds of real time.
class UITogglePhotoModeHelpOnClick : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITogglePhotoModeHelpOnClick)
    UITogglePhotoModeHelpOnClick() = default;
    UITogglePhotoModeHelpOnClick(const UITogglePhotoModeHelpOnClick&) = default;

    bool _isVisible = true;
    Platform::Ref<Platform::UI::Button> HelpButton;     // shown while the help is hidden
    Platform::Ref<Platform::UI::Button> HelpInfoButton; // on the help panel
    std::vector<Platform::Ref<Platform::SceneObject>> visibleObjects;
    float Duration = 0.5f;
    Platform::Vec3 VisiblePos;
    Platform::Vec3 HiddenPos;
    float _buttonAlpha = 0.5f;
    float _autoHideTime = 3.0f;

    void OnButtonClicked();
    void OnEnable() override;
    void OnDisable() override;

private:
    Platform::Routine AutoHide();
    Platform::RoutineHandle m_autoHide;
};
