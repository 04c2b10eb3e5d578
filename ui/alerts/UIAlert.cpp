/*
 * Runs one alert from request to removal as a state machine. A SetProperties form stores the
 * anchor and behaviour, ShowAlert prepares the clip player and speeds and enters the first state,
 * and clip events then come in through OnMessage and move the state on. Instant and flash
 * behaviours skip some of those waits by calling SetState from inside itself. Both ways out, the
 * immediate drop and the routine that waits for a sound, take the alert off its anchor before
 * destroying the object.
 */
#include "ui/alerts/UIAlert.h"

#include "core/HelperMethods.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/TransformTweens.h"
#include "platform/ui/Widget.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertAnchorList.h"

#include <charconv>
#include <typeinfo>

using namespace Platform;

float UIAlert::Width() const
{
    const Transform& t = uIWidget ? uIWidget->GetTransform() : GetTransform();
    return t.LocalScale().x * width;
}

float UIAlert::Height() const
{
    const Transform& t = uIWidget ? uIWidget->GetTransform() : GetTransform();
    return t.LocalScale().y * height;
}

void UIAlert::SetDepth(int depth)
{
    if (uIWidget) uIWidget->SetDepth(depth);
}

// Missing parts are logged but do not stop the alert, because the clip helpers check for null
// themselves. Running it again is harmless: a clip the player already holds is not added twice.
void UIAlert::Initialize()
{
    if (!animation) animation = Ref<ClipPlayer>(GetComponent<ClipPlayer>());
    if (!animation) Log::Warning("[UIAlert] No clip player on '" + Object().Name() + "'", &Object());
    if (!enterAnimation) Log::Error("[UIAlert] No enter animation selected for '" + Object().Name() + "'", &Object());
    if (!exitAnimation) Log::Error("[UIAlert] No exit animation selected for '" + Object().Name() + "'", &Object());
    if (ClipPlayer* player = animation.Get()) {
        for (const auto& clip : {enterAnimation, exitAnimation})
            if (clip && player->GetClip(clip->name) != clip) player->AddClip(clip);
    }
}

bool UIAlert::RefuseForm()
{
    Log::Warning("[UIAlert] This type of UIAlert does not support this method override.", &Object());
    return false;
}

void UIAlert::StoreAnchor(UIAlertAnchor* anchor) { uIAlertAnchor = Ref<UIAlertAnchor>(anchor); }

void UIAlert::StoreRequest(UIAlertAnchor* anchor, UIAlertBehaviour behaviour)
{
    StoreAnchor(anchor);
    uIAlertBehaviour = behaviour;
}

// A missing label is not a refusal: the request is still stored and the form returns true.
bool UIAlert::SetProperties(UIAlertAnchor* anchor, UIAlertBehaviour behaviour, const std::string& text)
{
    StoreRequest(anchor, behaviour);
    if (label) label->SetText(text);
    return true;
}

// The refused forms store neither anchor nor behaviour, so the alert stays as it was.
bool UIAlert::SetProperties(UIAlertAnchor*, const std::shared_ptr<Reward>&) { return RefuseForm(); }
bool UIAlert::SetProperties(UIAlertAnchor*, UIAlertBehaviour, float, bool) { return RefuseForm(); }
bool UIAlert::SetProperties(UIAlertAnchor*, UIAlertBehaviour, float, const std::shared_ptr<SocialProfile>&, int, bool)
{
    return RefuseForm();
}
bool UIAlert::SetProperties(UIAlertAnchor*, UIAlertBehaviour, const RewardInfo&) { return RefuseForm(); }
bool UIAlert::SetProperties(UIAlertAnchor*, UIAlertBehaviour, const std::string&, const std::vector<std::string>&)
{
    return RefuseForm();
}
bool UIAlert::SetProperties(UIAlertAnchor*, UIAlertBehaviour, const AlertWorkReceipt&) { return RefuseForm(); }
bool UIAlert::SetProperties(UIAlertAnchor*, UIAlertBehaviour, LevelUpType, int) { return RefuseForm(); }

