/*
 * Registers the score and the reputation component as two separate singletons when they start and
 * withdraws them when they are destroyed. Both find their number display through one shared
 * helper.
 */
#include "car/hud/UIScoreEvent.h"

#include "car/hud/HudSingleton.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "ui/numbers/UINumber.h"

using namespace Platform;

namespace {

HudSingleton<UIScoreEvent> g_score;
HudSingleton<UIReputationEvent> g_reputation;

// A template because the two event classes share no base that holds uINumber.
template <class T>
void TakeNumber(T& event)
{
    // An assigned reference wins; the component's own object is searched just as a fallback. If
    // that fails too, uINumber stays empty after the warning.
    if (!event.uINumber) event.uINumber = Ref<UINumber>(event.Object().template GetComponent<UINumber>());
    if (!event.uINumber) Log::Warning("Unable to find UINumber!");
}

} // namespace

// Set at start only: asked for before then, they are not there yet.
UIScoreEvent* UIScoreEvent::Instance() { return g_score.Stored(); }
void UIScoreEvent::OnStart()
{
    g_score.Set(this);
    TakeNumber(*this);
}
void UIScoreEvent::OnDestroy() { g_score.Clear(this); }
void UIScoreEvent::RemapReferences(const CloneMap& map) { uINumber = map.Remap(uINumber); }

UIReputationEvent* UIReputationEvent::Instance() { return g_reputation.Stored(); }
void UIReputationEvent::OnStart()
{
    g_reputation.Set(this);
    TakeNumber(*this);
}
void UIReputationEvent::OnDestroy() { g_reputation.Clear(this); }
void UIReputationEvent::RemapReferences(const CloneMap& map) { uINumber = map.Remap(uINumber); }
