/*
 * Fills a panel's paired numbers for the current car and the one the garage shows, and works out
 * the catalogue-wide extremes those numbers can be set against. OnEnable, or a store selection
 * followed by a one-frame wait, leads to UpdateCarStats, which first fetches the two car profiles
 * and then lets one update per statistic read them. Where the selection has no chassis, the
 * selected number copies the current one, so the pair shows no difference. The static extremes
 * need no instance: they walk the engine or tyre factory's parts on each call.
 */
#include "catalogue/garage/CarStatValues.h"

#include <algorithm>

#include "catalogue/Factories.h"
#include "catalogue/garage/GarageCarManager.h"
#include "catalogue/store/StorePanels.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"

namespace {

// The largest finite float, used as the start of a minimum search so that a real part's value
// replaces it.
constexpr float kLargest = 3.4028235e38f;

template <class Range, class Field>
float Largest(const Range* parts, Field field) {
    // Starting from 0 also makes 0 the answer for a null or empty range. A field that is negative
    // throughout would give 0 as well.
    float out = 0.0f;
    if (parts)
        for (const auto& [name, part] : *parts) out = std::max(out, field(part));
    return out;
}

template <class Range, class Field>
float Smallest(const Range* parts, Field field) {
    // With a null or empty range this start value is returned unchanged, so a caller must expect
    // about 3.4e38 rather than 0. With values 250 and 180 the result is 180.
    float out = kLargest;
    if (parts)
        for (const auto& [name, part] : *parts) out = std::min(out, field(part));
    return out;
}

// Gives the address of the factory's own collection, or null while there is no factory; Largest
// and Smallest accept either.
const auto* Engines() { return EngineFactory::Instance() ? &EngineFactory::Instance()->Parts : nullptr; }
const auto* Rubbers() { return TireFactory::Instance() ? &TireFactory::Instance()->Rubbers : nullptr; }

} // namespace

// Copies the two settings and the selected profile. The current profile and the numbers start at
// their defaults, so a copy shows zeros until its first update.
CarStatValues::CarStatValues(const CarStatValues& other)
    : Platform::Component(other), m_custom(other.m_custom), _bUpdateDynamicly(other._bUpdateDynamicly),
      _cprSelectionProfile(other._cprSelectionProfile) {}

// OnCreate and OnDestroy both ask this, so the two flags need the same values at both moments for
// the subscription to be taken back.
bool CarStatValues::Subscribes() const { return _bUpdateDynamicly && !m_custom; }

void CarStatValues::OnCreate() {
    if (!Subscribes()) return;
    auto& event = StorePanels::Get().onStoreItemSelection;
    // Removing first keeps a single subscription if OnCreate runs again; two would start two
    // delayed updates per selection.
    event.Unsubscribe(this, &CarStatValues::OnStoreSelectionChange);
    event.Subscribe(this, &CarStatValues::OnStoreSelectionChange);
}

void CarStatValues::OnDestroy() {
    if (Subscribes()) StorePanels::Get().onStoreItemSelection.Unsubscribe(this, &CarStatValues::OnStoreSelectionChange);
}

void CarStatValues::OnEnable() {
    if (!m_custom) UpdateCarStats();
}

void CarStatValues::OnStoreSelectionChange(const UnlockablePurchaseableItem*) { StartRoutine(DelayedValueUpdate()); }

Platform::Routine CarStatValues::DelayedValueUpdate() {
    // The store updates the garage's shown car right after raising its event.
    co_await Platform::Wait::NextFrame();
    // Tested again after the wait, because the panel may have been made custom during that frame.
    if (!m_custom) UpdateCarStats();
}

// The two profile fetches must stay first: the updates below read _cprSelectionProfile and
// _cprCurrentProfile and would otherwise work from the previous cars.
void CarStatValues::UpdateCarStats() {
    UpdateCarSelection();
    UpdateCurrentCar();
    UpdateCarTorqueValues();
    UpdateCarHorsePowerValues();
    UpdateCarWeightValues();
    UpdateCarCoolingValues();
    UpdateCarWearRateValues();
    UpdateCarGripValues();
    UpdateCarSmokeValues();
    UpdateCarRepValues();
}

void CarStatValues::UpdateCarSelection() {
    // On a custom panel the selected profile belongs to the owner, so a call to UpdateCarStats
    // leaves it as it was set.
    if (m_custom) return;
    // Cleared before the lookup so that a garage without a tracked car leaves no selection instead
    // of the last one.
    _cprSelectionProfile = nullptr;
    if (auto* garage = GarageCarManager::Instance())
        if (garage->_primaryCar) _cprSelectionProfile = garage->_primaryCar->_crpSpawnedCarProfile;
}

void CarStatValues::UpdateCurrentCar() {
    const auto& profile = ProfileSave::Live();
    _cprCurrentProfile = profile ? profile->GetCar(-1) : nullptr;
}

// A missing chassis name is treated like an empty one. In both cases the selected values fall back
// to the current car's.
bool CarStatValues::SelectionCounts() const {
    return _cprSelectionProfile && !_cprSelectionProfile->_strCarChassisName().value_or("").empty();
}

void CarStatValues::UpdateCarTorqueValues() {
    _fCurrentTourque = _fSelectedTourque = _fCurrentMaxTourque = _fSelectedMaxTourque = 0;
    // The current values are read here only if a selected profile exists too; without one both
    // sides stay 0. The weight, cooling and later updates ask for the current profile alone.
    if (_cprCurrentProfile && _cprSelectionProfile) {
        _fCurrentTourque = _cprCurrentProfile->GetCarTorque();
        _fCurrentMaxTourque = _cprCurrentProfile->GetCarMaxTorque(false);
    }
    // The fallback comes first and is then overwritten by a selection that counts. A current
    // torque of 300 next to a selection without a chassis gives 300 and 300.
    _fSelectedTourque = _fCurrentTourque;
    _fSelectedMaxTourque = _fCurrentMaxTourque;
    if (SelectionCounts()) {
        _fSelectedTourque = _cprSelectionProfile->GetCarTorque();
        _fSelectedMaxTourque = _cprSelectionProfile->GetCarMaxTorque(false);
    }
}

