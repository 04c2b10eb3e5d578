#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <memory>
#include <string>

namespace Platform {
class AnimationClip;
class AudioSource;
class ClipPlayer;
class Collider;
class ParticleSystem;
class Renderer;
class Rigidbody;
} // namespace Platform

class UISnapToTarget;

// On an item: a click snaps it to the target, or snaps `snapOther` when it is centred already.
class UISnapToTargetOnClick : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UISnapToTargetOnClick)
    UISnapToTargetOnClick() = default;
    UISnapToTargetOnClick(const UISnapToTargetOnClick&) = default;

    bool enable = true;
    Platform::Ref<Platform::SceneObject> snapOther;

    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// On an item: a release over it springs it onto the centre of the visible area.
class UISnapToTargetOnPress : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UISnapToTargetOnPress)
    UISnapToTargetOnPress() = default;
    UISnapToTargetOnPress(const UISnapToTargetOnPress&) = default;

    Platform::Ref<UISnapToTarget> _sttSnapToTarget;        // from the parents when unset
    Platform::Ref<Platform::SceneObject> _trnObjectToSnap; // its own object when unset

    void SnapToTarget();
    void OnPress(bool pressed) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// On an item: the state to change to when the item is centred.
class UIStateHolder : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIStateHolder)
    UIStateHolder() = default;
    UIStateHolder(const UIStateHolder&) = default;

    std::string _strTargetState;
};

// Plays a clip on its object whenever its snapper centres an item.
class UIUpdateInfoOnSnapToTarget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIUpdateInfoOnSnapToTarget)
    UIUpdateInfoOnSnapToTarget() = default;
    UIUpdateInfoOnSnapToTarget(const UIUpdateInfoOnSnapToTarget&) = default;

    Platform::Ref<UISnapToTarget> uISnapToTarget;
    std::shared_ptr<Platform::AnimationClip> anim;

    void PlayAnim(Platform::SceneObject* item);

    // Components of its own object.
    Platform::Rigidbody* rigidbody() const;
    Platform::Renderer* renderer() const;
    Platform::ClipPlayer* animation() const;
    Platform::AudioSource* audio() const;
    Platform::ParticleSystem* particleSystem() const;
    Platform::Collider* collider() const;

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
