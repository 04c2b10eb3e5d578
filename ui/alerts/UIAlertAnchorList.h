#pragma once

#include "platform/math/Vec3.h"
#include "platform/ui/Easing.h"
#include "ui/alerts/UIAlertAnchor.h"

// An anchor that keeps several alerts visible in a row or column and shuffles them when one
// comes or goes. Hold alerts form a block at the front of the visual order.
class UIAlertAnchorList : public UIAlertAnchor {
public:
    PLATFORM_CLONEABLE(UIAlertAnchorList)
    UIAlertAnchorList() = default;
    UIAlertAnchorList(const UIAlertAnchorList&) = default;

    int maxAlerts = 10; // more than this sends one to Exiting
    bool reverseOngoingAlertOrder = true;
    UIAlertState includeAlertInListAtState = UIAlertState::Entering;
    UIAlertState excludeAlertInListAtState = UIAlertState::Exiting;
    UIAnchorListDirection listDirection = UIAnchorListDirection::Down;
    UIAnchorListPivot listPivot = UIAnchorListPivot::Start;
    float shuffleTime = 0.2f;
    float shuffleStaggerTime = 0.0f; // extra delay per list index
    Platform::UI::TweenMethod positionTweenMethod = Platform::UI::TweenMethod::EaseInOut;
    Platform::UI::TweenMethod scaleTweenMethod = Platform::UI::TweenMethod::EaseInOut;
    bool transformSteeperCurves = true;
    Platform::Vec3 subsequentAlertPositionOffset;
    Platform::Vec3 subsequentAlertScaleOffset;
    int padding = 4;
    bool useProposedDimensions = false;
    bool fixedStartPosition = false; // Up and Down only
    std::vector<Platform::Ref<UIAlert>> alertsDisplayOrder; // front first
    bool updateAlertPositions = false;
    int holdingAlertCount = 0;

    // Lays out after the frame's updates and after the clips that ask for it.
    int ExecutionOrder() const override { return 100; }
    void OnLateUpdate() override;

    void AddAlert(UIAlert* alert) override;
    // Position -1 appends to the visual order without the Hold ordering.
    void InsertAlert(UIAlert* alert, int position) override;
    void RemoveAlert(UIAlert* alert) override;
    void ClearAlerts() override;
    void PositionAlerts() override;

    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void ApplyMaxAlerts();
    float SizeAlong(const UIAlert& alert) const;
};
