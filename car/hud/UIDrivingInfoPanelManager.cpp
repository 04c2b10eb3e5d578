/*
 * Switches the race screen's widgets on or off from a table of game modes and fades them singly or
 * all together. Initilize looks up the layout of the round's mode and applies it by activating
 * objects, while the fades go through FadeHudWidget and never consult that table. Widget ties each
 * DrivingInfo to its member, and both the remapping and the fade-all loop run over it.
 * UISetDrivingInfoVisibility finds the manager through the registered instance, so its fades do
 * nothing while none is registered.
 */
#include "car/hud/UIDrivingInfoPanelManager.h"

#include <optional>

#include "car/hud/HudFade.h"
#include "car/hud/HudSingleton.h"
#include "core/gameplay/GameplayData.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widget.h"

using namespace Platform;

namespace {

HudSingleton<UIDrivingInfoPanelManager> g_instance;

// Which widgets a game mode shows (true), hides (false) or leaves (none), and where the move
// alerts sit.
struct ModeLayout {
    std::optional<bool> timer, reputation, score, challengeInstructions, drivingCameraButton;
    int rewardsTopOffset;
};

std::optional<ModeLayout> LayoutFor(GameMode mode)
{
    switch (mode) {
    case GameMode::TESTDRIVE: return ModeLayout{false, false, false, {}, {}, 0};
    case GameMode::FREESTYLE: return ModeLayout{true, true, true, {}, {}, -64};
    case GameMode::CHALLENGE: return ModeLayout{true, true, true, true, {}, -64};
    case GameMode::TOURNAMENT: return ModeLayout{true, true, true, {}, {}, -64};
    case GameMode::TUTORIAL: return ModeLayout{false, true, true, {}, false, -64};
    case GameMode::REPLAY: return ModeLayout{true, false, true, {}, {}, -64};
    case GameMode::MULTIPLAYER: return ModeLayout{false, false, true, {}, true, -64};
    // A mode without a row gives no layout, and Initilize then leaves the widgets and the alerts'
    // offset as they are.
    default: return std::nullopt;
    }
}

void Show(Ref<UI::Widget>& widget, const std::optional<bool>& shown)
{
    // The first test asks whether the table holds a value, not whether that value is true, so a
    // stored false still reaches SetActive and hides the widget.
    if (shown && widget) widget.Get()->Object().SetActive(*shown);
}

} // namespace

UIDrivingInfoPanelManager* UIDrivingInfoPanelManager::Instance() { return g_instance.Get(); }

void UIDrivingInfoPanelManager::OnCreate() { g_instance.SetIfNone(this); }

void UIDrivingInfoPanelManager::OnDestroy() { g_instance.Clear(this); }

Ref<UI::Widget>& UIDrivingInfoPanelManager::Widget(DrivingInfo info)
{
    // The order must match the DrivingInfo values, because the enum serves as a plain index: Timer
    // is 5 and picks the sixth entry. A new widget needs an enum value, an entry here and a higher
    // kCount, or the loops pass it over.
    std::array<Ref<UI::Widget>*, kCount> all{&reputation, &score, &rewards, &tachometer, &powerUpMeter,
                                             &timer, &pauseButton, &crowdMeter, &challengeInstructions, &drivingCameraButton};
    return *all[static_cast<std::size_t>(info)];
}

void UIDrivingInfoPanelManager::RemapReferences(const CloneMap& map)
{
    for (int i = 0; i < kCount; ++i) {
        Ref<UI::Widget>& widget = Widget(static_cast<DrivingInfo>(i));
        widget = map.Remap(widget);
    }
}

void UIDrivingInfoPanelManager::Initilize()
{
    GameplayData* data = GameplayData::Instance();
    if (!data) return;
    const std::optional<ModeLayout> layout = LayoutFor(data->gameMode);
    if (!layout) return;
    Show(timer, layout->timer);
    Show(reputation, layout->reputation);
    Show(score, layout->score);
    Show(challengeInstructions, layout->challengeInstructions);
    Show(drivingCameraButton, layout->drivingCameraButton);
    // Written for every mode that has a layout, so the 0 of TESTDRIVE also undoes a -64 set
    // earlier.
    if (UI::Widget* alerts = rewards.Get()) alerts->topAnchor.absolute = layout->rewardsTopOffset;
}

void UIDrivingInfoPanelManager::SetDrivingInfoVisibility(float delay, float duration, float alpha)
{
    for (int i = 0; i < kCount; ++i) SetDrivingInfoVisibility(static_cast<DrivingInfo>(i), delay, duration, alpha);
}

void UIDrivingInfoPanelManager::SetDrivingInfoVisibility(DrivingInfo drivingInfo, float delay, float duration, float alpha)
{
    if (UI::Widget* widget = Widget(drivingInfo).Get()) TweenInfoAlpha(&widget->Object(), delay, duration, alpha);
}

void UIDrivingInfoPanelManager::TweenInfoAlpha(SceneObject* object, float delay, float duration, float alpha)
{
    FadeHudWidget(object, delay, duration, alpha);
}

void UISetDrivingInfoVisibility::Initialize()
{
    // Looked up anew at each enable, since OnDestroy clears the registration and a kept pointer
    // could outlive its manager.
    UIDrivingInfoPanelManager* manager = UIDrivingInfoPanelManager::Instance();
    if (!manager) return;
    for (const DrivingInfoVisibilitySetting& setting : drivingInfoSettings)
        manager->SetDrivingInfoVisibility(setting.drivingInfo, setting.delay, setting.duration, setting.alpha);
}
