/*
 * Converts stored jobs, their actions and receipts to the current classes. The caller passes the
 * car's new numeric id, and each work item's Export creates its own current type, lets ExportBase
 * fill the shared members, then adds what is particular to it. ExportBase also hands the id to the
 * action, so the item and an action that names a car agree. A missing action, purchased car or
 * tyre profile throws LegacyExportError.
 */
#include "profile/legacy/LegacyWorkItems.h"

#include "profile/CarProfile.h"
#include "profile/WorkItems.h"
#include "profile/WorkReceipt.h"
#include "profile/legacy/ProfileSaveOld.h"

namespace Quarnel::LegacySaveSystem {

// The id goes unused, because a plain action carries over nothing but its type.
std::shared_ptr<ActionDescription> ActionDescriptionOld::Export(int32_t) const {
    return std::make_shared<ActionDescription>(_actActionType);
}

std::shared_ptr<ActionDescription> CarItemActionDescriptionOld::Export(int32_t carID) const {
    // The old id text is not read; the action refers to its car by the new id alone.
    return std::make_shared<CarItemActionDescription>(_actActionType, carID);
}

std::shared_ptr<ActionDescription> LoadActionDescriptionOld::Export(int32_t) const {
    auto out = std::make_shared<LoadActionDescription>();
    out->_actActionType = _actActionType;
    out->_iPriority = _iPriority;
    return out;
}

void WorkItemOld::ExportBase(WorkItem& item, int32_t carID) const {
    // Checked before any member is written, since the action is dereferenced below.
    if (!_adcWorkAction) throw LegacyExportError("a work item has no action");
    item.CarID = carID;
    item._wkcWorkCatagory = _wkcWorkCatagory;
    // The action's virtual Export keeps its kind, so a load action keeps its priority and a car
    // action gets this item's id.
    item._adcWorkAction = _adcWorkAction->Export(carID);
    item._strWorkItemName = _strWorkItemName.value_or("");
    item._bStopsCarUse = _bStopsCarUse;
    item._bStopsAdditionalWork = _bStopsAdditionalWork;
    item._dtmTimeOfEnd = _dtmTimeOfEnd;
    item._dtmTimeOfStart = _dtmTimeOfStart;
    item._bCanBeExpedited = _bCanBeExpedited;
    item._bHideWorkItem = _bHideWorkItem;
    item._fMaxCostToExpedite = _fMaxCostToExpedite;
    item._fWorkCost = _fWorkCost;
}

std::shared_ptr<WorkItem> CarPurchaseWorkItemOld::Export(int32_t carID) const {
    if (!_cprCarProfile) throw LegacyExportError("a car purchase has no car");
    auto out = std::make_shared<CarPurchaseWorkItem>();
    ExportBase(*out, carID);
    // The car being bought gets -1 as its own id, apart from the carID that the work item itself
    // is bound to.
    out->_cprCarProfile = _cprCarProfile->Export(-1);
    return out;
}

std::shared_ptr<WorkItem> EnginePurchaseWorkItemOld::Export(int32_t carID) const {
    auto out = std::make_shared<EnginePurchaseWorkItem>();
    ExportBase(*out, carID);
    out->_strEngineName = _strEngineName.value_or("");
    out->_fEngineUpgradeLevel = _fEngineUpgradeLevel;
    return out;
}

std::shared_ptr<WorkItem> TireWorkItemOld::Export(int32_t carID) const {
    if (!_tprTireProfile) throw LegacyExportError("a tyre job has no tyre profile");
    auto out = std::make_shared<TireWorkItem>();
    ExportBase(*out, carID);
    out->_tprTireProfile = _tprTireProfile->Export();
    out->PreviousProfile = ColorProfileOld::Export(PreviousProfile);
    out->SelectedProfile = ColorProfileOld::Export(SelectedProfile);
    return out;
}

std::shared_ptr<WorkItem> AlloyPurchaseWorkItemOld::Export(int32_t carID) const {
    auto out = std::make_shared<AlloyPurchaseWorkItem>();
    ExportBase(*out, carID);
    // Passed on as an optional, so an absent mesh name stays distinct from an empty one; the
    // engine name above is flattened to empty text instead.
    out->_strAlloyMeshName = _strAlloyMeshName;
    out->SelectedProfile = ColorProfileOld::Export(SelectedProfile);
    out->PreviousProfile = ColorProfileOld::Export(PreviousProfile);
    return out;
}

std::shared_ptr<WorkItem> SkinPurchaseWorkItemOld::Export(int32_t carID) const {
    auto out = std::make_shared<SkinPurchaseWorkItem>();
    ExportBase(*out, carID);
    out->_strSkinName = _strSkinName;
    out->SelectedProfile = ColorProfileOld::Export(SelectedProfile);
    out->PreviousProfile = ColorProfileOld::Export(PreviousProfile);
    return out;
}

std::shared_ptr<WorkReceipt> WorkReceiptOld::Export() const {
    auto out = std::make_shared<WorkReceipt>();
    out->_actActionThatWasPerformed = _actActionThatWasPerformed;
    out->_wktWorkCatagory = _wktWorkCatagory;
    out->_strCarSprite = _strCarSprite;
    out->_strItemSprite = _strItemSprite;
    return out;
}

} // namespace Quarnel::LegacySaveSystem
