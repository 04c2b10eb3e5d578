#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/DateTime.h"
#include "profile/ActionDescription.h"
#include "profile/WorkCategory.h"

class WorkReceipt;

enum class WorkItemKind { Tire, Skin, Engine, Car, Alloy };

// Garage work: charged when it starts, runs for minutes on the clock the user cannot move, changes
// the profile when it finishes. All times read the profile's trusted clock.
class WorkItem : public std::enable_shared_from_this<WorkItem> {
public:
    int32_t CarID = -1;
    WorkCategory _wkcWorkCatagory = WorkCategory::ALL;
    std::shared_ptr<ActionDescription> _adcWorkAction;
    std::string _strWorkItemName;
    bool _bStopsCarUse = false;
    bool _bStopsAdditionalWork = true;
    DateTime _dtmTimeOfEnd;
    DateTime _dtmTimeOfStart;
    bool _bCanBeExpedited = false;
    bool _bHideWorkItem = false;
    float _fMaxCostToExpedite = 0.0f;
    float _fWorkCost = 0.0f;
    float _fWorkRewardPointsCost = 0.0f;

    virtual ~WorkItem() = default;
    virtual WorkItemKind Kind() const = 0;

    // Progress 0..1 (not clamped); 1 for a zero span.
    virtual float GetProgress() const;
    // Applies the finished work to the live profile.
    virtual void FinishWork() = 0;
    // Charges (voucher first) and offers the half-wait video; false when the player cannot pay,
    // in which case nothing is charged.
    virtual bool StartWork();
    // Refunds 80 % of the money charged.
    virtual void CancleWork();
    // Pays the expedite price and ends the work now; false when the player cannot pay.
    virtual bool ExpediteWork();
    virtual void ExpediteWorkByHalf(bool watchedAd);
    virtual float CostToExpedite() const { return _fMaxCostToExpedite; }
    virtual void SendWorkStartAnalytics();
    virtual std::shared_ptr<WorkReceipt> BuildWorkReceipt() const;
    virtual bool DestroyWorkItem() { return true; }
    // False (times unchanged) for minutes that are not finite or leave the date range.
    virtual bool SetWorkTimeFromNow(float minutes);
    virtual std::string GenerateWorkID() const { return _strWorkItemName; }

    // Finished strictly after its end.
    bool IsWorkFinished() const;
    TimeSpan TimeRemaining() const;
    ActionDescription::ActionType ActionType() const;

    // Member-wise copy sharing the action, colour and profile objects.
    virtual std::shared_ptr<WorkItem> Clone() const = 0;

    virtual bool Equals(const WorkItem& other) const;
    friend bool operator==(const WorkItem& a, const WorkItem& b) { return a.Equals(b); }

protected:
    WorkItem() = default;
    WorkItem(const WorkItem&) = default;
    WorkItem& operator=(const WorkItem&) = default;
    // Adds the whole charged money back (failed finishes).
    void RefundFull();
};
