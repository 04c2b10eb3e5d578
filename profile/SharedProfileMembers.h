/*
 * Reads and copies two groups of fields, the root values and a level's statistics, for any class
 * that has fields of these names. Each group has a reader, which fills an object from JSON through
 * TypedJson::Reader, and a copier, which assigns the same fields from one object to another. The
 * two lists of a group match field for field, so a field added to one belongs in the other as
 * well. The templates bind by field name alone: a class that lacks one of them fails to compile
 * where the template is used.
 */
#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "profile/TypedJson.h"

// Members that the profile record and the older saves' classes hold under the same names and
// types: the text form and the older saves read them alike, and the export copies them across.
namespace SharedProfileMembers {

// Enumeration ranges, as the wire form accepts them.
constexpr int32_t kMaxFinish = 2, kMaxSteer = 3, kMaxAccel = 2, kMaxPort = 2;
constexpr int32_t kMaxActionType = 16, kMaxWorkCategory = 14, kMaxGarageShop = 5;

// The root's settings, flags and carried values.
template <class Save>
void ReadRootMembers(TypedJson::Reader& r, const nlohmann::json& o, Save& s) {
    // The quoted key is the stored name and the second use is the C++ field, so renaming the field
    // must leave the text alone; otherwise older texts no longer match. A key that is absent
    // leaves the field as it was, which means s should arrive holding its defaults. A value of the
    // wrong kind throws, with the fields above it already filled and those below untouched.
    r.Bool(o, "_bIsPlayerUsingTaxi", s._bIsPlayerUsingTaxi);
    r.Int(o, "DrivingCameraIndex", s.DrivingCameraIndex);
    r.Float(o, "DrivingControlSize", s.DrivingControlSize);
    r.Bool(o, "EnableThreeDTouch", s.EnableThreeDTouch);
    r.Float(o, "ThreeDTouchSensitivity", s.ThreeDTouchSensitivity);
    // Each control method has its own limit from the constants above, and the two differ, 3 for
    // steering and 2 for acceleration.
    r.Enum(o, "carControlSteerControlMethod", s.carControlSteerControlMethod, kMaxSteer);
    r.Enum(o, "carControlAccelControlMethod", s.carControlAccelControlMethod, kMaxAccel);
    r.Float(o, "carControlSteerAssist", s.carControlSteerAssist);
    r.Float(o, "carControlDriftAssist", s.carControlDriftAssist);
    r.Float(o, "carControlGyroSensitivity", s.carControlGyroSensitivity);
    r.Float(o, "_fMusicVolume", s._fMusicVolume);
    r.Float(o, "_fEffectsVolume", s._fEffectsVolume);
    r.Float(o, "_fUIVolume", s._fUIVolume);
    r.Int(o, "FreestyleTabSelectedRaceSelect", s.FreestyleTabSelectedRaceSelect);
    r.Int(o, "FreestyleTabSelectedIntro", s.FreestyleTabSelectedIntro);
    r.Int(o, "FreestyleTabSelectedSummary", s.FreestyleTabSelectedSummary);
    r.Int(o, "ChallengeTabSelectedRaceSelect", s.ChallengeTabSelectedRaceSelect);
    r.Int(o, "ChallengeTabSelectedIntro", s.ChallengeTabSelectedIntro);
    r.Int(o, "ChallengeTabSelectedSummary", s.ChallengeTabSelectedSummary);
    r.Bool(o, "_bFirstRace", s._bFirstRace);
    r.Bool(o, "_bFirstTimeInGarage", s._bFirstTimeInGarage);
    r.Int(o, "_iEventCount", s._iEventCount);
    r.Bool(o, "ReputationDoubler", s.ReputationDoubler);
    r.Bool(o, "CreditDoubler", s.CreditDoubler);
    r.Int(o, "CarriedCount", s.CarriedCount);
    r.Date(o, "CarriedDate", s.CarriedDate);
    // The field's type picks the Text overload: an optional string takes a JSON null as no value,
    // while a plain string rejects null with an error.
    r.Text(o, "LastGameVersion", s.LastGameVersion);
}

// Assigns every field that ReadRootMembers reads, unconditionally, so whatever the target held is
// overwritten even where the source still has a default. Fields outside this list stay as they are
// in the target.
template <class From, class To>
void CopyRootMembers(const From& from, To& to) {
    to._bIsPlayerUsingTaxi = from._bIsPlayerUsingTaxi;
    to.DrivingCameraIndex = from.DrivingCameraIndex;
    to.DrivingControlSize = from.DrivingControlSize;
    to.EnableThreeDTouch = from.EnableThreeDTouch;
    to.ThreeDTouchSensitivity = from.ThreeDTouchSensitivity;
    to.carControlSteerControlMethod = from.carControlSteerControlMethod;
    to.carControlAccelControlMethod = from.carControlAccelControlMethod;
    to.carControlSteerAssist = from.carControlSteerAssist;
    to.carControlDriftAssist = from.carControlDriftAssist;
    to.carControlGyroSensitivity = from.carControlGyroSensitivity;
    to._fMusicVolume = from._fMusicVolume;
    to._fEffectsVolume = from._fEffectsVolume;
    to._fUIVolume = from._fUIVolume;
    to.FreestyleTabSelectedRaceSelect = from.FreestyleTabSelectedRaceSelect;
    to.FreestyleTabSelectedIntro = from.FreestyleTabSelectedIntro;
    to.FreestyleTabSelectedSummary = from.FreestyleTabSelectedSummary;
    to.ChallengeTabSelectedRaceSelect = from.ChallengeTabSelectedRaceSelect;
    to.ChallengeTabSelectedIntro = from.ChallengeTabSelectedIntro;
    to.ChallengeTabSelectedSummary = from.ChallengeTabSelectedSummary;
    to._bFirstRace = from._bFirstRace;
    to._bFirstTimeInGarage = from._bFirstTimeInGarage;
    to._iEventCount = from._iEventCount;
    to.ReputationDoubler = from.ReputationDoubler;
    to.CreditDoubler = from.CreditDoubler;
    to.CarriedCount = from.CarriedCount;
    to.CarriedDate = from.CarriedDate;
    to.LastGameVersion = from.LastGameVersion;
}

// A level's general statistics.
template <class Statistics>
void ReadStatistics(TypedJson::Reader& r, const nlohmann::json& o, Statistics& g) {
    r.Float(o, "TopMoneyEarned", g.TopMoneyEarned);
    r.Float(o, "TopRepEarned", g.TopRepEarned);
    r.Float(o, "TotalMoneyEarned", g.TotalMoneyEarned);
    r.Float(o, "TotalRepEarned", g.TotalRepEarned);
    r.Int(o, "TimesPlayed", g.TimesPlayed);
    r.Int(o, "TimesAttempted", g.TimesAttempted);
    r.Bool(o, "requiresSubmission", g.requiresSubmission);
    // Replaces the whole list instead of appending; a JSON null gives an empty one. The number of
    // entries is not checked here, whatever the name says.
    r.FloatList(o, "Top10BestScores", g.Top10BestScores);
}

// The counterpart of ReadStatistics, with the same eight fields; the score list is assigned whole,
// so the target's earlier scores do not survive.
template <class From, class To>
void CopyStatistics(const From& from, To& to) {
    to.TopMoneyEarned = from.TopMoneyEarned;
    to.TopRepEarned = from.TopRepEarned;
    to.TotalMoneyEarned = from.TotalMoneyEarned;
    to.TotalRepEarned = from.TotalRepEarned;
    to.TimesPlayed = from.TimesPlayed;
    to.TimesAttempted = from.TimesAttempted;
    to.requiresSubmission = from.requiresSubmission;
    to.Top10BestScores = from.Top10BestScores;
}

} // namespace SharedProfileMembers
