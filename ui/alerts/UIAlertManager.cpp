/*
 * Turns requests for alerts into copies of templates and hands them to named anchors. Anchors
 * register themselves by name; each Alert overload picks a template buffer and a fill function,
 * and Request does the rest: find the anchor, load the template if its buffer is empty, copy it,
 * fill it and queue it. A request that fails on the way returns null and leaves nothing queued.
 * alertCount, shared by all kinds, numbers the copies and sets their depth.
 */
#include "ui/alerts/UIAlertManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "ui/alerts/UIAlert.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertAnchorList.h"

#include <cstdio>

using namespace Platform;

void UIAlertManager::Inform(const std::string& text) const { Log::Info("[UIAlertManager] " + text, &Object()); }
void UIAlertManager::Warn(const std::string& text) const { Log::Warning("[UIAlertManager] " + text, &Object()); }

UIAlertManager* UIAlertManager::Instance()
{
    // Searching on demand lets callers get the manager before its own OnCreate has run. The result
    // is null when there is none to find.
    if (!_instance) _instance = Ref<UIAlertManager>(SceneObject::FindObjectOfType<UIAlertManager>());
    return _instance->Get();
}

void UIAlertManager::OnCreate()
{
    // Preloading only moves the cost forward: a kind that is not preloaded is loaded by its first
    // request.
    _instance = Ref<UIAlertManager>(this);
    if (preloadUIAlertBasic) LoadUIAlert("UIAlertBasic", uIAlertBasicBuffer);
    if (preloadUIAlertMoveReward) LoadUIAlert("UIAlertMoveReward", uIAlertMoveRewardBuffer);
    if (preloadUIAlertAchievement) LoadUIAlert("UIAlertAchievement", uIAlertAchievementBuffer);
    // The small variant shares this buffer, so once it is preloaded, small requests also get
    // copies of this template.
    if (preloadUIAlertRewardInfo) LoadUIAlert("UIAlertRewardInfo", uIAlertRewardInfoBuffer);
    if (preloadUIAlertNumber) LoadUIAlert("UIAlertNumber", uIAlerNumberBuffer);
    if (preloadUIAlertNumberSocial) LoadUIAlert("UIAlertNumberSocial", uIAlerNumberSocialBuffer);
    if (preloadUIAlertUnlock) LoadUIAlert("UIAlertUnlock", uIAlerUnlockBuffer);
    if (preloadUIAlertWorkComplete) LoadUIAlert("UIAlertWorkComplete", uIAlerWorkCompleteBuffer);
    if (preloadUIAlertLevelUp) LoadUIAlert("UIAlertLevelUp", uIAlerLevelUpBuffer);
}

void UIAlertManager::OnDestroy()
{
    // Another manager may have taken over as the instance, and its reference must survive this
    // one's destruction.
    if (_instance->Get() == this) _instance->Reset();
}

void UIAlertManager::RegisterAnchor(UIAlertAnchor* anchor)
{
    if (!anchor) return;
    auto it = anchorDictionary.find(anchor->name);
    // The first live anchor keeps the name. A refused one gets only the warning and cannot be
    // reached through GetAnchor, while registering the same anchor twice does no harm.
    if (it != anchorDictionary.end() && it->second && it->second.Get() != anchor) {
        Log::Warning("[UIAlertManager] Anchor '" + anchor->name + "' is already registered with UIAlertManager!",
                     &anchor->Object());
        return;
    }
    // A name whose anchor was destroyed (a screen built again) goes to the new anchor.
    anchorDictionary[anchor->name] = Ref<UIAlertAnchor>(anchor);
}

UIAlertAnchor* UIAlertManager::GetAnchor(const std::string& anchorName)
{
    auto it = anchorDictionary.find(anchorName);
    // An entry whose anchor is gone counts as not found. It stays in the map until a new anchor
    // takes the name or ResetAlertManager drops it.
    if (it != anchorDictionary.end())
        if (UIAlertAnchor* anchor = it->second.Get()) return anchor;
    Warn("UIAlertAnchor with the name '" + anchorName + "' was not found!");
    return nullptr;
}

