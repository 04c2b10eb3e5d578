#pragma once

#include <memory>
#include <string>

#include "core/states/SceneList.h"
#include "platform/engine/Component.h"
#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"
#include "profile/ActionDescription.h"

namespace Platform {
class AnimationClip;
}
class UnlockablePurchaseableItem;

// The garage button that goes on to its state only when the active car may be driven, else opens
// the matching warning: no car, a car that may not be used, or worn tyres (once until reset).
class CheckCarAvailable : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(CheckCarAvailable)
    CheckCarAvailable() = default;
    CheckCarAvailable(const CheckCarAvailable&) = default;

    std::shared_ptr<Platform::AnimationClip> _amcPanelOpenAnimaiton;
    Platform::Ref<Platform::SceneObject> _uipNoCarWarning;
    Platform::Ref<Platform::SceneObject> _uipTaxiWarning;
    Platform::Ref<Platform::SceneObject> _uipLowTireWarning;
    float _fLowTireValue = 0.2f;
    static inline PerEngineStatic<struct LowTireWarningShownTag, bool> _bHasLowTireWarningBeenShown;
    StateList _stlTargetState;

    void OnCreate() override;
    void OnDestroy() override;
    void OnPress(bool pressed) override;
    // The button's release over itself.
    void Released();
    void ResetTireWarning(const UnlockablePurchaseableItem* item, ActionDescription::ActionType action);
    void OpenPanel(Platform::SceneObject* panel);
};
