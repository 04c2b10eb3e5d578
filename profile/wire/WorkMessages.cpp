// Timed work with its five kinds, store actions, receipts and vouchers.
#include "profile/wire/MessageCodecs.h"

namespace ProfileWire {
namespace {

constexpr int32_t kMaxActionType = 16; // the closing count (17) is never an action
constexpr int32_t kMaxWorkCategory = 14;
constexpr int32_t kMaxGarageShop = 5;

// The WriteKind overloads write the fields a work item has beyond its base, picked by the static
// type WriteKindAs casts to. Each has a ReadKindField twin, and the field numbers of the two must
// agree.
template <class Out>
void WriteKind(Out& out, const TireWorkItem& rec) {
    WriteOptionalMessage(out, 1, rec._tprTireProfile);
    WriteOptionalMessage(out, 2, rec.PreviousProfile); // the previous colour comes first here
    WriteOptionalMessage(out, 3, rec.SelectedProfile);
}
// Here the selected profile is 2 and the previous one 3, the reverse of a tire item; taking over
// the other order would swap them when a stored item is read.
template <class Out>
void WriteKind(Out& out, const SkinPurchaseWorkItem& rec) {
    WriteOptionalString(out, 1, rec._strSkinName);
    WriteOptionalMessage(out, 2, rec.SelectedProfile);
    WriteOptionalMessage(out, 3, rec.PreviousProfile);
}
template <class Out>
void WriteKind(Out& out, const EnginePurchaseWorkItem& rec) {
    // Written even when empty, as a key and a zero length.
    out.String(1, rec._strEngineName);
    WriteFloatUnless(out, 2, rec._fEngineUpgradeLevel);
}
template <class Out>
void WriteKind(Out& out, const CarPurchaseWorkItem& rec) {
    WriteOptionalMessage(out, 1, rec._cprCarProfile);
}
template <class Out>
void WriteKind(Out& out, const AlloyPurchaseWorkItem& rec) {
    WriteOptionalString(out, 1, rec._strAlloyMeshName);
    WriteOptionalMessage(out, 2, rec.SelectedProfile);
    WriteOptionalMessage(out, 3, rec.PreviousProfile);
    WriteBoolIfSet(out, 4, rec.ApplyFront);
    WriteBoolIfSet(out, 5, rec.ApplyBack);
}

// Runs once per field of the kind's message. A field that does not occur leaves its member as it
// was, and an unknown number is skipped rather than refused, so the rest still loads.
bool ReadKindField(WireReader& r, const WireField& f, TireWorkItem& rec) {
    switch (f.number) {
    case 1: return ReadMessageInto(r, f, rec._tprTireProfile);
    case 2: return ReadMessageInto(r, f, rec.PreviousProfile);
    case 3: return ReadMessageInto(r, f, rec.SelectedProfile);
    default: return r.Skip(f);
    }
}
bool ReadKindField(WireReader& r, const WireField& f, SkinPurchaseWorkItem& rec) {
    switch (f.number) {
    case 1: return ReadOptionalString(r, f, rec._strSkinName);
    case 2: return ReadMessageInto(r, f, rec.SelectedProfile);
    case 3: return ReadMessageInto(r, f, rec.PreviousProfile);
    default: return r.Skip(f);
    }
}
bool ReadKindField(WireReader& r, const WireField& f, EnginePurchaseWorkItem& rec) {
    switch (f.number) {
    case 1: return r.ReadString(f, rec._strEngineName);
    case 2: return r.ReadFloat(f, rec._fEngineUpgradeLevel);
    default: return r.Skip(f);
    }
}
bool ReadKindField(WireReader& r, const WireField& f, CarPurchaseWorkItem& rec) {
    return f.number == 1 ? ReadMessageInto(r, f, rec._cprCarProfile) : r.Skip(f);
}
bool ReadKindField(WireReader& r, const WireField& f, AlloyPurchaseWorkItem& rec) {
    switch (f.number) {
    case 1: return ReadOptionalString(r, f, rec._strAlloyMeshName);
    case 2: return ReadMessageInto(r, f, rec.SelectedProfile);
    case 3: return ReadMessageInto(r, f, rec.PreviousProfile);
    case 4: return r.ReadBool(f, rec.ApplyFront);
    case 5: return r.ReadBool(f, rec.ApplyBack);
    default: return r.Skip(f);
    }
}

// These numbers are repeated as the cases of ReadMessageInto for work items; both must change
// together.
constexpr uint32_t KindField(WorkItemKind kind) {
    switch (kind) {
    case WorkItemKind::Tire: return 1001;
    case WorkItemKind::Skin: return 1002;
    case WorkItemKind::Engine: return 1003;
    case WorkItemKind::Car: return 1004;
    case WorkItemKind::Alloy: return 1005;
    }
    // Not put on the wire: for a kind outside the list WriteFields calls no WriteKindAs and fails.
    return 0;
}

// Returns false with nothing written when the object is not of the class its Kind() names. True
// means the message was handed to out, even if out refused it.
template <class Kind, class Out>
bool WriteKindAs(Out& out, const WorkItem& rec, uint32_t field, const char* name) {
    const auto* kind = As<Kind>(&rec);
    if (!kind) return false;
    out.Message(field, name, [&] { WriteKind(out, *kind); });
    return true;
}

template <class Kind>
bool ReadKind(WireReader& r, const WireField& f, std::shared_ptr<WorkItem>& rec, const char* name) {
    // The first nesting field makes the record, charged before it is allocated. A second one of
    // the same kind finds it and merges into it.
    if (!rec) {
        if (!r.Charge(kRecordBytes<Kind>)) return false;
        auto made = std::make_shared<Kind>();
        // Set at creation alone, so a repeated nesting field does not undo a value field 6 has
        // already given.
        made->_bStopsAdditionalWork = false; // omitted when false, so absent reads as false
        rec = std::move(made);
    }
    // As gives null when the record was made for another kind: 1001 followed by 1004 in one
    // message fails here, as the made object cannot change class.
    auto* kind = As<Kind>(rec.get());
    if (!kind) return r.Fail(std::string("nesting field for ") + name + " on a work item already made as another kind");
    return r.ReadMessage(f, name, [&](const WireField& g) { return ReadKindField(r, g, *kind); });
}

bool ReadWorkItemField(WireReader& r, const WireField& f, WorkItem& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.CarID);
    case 2: return r.ReadEnum(f, rec._wkcWorkCatagory, kMaxWorkCategory, "WorkCategory");
    case 3: return ReadMessageInto(r, f, rec._adcWorkAction);
    case 4: return r.ReadString(f, rec._strWorkItemName);
    case 5: return r.ReadBool(f, rec._bStopsCarUse);
    case 6: return r.ReadBool(f, rec._bStopsAdditionalWork);
    case 7: return r.ReadDate(f, rec._dtmTimeOfEnd);
    case 8: return r.ReadDate(f, rec._dtmTimeOfStart);
    case 9: return r.ReadBool(f, rec._bCanBeExpedited);
    case 10: return r.ReadBool(f, rec._bHideWorkItem);
    case 11: return r.ReadFloat(f, rec._fMaxCostToExpedite);
    case 12: return r.ReadFloat(f, rec._fWorkCost);
    case 13: return r.ReadFloat(f, rec._fWorkRewardPointsCost);
    default: return r.Skip(f);
    }
}

} // namespace

