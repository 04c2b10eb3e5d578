#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/math/Vec3.h"
#include "ui/alerts/AlertWorkReceipt.h"
#include "ui/alerts/Reward.h"
#include "ui/alerts/UIAlertTypes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
class AnimationClip;
class AudioSource;
class ClipPlayer;
namespace UI {
class Label;
class ScaleTween;
class Widget;
} // namespace UI
} // namespace Platform

class SocialProfile;
class UIAlertAnchor;

// One toast at the root of an alert template. Its state machine is driven by the events of its
// enter and exit clips: the enter clip calls SetStatePresenting and SetStateHolding, the exit
// clip ends with SetStateDestroy. Kinds derive from it and fill their widgets in their own
// SetProperties form; a form a kind does not support returns false.
class UIAlert : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAlert)
    UIAlert() = default;
    UIAlert(const UIAlert&) = default;

    Platform::Ref<Platform::ClipPlayer> animation; // own object's when unset
    bool debug = false;
    Platform::Ref<Platform::UI::Label> label;
    Platform::Ref<Platform::UI::Widget> uIWidget; // depth, opacity, scale for layout
    int uIPanelDepth = 0;
    UIAlertBehaviour uIAlertBehaviour = UIAlertBehaviour::Flash;
    UIAlertState alertState = UIAlertState::Waiting;
    float width = 350.0f;
    float height = 35.0f;
    float audioPitch = 1.0f;
    float audioPitchMax = 1.0f; // reached at speed 30
    float animationSpeed = 1.0f;
    float animationSpeedMax = 1.0f; // reached at speed 20
    std::vector<Platform::Ref<Platform::AudioSource>> alertSounds;
    int alertSoundLastPlayed = 0;
    Platform::Ref<UIAlertAnchor> uIAlertAnchor;
    bool initialTransformSet = false;
    Platform::Vec3 proposedScale = Platform::Vec3::One();
    std::shared_ptr<Platform::AnimationClip> enterAnimation;
    std::shared_ptr<Platform::AnimationClip> exitAnimation;
    Platform::Ref<Platform::UI::ScaleTween> alertPusleTween;

    // Layout sizes: the widget's local scale (or the proposed scale) times width and height.
    float Width() const;
    float Height() const;
    float ProposedWidth() const { return proposedScale.x * width; }
    float ProposedHeight() const { return proposedScale.y * height; }
    void SetDepth(int depth);

    virtual void Initialize();
    // The request forms; each stores the anchor and behaviour and fills the alert. The base
    // supports the text form only.
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const std::string& text);
    virtual bool SetProperties(UIAlertAnchor* anchor, const std::shared_ptr<Reward>& reward);
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, float number, bool isTime);
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, float number,
                               const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime);
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const RewardInfo& rewardInfo);
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const std::string& text,
                               const std::vector<std::string>& spriteNames);
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const AlertWorkReceipt& workReceipt);
    virtual bool SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, LevelUpType levelUpType, int level);

    virtual void SetState(UIAlertState state);
    // Activates the alert and starts its enter clip, at the anchor's speed (1 without anchor).
    virtual void ShowAlert();
    virtual void SetAlertSpeed(float speed);
    virtual void PlayAlertSound(int index);
    // Starts the routine that waits for the last sound, leaves the anchor and destroys the object.
    virtual Platform::RoutineHandle DestroyAlert();
    // Asks a list anchor to lay its alerts out after this frame's updates.
    virtual void UpdateAlertPositions();
    virtual void PulseAlert();
    virtual void PulseAlert(float delay, float duration);

    // The move the alert shows (list anchors put slow-motion and nitro moves first); none here.
    virtual const Reward* ShownReward() const { return nullptr; }

    // Called by clip events.
    void SetStatePresentingBase() { SetState(UIAlertState::Presenting); }
    void SetStateHoldingBase() { SetState(UIAlertState::Holding); }
    void SetStateDestroyBase() { SetState(UIAlertState::Destroy); }
    void SetStatePresenting() { SetState(UIAlertState::Presenting); }
    void SetStateHolding() { SetState(UIAlertState::Holding); }
    void SetStateDestroy() { SetState(UIAlertState::Destroy); }

    // Clip events: "SetStatePresenting", "SetStateHolding", "SetStateDestroy" (and their
    // "...Base" forms), "PlayAlertSound" with the index, "PulseAlert", "UpdateAlertPositions".
    bool OnMessage(std::string_view name, std::string_view argument) override;
    void RemapReferences(const Platform::CloneMap& map) override;

protected:
    // What every supported form stores first.
    void StoreAnchor(UIAlertAnchor* anchor);
    void StoreRequest(UIAlertAnchor* anchor, UIAlertBehaviour behaviour);
    // Logs that this kind does not take the form; the caller drops the alert.
    bool RefuseForm();
    // Plays a clip by name on the clip player, adding it there first when needed.
    void PlayClip(const std::shared_ptr<Platform::AnimationClip>& clip);
    void ApplyClipSpeed(const std::shared_ptr<Platform::AnimationClip>& clip, float speed);
    Platform::AudioSource* SoundAt(int index) const;
    // An alert sent on before it was ever shown cannot play clips or routines: it leaves its
    // anchor and goes at once.
    bool DropIfNotShown();

private:
    Platform::Routine DestroyRoutine();
};

// An achievement toast: the text form of the base.
class UIAlertAchievement : public UIAlert {
public:
    PLATFORM_CLONEABLE(UIAlertAchievement)
    UIAlertAchievement() = default;
    UIAlertAchievement(const UIAlertAchievement&) = default;
};
