/*
 * Keeps several alerts laid out in a row or column. The inherited queue holds them in arrival
 * order and drives showing and the limit, while alertsDisplayOrder holds the visual order that
 * PositionAlerts turns into positions; adding, removing and clearing must keep both in step.
 * Adding does not lay anything out: that happens in OnLateUpdate once updateAlertPositions is set,
 * or on a direct call to PositionAlerts.
 */
#include "ui/alerts/UIAlertAnchorList.h"

#include "core/TextFormat.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/TransformTweens.h"
#include "ui/alerts/UIAlert.h"

#include <algorithm>

using namespace Platform;

namespace {

std::string VectorText(const Vec3& v)
{
    return "(" + TextFormat::FormatNumber(v.x, "F1") + ", " + TextFormat::FormatNumber(v.y, "F1") + ", " +
           TextFormat::FormatNumber(v.z, "F1") + ")";
}

bool IsVertical(UIAnchorListDirection d) { return d == UIAnchorListDirection::Up || d == UIAnchorListDirection::Down; }

} // namespace

// Several requests within a frame end in a single layout pass, because they only raise the flag.
void UIAlertAnchorList::OnLateUpdate()
{
    if (!updateAlertPositions) return;
    PositionAlerts();
    updateAlertPositions = false;
}

void UIAlertAnchorList::AddAlert(UIAlert* alert)
{
    if (!alert) return;
    alerts.emplace_back(alert);
    int index;
    if (alert->uIAlertBehaviour == UIAlertBehaviour::Hold) {
        // holdingAlertCount is the end of the Hold block. With two Hold alerts in front of A, a
        // new one goes to index 2 when the order is reversed, behind the other two, and otherwise
        // to index 0.
        index = reverseOngoingAlertOrder ? holdingAlertCount : 0;
        const Reward* reward = alert->ShownReward();
        // These two reward types go to the very front, whatever the order setting says.
        if (reward && (reward->rewardType == RewardType::SlowMo || reward->rewardType == RewardType::Nitro)) index = 0;
        ++holdingAlertCount;
    } else {
        // Other alerts enter right behind the Hold block, so the newest stands nearest to it and
        // the oldest drifts to the back.
        index = holdingAlertCount;
    }
    // The count and the list size can differ, and inserting past the end would be undefined
    // behaviour.
    index = std::clamp(index, 0, static_cast<int>(alertsDisplayOrder.size()));
    alertsDisplayOrder.insert(alertsDisplayOrder.begin() + index, Ref<UIAlert>(alert));
    ApplyMaxAlerts();
}

void UIAlertAnchorList::InsertAlert(UIAlert* alert, int position)
{
    if (!alert) return;
    if (debug) Inform("UIAlert inserted: " + alert->Object().Name());
    alerts.emplace_back(alert);
    if (position == -1) {
        // The back is also where ApplyMaxAlerts starts looking for an alert to send away.
        alertsDisplayOrder.emplace_back(alert);
    } else {
        int index = std::clamp(position, 0, static_cast<int>(alertsDisplayOrder.size()));
        alertsDisplayOrder.insert(alertsDisplayOrder.begin() + index, Ref<UIAlert>(alert));
    }
    ApplyMaxAlerts();
}

// Called after each insertion and sends at most one alert away. With maxAlerts at 10, the eleventh
// entry makes the search run from the back of the visual order, so Hold alerts at the front are
// reached last. The alert stays in both lists until RemoveAlert or a prune drops it.
void UIAlertAnchorList::ApplyMaxAlerts()
{
    if (static_cast<int>(alerts.size()) <= maxAlerts) return;
    for (auto it = alertsDisplayOrder.rbegin(); it != alertsDisplayOrder.rend(); ++it) {
        UIAlert* alert = it->Get();
        // Alerts already leaving (or gone) are passed over, never sent back.
        if (alert && alert->alertState < UIAlertState::Exiting) {
            alert->SetState(UIAlertState::Exiting);
            return;
        }
    }
}

void UIAlertAnchorList::RemoveAlert(UIAlert* alert)
{
    if (!alert) return;
    if (debug) Inform("UIAlert removed: " + alert->Object().Name());
    // Must be read before the erase below, which would make the answer false every time.
    bool queued = std::any_of(alerts.begin(), alerts.end(), [&](const Ref<UIAlert>& a) { return a.Get() == alert; });
    std::erase_if(alerts, [&](const Ref<UIAlert>& a) { return a.Get() == alert || !a; });
    // Only an alert this list still held counts off the Hold block.
    if (queued && alert->uIAlertBehaviour == UIAlertBehaviour::Hold) holdingAlertCount = std::max(0, holdingAlertCount - 1);
    std::erase_if(alertsDisplayOrder, [&](const Ref<UIAlert>& a) { return a.Get() == alert || !a; });
    // When only Hold alerts are left, asks for a layout so that they close up in the next
    // OnLateUpdate.
    if (!alerts.empty() && static_cast<int>(alerts.size()) == holdingAlertCount) updateAlertPositions = true;
}