void UIAlert::SetState(UIAlertState state)
{
    // Repeating a state is refused, so a clip event that fires twice cannot restart a clip or
    // start a second destroy routine. Only equality is checked; jumps between different states are
    // accepted.
    if (state == alertState) {
        Log::Warning("[UIAlert] Alert '" + Object().Name() + "' is already " + ToString(state) + ".", &Object());
        return;
    }
    // Must be stored before the switch, because cases below call SetState again and the inner call
    // has to see, and then replace, the new state.
    alertState = state;
    switch (state) {
    case UIAlertState::Entering:
        // No enter clip runs on this path, so the alpha is set directly. Instant goes from
        // Entering to Exiting within this one call, while InstantHold stops at Holding.
        if (uIAlertBehaviour == UIAlertBehaviour::Instant || uIAlertBehaviour == UIAlertBehaviour::InstantHold) {
            if (uIWidget) uIWidget->SetAlpha(1.0f);
            SetState(uIAlertBehaviour == UIAlertBehaviour::InstantHold ? UIAlertState::Holding : UIAlertState::Exiting);
        } else {
            PlayClip(enterAnimation);
        }
        break;
    case UIAlertState::Holding:
        // Flash leaves at once; with other behaviours the alert stays here until SetState is
        // called again.
        if (uIAlertBehaviour == UIAlertBehaviour::Flash) SetState(UIAlertState::Exiting);
        break;
    case UIAlertState::Exiting:
        // A true result means the alert has already left its anchor and been destroyed, so no clip
        // may be started.
        if (!DropIfNotShown()) PlayClip(exitAnimation);
        break;
    case UIAlertState::Destroy:
        if (!DropIfNotShown()) DestroyAlert();
        break;
    case UIAlertState::Waiting:
    case UIAlertState::Presenting:
        break;
    }
}

// The order matters. Initialize finds the player that the speed is applied to, and the speed must
// be set before Entering plays a clip. The object must be active before Entering, since an instant
// alert goes straight on to Exiting, where an inactive one would be dropped unseen.
void UIAlert::ShowAlert()
{
    Initialize();
    // An alert placed directly in a screen has no anchor: it runs at speed 1.
    UIAlertAnchor* anchor = uIAlertAnchor.Get();
    // The anchor's alert count serves as the speed, so a fuller anchor plays its alerts faster
    // where the maxima allow it.
    SetAlertSpeed(anchor ? anchor->alertCount : 1.0f);
    if (!Object().ActiveSelf()) Object().SetActive(true);
    SetState(UIAlertState::Entering);
}

// Pitch and clip speed both start at 1 for speed 1 but peak at different speeds, 30 and 20. With
// the default maxima of 1 both stay at 1.
void UIAlert::SetAlertSpeed(float speed)
{
    audioPitch = HelperMethods::Remap(speed, 1.0f, 30.0f, 1.0f, audioPitchMax);
    for (const auto& sound : alertSounds)
        if (AudioSource* s = sound.Get()) s->pitch = audioPitch;
    animationSpeed = HelperMethods::Remap(speed, 1.0f, 20.0f, 1.0f, animationSpeedMax);
    ApplyClipSpeed(enterAnimation, animationSpeed);
    ApplyClipSpeed(exitAnimation, animationSpeed);
}

void UIAlert::ApplyClipSpeed(const std::shared_ptr<AnimationClip>& clip, float speed)
{
    ClipPlayer* player = animation.Get();
    if (!player || !clip) return;
    // The speed is kept in the player's state for this clip name, so the clip has to be on the
    // player before the state can be found.
    if (player->GetClip(clip->name) != clip) player->AddClip(clip);
    if (ClipState* state = player->State(clip->name)) state->speed = speed;
}

void UIAlert::PlayClip(const std::shared_ptr<AnimationClip>& clip)
{
    ClipPlayer* player = animation.Get();
    if (!player || !clip) return;
    // Play goes by name, so comparing the clip itself also catches a different clip held under the
    // same name.
    if (player->GetClip(clip->name) != clip) player->AddClip(clip);
    player->Play(clip->name);
}

AudioSource* UIAlert::SoundAt(int index) const
{
    // The negative test has to come before the cast, which would turn -1 into a huge index.
    // Callers also get null for an empty slot.
    if (index < 0 || index >= static_cast<int>(alertSounds.size())) return nullptr;
    return alertSounds[static_cast<std::size_t>(index)].Get();
}

