/*
 * Holds what the kinds of garage work share: the time span, the charge, speeding up, cancelling,
 * receipts and comparison. Progress and completion are computed from the start and end stamps
 * against the trusted clock, so no countdown is stored. StartWork replaces _fWorkCost with the
 * discounted price, and the refunds read that field later. Methods that move the stamps finish
 * with MarkWorkChanged. What the work does to the profile is left to FinishWork in the derived
 * classes.
 */
#include "profile/WorkItem.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "profile/RecordEquality.h"
#include "profile/WorkManager.h"
#include "profile/WorkReceipt.h"

using Platform::Log;
using Type = ActionDescription::ActionType;

namespace {

constexpr const char* kTag = "[WorkItem] ";

} // namespace

// Work without an action reads as BUY, so code that must tell the two apart tests _adcWorkAction
// first.
ActionDescription::ActionType WorkItem::ActionType() const {
    return _adcWorkAction ? _adcWorkAction->_actActionType : Type::BUY;
}

float WorkItem::GetProgress() const {
    const int64_t span = (_dtmTimeOfEnd - _dtmTimeOfStart).Ticks();
    // A zero span would otherwise be a division by zero below.
    if (span == 0) return 1.0f;
    const int64_t elapsed = (ProfileServices::TrustedNow() - _dtmTimeOfStart).Ticks();
    // For a span of 10 minutes, 5 minutes in gives 0.5 and 15 minutes gives 1.5.
    return static_cast<float>(elapsed) / static_cast<float>(span);
}

bool WorkItem::IsWorkFinished() const { return (_dtmTimeOfEnd - ProfileServices::TrustedNow()).Ticks() < 0; }

TimeSpan WorkItem::TimeRemaining() const { return (_dtmTimeOfEnd - ProfileServices::TrustedNow()).Duration(); }

bool WorkItem::SetWorkTimeFromNow(float minutes) {
    const DateTime now = ProfileServices::TrustedNow();
    // NaN and infinities are sorted out before AddMinutes sees them. The stamps are written only
    // once the end is known to be valid, and both come from one clock reading, so the span matches
    // the minutes asked for.
    auto end = std::isfinite(minutes) ? now.AddMinutes(minutes) : std::nullopt;
    if (!end) {
        Log::Error(std::string(kTag) + "work time out of range, refused: " + _strWorkItemName);
        return false;
    }
    _dtmTimeOfStart = now;
    _dtmTimeOfEnd = *end;
    WorkManager::MarkWorkChanged();
    return true;
}

bool WorkItem::StartWork() {
    const auto& hooks = ProfileServices::Hooks();
    const auto& profile = ProfileSave::Live();
    const GarageShop shop = ShopForCategory(_wkcWorkCatagory);
    const bool charged = _fWorkCost > 0.0f || _fWorkRewardPointsCost > 0.0f;

    // Work the player cannot pay for is refused before anything is announced or charged.
    std::shared_ptr<Voucher> voucher;
    float cost = _fWorkCost;
    if (charged) {
        if (!profile) {
            Log::Error(std::string(kTag) + "no live profile to charge, work not started: " + _strWorkItemName);
            return false;
        }
        // The lookup drops an expired voucher from the list, even if the work is then refused.
        voucher = profile->Vouchers ? profile->Vouchers->GetVoucherForShop(shop) : nullptr;
        // A cost of 1000 with a 0.25 voucher becomes 750. Reward points are not discounted.
        cost = _fWorkCost * (1.0f - (voucher ? voucher->DiscountPercentage : 0.0f));
        if (!profile->CanAfford(cost, _fWorkRewardPointsCost)) {
            Log::Error(std::string(kTag) + "the player cannot afford this work, not started: " + _strWorkItemName);
            return false;
        }
    }

    if (WorkManager::IsSetUp(false)) {
        // lock() gives null for an item no shared_ptr owns, where shared_from_this() would throw.
        // The event goes out before the charge, so _fWorkCost still holds the undiscounted price
        // at this point.
        WorkManager::FireWorkStartEvent(weak_from_this().lock());
        SendWorkStartAnalytics();
    }

    if (charged) {
        // Keeps the price actually paid, so that RefundFull and CancleWork work from it and not
        // from the list price.
        _fWorkCost = cost;
        profile->SetPlayerMoney(profile->GetPlayerMoney() - _fWorkCost);
        profile->SetPlayerRewardPoints(profile->GetPlayerRewardPoints() - _fWorkRewardPointsCost);
        if (voucher) profile->Vouchers->ConsumeVoucher(voucher);
    }

    // Needed because ActionType would report BUY here and lead to the save and the offer.
    if (!_adcWorkAction) return true;
    switch (ActionType()) {
    case Type::BUY:
    case Type::EQUIP:
    case Type::UPGRADE:
    case Type::REPAIR:
    case Type::TRY:
    case Type::REPAINT:
    case Type::VIEW:
    case Type::COUNT: {
        if (hooks.quickSave) hooks.quickSave();
        if (hooks.showExpediteByHalfPanel) {
            // Held weakly so the panel does not keep the item alive; an answer that comes after
            // the item is gone does nothing.
            std::weak_ptr<WorkItem> self = weak_from_this();
            hooks.showExpediteByHalfPanel([self](bool granted) {
                if (auto item = self.lock()) item->ExpediteWorkByHalf(granted);
            });
        }
        break;
    }
    default: break;
    }
    return true;
}

