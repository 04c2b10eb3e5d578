/*
 * Holds the work items, actions and receipts of an older save in their stored shape, ready to be
 * exported to the current classes. WorkItemOld carries what the kinds of job share and leaves
 * Export to them, while its action is a second small hierarchy that exports through a virtual call
 * as well. Old records name a car by text; the exports take the new numeric id as an argument, so
 * the cars must have their ids before the work is converted.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/DateTime.h"
#include "profile/ActionDescription.h"
#include "profile/WorkCategory.h"
#include "profile/legacy/LegacyPartProfiles.h"

class WorkItem;
class WorkReceipt;

namespace Quarnel::LegacySaveSystem {

// Declared only, because a purchase holds its car through a shared pointer; exporting it needs the
// full type.
struct CarProfileOld;

struct ActionDescriptionOld {
    ActionDescription::ActionType _actActionType = ActionDescription::ActionType::BUY;

    virtual ~ActionDescriptionOld() = default;
    // The base version ignores carID; it is in the signature for the car item action, which stores
    // it.
    virtual std::shared_ptr<ActionDescription> Export(int32_t carID) const;
};

struct CarItemActionDescriptionOld : ActionDescriptionOld {
    std::optional<std::string> _strTargetCarID = ""; // replaced by the new car id
    std::shared_ptr<ActionDescription> Export(int32_t carID) const override;
};

struct LoadActionDescriptionOld : ActionDescriptionOld {
    int32_t _iPriority = 0;
    std::shared_ptr<ActionDescription> Export(int32_t carID) const override;
};

// The base of the five kinds of work; never stored on its own.
struct WorkItemOld {
    std::optional<std::string> _strCarIDString = ""; // picks the car id at the root
    WorkCategory _wkcWorkCatagory = WorkCategory::ALL;
    // Must be set by the time of export: ExportBase throws without it.
    std::shared_ptr<ActionDescriptionOld> _adcWorkAction;
    std::optional<std::string> _strWorkItemName = "";
    bool _bStopsCarUse = false;
    bool _bStopsAdditionalWork = true;
    DateTime _dtmTimeOfEnd, _dtmTimeOfStart;
    bool _bCanBeExpedited = false, _bHideWorkItem = false;
    float _fMaxCostToExpedite = 0, _fWorkCost = 0;

    virtual ~WorkItemOld() = default;
    // The current work item for the car with the given new id.
    virtual std::shared_ptr<WorkItem> Export(int32_t carID) const = 0;

protected:
    // Each override calls this on the object it has just created; a new kind that skips the call
    // would lose its times, costs and action.
    void ExportBase(WorkItem& item, int32_t carID) const;
};

struct CarPurchaseWorkItemOld : WorkItemOld {
    std::shared_ptr<CarProfileOld> _cprCarProfile;
    std::shared_ptr<WorkItem> Export(int32_t carID) const override;
};

struct EnginePurchaseWorkItemOld : WorkItemOld {
    std::optional<std::string> _strEngineName = "";
    float _fEngineUpgradeLevel = 0;
    std::shared_ptr<WorkItem> Export(int32_t carID) const override;
};

struct TireWorkItemOld : WorkItemOld {
    std::shared_ptr<TireProfileOld> _tprTireProfile;
    std::shared_ptr<ColorProfileOld> PreviousProfile, SelectedProfile;
    std::shared_ptr<WorkItem> Export(int32_t carID) const override;
};

struct AlloyPurchaseWorkItemOld : WorkItemOld {
    std::optional<std::string> _strAlloyMeshName;
    std::shared_ptr<ColorProfileOld> SelectedProfile, PreviousProfile;
    std::shared_ptr<WorkItem> Export(int32_t carID) const override;
};

struct SkinPurchaseWorkItemOld : WorkItemOld {
    std::optional<std::string> _strSkinName;
    std::shared_ptr<ColorProfileOld> SelectedProfile, PreviousProfile;
    std::shared_ptr<WorkItem> Export(int32_t carID) const override;
};

struct ItemReceiptOld {
    std::optional<std::string> _strItemName; // not exported
};

struct WorkReceiptOld {
    ActionDescription::ActionType _actActionThatWasPerformed = ActionDescription::ActionType::BUY;
    WorkCategory _wktWorkCatagory = WorkCategory::ALL;
    std::optional<std::string> _strCarSprite, _strItemSprite;

    std::shared_ptr<WorkReceipt> Export() const;
};

} // namespace Quarnel::LegacySaveSystem
