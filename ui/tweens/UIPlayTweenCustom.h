#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"
#include "platform/ui/PointerHandler.h"

#include <vector>

namespace Platform::UI {
class AlphaTween;
class PositionTween;
class ScaleTween;
} // namespace Platform::UI

enum class PlayTweenCondition { WhenEnabled = 0, OnPress = 1, OnPressRelease = 2, OnPressAndRelease = 3, OnClick = 4 };

// Plays its tweens when enabled, pressed, released or clicked; the subclasses say how.
class UIPlayTweenCustom : public Platform::Component, public Platform::UI::PointerHandler {
public:
    bool debug = false;
    PlayTweenCondition _playCondition = PlayTweenCondition::WhenEnabled;
    bool _playOnPressReleaseInReverse = false;
    // Puts the recorded start values back when disabled.
    bool _resetOnDisable = false;

    virtual void OnDisableHandler() {}
    virtual void PlayTweens(bool reverse) = 0;
    void PlayTweens() { PlayTweens(false); }

    void OnEnable() override;
    void OnDisable() override;
    void OnClick() override;
    void OnPress(bool pressed) override;

protected:
    UIPlayTweenCustom() = default;
    UIPlayTweenCustom(const UIPlayTweenCustom&) = default;
    void Inform(const std::string& text) const;
};

// Fades each alpha tween's object to its recorded end (or back to its start).
class UIPlayTweenAlpha : public UIPlayTweenCustom {
public:
    PLATFORM_CLONEABLE(UIPlayTweenAlpha)
    UIPlayTweenAlpha() = default;
    UIPlayTweenAlpha(const UIPlayTweenAlpha&) = default;

    std::vector<Platform::Ref<Platform::UI::AlphaTween>> _tweenAlpha;
    std::vector<float> _fromAlpha, _toAlpha;

    void OnCreate() override;
    void PlayTweens(bool reverse) override;
    using UIPlayTweenCustom::PlayTweens;
    void OnDisableHandler() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Moves each position tween's object to its recorded end (or back to its start).
class UIPlayTweenPosition : public UIPlayTweenCustom {
public:
    PLATFORM_CLONEABLE(UIPlayTweenPosition)
    UIPlayTweenPosition() = default;
    UIPlayTweenPosition(const UIPlayTweenPosition&) = default;

    std::vector<Platform::Ref<Platform::UI::PositionTween>> _tweenPosition;
    std::vector<Platform::Vec3> _fromPosition, _toPosition;

    void OnCreate() override;
    void PlayTweens(bool reverse) override;
    using UIPlayTweenCustom::PlayTweens;
    void OnDisableHandler() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Plays each scale tween itself, forward or in reverse.
class UIPlayTweenScale : public UIPlayTweenCustom {
public:
    PLATFORM_CLONEABLE(UIPlayTweenScale)
    UIPlayTweenScale() = default;
    UIPlayTweenScale(const UIPlayTweenScale&) = default;

    std::vector<Platform::Ref<Platform::UI::ScaleTween>> _tweenScale;
    std::vector<Platform::Vec3> _fromScale, _toScale;

    void OnCreate() override;
    void PlayTweens(bool reverse) override;
    using UIPlayTweenCustom::PlayTweens;
    void OnDisableHandler() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