template <class Out>
void WriteFields(Out& out, const WorkItem& rec) {
    // The kind goes out before the base fields because the reader cannot make an object, and so
    // has nowhere to put them, until it has seen it.
    const uint32_t field = KindField(rec.Kind());
    bool written = false;
    switch (rec.Kind()) {
    case WorkItemKind::Tire: written = WriteKindAs<TireWorkItem>(out, rec, field, "TireWorkItem"); break;
    case WorkItemKind::Skin: written = WriteKindAs<SkinPurchaseWorkItem>(out, rec, field, "SkinPurchaseWorkItem"); break;
    case WorkItemKind::Engine:
        written = WriteKindAs<EnginePurchaseWorkItem>(out, rec, field, "EnginePurchaseWorkItem");
        break;
    case WorkItemKind::Car: written = WriteKindAs<CarPurchaseWorkItem>(out, rec, field, "CarPurchaseWorkItem"); break;
    case WorkItemKind::Alloy:
        written = WriteKindAs<AlloyPurchaseWorkItem>(out, rec, field, "AlloyPurchaseWorkItem");
        break;
    }
    // Covers a kind outside the switch and a Kind() that disagrees with the real class. If the
    // nested message was refused for depth, written is still true and out keeps that reason.
    if (!written) {
        out.Fail("a work item of an unknown class cannot be written");
        return;
    }
    out.Int32(1, rec.CarID);
    WriteEnumUnless0(out, 2, rec._wkcWorkCatagory, kMaxWorkCategory, "WorkCategory");
    WriteOptionalMessage(out, 3, rec._adcWorkAction);
    out.String(4, rec._strWorkItemName);
    WriteBoolIfSet(out, 5, rec._bStopsCarUse);
    WriteBoolIfSet(out, 6, rec._bStopsAdditionalWork);
    WriteDate(out, 7, rec._dtmTimeOfEnd); // the end comes before the start
    WriteDate(out, 8, rec._dtmTimeOfStart);
    WriteBoolIfSet(out, 9, rec._bCanBeExpedited);
    WriteBoolIfSet(out, 10, rec._bHideWorkItem);
    WriteFloatUnless(out, 11, rec._fMaxCostToExpedite);
    WriteFloatUnless(out, 12, rec._fWorkCost);
    WriteFloatUnless(out, 13, rec._fWorkRewardPointsCost);
}