void CarStatValues::UpdateCarHorsePowerValues() {
    _fCurrentHorsePower = _fSelectedHorsePower = _fCurrentMaxHorsePower = _fSelectedMaxHorsePower = 0;
    if (_cprCurrentProfile && _cprSelectionProfile) {
        _fCurrentHorsePower = _cprCurrentProfile->GetCarHorsePower();
        _fCurrentMaxHorsePower = _cprCurrentProfile->GetCarMaxHorsePower();
    }
    _fSelectedHorsePower = _fCurrentHorsePower;
    _fSelectedMaxHorsePower = _fCurrentMaxHorsePower;
    if (SelectionCounts()) {
        _fSelectedHorsePower = _cprSelectionProfile->GetCarHorsePower();
        _fSelectedMaxHorsePower = _cprSelectionProfile->GetCarMaxHorsePower();
    }
}

void CarStatValues::UpdateCarWeightValues() {
    _fCurrentCarWeight = _cprCurrentProfile ? _cprCurrentProfile->GetCarWeight() : 0;
    _fSelectedCarWeight = SelectionCounts() ? _cprSelectionProfile->GetCarWeight() : _fCurrentCarWeight;
}

void CarStatValues::UpdateCarCoolingValues() {
    _fCurrentCarCooling = _cprCurrentProfile ? _cprCurrentProfile->GetCarCooling() : 0;
    _fCurrentMaxCooling = _cprCurrentProfile ? _cprCurrentProfile->GetCarMaxCooling(false) : 0;
    _fSelectedCarCoolign = SelectionCounts() ? _cprSelectionProfile->GetCarCooling() : _fCurrentCarCooling;
    _fSelectedMaxCooling = SelectionCounts() ? _cprSelectionProfile->GetCarMaxCooling(false) : _fCurrentMaxCooling;
}

void CarStatValues::UpdateCarWearRateValues() {
    // Turned round so that a longer bar is better: a wear rate of 0.25 is stored as 0.75. Without
    // a car the value is 0, not 1.
    _fCurrentTireWearRate = _cprCurrentProfile ? 1.0f - _cprCurrentProfile->GetTireWearRate() : 0;
    _fSelectedTireWearRate = SelectionCounts() ? 1.0f - _cprSelectionProfile->GetTireWearRate() : _fCurrentTireWearRate;
}

void CarStatValues::UpdateCarGripValues() {
    _fCurrentTireGrip = _cprCurrentProfile ? _cprCurrentProfile->GetTireGrip() : 0;
    _fSelectedTireGrip = SelectionCounts() ? _cprSelectionProfile->GetTireGrip() : _fCurrentTireGrip;
}

void CarStatValues::UpdateCarSmokeValues() {
    _fCurrentSmokeOutput = _cprCurrentProfile ? _cprCurrentProfile->GetTireSmoke() : 0;
    _fSelectedSmokeOutput = SelectionCounts() ? _cprSelectionProfile->GetTireSmoke() : _fCurrentSmokeOutput;
}

void CarStatValues::UpdateCarRepValues() {
    _fCurrentCarRep = _cprCurrentProfile ? _cprCurrentProfile->GetCarRepBonus() : 0;
    _fSelectedCarRep = SelectionCounts() ? _cprSelectionProfile->GetCarRepBonus() : _fCurrentCarRep;
}

float CarStatValues::MaxTorqueValue() {
    return Largest(Engines(), [](const EngineAsset& e) { return e._fHighPerfMaxTorque; });
}
// Reads the low-performance figure while MaxTorqueValue reads the high-performance one, so the
// pair spans engines from their weakest to their strongest tune.
float CarStatValues::MinTorqueValue() {
    return Smallest(Engines(), [](const EngineAsset& e) { return e._fLowPerfMaxTorque; });
}
float CarStatValues::MaxCarCoolingValue() {
    return Largest(Engines(), [](const EngineAsset& e) { return e._sacEngineHeatLoss._MaxValue; });
}
float CarStatValues::MinCarCoolingValue() {
    return Smallest(Engines(), [](const EngineAsset& e) { return e._sacEngineHeatLoss._MinValue; });
}
// The twin of MinTireWearValue: the largest wear rate.
float CarStatValues::MaxTireWearValue() {
    return Largest(Rubbers(), [](const RubberAsset& r) { return r._fTireWearRate; });
}
// A raw wear rate, not turned round like the panel's fields. To compare the two, take it from 1: a
// raw 0.2 corresponds to 0.8 there.
float CarStatValues::MinTireWearValue() {
    return Smallest(Rubbers(), [](const RubberAsset& r) { return r._fTireWearRate; });
}
float CarStatValues::MaxSmokeOutputValue() {
    return Largest(Rubbers(), [](const RubberAsset& r) { return r._fTireSmokeRate; });
}
float CarStatValues::MinSmokeOutputValue() {
    return Smallest(Rubbers(), [](const RubberAsset& r) { return r._fTireSmokeRate; });
}
float CarStatValues::MaxTireGripValue() {
    return Largest(Rubbers(), [](const RubberAsset& r) { return r._fTireFrictionStatistic; });
}
float CarStatValues::MinTireGripValue() {
    return Smallest(Rubbers(), [](const RubberAsset& r) { return r._fTireFrictionStatistic; });
}
