/*
 * Finds a clip player, starts it on enable and, with disableOnFinish, deactivates the object once
 * playing stops.
 */
#include "ui/tweens/UIPlayAnimationOnEnable.h"

#include "platform/animation/ClipPlayer.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

using namespace Platform;

void UIPlayAnimationOnEnable::OnCreate()
{
    if (!animation) animation = Ref<ClipPlayer>(GetComponent<ClipPlayer>());
    if (!animation) {
        Log::Warning("[UIPlayAnimationOnEnable] No clip player on '" + Object().Name() + "'.", &Object());
        // Without a player the component turns itself off, as it has nothing to play.
        SetEnabled(false);
    }
}

void UIPlayAnimationOnEnable::OnEnable()
{
    if (ClipPlayer* player = animation.Get()) player->Play();
}

void UIPlayAnimationOnEnable::OnUpdate()
{
    if (!disableOnFinish) return;
    ClipPlayer* player = animation.Get();
    // Any stop counts as the end, not just a clip that ran out.
    if (player && !player->IsPlaying()) Object().SetActive(false);
}

void UIPlayAnimationOnEnable::RemapReferences(const CloneMap& map) { animation = map.Remap(animation); }
