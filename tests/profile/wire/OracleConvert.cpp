/*
 * Converts the in-memory profile into protobuf messages and compares two such messages, returning
 * a readable list of differences. The ToOracle overloads mirror the object tree: the ProfileSave
 * one calls those for cars, work items, plates and the rest, down to colours and dates. Scalars
 * are copied one by one, while a null pointer or missing string leaves its field unset. Enums
 * cross by number, so both sides must number their values alike. Elements of plain lists are
 * dereferenced directly and must not be null.
 */
#include "OracleConvert.h"

#include <google/protobuf/util/message_differencer.h>

namespace OracleConvert {

// Writes a date as a count of the largest unit that divides its distance from the Unix epoch
// exactly. For example, 90 minutes after the epoch is 54,000,000,000 ticks: days and hours leave a
// remainder, minutes don't, so the result is value 90 with scale MINUTES.
pb::DateTime ToOracle(DateTime date) {
    pb::DateTime out;
    // The two extreme dates are markers, sent as 1 or -1 with scale MIN_MAX. They must be caught
    // before the unit search, which would turn them into ordinary counts.
    if (date == DateTime::MaxValue() || date == DateTime::MinValue()) {
        out.set_value(date == DateTime::MaxValue() ? 1 : -1);
        out.set_scale(pb::DateTime::MIN_MAX);
        return out;
    }
    // Negative for dates before the epoch. The search still works, since an exact division leaves
    // remainder 0 for either sign: one hour before gives value -1 with scale HOURS.
    const int64_t diff = date.Ticks() - DateTime::UnixEpochTicks;
    struct Unit {
        int64_t ticks;
        pb::DateTime::Scale scale;
    };
    // Ordered from largest to smallest, because the first exact match wins. The one-tick entry
    // divides everything, so a match is certain. The epoch itself has a distance of 0 and stops at
    // the first entry, as 0 DAYS.
    const Unit units[] = {{864'000'000'000, pb::DateTime::DAYS},   {36'000'000'000, pb::DateTime::HOURS},
                          {600'000'000, pb::DateTime::MINUTES},    {10'000'000, pb::DateTime::SECONDS},
                          {10'000, pb::DateTime::MILLISECONDS},    {1, pb::DateTime::TICKS}};
    for (const Unit& u : units) {
        if (diff % u.ticks == 0) {
            out.set_value(diff / u.ticks);
            out.set_scale(u.scale);
            break;
        }
    }
    return out;
}

pb::HSBColor ToOracle(const HSBColor& c) {
    pb::HSBColor out;
    out.set_h(c.h);
    out.set_s(c.s);
    out.set_b(c.b);
    out.set_a(c.a);
    return out;
}

pb::ColorProfile ToOracle(const ColorProfile& c) {
    pb::ColorProfile out;
    out.set_finish(static_cast<pb::FinishType>(c.Finish));
    *out.mutable_channel_a() = ToOracle(c.ChannelA);
    return out;
}

pb::EngineProfile ToOracle(const EngineProfile& p) {
    pb::EngineProfile out;
    out.set_target_engine_factory_id(p.TargetEngineFactoryID);
    out.set_upgrade_level(p._fUpgradeLevel);
    out.set_is_engine_blown(p._bIsEngineBlown);
    return out;
}

// Shared by tires, skins and alloys, whose messages each hold an internals message with a colour
// profile inside. Null internals leave the field unset.
template <class Internal, class Holder>
void Colour(const std::shared_ptr<Internal>& in, Holder* out) {
    if (!in) return;
    // Calling the mutable accessor marks internals as present, even when there is no colour to put
    // in it. Internals without a colour therefore stay distinct from no internals in the message.
    auto* internals = out->mutable_internals();
    if (in->ColorProfile) *internals->mutable_color_profile() = ToOracle(*in->ColorProfile);
}

pb::TireProfile ToOracle(const TireProfile& p) {
    pb::TireProfile out;
    out.set_target_tire_factory_id(p.TargetTireFactoryID);
    out.set_tire_wear(p._fTireWear);
    Colour(p.Internals, &out);
    return out;
}

pb::SkinProfile ToOracle(const SkinProfile& p) {
    pb::SkinProfile out;
    out.set_target_skin_factory_id(p.TargetSkinFactoryID);
    Colour(p.Internals, &out);
    out.set_burn_value(p.burnValue);
    return out;
}

pb::AlloyProfile ToOracle(const AlloyProfile& p) {
    pb::AlloyProfile out;
    out.set_target_alloy_factory_id(p.TargetAlloyFactoryID);
    Colour(p.Internals, &out);
    return out;
}

pb::CarProfileTuneData ToOracle(const CarProfileTuneData& t) {
    pb::CarProfileTuneData out;
    out.set_suspension_height(t.SuspensionHeight);
    out.set_suspension_feel(t.SuspensionFeel);
    out.set_camber(t.Camber);
    out.set_brake_torque(t.BrakeTorque);
    out.set_rev_limiter(t.RevLimiter);
    out.set_dif_lock(t.DifLock);
    out.set_front_tyre_pressure(t.FrontTyrePressure);
    out.set_rear_tyre_pressure(t.RearTyrePressure);
    out.set_front_weight_percentage(t.FrontWeightPercentage);
    out.set_up_weight_percentage(t.UpWeightPercentage);
    out.set_gear_ratio(t.GearRatio);
    out.set_tubbing(t.Tubbing);
    out.set_manual_transmission(t.ManualTransmission);
    return out;
}

// Writes a map as a repeated list of key and value messages, in the map's own iteration order.
// That order counts, because Differences compares repeated fields position by position. A key
// whose value is null still gets an entry, with only the key set.
template <class Entry, class Map>
void Entries(const Map& map, google::protobuf::RepeatedPtrField<Entry>* out) {
    for (const auto& [key, value] : map) {
        Entry* entry = out->Add();
        entry->set_key(key);
        if (value) *entry->mutable_value() = ToOracle(*value);
    }
}

// Cars and work items convert each other: a car lists its work items, and a car purchase item
// holds a car profile. The recursion ends only because the object tree does, so a car must not
// contain itself through a purchase.
pb::CarProfile ToOracle(const CarProfile& car) {
    pb::CarProfile out;
    out.set_unique_id(car.UniqueID);
    // A missing name leaves the field out, while a name that is present but empty is set to the
    // empty string.
    if (car._strGivenCarName) out.set_given_car_name(*car._strGivenCarName);
    out.set_car_reputation(car._fCarReputation);
    out.set_target_car_factory_id(car.TargetCarFactoryID);
    out.set_equipped_skin_factory_id(car.EquippedSkinFactoryID);
    out.set_equipped_alloy_factory_id(car.EquippedAlloyFactoryID);
    out.set_equipped_tire_factory_id(car.EquippedTireFactoryID);
    out.set_equipped_engine_factory_id(car.EquippedEngineFactoryID);
    for (const auto& w : car._witWorkItems) *out.add_work_items() = ToOracle(*w);
    Entries(car.EngineProfiles, out.mutable_engine_profiles());
    Entries(car.TireProfiles, out.mutable_tire_profiles());
    Entries(car.AlloyProfiles, out.mutable_alloy_profiles());
    Entries(car.SkinProfiles, out.mutable_skin_profiles());
    if (car.TuneData) *out.mutable_tune_data() = ToOracle(*car.TuneData);
    out.set_custom_plate_id(car.CustomPlateID);
    out.set_equipped_rear_alloy_factory_id(car.EquippedRearAlloyFactoryID);
    return out;
}

// Fields of the two known subtypes go into their own nested message. A description of any other
// type carries just its action type.
pb::ActionDescription ToOracle(const ActionDescription& a) {
    pb::ActionDescription out;
    if (const auto* car = dynamic_cast<const CarItemActionDescription*>(&a))
        out.mutable_car_item()->set_target_car_id(car->TargetCarID);
    if (const auto* load = dynamic_cast<const LoadActionDescription*>(&a))
        out.mutable_load()->set_priority(load->_iPriority);
    out.set_action_type(static_cast<pb::ActionDescription::ActionType>(a._actActionType));
    return out;
}

// Picks the nested message from the item's runtime type, then fills the fields that all work items
// share. The first matching cast wins, so a new type derived from one already tested has to be
// tested before it. An item that matches no branch is still written, with the shared fields only.
pb::WorkItem ToOracle(const WorkItem& w) {
    pb::WorkItem out;
    if (const auto* t = dynamic_cast<const TireWorkItem*>(&w)) {
        // The nested message is created before the null checks, so the item's kind is recorded
        // even when all three profiles are null. The other branches do the same.
        auto* k = out.mutable_tire();
        if (t->_tprTireProfile) *k->mutable_tire_profile() = ToOracle(*t->_tprTireProfile);
        if (t->PreviousProfile) *k->mutable_previous_profile() = ToOracle(*t->PreviousProfile);
        if (t->SelectedProfile) *k->mutable_selected_profile() = ToOracle(*t->SelectedProfile);
    } else if (const auto* s = dynamic_cast<const SkinPurchaseWorkItem*>(&w)) {
        auto* k = out.mutable_skin();
        if (s->_strSkinName) k->set_skin_name(*s->_strSkinName);
        if (s->SelectedProfile) *k->mutable_selected_profile() = ToOracle(*s->SelectedProfile);
        if (s->PreviousProfile) *k->mutable_previous_profile() = ToOracle(*s->PreviousProfile);
    } else if (const auto* e = dynamic_cast<const EnginePurchaseWorkItem*>(&w)) {
        auto* k = out.mutable_engine();
        k->set_engine_name(e->_strEngineName);
        k->set_engine_upgrade_level(e->_fEngineUpgradeLevel);
    } else if (const auto* c = dynamic_cast<const CarPurchaseWorkItem*>(&w)) {
        auto* k = out.mutable_car();
        // The purchased car is converted whole, including any work items of its own.
        if (c->_cprCarProfile) *k->mutable_car_profile() = ToOracle(*c->_cprCarProfile);
    } else if (const auto* a = dynamic_cast<const AlloyPurchaseWorkItem*>(&w)) {
        auto* k = out.mutable_alloy();
        if (a->_strAlloyMeshName) k->set_alloy_mesh_name(*a->_strAlloyMeshName);
        if (a->SelectedProfile) *k->mutable_selected_profile() = ToOracle(*a->SelectedProfile);
        if (a->PreviousProfile) *k->mutable_previous_profile() = ToOracle(*a->PreviousProfile);
        k->set_apply_front(a->ApplyFront);
        k->set_apply_back(a->ApplyBack);
    }
    out.set_car_id(w.CarID);
    out.set_work_category(static_cast<pb::WorkCategory>(w._wkcWorkCatagory));
    if (w._adcWorkAction) *out.mutable_work_action() = ToOracle(*w._adcWorkAction);
    out.set_work_item_name(w._strWorkItemName);
    out.set_stops_car_use(w._bStopsCarUse);
    out.set_stops_additional_work(w._bStopsAdditionalWork);
    *out.mutable_time_of_end() = ToOracle(w._dtmTimeOfEnd);
    *out.mutable_time_of_start() = ToOracle(w._dtmTimeOfStart);
    out.set_can_be_expedited(w._bCanBeExpedited);
    out.set_hide_work_item(w._bHideWorkItem);
    out.set_max_cost_to_expedite(w._fMaxCostToExpedite);
    out.set_work_cost(w._fWorkCost);
    out.set_work_reward_points_cost(w._fWorkRewardPointsCost);
    return out;
}

pb::WorkReceipt ToOracle(const WorkReceipt& r) {
    pb::WorkReceipt out;
    out.set_action_that_was_performed(static_cast<pb::ActionDescription::ActionType>(r._actActionThatWasPerformed));
    out.set_work_category(static_cast<pb::WorkCategory>(r._wktWorkCatagory));
    // Both sprites are optional and left unset when missing, unlike the two enums above, which are
    // set on every receipt.
    if (r._strCarSprite) out.set_car_sprite(*r._strCarSprite);
    if (r._strItemSprite) out.set_item_sprite(*r._strItemSprite);
    return out;
}

pb::Voucher ToOracle(const Voucher& v) {
    pb::Voucher out;
    out.set_discount_percentage(v.DiscountPercentage);
    out.set_weight(v.Weight);
    out.set_shop(static_cast<pb::GarageShop>(v.Shop));
    out.set_duration(v.Duration);
    *out.mutable_time_created() = ToOracle(v.TimeCreated);
    return out;
}

pb::VoucherManager ToOracle(const VoucherManager& m) {
    pb::VoucherManager out;
    for (const auto& v : m.Vouchers) *out.add_vouchers() = ToOracle(*v);
    return out;
}

pb::LastRacePrizeInfo ToOracle(const LastRacePrizeInfo& p) {
    pb::LastRacePrizeInfo out;
    *out.mutable_prize_claim_time() = ToOracle(p.PrizeClaimTime);
    out.set_num_races_left_for_prize(p.NumRacesLeftForPrize);
    out.set_has_ever_claimed_prize(p.HasEverClaimedPrize);
    return out;
}

pb::LastRewardPointsInfo ToOracle(const LastRewardPointsInfo& p) {
    pb::LastRewardPointsInfo out;
    *out.mutable_prize_claim_time() = ToOracle(p.prizeClaimTime);
    out.set_num_reward_points_today(p.numRewardPointsToday);
    out.set_has_clicked_survey_button(p.hasClickedSurveyButton);
    return out;
}

// Chooses the nested message by runtime type, general statistics or star unlocks. An item of
// neither type becomes an empty message, so the list in LevelSaveEntry keeps its length and
// positions.
pb::LevelSaveDataItem ToOracle(const LevelSaveDataItem& item) {
    pb::LevelSaveDataItem out;
    if (const auto* g = dynamic_cast<const LevelGeneralStatistics*>(&item)) {
        auto* k = out.mutable_general();
        // Timing statistics are an extension of the general ones: the same item is cast again, and
        // its times go into a message nested inside general. Each call returns that same nested
        // message, so the times append in order.
        if (const auto* t = dynamic_cast<const LevelGeneralTimingStatistics*>(&item))
            for (float v : t->Top10BestTimes) k->mutable_timing()->add_top10_best_times(v);
        k->set_top_money_earned(g->TopMoneyEarned);
        k->set_top_rep_earned(g->TopRepEarned);
        k->set_total_money_earned(g->TotalMoneyEarned);
        k->set_total_rep_earned(g->TotalRepEarned);
        k->set_times_played(g->TimesPlayed);
        k->set_times_attempted(g->TimesAttempted);
        k->set_requires_submission(g->requiresSubmission);
        for (float v : g->Top10BestScores) k->add_top10_best_scores(v);
    } else if (const auto* s = dynamic_cast<const LevelStarUnlockSave*>(&item)) {
        auto* k = out.mutable_star_unlock();
        k->set_stars_earned(s->StarsEarned);
        k->set_is_star1_unlocked(s->_bIsStar1Unlocked);
        k->set_is_star2_unlocked(s->_bIsStar2Unlocked);
        k->set_is_star3_unlocked(s->_bIsStar3Unlocked);
    }
    return out;
}

pb::LevelSaveEntry ToOracle(const LevelSaveEntry& e) {
    pb::LevelSaveEntry out;
    out.set_target_level_factory_id(e.TargetLevelFactoryID);
    for (const auto& item : e._lsdLevelSaveData) *out.add_level_save_data() = ToOracle(*item);
    return out;
}

pb::LevelSaveManager ToOracle(const LevelSaveManager& m) {
    pb::LevelSaveManager out;
    Entries(m.LevelSaveEntries, out.mutable_level_save_entries());
    return out;
}

// Without internals the result is an empty message. The caller has already marked the tracker
// field as present, so an uninitialised tracker still differs from a null one in the message.
pb::FreestyleStatTracker ToOracle(const FreestyleStatTracker& t) {
    pb::FreestyleStatTracker out;
    if (!t.Internals) return out;
    auto* i = out.mutable_internals();
    i->set_is_setup(t.Internals->IsSetup);
    for (float v : t.Internals->PlayerScoreHistory) i->add_player_score_history(v);
    for (float v : t.Internals->PlayerWinLossHistory) i->add_player_win_loss_history(v);
    // The histories above are copied in storage order, not rotated to start at the write head, so
    // the head has to travel with them to keep its meaning.
    i->set_write_head(t.Internals->WriteHead);
    i->set_player_history_length(t.Internals->PlayerHistoryLength);
    return out;
}

pb::ProfileSaveInternal ToOracle(const ProfileSaveInternal& i) {
    pb::ProfileSaveInternal out;
    out.set_active_car_profile_id(i.ActiveCarProfileID);
    out.set_player_money(i.PlayerMoney);
    out.set_player_star_unlock_count(i.PlayerStarUnlockCount);
    out.set_player_reputation(i.PlayerReputation);
    if (i.LevelSaveManger) *out.mutable_level_save_manager() = ToOracle(*i.LevelSaveManger);
    if (i.FreestyleStatsTracker) *out.mutable_freestyle_stats_tracker() = ToOracle(*i.FreestyleStatsTracker);
    // The enum is wrapped in a message of its own, so missing port info can be told apart from
    // progress with the number 0.
    if (i.PortInfo)
        out.mutable_port_info()->set_current_port_progress(
            static_cast<pb::PortInfo::PortProgress>(i.PortInfo->CurrentPortProgress));
    out.set_mechanic(i.Mechanic);
    out.set_player_reward_points(i.PlayerRewardPoints);
    for (const auto& c : i.CarriedCodes) out.add_carried_codes(c);
    out.set_last_seen_feature_version(i.LastSeenFeatureVersion);
    return out;
}

pb::CustomPlateInfo ToOracle(const CustomPlateInfo& p) {
    pb::CustomPlateInfo out;
    out.set_id(p.ID);
    out.set_applied_car_id(p.AppliedCarID);
    out.set_base_id(p.BaseID);
    out.set_is_default(p.IsDefault);
    out.set_primary_text(p.PrimaryText);
    // Each of the four colours is optional on its own, so a plate may carry any combination of
    // them.
    if (p.PrimaryTextColour) *out.mutable_primary_text_colour() = ToOracle(*p.PrimaryTextColour);
    out.set_secondary_text(p.secondaryText);
    if (p.SecondaryTextColour) *out.mutable_secondary_text_colour() = ToOracle(*p.SecondaryTextColour);
    if (p.SkinColour) *out.mutable_skin_colour() = ToOracle(*p.SkinColour);
    if (p.TrimColour) *out.mutable_trim_colour() = ToOracle(*p.TrimColour);
    out.set_shape_id(p.ShapeID);
    return out;
}

pb::PlayerPlateStorage ToOracle(const PlayerPlateStorage& s) {
    pb::PlayerPlateStorage out;
    for (const auto& p : s.m_plates) *out.add_plates() = ToOracle(*p);
    out.set_plate_slots(s.PlateSlots);
    out.set_plate_slots_bought_with_cash(s.PlateSlotsBoughtWithCash);
    return out;
}

// The root of the conversion. List order is kept throughout, including the three unlock lists,
// since the comparison is by position. Optional parts such as vouchers or plates are set only when
// their pointer isn't null, so an existing but empty voucher manager is still written as an empty
// message.
pb::ProfileSave ToOracle(const ProfileSave& s) {
    pb::ProfileSave out;
    for (const auto& car : s._crpCarProfile) *out.add_car_profiles() = ToOracle(*car);
    out.set_is_player_using_taxi(s._bIsPlayerUsingTaxi);
    for (int32_t v : s._unlockedUnlocks) out.add_unlocked_unlocks(v);
    for (int32_t v : s._newUnlocks) out.add_new_unlocks(v);
    for (int32_t v : s._hasUnlockBeenDisplayed) out.add_has_unlock_been_displayed(v);
    for (const auto& w : s._witWorkItems) *out.add_work_items() = ToOracle(*w);
    for (const auto& r : s._wrtWorkReceipts) *out.add_work_receipts() = ToOracle(*r);
    if (s.LastRacePrizeInformation) *out.mutable_last_race_prize_information() = ToOracle(*s.LastRacePrizeInformation);
    out.set_driving_camera_index(s.DrivingCameraIndex);
    out.set_driving_control_size(s.DrivingControlSize);
    out.set_enable_three_d_touch(s.EnableThreeDTouch);
    out.set_three_d_touch_sensitivity(s.ThreeDTouchSensitivity);
    out.set_car_control_steer_control_method(static_cast<pb::SteerControlMethod>(s.carControlSteerControlMethod));
    out.set_car_control_accel_control_method(static_cast<pb::AccelControlMethod>(s.carControlAccelControlMethod));
    out.set_car_control_steer_assist(s.carControlSteerAssist);
    out.set_car_control_drift_assist(s.carControlDriftAssist);
    out.set_car_control_gyro_sensitivity(s.carControlGyroSensitivity);
    out.set_music_volume(s._fMusicVolume);
    out.set_effects_volume(s._fEffectsVolume);
    out.set_ui_volume(s._fUIVolume);
    out.set_freestyle_tab_selected_race_select(s.FreestyleTabSelectedRaceSelect);
    out.set_freestyle_tab_selected_intro(s.FreestyleTabSelectedIntro);
    out.set_freestyle_tab_selected_summary(s.FreestyleTabSelectedSummary);
    out.set_challenge_tab_selected_race_select(s.ChallengeTabSelectedRaceSelect);
    out.set_challenge_tab_selected_intro(s.ChallengeTabSelectedIntro);
    out.set_challenge_tab_selected_summary(s.ChallengeTabSelectedSummary);
    out.set_first_race(s._bFirstRace);
    out.set_first_time_in_garage(s._bFirstTimeInGarage);
    out.set_event_count(s._iEventCount);
    out.set_reputation_doubler(s.ReputationDoubler);
    out.set_credit_doubler(s.CreditDoubler);
    out.set_carried_count(s.CarriedCount);
    *out.mutable_carried_date() = ToOracle(s.CarriedDate);
    if (s.LastGameVersion) out.set_last_game_version(*s.LastGameVersion);
    if (s.Vouchers) *out.mutable_vouchers() = ToOracle(*s.Vouchers);
    if (s.Internals) *out.mutable_internals() = ToOracle(*s.Internals);
    out.set_has_shown_manual_transmission_help(s.HasShownManualTransmissionHelp);
    if (s.LastRewardPointsInfo) *out.mutable_last_reward_points_info() = ToOracle(*s.LastRewardPointsInfo);
    out.set_has_received_free_reward_points(s.HasReceivedFreeRewardPoints);
    for (const auto& e : s.seenRealLifeEventList) out.add_seen_real_life_event_list(e);
    if (s.PlayerPlates) *out.mutable_player_plates() = ToOracle(*s.PlayerPlates);
    return out;
}

// Returns an empty string when the messages match, and a description of the differences otherwise,
// so a test can compare the result with "" and print it on failure.
std::string Differences(const google::protobuf::Message& expected, const google::protobuf::Message& actual) {
    google::protobuf::util::MessageDifferencer differ;
    // Treats an unset field as equal to one holding its default value: an event count explicitly
    // set to 0 matches a message that leaves it out.
    differ.set_message_field_comparison(google::protobuf::util::MessageDifferencer::EQUIVALENT);
    std::string report;
    // The output string has to be attached before Compare, which writes the report as it walks the
    // fields.
    differ.ReportDifferencesToString(&report);
    if (differ.Compare(expected, actual)) return {};
    // A mismatch with no report text gets a fixed message, because an empty result would be read
    // as equality.
    return report.empty() ? std::string("messages differ") : report;
}

} // namespace OracleConvert