// A work item is abstract: its message must begin with the field of its kind.
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<WorkItem>& rec) {
    // A message with fields 1001, 1 and 7 makes a TireWorkItem, then sets CarID and the end time
    // on it. If rec already holds an item, the message merges into it and may start with a base
    // field.
    const bool read = r.ReadMessage(f, "WorkItem", [&](const WireField& g) {
        switch (g.number) {
        case 1001: return ReadKind<TireWorkItem>(r, g, rec, "TireWorkItem");
        case 1002: return ReadKind<SkinPurchaseWorkItem>(r, g, rec, "SkinPurchaseWorkItem");
        case 1003: return ReadKind<EnginePurchaseWorkItem>(r, g, rec, "EnginePurchaseWorkItem");
        case 1004: return ReadKind<CarPurchaseWorkItem>(r, g, rec, "CarPurchaseWorkItem");
        case 1005: return ReadKind<AlloyPurchaseWorkItem>(r, g, rec, "AlloyPurchaseWorkItem");
        default:
            // An unknown field in first place also ends here, since skipping is left to
            // ReadWorkItemField.
            if (!rec) return r.Fail("work item message does not begin with the field of its kind");
            return ReadWorkItemField(r, g, *rec);
        }
    });
    if (!read) return false;
    // With no fields the callback did not run, so nothing has made an item.
    if (!rec) return r.Fail("empty work item message (a work item needs its kind)");
    return true;
}

template <class Out>
void WriteFields(Out& out, const ActionDescription& rec) {
    switch (rec.Kind()) {
    case ActionDescriptionKind::Plain: break;
    case ActionDescriptionKind::CarItem:
        // The break leaves the switch for the type below; a failed cast goes on to the refusal, so
        // a mismatched object is not cut down to its base fields.
        if (const auto* car = As<CarItemActionDescription>(&rec)) {
            out.Message(1001, "CarItemActionDescription", [&] { out.Int32(1, car->TargetCarID); });
            break;
        }
        out.Fail("an action of an unknown class cannot be written");
        return;
    case ActionDescriptionKind::Load:
        if (const auto* load = As<LoadActionDescription>(&rec)) {
            out.Message(1002, "LoadActionDescription", [&] { WriteInt32Unless0(out, 1, load->_iPriority); });
            break;
        }
        out.Fail("an action of an unknown class cannot be written");
        return;
    }
    // Comes after the nesting field; in the other order the reader would have made a plain action
    // by the time 1001 or 1002 arrives.
    WriteEnumUnless0(out, 1, rec._actActionType, kMaxActionType, "ActionDescription.ActionType");
}

