/*
 * Turns a pair of steering and throttle methods into a set of visible touch widgets through a
 * lookup table, and copies the pair to the local player's car control. Widgets are addressed by
 * ControlInput value, so the enum, the table's columns and the array in Widget must share one
 * order. The local car is looked up afresh at each use, so a new car receives the methods at the
 * next SetControlState. The table switches objects on and off, while the fades change only their
 * alpha.
 */
#include "car/hud/UICarControlManager.h"

#include <array>

#include "car/control/CarControl.h"
#include "car/hud/HudFade.h"
#include "car/hud/HudLinks.h"
#include "car/hud/HudSingleton.h"
#include "catalogue/PlayerManager.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "ui/widgets/ClickHelpers.h"
#include "ui/widgets/LayoutWidgets.h"

using namespace Platform;

namespace {

HudSingleton<UICarControlManager> g_instance;

// Which widgets each method pair shows, in ControlInput order.
struct ControlLayout {
    SteerControlMethod steer;
    AccelControlMethod accel;
    std::array<bool, UICarControlManager::kCount> shown;
};

// One row for each pair of the methods named here; a pair without a row leaves the widgets and the
// camera tilt as they were. For Gyro with Digital, columns 0, 4, 6 and 10 are true: the low
// digital accelerator, left brake, left handbrake and gyro indicator show, and the other seven are
// switched off.
constexpr ControlLayout kLayouts[] = {
    //                                                        dLow   dHigh  aLow   aHigh  brL   brR    hbL   hbR    steerA steerD gyro
    {SteerControlMethod::Analogue, AccelControlMethod::Digital, {false, true, false, false, true, true, true, true, true, false, false}},
    {SteerControlMethod::Analogue, AccelControlMethod::Analogue, {false, false, false, true, true, true, true, true, true, false, false}},
    {SteerControlMethod::Digital, AccelControlMethod::Digital, {false, true, false, false, true, true, true, true, false, true, false}},
    {SteerControlMethod::Digital, AccelControlMethod::Analogue, {false, false, false, true, true, true, true, true, false, true, false}},
    {SteerControlMethod::Gyro, AccelControlMethod::Digital, {true, false, false, false, true, false, true, false, false, false, true}},
    {SteerControlMethod::Gyro, AccelControlMethod::Analogue, {false, false, true, false, true, false, true, false, false, false, true}},
};

// The order the all-widgets fade goes through.
constexpr ControlInput kFadeOrder[] = {ControlInput::AccelerateAnalogueLow, ControlInput::AccelerateAnalogueHigh,
                                       ControlInput::AccelerateDigitalLow,  ControlInput::AccelerateDigitalHigh,
                                       ControlInput::BrakeLeft,             ControlInput::BrakeRight,
                                       ControlInput::HandbrakeLeft,         ControlInput::HandbrakeRight,
                                       ControlInput::SteerAnalogue,         ControlInput::SteerDigital,
                                       ControlInput::SteerGyro};

} // namespace

UICarControlManager* UICarControlManager::Instance() { return g_instance.Get(); }

Ref<SceneObject>& UICarControlManager::Widget(ControlInput controlInput)
{
    // Must follow the enum, not the header's declaration order: steerAnalogue is 8 and
    // steerDigital 9, though the header declares them the other way round. The index isn't
    // checked, so callers must pass a value from 0 to 10.
    std::array<Ref<SceneObject>*, kCount> all{&accelerateDigitalLow, &accelerateDigitalHigh, &accelerateAnalogueLow, &accelerateAnalogueHigh,
                                              &brakeLeft,            &brakeRight,            &handbrakeLeft,         &handbrakeRight,
                                              &steerAnalogue,        &steerDigital,          &gyroIndicator};
    return *all[static_cast<std::size_t>(controlInput)];
}

void UICarControlManager::RemapReferences(const CloneMap& map)
{
    for (int i = 0; i < kCount; ++i) {
        Ref<SceneObject>& widget = Widget(static_cast<ControlInput>(i));
        widget = map.Remap(widget);
    }
    specialAnimationButton = map.Remap(specialAnimationButton);
    for (Ref<SceneObject>& marker : noReverseSprites) marker = map.Remap(marker);
    // Dropped instead of remapped, so the next UIPanel call looks the panel up on this object.
    m_panel = {};
}

