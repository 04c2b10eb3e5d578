/*
 * Lets items drive the snapper above them, and lets an object react when the snapper centres
 * something. A click springs the item to the snapper's own target point, while a release goes to
 * the middle of the visible panel. Both call SnapItemToTarget directly, so the nearest-item search
 * and the paging of Recenter play no part. In the other direction, UIUpdateInfoOnSnapToTarget
 * subscribes to onCenter and plays a clip.
 */
#include "ui/scroll/UISnapToTargetItems.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventCamera.h"
#include "ui/scroll/UISnapToTarget.h"

using namespace Platform;

void UISnapToTargetOnClick::OnClick()
{
    if (!enable) return;
    // The search starts at the parent, so a snapper on the item's own object is not considered.
    SceneObject* parent = Object().ParentObject();
    UISnapToTarget* snapper = parent ? parent->GetComponentInParent<UISnapToTarget>(true) : nullptr;
    if (!snapper) {
        Log::Warning("[UISnapToTargetOnClick] '" + Object().Name() + "' was unable to find UISnapToTarget.", &Object());
        return;
    }
    // An item that is already centred sends the view to snapOther instead; if that is unset, the
    // click does nothing.
    SceneObject* item = snapper->centeredObject() != &Object() ? &Object() : snapOther.Get();
    SceneObject* target = snapper->snapToTarget.Get();
    if (!item || !target) return;
    snapper->SnapItemToTarget(&item->GetTransform(), target->GetTransform().Position(), false, true);
}

void UISnapToTargetOnClick::RemapReferences(const CloneMap& map) { snapOther = map.Remap(snapOther); }

void UISnapToTargetOnPress::SnapToTarget()
{
    // Both references are filled on first use and then kept, so values set beforehand take
    // precedence over the lookup.
    if (!_sttSnapToTarget)
        if (SceneObject* parent = Object().ParentObject())
            _sttSnapToTarget = Ref<UISnapToTarget>(parent->GetComponentInParent<UISnapToTarget>(true));
    if (!_trnObjectToSnap) _trnObjectToSnap = Ref<SceneObject>(&Object());
    UISnapToTarget* snapper = _sttSnapToTarget.Get();
    if (!snapper) {
        Log::Warning("[UISnapToTargetOnPress] '" + Object().Name() + "' was unable to find UISnapToTarget.", &Object());
        return;
    }
    if (SceneObject* item = _trnObjectToSnap.Get()) snapper->SnapItemToTarget(&item->GetTransform());
}

void UISnapToTargetOnPress::OnPress(bool pressed)
{
    // Acts on release and only if the pointer is still over this object, so dragging off before
    // letting go cancels the snap.
    if (!pressed && UI::EventCamera::HoveredObject() == &Object()) SnapToTarget();
}

void UISnapToTargetOnPress::RemapReferences(const CloneMap& map)
{
    _sttSnapToTarget = map.Remap(_sttSnapToTarget);
    _trnObjectToSnap = map.Remap(_trnObjectToSnap);
}

void UIUpdateInfoOnSnapToTarget::OnStart()
{
    if (UISnapToTarget* snapper = uISnapToTarget.Get())
        snapper->onCenter.Subscribe(this, &UIUpdateInfoOnSnapToTarget::PlayAnim);
}

// The item is ignored, so the clip also plays when onCenter reports null.
void UIUpdateInfoOnSnapToTarget::PlayAnim(SceneObject*)
{
    if (!anim) return;
    ClipPlayer* player = animation();
    if (!player) return;
    // Play works by name, so the clip is added first when the player has none, or a different one,
    // under that name.
    if (player->GetClip(anim->name) != anim) player->AddClip(anim);
    player->Play(anim->name);
}

// This and the lookups below search on each call and keep nothing, so callers check for null as
// PlayAnim does.
Rigidbody* UIUpdateInfoOnSnapToTarget::rigidbody() const { return GetComponent<Rigidbody>(); }
Renderer* UIUpdateInfoOnSnapToTarget::renderer() const { return GetComponent<Renderer>(); }
ClipPlayer* UIUpdateInfoOnSnapToTarget::animation() const { return GetComponent<ClipPlayer>(); }
AudioSource* UIUpdateInfoOnSnapToTarget::audio() const { return GetComponent<AudioSource>(); }
ParticleSystem* UIUpdateInfoOnSnapToTarget::particleSystem() const { return GetComponent<ParticleSystem>(); }
Collider* UIUpdateInfoOnSnapToTarget::collider() const { return GetComponent<Collider>(); }

void UIUpdateInfoOnSnapToTarget::RemapReferences(const CloneMap& map) { uISnapToTarget = map.Remap(uISnapToTarget); }
