#pragma once

#include <memory>

#include "core/states/SceneList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {
class AnimationClip;
class SceneObject;
} // namespace Platform

// Closes a warning window when clicked (or on the back button), then optionally moves the
// state tree on.
class WarningCloseAndTransittion : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(WarningCloseAndTransittion)
    WarningCloseAndTransittion() = default;
    WarningCloseAndTransittion(const WarningCloseAndTransittion& other);

    static constexpr float kCloseFadeTime = 0.2f;

    Platform::Event<> OnButtonClick;
    Platform::Ref<Platform::SceneObject> _uipWarningWindow;
    StateList _stlStateToGoOnTo;
    std::shared_ptr<Platform::AnimationClip> _amcCloseAnimation;
    bool _bContinueOnToNewState = false;
    bool _bCancelButton = true;
    bool TriggerableWithBackButton = false;

    void OnClick() override;
    // By the close clip on the window's clip player, else a 0.2 s real-time fade.
    void ClosePanel(Platform::SceneObject* panel);
    void ProcessBack();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