void WorkItem::CancleWork() {
    // Comes before the refund, so work that could not be removed is not paid back. A price of 750
    // returns 600.
    if (!DestroyWorkItem()) {
        Log::Error(std::string(kTag) + "Unable to destroy work item unable to cancel work");
        return;
    }
    if (const auto& profile = ProfileSave::Live()) profile->AddMoney(0.8f * _fWorkCost);
}

bool WorkItem::ExpediteWork() {
    const auto& profile = ProfileSave::Live();
    const float cost = CostToExpedite();
    if (!profile || !profile->CanAfford(cost, 0.0f)) {
        Log::Error(std::string(kTag) + "the player cannot afford to expedite this work: " + _strWorkItemName);
        return false;
    }
    if (cost > 0.0f && !profile->AddMoney(-cost)) return false;
    // IsWorkFinished compares strictly, so the work counts as finished once the clock moves past
    // this instant.
    _dtmTimeOfEnd = ProfileServices::TrustedNow();
    WorkManager::MarkWorkChanged();
    return true;
}

void WorkItem::ExpediteWorkByHalf(bool watchedAd) {
    if (!watchedAd) return;
    const DateTime now = ProfileServices::TrustedNow();
    // Moves both stamps back by half the remaining time, which keeps the span and makes progress
    // jump forward. With a 10 minute span and 4 minutes gone, 6 remain and half is 3: the end
    // becomes minute 7, the start minute -3, and progress goes from 0.4 to 0.7.
    const TimeSpan half((_dtmTimeOfEnd - now).Ticks() / 2);
    auto end = now.Add(half);
    auto start = _dtmTimeOfStart.AddTicks(-half.Ticks());
    if (!end || !start) {
        Log::Error(std::string(kTag) + "halved work time out of range, unchanged: " + _strWorkItemName);
        return;
    }
    _dtmTimeOfEnd = *end;
    _dtmTimeOfStart = *start;
    WorkManager::MarkWorkChanged();
}

void WorkItem::SendWorkStartAnalytics() {
    if (!_adcWorkAction) return;
    const Type type = ActionType();
    const auto& hook = ProfileServices::Hooks().analyticsShopPurchase;
    if ((type == Type::BUY || type == Type::BUY_IMMEDIATELY) && hook) hook(_strWorkItemName);
}

std::shared_ptr<WorkReceipt> WorkItem::BuildWorkReceipt() const {
    auto receipt = std::make_shared<WorkReceipt>();
    const auto& catalogue = ProfileServices::Catalogue();
    // The receipt is never null; without a tracker or a matching unlock it keeps its defaults.
    if (!catalogue.HasTracker()) return receipt;
    auto item = catalogue.GetUnlock(_strWorkItemName);
    if (!item) return receipt;
    receipt->_strItemSprite = item->UnlockSpriteName;
    receipt->_wktWorkCatagory = _wkcWorkCatagory;
    receipt->_actActionThatWasPerformed = ActionType();
    switch (_wkcWorkCatagory) {
    case WorkCategory::ENGINE:
    case WorkCategory::SKIN:
    case WorkCategory::ALLOY:
    case WorkCategory::TIRE:
        // Part work shows the car it belongs to, found by the car's name plus a suffix; other work
        // uses the item's own sprite for both pictures.
        if (auto car = catalogue.GetUnlock(item->TargetCar + "_Car_Unlock")) receipt->_strCarSprite = car->UnlockSpriteName;
        break;
    default: receipt->_strCarSprite = item->UnlockSpriteName; break;
    }
    return receipt;
}

void WorkItem::RefundFull() {
    if (const auto& profile = ProfileSave::Live()) profile->AddMoney(_fWorkCost);
}

bool WorkItem::Equals(const WorkItem& o) const {
    // Kind is compared here so that overrides can downcast the other item once this has returned
    // true.
    return Kind() == o.Kind() && CarID == o.CarID && _wkcWorkCatagory == o._wkcWorkCatagory &&
           SameRecord(_adcWorkAction, o._adcWorkAction) && _strWorkItemName == o._strWorkItemName &&
           _bStopsCarUse == o._bStopsCarUse && _bStopsAdditionalWork == o._bStopsAdditionalWork &&
           _dtmTimeOfEnd == o._dtmTimeOfEnd && _dtmTimeOfStart == o._dtmTimeOfStart &&
           _bCanBeExpedited == o._bCanBeExpedited && _bHideWorkItem == o._bHideWorkItem &&
           _fMaxCostToExpedite == o._fMaxCostToExpedite && _fWorkCost == o._fWorkCost &&
           _fWorkRewardPointsCost == o._fWorkRewardPointsCost;
}
