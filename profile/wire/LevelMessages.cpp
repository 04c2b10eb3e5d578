// Level statistics, freestyle history and the prize bookkeeping.
#include "profile/wire/MessageCodecs.h"

namespace ProfileWire {
namespace {

// The timing part must be written before the general fields. ReadGeneral creates the object at the
// first field it recognises, so a general field in front would make a LevelGeneralStatistics, and
// the timing field after it would then be refused.
template <class Out>
void WriteGeneral(Out& out, const LevelGeneralStatistics& rec) {
    // Kind and the actual class are checked separately; if they disagree the write fails, rather
    // than storing the item without its times.
    if (rec.Kind() == LevelSaveDataKind::Timing) {
        const auto* timing = As<LevelGeneralTimingStatistics>(&rec);
        if (!timing) {
            out.Fail("level statistics of an unknown class cannot be written");
            return;
        }
        out.Message(1001, "LevelGeneralTimingStatistics", [&] { WriteFloats(out, 1, timing->Top10BestTimes); });
    }
    WriteFloatUnless(out, 1, rec.TopMoneyEarned);
    WriteFloatUnless(out, 2, rec.TopRepEarned);
    WriteFloatUnless(out, 3, rec.TotalMoneyEarned);
    WriteFloatUnless(out, 4, rec.TotalRepEarned);
    WriteInt32Unless0(out, 5, rec.TimesPlayed);
    WriteInt32Unless0(out, 6, rec.TimesAttempted);
    WriteBoolIfSet(out, 7, rec.requiresSubmission);
    WriteFloats(out, 8, rec.Top10BestScores);
}

template <class Out>
void WriteStars(Out& out, const LevelStarUnlockSave& rec) {
    WriteInt32Unless0(out, 1, rec.StarsEarned);
    WriteBoolIfSet(out, 2, rec._bIsStar1Unlocked);
    WriteBoolIfSet(out, 3, rec._bIsStar2Unlocked);
    WriteBoolIfSet(out, 4, rec._bIsStar3Unlocked);
}

// Charges the record's size to the reader before allocating, so a decode that is over its budget
// stops before the memory is taken.
template <class T>
bool MakeStatistics(WireReader& r, std::shared_ptr<LevelSaveDataItem>& rec) {
    if (!r.Charge(kRecordBytes<T>)) return false;
    auto made = std::make_shared<T>();
    made->requiresSubmission = false; // omitted when false, so absent reads as false
    rec = std::move(made);
    return true;
}

// The general statistics message, whose own nesting field (timing) may come first.
bool ReadGeneral(WireReader& r, const WireField& f, std::shared_ptr<LevelSaveDataItem>& rec) {
    LevelGeneralStatistics* general = nullptr;
    // Puts off creating the object until a general field needs it, which leaves room for a timing
    // field to choose the subclass first. Once general is set it returns at once; if rec already
    // holds another class, such as star data, it fails the read.
    auto need = [&]() -> bool {
        if (general) return true;
        if (!rec && !MakeStatistics<LevelGeneralStatistics>(r, rec)) return false;
        general = As<LevelGeneralStatistics>(rec.get());
        return general || r.Fail("nesting field for LevelGeneralStatistics on an item already made as another class");
    };
    const bool read = r.ReadMessage(f, "LevelGeneralStatistics", [&](const WireField& g) {
        if (g.number == 1001) {
            // An object left by an earlier occurrence is reused if it is a timing record. A plain
            // LevelGeneralStatistics cannot be turned into one, so that case is an error.
            if (!rec && !MakeStatistics<LevelGeneralTimingStatistics>(r, rec)) return false;
            auto* timing = As<LevelGeneralTimingStatistics>(rec.get());
            if (!timing)
                return r.Fail("nesting field for LevelGeneralTimingStatistics on statistics already made as another class");
            // Lets the general fields that follow land in the same timing object, through need.
            general = timing;
            return r.ReadMessage(g, "LevelGeneralTimingStatistics", [&](const WireField& h) {
                return h.number == 1 ? r.ReadRepeatedFloat(h, timing->Top10BestTimes) : r.Skip(h);
            });
        }
        switch (g.number) {
        case 1: return need() && r.ReadFloat(g, general->TopMoneyEarned);
        case 2: return need() && r.ReadFloat(g, general->TopRepEarned);
        case 3: return need() && r.ReadFloat(g, general->TotalMoneyEarned);
        case 4: return need() && r.ReadFloat(g, general->TotalRepEarned);
        case 5: return need() && r.ReadInt32(g, general->TimesPlayed);
        case 6: return need() && r.ReadInt32(g, general->TimesAttempted);
        case 7: return need() && r.ReadBool(g, general->requiresSubmission);
        case 8: return need() && r.ReadRepeatedFloat(g, general->Top10BestScores);
        // Unknown fields do not call need, so they leave the choice of class open.
        default: return r.Skip(g);
        }
    });
    // Covers a message without any known field, as when all its values were left out on writing:
    // it must still produce a LevelGeneralStatistics, not a plain item.
    return read && need();
}

bool ReadStars(WireReader& r, const WireField& f, std::shared_ptr<LevelSaveDataItem>& rec) {
    // This class has no nesting field of its own, so it can be created before its content is read.
    // A second occurrence updates the existing object.
    if (!rec && !MakeCharged<LevelStarUnlockSave>(r, rec)) return false;
    auto* stars = As<LevelStarUnlockSave>(rec.get());
    if (!stars) return r.Fail("nesting field for LevelStarUnlockSave on an item already made as another class");
    return r.ReadMessage(f, "LevelStarUnlockSave", [&](const WireField& g) {
        switch (g.number) {
        case 1: return r.ReadInt32(g, stars->StarsEarned);
        case 2: return r.ReadBool(g, stars->_bIsStar1Unlocked);
        case 3: return r.ReadBool(g, stars->_bIsStar2Unlocked);
        case 4: return r.ReadBool(g, stars->_bIsStar3Unlocked);
        default: return r.Skip(g);
        }
    });
}

} // namespace

template <class Out>
void WriteFields(Out& out, const LevelSaveDataItem& rec) {
    switch (rec.Kind()) {
    case LevelSaveDataKind::Plain: return; // a plain item is an empty message
    case LevelSaveDataKind::General:
    case LevelSaveDataKind::Timing:
        // Timing items share field 1001 with general ones because their class derives from it.
        // WriteGeneral then nests a further 1001 inside, so the times lie two levels down.
        if (const auto* general = As<LevelGeneralStatistics>(&rec)) {
            out.Message(1001, "LevelGeneralStatistics", [&] { WriteGeneral(out, *general); });
            return;
        }
        // Reached when Kind does not match the real class; leaving the switch leads to the Fail at
        // the end.
        break;
    case LevelSaveDataKind::StarUnlock:
        if (const auto* stars = As<LevelStarUnlockSave>(&rec)) {
            out.Message(1002, "LevelStarUnlockSave", [&] { WriteStars(out, *stars); });
            return;
        }
        break;
    }
    out.Fail("a level item of an unknown class cannot be written");
}

// Takes the pointer by reference because the class is unknown until a nesting field turns up. An
// item carrying both 1001 and 1002 fails, since the second finds an object of the other class.
bool ReadMessageInto(WireReader& r, const WireField& f, std::shared_ptr<LevelSaveDataItem>& rec) {
    const bool read = r.ReadMessage(f, "LevelSaveDataItem", [&](const WireField& g) {
        switch (g.number) {
        case 1001: return ReadGeneral(r, g, rec);
        case 1002: return ReadStars(r, g, rec);
        default: return r.Skip(g);
        }
    });
    if (!read) return false;
    // No nesting field means a plain item, the counterpart of the empty message WriteFields
    // produces for one.
    if (!rec && !MakeCharged<LevelSaveDataItem>(r, rec)) return false;
    // Waits until the whole message has been read, so the hook sees every field; timing records
    // get it too, as they are also general statistics.
    if (auto* general = As<LevelGeneralStatistics>(rec.get())) general->OnDeserialized();
    return true;
}

template <class Out>
void WriteFields(Out& out, const LevelSaveEntry& rec) {
    out.Int32(1, rec.TargetLevelFactoryID);
    WriteRepeatedMessage(out, 2, rec._lsdLevelSaveData, "LevelSaveEntry._lsdLevelSaveData");
}

bool ReadField(WireReader& r, const WireField& f, LevelSaveEntry& rec) {
    switch (f.number) {
    case 1: return r.ReadInt32(f, rec.TargetLevelFactoryID);
    // Items are appended in the order they arrive, so the list keeps its written order.
    case 2: return ReadAppend(r, f, rec._lsdLevelSaveData);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const LevelSaveManager& rec) {
    WriteMap(out, 1, rec.LevelSaveEntries);
}

bool ReadField(WireReader& r, const WireField& f, LevelSaveManager& rec) {
    return f.number == 1 ? ReadMapEntry(r, f, rec.LevelSaveEntries, "LevelSaveEntries") : r.Skip(f);
}

template <class Out>
void WriteFields(Out& out, const FreestyleStatTrackerInternal& rec) {
    WriteBoolIfSet(out, 1, rec.IsSetup);
    WriteFloats(out, 2, rec.PlayerScoreHistory);
    WriteFloats(out, 3, rec.PlayerWinLossHistory);
    WriteInt32Unless0(out, 4, rec.WriteHead);
    WriteInt32Unless0(out, 5, rec.PlayerHistoryLength);
}

// Fields absent from the bytes are not touched here and keep the value rec came in with. Since the
// writer omits false and 0, rec has to start with those values for a round trip to be exact.
bool ReadField(WireReader& r, const WireField& f, FreestyleStatTrackerInternal& rec) {
    switch (f.number) {
    case 1: return r.ReadBool(f, rec.IsSetup);
    case 2: return r.ReadRepeatedFloat(f, rec.PlayerScoreHistory);
    case 3: return r.ReadRepeatedFloat(f, rec.PlayerWinLossHistory);
    case 4: return r.ReadInt32(f, rec.WriteHead);
    case 5: return r.ReadInt32(f, rec.PlayerHistoryLength);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const FreestyleStatTracker& rec) {
    WriteOptionalMessage(out, 1, rec.Internals);
}

bool ReadField(WireReader& r, const WireField& f, FreestyleStatTracker& rec) {
    return f.number == 1 ? ReadMessageInto(r, f, rec.Internals) : r.Skip(f);
}

template <class Out>
void WriteFields(Out& out, const LastRacePrizeInfo& rec) {
    WriteDate(out, 1, rec.PrizeClaimTime);
    WriteFloatUnless(out, 2, rec.NumRacesLeftForPrize);
    WriteBoolIfSet(out, 3, rec.HasEverClaimedPrize);
}

// Similar to LastRewardPointsInfo but not interchangeable with it: field 2 is a float here and an
// integer there, and the two have different wire types.
bool ReadField(WireReader& r, const WireField& f, LastRacePrizeInfo& rec) {
    switch (f.number) {
    case 1: return r.ReadDate(f, rec.PrizeClaimTime);
    case 2: return r.ReadFloat(f, rec.NumRacesLeftForPrize);
    case 3: return r.ReadBool(f, rec.HasEverClaimedPrize);
    default: return r.Skip(f);
    }
}

template <class Out>
void WriteFields(Out& out, const LastRewardPointsInfo& rec) {
    WriteDate(out, 1, rec.prizeClaimTime);
    WriteInt32Unless0(out, 2, rec.numRewardPointsToday);
    WriteBoolIfSet(out, 3, rec.hasClickedSurveyButton);
}

bool ReadField(WireReader& r, const WireField& f, LastRewardPointsInfo& rec) {
    switch (f.number) {
    case 1: return r.ReadDate(f, rec.prizeClaimTime);
    case 2: return r.ReadInt32(f, rec.numRewardPointsToday);
    case 3: return r.ReadBool(f, rec.hasClickedSurveyButton);
    default: return r.Skip(f);
    }
}

// Instantiated by hand because this type has no ReadField; its reader is the ordinary function
// ReadMessageInto, which needs no instantiation.
template void WriteFields<WireWriter>(WireWriter&, const LevelSaveDataItem&);
PROFILE_WIRE_INSTANTIATE(LevelSaveEntry)
PROFILE_WIRE_INSTANTIATE(LevelSaveManager)
PROFILE_WIRE_INSTANTIATE(FreestyleStatTrackerInternal)
PROFILE_WIRE_INSTANTIATE(FreestyleStatTracker)
PROFILE_WIRE_INSTANTIATE(LastRacePrizeInfo)
PROFILE_WIRE_INSTANTIATE(LastRewardPointsInfo)

} // namespace ProfileWire