void UIAlertAnchorList::ClearAlerts()
{
    UIAlertAnchor::ClearAlerts();
    alertsDisplayOrder.clear();
    holdingAlertCount = 0;
}

// Gives the unscaled size along the list; the caller applies the scale step.
float UIAlertAnchorList::SizeAlong(const UIAlert& alert) const
{
    if (IsVertical(listDirection)) return useProposedDimensions ? alert.ProposedHeight() : alert.Height();
    return useProposedDimensions ? alert.ProposedWidth() : alert.Width();
}

void UIAlertAnchorList::PositionAlerts()
{
    if (debug) Inform("Updating alert positions.");
    bool vertical = IsVertical(listDirection);
    float off = vertical ? subsequentAlertScaleOffset.y : subsequentAlertScaleOffset.x;
    float pad = static_cast<float>(padding);

    float start = 0.0f;
    if (listPivot != UIAnchorListPivot::Start) {
        float total = 0.0f;
        int k = 0;
        for (const Ref<UIAlert>& entry : alertsDisplayOrder) {
            const UIAlert* alert = entry.Get();
            if (!alert || alert->alertState < includeAlertInListAtState || alert->alertState > excludeAlertInListAtState)
                continue;
            total += SizeAlong(*alert) * (1.0f - static_cast<float>(k) * off) + pad;
            ++k;
        }
        start = listPivot == UIAnchorListPivot::End ? total : total * 0.5f;
    }

    const Vec3& p = subsequentAlertPositionOffset;
    const Vec3& scaleOffset = subsequentAlertScaleOffset;
    int i = 0;
    // Centre of the alert placed last, measured along the list. Each step adds half of the
    // previous alert, half of this one and the padding. Going Down with two alerts 40 high,
    // padding 4 and no offsets or pivot shift, the centres are -24 and -68; with
    // fixedStartPosition they are 0 and -44.
    float run = 0.0f;
    float prev = 0.0f;
    std::vector<Ref<UIAlert>> order = alertsDisplayOrder;
    for (const Ref<UIAlert>& entry : order) {
        UIAlert* alert = entry.Get();
        // Skipped alerts do not advance i, so they leave no gap and take no share of the offsets.
        if (!alert || alert->alertState < includeAlertInListAtState || alert->alertState >= excludeAlertInListAtState)
            continue;
        float fi = static_cast<float>(i);
        float sx = 1.0f + fi * scaleOffset.x;
        float sy = 1.0f + fi * scaleOffset.y;
        float size = SizeAlong(*alert);
        float cur = 0.0f;
        Vec3 position;
        switch (listDirection) {
        case UIAnchorListDirection::Up:
            cur = size * sy;
            run = (i == 0 && fixedStartPosition) ? 0.0f : run + prev / 2.0f + cur / 2.0f + pad;
            // The offset adds up along the list: a y of 10 shifts the first three alerts by 0, 10
            // and 30. Across the list it grows evenly, so an x of 10 gives 0, 10 and 20.
            run += p.y * fi;
            position = Vec3(p.x * fi, run - start, p.z * fi);
            break;
        case UIAnchorListDirection::Down:
            cur = size * sy;
            run = (i == 0 && fixedStartPosition) ? 0.0f : run - prev / 2.0f - cur / 2.0f - pad;
            run += p.y * fi;
            position = Vec3(p.x * fi, start + run, p.z * fi);
            break;
        case UIAnchorListDirection::Left:
            cur = size * sx;
            run = run - prev / 2.0f - cur / 2.0f - pad + p.x * fi;
            position = Vec3(start + run, p.y * fi, p.z * fi);
            break;
        case UIAnchorListDirection::Right:
            cur = size * sx;
            run = run + prev / 2.0f + cur / 2.0f + pad + p.x * fi;
            position = Vec3(run - start, p.y * fi, p.z * fi);
            break;
        }
        prev = cur;
        // An alert that already has a place slides to the new one. The first time it is put there
        // directly, with its scale, so that it does not fly in from the anchor's origin.
        if (alert->initialTransformSet) {
            if (UI::PositionTween* tween = UI::PositionTween::Begin(alert->Object(), shuffleTime, position)) {
                // With a stagger of 0.05, the alert at index 3 starts moving after 0.15.
                tween->delay = shuffleStaggerTime * fi;
                tween->method = positionTweenMethod;
                tween->steeperCurves = transformSteeperCurves;
            }
        } else {
            alert->initialTransformSet = true;
            alert->GetTransform().SetLocalPosition(position);
            alert->GetTransform().SetLocalScale(Vec3(sx, sy, 1.0f + fi * scaleOffset.z));
            if (debug) Inform(alert->Object().Name() + " - Initial position of '" + VectorText(position) + "' set.");
        }
        ++i;
    }
}

void UIAlertAnchorList::RemapReferences(const CloneMap& map)
{
    UIAlertAnchor::RemapReferences(map);
    for (auto& a : alertsDisplayOrder) a = map.Remap(a);
}