void UIAlert::PlayAlertSound(int index)
{
    AudioSource* sound = SoundAt(index);
    if (!sound) {
        Log::Warning("[UIAlert] Alert sound '" + std::to_string(index) + "' not found!", &Object());
        return;
    }
    sound->Play();
    // Recorded only after a sound was found, because DestroyRoutine uses this index to choose
    // which sound to wait for.
    alertSoundLastPlayed = index;
}

// Returns true when it has removed the alert. An inactive parent counts as not shown too.
bool UIAlert::DropIfNotShown()
{
    if (Object().ActiveInHierarchy()) return false;
    // Set directly, since SetState(Destroy) would call this method again.
    alertState = UIAlertState::Destroy;
    if (UIAlertAnchor* anchor = uIAlertAnchor.Get()) anchor->RemoveAlert(this);
    SceneObject::Destroy(&Object());
    return true;
}

RoutineHandle UIAlert::DestroyAlert() { return StartRoutine(DestroyRoutine()); }

Routine UIAlert::DestroyRoutine()
{
    // Only the last sound played is waited for. The index starts at 0, so an alert that played
    // nothing looks at the first slot, finds it silent or empty and goes on at once.
    Ref<AudioSource> sound(SoundAt(alertSoundLastPlayed));
    while (sound && sound->IsPlaying())
        co_await Wait::NextFrame();
    // The anchor is looked up after the wait, as it may have gone during those frames.
    if (UIAlertAnchor* anchor = uIAlertAnchor.Get()) anchor->RemoveAlert(this);
    SceneObject::Destroy(&Object());
}

void UIAlert::UpdateAlertPositions()
{
    UIAlertAnchor* anchor = uIAlertAnchor.Get();
    // Only the plain list lays out on request; its derived classes place alerts themselves.
    if (anchor && typeid(*anchor) == typeid(UIAlertAnchorList))
        static_cast<UIAlertAnchorList*>(anchor)->updateAlertPositions = true;
}

void UIAlert::PulseAlert()
{
    if (UI::ScaleTween* tween = alertPusleTween.Get()) {
        tween->SetEnabled(true);
        tween->PlayForward();
    }
}

// The timing stays on the tween, so a later PulseAlert() without arguments uses it again.
void UIAlert::PulseAlert(float delay, float duration)
{
    if (UI::ScaleTween* tween = alertPusleTween.Get()) {
        tween->delay = delay;
        tween->duration = duration;
    }
    PulseAlert();
}

// Plain and "Base" names act alike, and the calls are virtual, so a derived alert's overrides run.
// An unknown name returns false.
bool UIAlert::OnMessage(std::string_view name, std::string_view argument)
{
    if (name == "SetStatePresenting" || name == "SetStatePresentingBase") SetState(UIAlertState::Presenting);
    else if (name == "SetStateHolding" || name == "SetStateHoldingBase") SetState(UIAlertState::Holding);
    else if (name == "SetStateDestroy" || name == "SetStateDestroyBase") SetState(UIAlertState::Destroy);
    else if (name == "PulseAlert") PulseAlert();
    else if (name == "UpdateAlertPositions") UpdateAlertPositions();
    else if (name == "PlayAlertSound") {
        int index = 0;
        auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), index);
        (void)end;
        // On failure from_chars leaves the index at 0, which would play the first sound. With -1,
        // an empty or non-numeric argument ends in the "not found" warning instead.
        if (error != std::errc()) index = -1;
        PlayAlertSound(index);
    } else {
        return false;
    }
    return true;
}

// A copied alert still refers to the template's components; this redirects it to the clone's. A
// new Ref member needs a line here. The two clips are shared pointers and stay shared between
// copies.
void UIAlert::RemapReferences(const CloneMap& map)
{
    animation = map.Remap(animation);
    label = map.Remap(label);
    uIWidget = map.Remap(uIWidget);
    for (auto& sound : alertSounds) sound = map.Remap(sound);
    uIAlertAnchor = map.Remap(uIAlertAnchor);
    alertPusleTween = map.Remap(alertPusleTween);
}