// Returns true when the buffer holds a template afterwards, whether it was loaded now or earlier.
bool UIAlertManager::LoadUIAlert(const std::string& alertClass, Buffer& buffer)
{
    if (buffer) {
        Warn("'" + alertClass + "' is already loaded in its buffer.");
        return true;
    }
    if (debug) Inform("Loading '" + alertClass + "' from resources folder.");
    std::string path = alertTemplateResources + alertClass;
    // A missing template and a failed load both leave the buffer empty and end in the same
    // warning.
    if (Resources::HasTemplate(path)) buffer = Resources::LoadTemplate(path);
    if (!buffer) {
        Warn("Failed to load '" + alertClass + "' from resources folder!");
        return false;
    }
    // Copies must stay inactive until they are shown.
    if (buffer->ActiveSelf()) buffer->SetActive(false);
    if (debug) Inform("'" + alertClass + "' loaded successfully.");
    return true;
}

UIAlert* UIAlertManager::InstantiateUIAlert(const Buffer& buffer, UIAlertAnchor& anchor, const std::string& kind)
{
    if (!buffer) return nullptr;
    // The copy is made a child of the anchor, which is how ClearAlerts later finds and destroys
    // it.
    std::shared_ptr<SceneObject> copy = SceneObject::Instantiate(*buffer, &anchor.Object());
    if (!copy) return nullptr;
    UIAlert* alert = copy->GetComponent<UIAlert>();
    if (!alert) {
        Warn("The template of '" + kind + "' has no UIAlert at its root.");
        SceneObject::Destroy(copy.get());
        return nullptr;
    }
    char number[16];
    // Pads to at least three digits: request 7 for a number alert is named 007_UIAlertNumber, and
    // request 1234 keeps all four.
    std::snprintf(number, sizeof number, "%03d", alertCount);
    copy->SetName(std::string(number) + "_" + kind);
    // Later requests get a higher depth than earlier ones, even on different anchors.
    alert->SetDepth(alertCount);
    copy->SetLayer(anchor.Object().Layer());
    Transform& t = copy->GetTransform();
    // Clears whatever placement the template was saved with, so the copy starts at the anchor's
    // origin, unrotated and at full size.
    t.SetLocalPosition(Vec3::Zero());
    t.SetLocalRotation(Quat::Identity());
    t.SetLocalScale(Vec3::One());
    return alert;
}

