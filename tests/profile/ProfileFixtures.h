#pragma once

#include <memory>

class ProfileSave;

// A profile with every member populated and away from its defaults: several cars owning every
// kind of part (with own colours), work of all five kinds (one car purchase nesting a car with
// work of its own), every action description kind, receipts, vouchers, level statistics of
// every item kind, freestyle history, race prize and reward-point info, plates and settings.
// Dates cover every unit of the date message, the earliest and the latest date.
// Only ids are set, so no catalogue is needed; `LastGameVersion` is the running version, so the
// record is unchanged by the after-read repair when no catalogue tracker is registered.
std::shared_ptr<ProfileSave> MakeFullyPopulatedProfile();

// Deep equality of every stored member.
bool ProfilesEqual(const ProfileSave& a, const ProfileSave& b);
