/*
 * Checks the garage's stats panel and its race button. The panel holds a current and a selected
 * set of figures: the current ones come from the active car, the selected ones from the garage's
 * shown car or, on a custom panel, from the panel's own profile. It refreshes when enabled, when
 * told to, and a frame after a selection event. A press of the button opens one of three warnings
 * or, when none applies, goes on through a StorePanels hook.
 */
#include "StoreFixture.h"
#include "catalogue/garage/CarStatValues.h"
#include "catalogue/garage/CheckCarAvailable.h"
#include "catalogue/garage/GarageCarManager.h"
#include "core/states/States.h"
#include "platform/engine/SceneObject.h"

namespace {

using Platform::SceneObject;
using Type = ActionDescription::ActionType;

class StatsPanelTest : public StoreTest {
protected:
    // The panel refreshes while the component is being added, so whatever it is meant to show has
    // to be set up before this call. The objects list holds a reference to the panel's object for
    // the length of the test.
    std::shared_ptr<CarStatValues> Panel() {
        auto object = SceneObject::Create("Stats");
        objects.push_back(object);
        return object->AddComponent<CarStatValues>();
    }
    std::vector<std::shared_ptr<SceneObject>> objects;
};

TEST_F(StatsPanelTest, WithoutAGarageTorqueAndPowerAreZeroAndTheRestShowTheActiveCarTwice) {
    auto panel = Panel(); // enabled: refreshed at once
    // Torque and power need the garage even for the active car, whose weight and tyre figures are
    // filled without it.
    EXPECT_EQ(panel->_fCurrentTourque, 0);
    EXPECT_EQ(panel->_fSelectedTourque, 0);
    EXPECT_EQ(panel->_fCurrentHorsePower, 0);
    EXPECT_EQ(panel->_fSelectedMaxHorsePower, 0);
    EXPECT_FLOAT_EQ(panel->_fCurrentCarWeight, starter->GetCarWeight());
    EXPECT_GT(panel->_fCurrentCarWeight, 0);
    EXPECT_EQ(panel->_fSelectedCarWeight, panel->_fCurrentCarWeight);
    // Wear is shown as 1 minus the rate, so a lower wear rate gives a higher figure.
    EXPECT_FLOAT_EQ(panel->_fCurrentTireWearRate, 1.0f - starter->GetTireWearRate());
    EXPECT_EQ(panel->_fSelectedTireGrip, panel->_fCurrentTireGrip);
    EXPECT_EQ(panel->_fSelectedCarCoolign, panel->_fCurrentCarCooling);
    EXPECT_EQ(panel->_fSelectedCarRep, panel->_fCurrentCarRep);
}

TEST_F(StatsPanelTest, TheSelectionIsTheShownCarWithItsPreviewsSideBySideWithTheActiveCar) {
    auto garageObject = SceneObject::Create("Garage");
    objects.push_back(garageObject);
    auto garage = garageObject->AddComponent<GarageCarManager>();
    // The order matters: the previews are set first, UpdateTrackedCars then brings the shown car
    // in line with them, and the panel is made last because it reads that car as soon as it is
    // enabled.
    garage->SetEngineMods("03_Hatch_Engine_I4T", 1.0f, -1);
    garage->SetTireMods("03_Semi", -1, false, nullptr);
    garage->UpdateTrackedCars();
    auto panel = Panel();
    const auto& shown = garage->GetPrimaryCarTracker()->_crpSpawnedCarProfile;
    ASSERT_NE(shown, nullptr);
    EXPECT_FLOAT_EQ(panel->_fCurrentTourque, starter->GetCarTorque());
    EXPECT_FLOAT_EQ(panel->_fSelectedTourque, shown->GetCarTorque());
    EXPECT_GT(panel->_fSelectedTourque, panel->_fCurrentTourque) << "the turbo engine, fully upgraded";
    EXPECT_FLOAT_EQ(panel->_fSelectedMaxHorsePower, shown->GetCarMaxHorsePower());
    EXPECT_FLOAT_EQ(panel->_fSelectedTireGrip, shown->GetTireGrip());
    EXPECT_NE(panel->_fSelectedTireGrip, panel->_fCurrentTireGrip);

    // A custom panel keeps its own selection; one with no chassis shows the active car twice.
    panel->m_custom = true;
    panel->_cprSelectionProfile = std::make_shared<CarProfile>();
    panel->UpdateCarStats();
    EXPECT_EQ(panel->_fSelectedTourque, panel->_fCurrentTourque);
    EXPECT_EQ(panel->_fSelectedTireGrip, panel->_fCurrentTireGrip);
    EXPECT_EQ(panel->_fSelectedCarWeight, panel->_fCurrentCarWeight);
}

TEST_F(StatsPanelTest, ASelectionRefreshesOneFrameLater) {
    auto panel = Panel();
    // No refresh would write a negative weight, so -1 tells whether one has run.
    panel->_fCurrentCarWeight = -1;
    StorePanels::Get().onStoreItemSelection.Raise(nullptr);
    EXPECT_EQ(panel->_fCurrentCarWeight, -1) << "not in the same frame";
    // Raising the event only schedules the refresh; these frames give it the time to run.
    engine->RunFrames(2, 0.02f);
    EXPECT_GT(panel->_fCurrentCarWeight, 0);
}

TEST_F(StatsPanelTest, RangesOverTheCatalogue) {
    // The search for the smallest starts from the largest float, the same value
    // MinSmokeOutputValue returns below when there is nothing to compare.
    float hiTorque = 0, loWear = 3.4028235e38f;
    for (const auto& [name, e] : content->Engines.Parts) hiTorque = std::max(hiTorque, e._fHighPerfMaxTorque);
    for (const auto& [name, r] : content->Tires.Rubbers) loWear = std::min(loWear, r._fTireWearRate);
    EXPECT_EQ(CarStatValues::MaxTorqueValue(), hiTorque);
    EXPECT_EQ(CarStatValues::MinTireWearValue(), loWear);
    EXPECT_LE(CarStatValues::MinTorqueValue(), CarStatValues::MaxTorqueValue());
    EXPECT_LE(CarStatValues::MinTireGripValue(), CarStatValues::MaxTireGripValue());
    // Takes the catalogue away so that the range functions have nothing to go through: the maximum
    // is then 0 and the minimum the largest float. Install puts the catalogue back.
    content->Uninstall();
    EXPECT_EQ(CarStatValues::MaxSmokeOutputValue(), 0.0f) << "no factory";
    EXPECT_EQ(CarStatValues::MinSmokeOutputValue(), 3.4028235e38f);
    content->Install();
}

// The garage's race button and its three warnings.
class CheckCarTest : public StatsPanelTest {
protected:
    void SetUp() override {
        StatsPanelTest::SetUp();
        auto object = SceneObject::Create("RaceButton");
        objects.push_back(object);
        for (auto* panel : {&noCar, &taxi, &lowTyre}) {
            *panel = SceneObject::Create("Warning");
            (*panel)->SetActive(false);
            objects.push_back(*panel);
        }
        button = object->AddComponent<CheckCarAvailable>();
        // The button is given plain pointers, while the fixture's shared pointers keep the
        // warnings alive.
        button->_uipNoCarWarning = noCar.get();
        button->_uipTaxiWarning = taxi.get();
        button->_uipLowTireWarning = lowTyre.get();
        button->_stlTargetState.StateName = "RaceSelectState";
        // Counts how often a press lets the player go on. The hook captures this, and
        // StoreTest::TearDown replaces the whole StorePanels value, so it does not outlive the
        // fixture.
        StorePanels::Get().setRaceSelectReturnState = [this](BaseState*) { ++wentOn; };
    }
    // Names the open warning, or gives an empty string when none is open, and then closes all
    // three so that the next press is judged by itself.
    std::string Opened() {
        std::string out = noCar->ActiveSelf() ? "noCar" : taxi->ActiveSelf() ? "taxi" : lowTyre->ActiveSelf() ? "lowTyre" : "";
        for (auto* panel : {&noCar, &taxi, &lowTyre}) (*panel)->SetActive(false);
        return out;
    }
    std::shared_ptr<CheckCarAvailable> button;
    std::shared_ptr<SceneObject> noCar, taxi, lowTyre;
    int wentOn = 0;
};

TEST_F(CheckCarTest, WornTyresWarnOnceUntilACarIsEquipped) {
    // A lower wear value means a more worn tyre: 0.19 warns and 0.2 already passes.
    struct Case {
        float wear;
        const char* first;
        const char* second;
    } cases[] = {{0.19f, "lowTyre", ""}, {0.2f, "", ""}, {0.9f, "", ""}};
    for (const auto& c : cases) {
        // The flag is static and outlives both the button and the test, so each case has to clear
        // it.
        CheckCarAvailable::_bHasLowTireWarningBeenShown = false;
        starter->SetTireWear(c.wear, "");
        const int before = wentOn;
        button->Released();
        EXPECT_EQ(Opened(), c.first) << c.wear;
        button->Released();
        EXPECT_EQ(Opened(), c.second) << c.wear;
        // A press that opens a warning does not go on. Two silent presses count 2, a warning
        // followed by a silent press counts 1.
        EXPECT_EQ(wentOn - before, std::string(c.first).empty() ? 2 : 1) << c.wear;
    }
    // The flag is still clear here, since the last case, at 0.9, opened no warning; this press can
    // therefore warn without a reset.
    starter->SetTireWear(0.1f, "");
    button->Released();
    EXPECT_EQ(Opened(), "lowTyre");
    StorePanels::Get().onCarStoreItemAction.Raise(nullptr, Type::BUY);
    button->Released();
    EXPECT_EQ(Opened(), "") << "a buy does not reset the warning";
    StorePanels::Get().onCarStoreItemAction.Raise(nullptr, Type::EQUIP);
    button->Released();
    EXPECT_EQ(Opened(), "lowTyre") << "an equip does";
}

TEST_F(CheckCarTest, NoCarAndUnusableCarsAreReportedFirst) {
    // Worn enough for the low-tyre warning, so the other two have to come before it in the presses
    // below.
    starter->SetTireWear(0.05f, "");
    auto coupe = Item<CarGamePlayItem>("07_Coupe_Car");
    coupe->SetUnlocked(true);
    profile->SetPlayerMoney(1e6f);
    profile->SetPlayerRewardPoints(1e6f);
    // The repair gives the starter a work item, whose end is then moved ten minutes on so that it
    // is still running when the button is pressed.
    ASSERT_TRUE(Item<EngineGamePlayItem>("03_Hatch_Engine_I4")->ApplyAction(ActionDescription(Type::REPAIR)));
    // Work that stops the car's use (a repair in progress) makes it unusable.
    LastWork(*starter)->_dtmTimeOfEnd = *LastWork(*starter)->_dtmTimeOfEnd.AddMinutes(10);
    button->Released();
    EXPECT_EQ(Opened(), "taxi");
    // An id that belongs to no car in the profile leaves the player without an active car,
    // although the starter's repair is still pending.
    profile->Internals->ActiveCarProfileID = 99;
    button->Released();
    EXPECT_EQ(Opened(), "noCar") << "whatever the tyres";
    EXPECT_EQ(wentOn, 0);
}

} // namespace
