#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "ui/alerts/AlertWorkReceipt.h"
#include "ui/alerts/Reward.h"
#include "ui/alerts/UIAlertTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform {
class SceneObject;
}

class SocialProfile;
class UIAlert;
class UIAlertAnchor;

// The scene's alert service: makes alerts of each kind from their templates under
// "UI/UIAlert/", fills them in and queues them on anchors registered by name.
class UIAlertManager : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAlertManager)
    UIAlertManager() = default;
    UIAlertManager(const UIAlertManager&) = default;

    // The stored manager, else the first one found in the loaded scenes (stored then).
    static UIAlertManager* Instance();

    bool debug = false;
    std::string alertTemplateResources = "UI/UIAlert/";
    std::map<std::string, Platform::Ref<UIAlertAnchor>> anchorDictionary;
    int alertCount = 0; // requests so far, failed ones included

    bool preloadUIAlertBasic = true;
    bool preloadUIAlertMoveReward = true;
    bool preloadUIAlertAchievement = true;
    bool preloadUIAlertRewardInfo = true;
    bool preloadUIAlertNumber = true;
    bool preloadUIAlertNumberSocial = true;
    bool preloadUIAlertUnlock = true;
    bool preloadUIAlertWorkComplete = true;
    bool preloadUIAlertLevelUp = true;

    // Loaded templates, one per kind (the reward-info buffer serves both its templates).
    using Buffer = std::shared_ptr<Platform::SceneObject>;
    Buffer uIAlertBasicBuffer;
    Buffer uIAlertMoveRewardBuffer;
    Buffer uIAlertAchievementBuffer;
    Buffer uIAlertRewardInfoBuffer;
    Buffer uIAlerNumberBuffer;
    Buffer uIAlerNumberSocialBuffer;
    Buffer uIAlerUnlockBuffer;
    Buffer uIAlerWorkCompleteBuffer;
    Buffer uIAlerLevelUpBuffer;

    void OnCreate() override;
    void OnDestroy() override;

    void RegisterAnchor(UIAlertAnchor* anchor);
    UIAlertAnchor* GetAnchor(const std::string& anchorName);
    bool LoadUIAlert(const std::string& alertClass, Buffer& buffer);
    // Copies the template under the anchor, named "<count>_<kind>"; none when it has no alert.
    UIAlert* InstantiateUIAlert(const Buffer& buffer, UIAlertAnchor& anchor, const std::string& kind);

    // Each returns the queued alert, or none when the anchor is unknown, the template is
    // missing or its kind does not take the request.
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const std::string& text);
    UIAlert* Alert(const std::string& anchorName, const std::shared_ptr<Reward>& reward);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const RewardInfo& rewardInfo, bool small);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number, bool isTime);
    // Position 0 queues normally, -1 appends to a list's visual order, others insert there.
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number, int position, bool isTime);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number,
                   const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, float number, int position,
                   const std::shared_ptr<SocialProfile>& profile, int widgetWidth, bool isTime);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const std::string& text,
                   const std::vector<std::string>& spriteNames);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, const AlertWorkReceipt& workReceipt);
    UIAlert* Alert(const std::string& anchorName, UIAlertBehaviour behaviour, LevelUpType levelUpType, int level);

    void ClearAnchor(const std::string& anchorName);
    void UpdateAnchorAlertPositions(const std::string& anchorName);
    // Clears every live anchor and forgets the names of destroyed ones.
    void ResetAlertManager();

private:
    // Steps shared by every request: count, anchor, template, copy.
    template <class Fill>
    UIAlert* Request(const std::string& anchorName, Buffer& buffer, const std::string& templateName,
                     const std::string& kind, int position, Fill&& fill);
    void Inform(const std::string& text) const;
    void Warn(const std::string& text) const;

    static inline PerEngineStatic<struct UIAlertManagerInstanceTag, Platform::Ref<UIAlertManager>> _instance;
};
