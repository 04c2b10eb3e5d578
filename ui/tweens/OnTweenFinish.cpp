/*
 * Answers the "OnFinish" message by hiding its own object, then rewinding and enabling the listed
 * alpha tweens; empty references are skipped.
 */
#include "ui/tweens/OnTweenFinish.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "platform/ui/WidgetTweens.h"

using namespace Platform;

void OnTweenFinish::OnFinish()
{
    Object().SetActive(false);
    for (const auto& tween : tweenAlpha)
        if (UI::AlphaTween* t = tween.Get()) {
            t->ResetToBeginning();
            t->SetEnabled(true);
        }
}

bool OnTweenFinish::OnMessage(std::string_view name, std::string_view)
{
    // Other messages return false and leave everything untouched.
    if (name != "OnFinish") return false;
    OnFinish();
    return true;
}

void OnTweenFinish::RemapReferences(const CloneMap& map)
{
    for (auto& t : tweenAlpha) t = map.Remap(t);
    panel = map.Remap(panel);
}
