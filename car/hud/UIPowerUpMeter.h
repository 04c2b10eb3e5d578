/*
 * Holds the state of a HUD bar: a value and its smoothed counterpart, a level, a width, and
 * references to the sprites and widgets of the bar. Callers reach it through the static Instance
 * and act on it with StartPowerUp and ResetPowerUpMeter, while the engine drives the overrides.
 * The data fields are all public, so outside code can change them between two calls.
 */
#pragma once

#include <functional>
#include <vector>

#include "car/hud/PowerUp.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Color.h"
#include "platform/math/Curve.h"
#include "ui/colours/UIColorType.h"

class UIWidgetShake;
namespace Platform::UI {
class ScaleTween;
class Sprite;
class TextureWidget;
class Widget;
} // namespace Platform::UI


// The power-up bar of the race screen: grows with the followed player's power-up level (a glint
// per whole level), tints and bubbles in slow motion, flames and shakes in nitro, and drains
// back when the power-up is spent.
class UIPowerUpMeter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIPowerUpMeter)
    UIPowerUpMeter() = default;
    // Copies the fields one by one, running state such as isResetting included. A reference field
    // added here that points into the cloned objects also needs a place in RemapReferences.
    UIPowerUpMeter(const UIPowerUpMeter&) = default;

    static UIPowerUpMeter* Instance();

    Platform::Ref<Platform::UI::Sprite> meterSprite, meterReflectionSprite, meterBubblesSprite;
    Platform::Ref<Platform::UI::Widget> meterPulseUITexture;
    Platform::Ref<UIWidgetShake> uIWidgetShake;
    Platform::Ref<Platform::UI::Widget> flameUIWidget;
    std::vector<Platform::Ref<Platform::UI::Sprite>> meterLevelGlint;
    int flameMinWidth = 400, flameMaxWidth = 602;
    float meterValue = 0.0f;
    float meterValueSmooth = 0.0f;
    int meterLevel = 0;
    float meterValueMax = 3.0f;
    float meterMinSize = 24.0f, meterMaxSize = 385.0f;
    float width = 0.0f;
    int widthInt = 0;
    float widthChangeRate = 5.0f;
    // A straight line from (0, 0) to (1, 1) by default, so 0.5 stays 0.5 until another curve is
    // set.
    Platform::Curve valueRemap = Platform::Curve::Linear(0, 0, 1, 1);
    bool isResetting = false;
    int meterBubblesWidthOffset = 0, meterPulseWidthOffset = 0;
    Platform::Ref<Platform::UI::ScaleTween> tweenPunch;
    float effectTweenDuration = 0.2f, colorTweenDuration = 0.2f;
    UIColorType powerUpUIColorType = UIColorType::Undefined, nitroUIColorType = UIColorType::Undefined,
                slowMotionUIColorType = UIColorType::Undefined;
    Platform::Color powerUpColor = Platform::Color::White(), nitroColor = Platform::Color::White(),
                    slowMotionUpColor = Platform::Color::White();
    Platform::Ref<Platform::SceneObject> noNitroSprite;
    bool canUseNitro = true;

    void Initialize();
    void StartPowerUp(PowerUp powerUp, float duration);
    void ResetPowerUpMeter(bool instant);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    // A coroutine that can be suspended across frames, so other calls may change the fields
    // between its steps.
    Platform::Routine Drain();
    void FinishReset();
};