// A plain action has no nesting field; a nesting field after a base field finds a plain record
// and fails.
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<ActionDescription>& rec) {
    const bool read = r.ReadMessage(f, "ActionDescription", [&](const WireField& g) {
        switch (g.number) {
        case 1001: {
            // Made before the nested message is read, so an empty one still decides the class.
            if (!rec && !MakeCharged<CarItemActionDescription>(r, rec)) return false;
            auto* car = As<CarItemActionDescription>(rec.get());
            if (!car) return r.Fail("nesting field for CarItemActionDescription on an action already made as another class");
            return r.ReadMessage(g, "CarItemActionDescription", [&](const WireField& h) {
                return h.number == 1 ? r.ReadInt32(h, car->TargetCarID) : r.Skip(h);
            });
        }
        case 1002: {
            if (!rec && !MakeCharged<LoadActionDescription>(r, rec)) return false;
            auto* load = As<LoadActionDescription>(rec.get());
            if (!load) return r.Fail("nesting field for LoadActionDescription on an action already made as another class");
            return r.ReadMessage(g, "LoadActionDescription", [&](const WireField& h) {
                return h.number == 1 ? r.ReadInt32(h, load->_iPriority) : r.Skip(h);
            });
        }
        case 1:
            if (!rec && !MakeCharged<ActionDescription>(r, rec)) return false;
            return r.ReadEnum(g, rec->_actActionType, kMaxActionType, "ActionDescription.ActionType");
        // Skipped without making a record, so a nesting field may still follow an unknown one.
        default: return r.Skip(g);
        }
    });
    if (!read) return false;
    // An empty message, or one of unknown fields alone, is a plain action. The result is passed on
    // because making the record can fail.
    return rec || MakeCharged<ActionDescription>(r, rec);
}

template <class Out>
void WriteFields(Out& out, const WorkReceipt& rec) {
    WriteEnumUnless0(out, 1, rec._actActionThatWasPerformed, kMaxActionType, "ActionDescription.ActionType");
    WriteEnumUnless0(out, 2, rec._wktWorkCatagory, kMaxWorkCategory, "WorkCategory");
    WriteOptionalString(out, 3, rec._strCarSprite);
    WriteOptionalString(out, 4, rec._strItemSprite);
}

// Uses the bounds and enum names of the action and work item fields, so a receipt accepts the same
// numbers as the work it records.
bool ReadField(WireReader& r, const WireField& f, WorkReceipt& rec) {
    switch (f.number) {
    case 1: return r.ReadEnum(f, rec._actActionThatWasPerformed, kMaxActionType, "ActionDescription.ActionType");
    case 2: return r.ReadEnum(f, rec._wktWorkCatagory, kMaxWorkCategory, "WorkCategory");
    case 3: return ReadOptionalString(r, f, rec._strCarSprite);
    case 4: return ReadOptionalString(r, f, rec._strItemSprite);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const Voucher& rec) {
    WriteFloatUnless(out, 1, rec.DiscountPercentage);
    WriteFloatUnless(out, 2, rec.Weight);
    WriteEnumUnless0(out, 3, rec.Shop, kMaxGarageShop, "GarageShop");
    WriteFloatUnless(out, 4, rec.Duration);
    WriteDate(out, 5, rec.TimeCreated);
}

// A date or shop number that is refused fails the whole decode, not just this voucher, because the
// reader keeps its first failure.
bool ReadField(WireReader& r, const WireField& f, Voucher& rec) {
    switch (f.number) {
    case 1: return r.ReadFloat(f, rec.DiscountPercentage);
    case 2: return r.ReadFloat(f, rec.Weight);
    case 3: return r.ReadEnum(f, rec.Shop, kMaxGarageShop, "GarageShop");
    case 4: return r.ReadFloat(f, rec.Duration);
    case 5: return r.ReadDate(f, rec.TimeCreated);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const VoucherManager& rec) {
    WriteRepeatedMessage(out, 1, rec.Vouchers, "VoucherManager.Vouchers");
}

// Protocol Buffers has no packed form for messages, so the key occurs once per voucher and each
// call reads one.
bool ReadField(WireReader& r, const WireField& f, VoucherManager& rec) {
    return f.number == 1 ? ReadAppend(r, f, rec.Vouchers) : r.Skip(f);
}

// The templates are defined in a .cpp, so other units can link only to what is instantiated here.
// These two are read through ReadMessageInto, which makes the object, and have no ReadField; the
// types after them do.
template void WriteFields<WireWriter>(WireWriter&, const WorkItem&);
template void WriteFields<WireWriter>(WireWriter&, const ActionDescription&);
PROFILE_WIRE_INSTANTIATE(WorkReceipt)
PROFILE_WIRE_INSTANTIATE(Voucher)
PROFILE_WIRE_INSTANTIATE(VoucherManager)

} // namespace ProfileWire