UI::Panel* UICarControlManager::UIPanel()
{
    if (!m_panel) m_panel = Ref<UI::Panel>(Object().GetComponent<UI::Panel>());
    return m_panel.Get();
}

CarControl* UICarControlManager::LocalCarControl()
{
    // Null when there is no local player, so callers test the result before using it.
    auto local = PlayerManager::LocalPlayer();
    return local ? local->Get<CarControl>(PlayerRole::CarControl) : nullptr;
}

void UICarControlManager::OnCreate()
{
    g_instance.Set(this);
    // Stays hidden until SetControlState finds a local car that has a special animation.
    if (HoldUIButton* button = specialAnimationButton.Get()) button->Object().SetActive(false);
    for (Ref<SceneObject>& marker : noReverseSprites)
        if (marker) marker.Get()->SetActive(false);
}

void UICarControlManager::OnDestroy() { g_instance.Clear(this); }

void UICarControlManager::OnEnable()
{
    if (HoldUIButton* button = specialAnimationButton.Get()) {
        // The handlers capture nothing and find the car when the button is pressed or released, so
        // they survive a change of car. Passing this as the subscriber lets OnDisable remove them.
        button->OnPressed.Subscribe(this, [] {
            if (CarControl* control = LocalCarControl()) control->ActivateSpecialAnimation(true);
        });
        button->OnReleased.Subscribe(this, [] {
            if (CarControl* control = LocalCarControl()) control->ActivateSpecialAnimation(false);
        });
    }
}

void UICarControlManager::OnDisable()
{
    if (HoldUIButton* button = specialAnimationButton.Get()) {
        button->OnPressed.Unsubscribe(this);
        button->OnReleased.Unsubscribe(this);
    }
}

void UICarControlManager::SetControlState(SteerControlMethod steerControlMethod, AccelControlMethod accelControlMethod)
{
    Log::Info("[uicarcontrolmanager] SetControlState called");
    currentSteerControlMethod = steerControlMethod;
    currentAccelControlMethod = accelControlMethod;
    // Without a local car the button keeps its state, but the widgets below are still switched and
    // the methods stay stored for SetControls.
    if (CarControl* control = LocalCarControl()) {
        control->steerControlMethod = steerControlMethod;
        control->accelControlMethod = accelControlMethod;
        if (HoldUIButton* button = specialAnimationButton.Get()) button->Object().SetActive(control->HasSpecialAnimation());
    }
    for (const ControlLayout& layout : kLayouts) {
        if (layout.steer != steerControlMethod || layout.accel != accelControlMethod) continue;
        for (int i = 0; i < kCount; ++i)
            if (Ref<SceneObject>& widget = Widget(static_cast<ControlInput>(i))) widget.Get()->SetActive(layout.shown[static_cast<std::size_t>(i)]);
        // Tilt is switched both ways here, so leaving Gyro for another method turns it off again.
        if (HudLinks::enableCameraTilt) HudLinks::enableCameraTilt(steerControlMethod == SteerControlMethod::Gyro);
    }
    // Comes after the widgets have been switched, and runs even when no row matched.
    if (UIResize* resize = UIResize::Instance()) resize->UpdateUISize();
}

void UICarControlManager::SetControlInputVisibility(ControlInput controlInput, float delay, float duration, float alpha)
{
    FadeHudWidget(Widget(controlInput).Get(), delay, duration, alpha);
}

void UICarControlManager::SetControlInputVisibility(float delay, float duration, float alpha)
{
    for (ControlInput input : kFadeOrder) SetControlInputVisibility(input, delay, duration, alpha);
}

void UICarControlManager::OnUpdate()
{
    CarControl* control = LocalCarControl();
    // Only a car that may not reverse gets past here; its markers show while it stands still and
    // hide once it moves.
    if (!control || control->canReverse) return;
    const bool stationary = control->IsStationary();
    for (Ref<SceneObject>& marker : noReverseSprites)
        if (marker) marker.Get()->SetActive(stationary);
}

void UISetControlVisibility::Initialize()
{
    UICarControlManager* manager = UICarControlManager::Instance();
    // Without a manager the settings are skipped until this component is next enabled.
    if (!manager) return;
    for (const ControlVisibilitySetting& setting : controlInputSettings)
        manager->SetControlInputVisibility(setting.controlInput, setting.delay, setting.duration, setting.alpha);
}