// Common path of the Alert overloads. The buffer comes in by reference so that a template loaded
// here serves later requests too. The body stands in this source file, so only code in this file
// can instantiate it.
template <class Fill>
UIAlert* UIAlertManager::Request(const std::string& anchorName, Buffer& buffer, const std::string& templateName,
                                 const std::string& kind, int position, Fill&& fill)
{
    // Counted before anything can fail, so a failed request uses up a number and no two requests
    // share one.
    ++alertCount;
    UIAlertAnchor* anchor = GetAnchor(anchorName);
    if (!anchor) return nullptr;
    if (!buffer && !LoadUIAlert(templateName, buffer)) return nullptr;
    UIAlert* alert = InstantiateUIAlert(buffer, *anchor, kind);
    if (!alert) return nullptr;
    // The copy is filled before it is queued, so an anchor never receives an alert without its
    // values.
    if (!fill(*alert, anchor)) {
        // The kind does not take this request: it would show without anchor or values.
        SceneObject::Destroy(&alert->Object());
        return nullptr;
    }
    // Position 0 means the anchor's normal ordering, not the front. On a list, -1 appends and 2
    // asks for the third place. A plain anchor only warns about an insert, yet the alert is still
    // returned.
    if (position == 0) anchor->AddAlert(alert);
    else anchor->InsertAlert(alert, position);
    return alert;
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const std::string& text)
{
    return Request(anchorName, uIAlertBasicBuffer, "UIAlertBasic", "UIAlertBasic", 0,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, behaviour, text); });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, const std::shared_ptr<Reward>& reward)
{
    return Request(anchorName, uIAlertMoveRewardBuffer, "UIAlertMoveReward", "UIAlertMoveReward", 0,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, reward); });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const RewardInfo& rewardInfo,
                               bool small)
{
    // Whichever template fills the shared buffer first serves every later request.
    return Request(anchorName, uIAlertRewardInfoBuffer, small ? "UIAlertRewardInfoSmall" : "UIAlertRewardInfo",
                   "UIAlertRewardInfo", 0,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, behaviour, rewardInfo); });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number, bool isTime)
{
    // Position 0 sends the alert through AddAlert, so a list applies its Hold ordering.
    return Alert(anchorName, behaviour, number, 0, isTime);
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number, int position,
                               bool isTime)
{
    return Request(anchorName, uIAlerNumberBuffer, "UIAlertNumber", "UIAlertNumber", position,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, behaviour, number, isTime); });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number,
                               const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime)
{
    // As with plain numbers, leaving out the position means normal ordering.
    return Alert(anchorName, behaviour, number, 0, profile, widgetWidth, isTime);
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number, int position,
                               const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime)
{
    return Request(anchorName, uIAlerNumberSocialBuffer, "UIAlertNumberSocial", "UIAlertNumberSocial", position,
                   [&](UIAlert& a, UIAlertAnchor* anchor) {
                       return a.SetProperties(anchor, behaviour, number, profile, widgetWidth, isTime);
                   });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const std::string& text,
                               const std::vector<std::string>& spriteNames)
{
    return Request(anchorName, uIAlerUnlockBuffer, "UIAlertUnlock", "UIAlertUnlock", 0,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, behaviour, text, spriteNames); });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour,
                               const AlertWorkReceipt& workReceipt)
{
    return Request(anchorName, uIAlerWorkCompleteBuffer, "UIAlertWorkComplete", "UIAlertWorkComplete", 0,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, behaviour, workReceipt); });
}

UIAlert* UIAlertManager::Alert(const std::string& anchorName, UIAlertBehaviour behaviour, LevelUpType levelUpType,
                               int level)
{
    // The fill calls a virtual SetProperties, so the component on the template's root decides
    // whether the request is accepted.
    return Request(anchorName, uIAlerLevelUpBuffer, "UIAlertLevelUp", "UIAlertLevelUp", 0,
                   [&](UIAlert& a, UIAlertAnchor* anchor) { return a.SetProperties(anchor, behaviour, levelUpType, level); });
}

void UIAlertManager::ClearAnchor(const std::string& anchorName)
{
    UIAlertAnchor* anchor = GetAnchor(anchorName);
    if (!anchor) return;
    anchor->ClearAlerts();
    if (debug) Inform("UIAlertAnchor '" + anchorName + "' cleared.");
}

void UIAlertManager::UpdateAnchorAlertPositions(const std::string& anchorName)
{
    // The cast gives null both for an unknown name and for a plain anchor, which has no layout to
    // update.
    auto* list = dynamic_cast<UIAlertAnchorList*>(GetAnchor(anchorName));
    if (!list) return;
    // Lays out at once instead of raising the flag, so the new positions do not wait for
    // OnLateUpdate.
    list->PositionAlerts();
    if (debug) Inform("UIAlertAnchor '" + anchorName + "' set to update alert positions.");
}

// Empties the live anchors but keeps them registered, and drops entries whose anchor is gone.
// alertCount runs on, so later alerts still get higher numbers and depths.
void UIAlertManager::ResetAlertManager()
{
    for (auto it = anchorDictionary.begin(); it != anchorDictionary.end();) {
        if (UIAlertAnchor* anchor = it->second.Get()) {
            anchor->ClearAlerts();
            if (debug) Inform("UIAlertAnchor '" + it->first + "' cleared.");
            ++it;
        } else {
            if (debug) Inform("UIAlertAnchor '" + it->first + "' removed because UIAlertAnchor no longer exists.");
            // erase returns the next entry; stepping on from the erased one would be invalid. The
            // message above comes first because it still needs the key.
            it = anchorDictionary.erase(it);
        }
    }
}
