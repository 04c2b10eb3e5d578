/*
 * Checks the player profile by calling it directly: the values a new one starts with, changes of
 * money, points and reputation, cars and work items, race results, and resetting, repairing,
 * comparing and cloning. Nearly all tests begin with a ProfileTestEnvironment, which resets the
 * service hooks, installs the fake catalogue, stops the clock and clears the live profile; a test
 * then replaces the single hooks it cares about. The profile's events are static and shared, so an
 * EventLog has to be built after the environment, whose constructor drops all subscribers. Where a
 * log is created relative to the profile decides whether the events raised by creation are part of
 * the record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "profile/PlayerProfile.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Records the profile's change events in arrival order, with the money stored at the moment.
struct EventLog {
    struct Entry {
        std::string what;
        // storedMoney is the live profile's balance read inside the callback, or -1 when no
        // profile is live. Comparing it with oldValue and newValue shows whether an event was
        // raised before or after the balance was written.
        float oldValue, newValue, storedMoney;
    };
    std::vector<Entry> entries;
    // Counts notifications, not cars: it says how often the event fired and nothing about the
    // length of the car list.
    int carCount = 0;
    std::vector<std::shared_ptr<CarProfile>> activeCars;

    // The callbacks capture this, and the same address is the key for unsubscribing, so a log has
    // to stay where it was built while it is subscribed.
    EventLog() {
        ProfileSave::OnMoneyChange->Subscribe(this, [this](float o, float n) {
            entries.push_back({"money", o, n, ProfileSave::Live() ? ProfileSave::Live()->GetPlayerMoney() : -1});
        });
        ProfileSave::OnRewardPointsChange->Subscribe(this, [this](float o, float n) {
            // Points events record the money balance as well, not the points balance, so
            // storedMoney can't be compared with oldValue here.
            entries.push_back({"points", o, n, ProfileSave::Live() ? ProfileSave::Live()->GetPlayerMoney() : -1});
        });
        ProfileSave::OnCarCountChange->Subscribe(this, [this] { ++carCount; });
        ProfileSaveEvents::_evtOnActiveCarChange->Subscribe(
            this, [this](const std::shared_ptr<CarProfile>& car) { activeCars.push_back(car); });
    }
    // The events outlive the log, so a subscription left behind would write into a destroyed
    // object when the next event fires.
    ~EventLog() {
        ProfileSave::OnMoneyChange->Unsubscribe(this);
        ProfileSave::OnRewardPointsChange->Unsubscribe(this);
        ProfileSave::OnCarCountChange->Unsubscribe(this);
        ProfileSaveEvents::_evtOnActiveCarChange->Unsubscribe(this);
    }
};

// Covers the bare constructor, which differs from CreateDefault: no cars, no money and analogue
// steering, where a created default has two cars, 1500 and digital steering.
TEST(ProfileSave, ConstructorDefaults) {
    ProfileTestEnvironment env;
    ProfileSave p;
    EXPECT_TRUE(p._crpCarProfile.empty());
    EXPECT_EQ(p.DrivingControlSize, 0.5f);
    EXPECT_EQ(p.FreestyleTabSelectedRaceSelect, 1);
    EXPECT_EQ(p.ChallengeTabSelectedSummary, 1);
    EXPECT_TRUE(p._bFirstRace);
    EXPECT_TRUE(p._bFirstTimeInGarage);
    // The environment already supplies an application version, so an unset value shows that
    // constructing a profile does not record it; CreateDefault does.
    EXPECT_FALSE(p.LastGameVersion.has_value());
    EXPECT_EQ(p.CarriedDate, DateTime::MinValue());
    EXPECT_EQ(p.carControlSteerControlMethod, SteerControlMethod::Analogue);
    // Fatal on failure because the lines below dereference these pointers.
    ASSERT_TRUE(p.Internals && p.Vouchers && p.PlayerPlates && p.LastRacePrizeInformation && p.LastRewardPointsInfo);
    EXPECT_EQ(p.Internals->PlayerMoney, 0.0f);
    EXPECT_FALSE(p.Internals->LevelSaveManger);
    EXPECT_FALSE(p.Internals->FreestyleStatsTracker);
    EXPECT_EQ(p.Internals->PortInfo->CurrentPortProgress, PortInfo::PortProgress::None);
    EXPECT_EQ(p.Internals->LastSeenFeatureVersion, "");
    EXPECT_EQ(p.LastRewardPointsInfo->prizeClaimTime, DateTime::MinValue());
    EXPECT_TRUE(p.PlayerPlates->m_plates.empty());
}

TEST(ProfileSave, NewPlayerHasTheDefaults) {
    ProfileTestEnvironment env;
    // The two whole numbers are the bounds for the random number of races; the hook below
    // recognises exactly this pair.
    ProfileServices::Hooks().racePrizeConfig = [] { return ProfileHooks::RacePrizeConfig{3, 6, 0.5f}; };
    // Answers 5 only when asked for the range 3 to 6 and otherwise returns the lower argument. The
    // 5 expected further down therefore proves that both bounds arrive in the right order: swapped
    // bounds would give 6.
    ProfileServices::Hooks().randomRange = [](int min, int max) { return min == 3 && max == 6 ? 5 : min; };
    // Subscribed before the profile exists, because the events under test are raised while it is
    // being created.
    EventLog events;

    auto p = ProfileSave::CreateDefault();

    EXPECT_EQ(p->GetPlayerMoney(), 1500.0f);
    EXPECT_EQ(p->GetPlayerRep(), 0.0f);
    // Fatal on failure, since the following lines index both cars.
    ASSERT_EQ(p->GetNumberOfPlayerCars(), 2);
    EXPECT_EQ(p->_crpCarProfile[0]->UniqueID, 0);
    EXPECT_TRUE(p->_crpCarProfile[0]->IsTaxi());
    EXPECT_EQ(p->_crpCarProfile[1]->UniqueID, 1);
    EXPECT_EQ(p->_crpCarProfile[1]->_strCarChassisName(), "03_Hatch");
    // The taxi holds id 0 and comes first in the list, yet the hatch with id 1 is the car a new
    // player drives.
    EXPECT_EQ(p->GetActiveCarID(), 1);
    EXPECT_EQ(p->ActiveCarProfile(), p->_crpCarProfile[1]);
    EXPECT_EQ(events.carCount, 2);
    // Two cars are added but one active car event arrives, so adding the taxi does not announce it
    // as active.
    ASSERT_EQ(events.activeCars.size(), 1u);
    EXPECT_EQ(events.activeCars[0], p->_crpCarProfile[1]);
    EXPECT_TRUE(events.entries.empty()) << "the starting money is stored without an event";

    EXPECT_FALSE(p->EnableThreeDTouch);
    EXPECT_EQ(p->_fEffectsVolume, 0.8333f);
    EXPECT_EQ(p->_fUIVolume, 0.8333f);
    EXPECT_EQ(p->_fMusicVolume, 0.8333f);
    EXPECT_EQ(p->DrivingControlSize, 0.5f);
    EXPECT_EQ(p->ThreeDTouchSensitivity, 0.0f);
    EXPECT_EQ(p->carControlSteerControlMethod, SteerControlMethod::Digital);
    EXPECT_EQ(p->carControlAccelControlMethod, AccelControlMethod::Digital);
    EXPECT_EQ(p->carControlSteerAssist, 0.85f);
    EXPECT_EQ(p->carControlDriftAssist, 1.0f);
    EXPECT_EQ(p->carControlGyroSensitivity, 4.0f);
    EXPECT_TRUE(p->Vouchers->Vouchers.empty());
    // The value comes from the random range hook above, stored as a float.
    EXPECT_EQ(p->LastRacePrizeInformation->NumRacesLeftForPrize, 5.0f);
    // Exact equality works because the environment's clock stands still; with a running clock the
    // claim time would lie a little after the start.
    EXPECT_EQ(p->LastRacePrizeInformation->PrizeClaimTime, ProfileTestEnvironment::kStart);
    EXPECT_EQ(p->LastGameVersion, "2.4.0");
    ASSERT_EQ(p->PlayerPlates->m_plates.size(), 1u);
    EXPECT_EQ(p->PlayerPlates->m_plates[0]->ID, 0);
    EXPECT_TRUE(p->PlayerPlates->m_plates[0]->IsDefault);
}

TEST(ProfileSave, ResetKeepsUnlocksWorkAndStatistics) {
    ProfileTestEnvironment env;
    auto p = ProfileSave::CreateDefault();
    p->_unlockedUnlocks = {1, 2};
    // These fields are written directly, without going through the setters, so the test begins
    // from plain stored values.
    p->Internals->PlayerRewardPoints = 40;
    p->Internals->PlayerStarUnlockCount = 3;
    // The balance and the extra car below are moved away from their defaults, so that finding 1500
    // and two cars afterwards can only come from the reset.
    p->SetPlayerMoney(10);
    p->_crpCarProfile.push_back(std::make_shared<CarProfile>());
    std::vector<std::string> analytics;
    // Installed after CreateDefault so that the list holds just what ResetSave itself reports. The
    // expected list has one entry, so a second analytics event would fail the test as well.
    ProfileServices::Hooks().analyticsEvent = [&](std::string_view name) { analytics.emplace_back(name); };

    p->ResetSave();

    EXPECT_EQ(analytics, std::vector<std::string>{"ResetSave"});
    EXPECT_EQ(p->GetPlayerMoney(), 1500.0f);
    EXPECT_EQ(p->GetNumberOfPlayerCars(), 2);
    // Unlocks, reward points and stars survive the reset while money and cars go back to their
    // starting values. New fields need a decision about which of the two groups they belong to.
    EXPECT_EQ(p->_unlockedUnlocks, (std::set<int32_t>{1, 2}));
    EXPECT_EQ(p->GetPlayerRewardPoints(), 40.0f);
    EXPECT_EQ(p->GetTotalUnlockedStars(), 3);
}

TEST(ProfileSave, MoneyAndPointEventsCarryOldAndNewBeforeTheChange) {
    ProfileTestEnvironment env;
    // The profile has to be live, otherwise the log would store -1 as the balance. Creating it
    // before the log keeps creation events out of the record.
    auto p = env.LiveDefault();
    EventLog events;

    EXPECT_TRUE(p->AddMoney(250));
    EXPECT_TRUE(p->SetPlayerMoney(100));
    EXPECT_TRUE(p->AddRewardPoints(30));
    EXPECT_TRUE(p->SetPlayerRewardPoints(12.5f));
    // Takes the balance from 100 to exactly 0, which is accepted; a change is refused only when
    // the result falls below zero.
    EXPECT_TRUE(p->AddMoney(-100));

    // One row per call above. The first reads: 250 is added to 1500, so the event carries 1500 and
    // 1750 while the balance is still 1500. The two points rows both show a balance of 100, left
    // by SetPlayerMoney.
    struct Expected {
        const char* what;
        float oldValue, newValue, storedMoney;
    } expected[] = {
        {"money", 1500, 1750, 1500}, {"money", 1750, 100, 1750}, {"points", 0, 30, 100},
        {"points", 30, 12.5f, 100},  {"money", 100, 0, 100},
    };
    // Fatal on failure, because the loop indexes both sequences with the same counter.
    ASSERT_EQ(events.entries.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(events.entries[i].what, expected[i].what) << i;
        EXPECT_EQ(events.entries[i].oldValue, expected[i].oldValue) << i;
        EXPECT_EQ(events.entries[i].newValue, expected[i].newValue) << i;
        EXPECT_EQ(events.entries[i].storedMoney, expected[i].storedMoney) << i << ": the listener sees the old value";
    }
    // Confirms that the last announced values were stored in the end, as the events alone only
    // prove what was promised.
    EXPECT_EQ(p->GetPlayerMoney(), 0.0f);
    EXPECT_EQ(p->GetPlayerRewardPoints(), 12.5f);
}

TEST(ProfileSave, NonFiniteAndBelowZeroChangesAreRefusedWithoutEvents) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    // Non-zero starting values let the below-zero cases miss by a small step: 50 points minus 51
    // gives -1. They also make an accidental reset to zero visible.
    p->SetPlayerRewardPoints(50);
    p->SetPlayerRep(200);
    EventLog events;
    Platform::LogCapture log;

    // Each operation returns the result of the profile call, so one loop can hold all the setters
    // to the same contract: false, nothing stored, no event.
    struct Case {
        const char* name;
        std::function<bool()> op;
    } cases[] = {
        {"AddMoney NaN", [&] { return p->AddMoney(kNaN); }},
        {"AddMoney +inf", [&] { return p->AddMoney(kInf); }},
        {"AddMoney -inf", [&] { return p->AddMoney(-kInf); }},
        {"AddMoney below zero", [&] { return p->AddMoney(-1e9f); }},
        {"SetPlayerMoney NaN", [&] { return p->SetPlayerMoney(kNaN); }},
        {"SetPlayerMoney inf", [&] { return p->SetPlayerMoney(kInf); }},
        {"SetPlayerMoney negative", [&] { return p->SetPlayerMoney(-1); }},
        {"AddRewardPoints NaN", [&] { return p->AddRewardPoints(kNaN); }},
        {"AddRewardPoints inf", [&] { return p->AddRewardPoints(kInf); }},
        {"AddRewardPoints below zero", [&] { return p->AddRewardPoints(-51); }},
        {"SetPlayerRewardPoints NaN", [&] { return p->SetPlayerRewardPoints(kNaN); }},
        {"SetPlayerRewardPoints negative", [&] { return p->SetPlayerRewardPoints(-0.5f); }},
        {"SetPlayerRep NaN", [&] { return p->SetPlayerRep(kNaN); }},
        {"SetPlayerRep inf", [&] { return p->SetPlayerRep(-kInf); }},
        {"AddPlayerRep NaN", [&] { return p->AddPlayerRep(kNaN, true); }},
        {"AddCarRep inf", [&] { return p->AddCarRep(kInf); }},
    };
    for (auto& c : cases) {
        // Read again for each case, so that one operation wrongly changing a value does not make
        // all later cases fail too.
        const float money = p->GetPlayerMoney(), points = p->GetPlayerRewardPoints(), rep = p->GetPlayerRep();
        // Car reputation is watched because AddPlayerRep with true also passes the amount on to
        // the active car; a refusal must stop both halves.
        const float carRep = p->ActiveCarProfile()->GetCarRep();
        events.entries.clear();
        EXPECT_FALSE(c.op()) << c.name;
        EXPECT_EQ(p->GetPlayerMoney(), money) << c.name;
        EXPECT_EQ(p->GetPlayerRewardPoints(), points) << c.name;
        EXPECT_EQ(p->GetPlayerRep(), rep) << c.name;
        EXPECT_EQ(p->ActiveCarProfile()->GetCarRep(), carRep) << c.name;
        // The log listens to money and points but not to reputation, so for the reputation cases
        // this says nothing about their own change event.
        EXPECT_TRUE(events.entries.empty()) << c.name;
    }
    // A sum that overflows to infinity is refused too.
    ASSERT_TRUE(p->SetPlayerMoney(std::numeric_limits<float>::max()));
    // The largest finite float was accepted as a balance just before. Both operands are finite, so
    // testing the argument alone would let this through; the sum has to be tested.
    EXPECT_FALSE(p->AddMoney(std::numeric_limits<float>::max()));
    EXPECT_EQ(p->GetPlayerMoney(), std::numeric_limits<float>::max());
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Error, "[Profile save] money was nan, can't save"));
}

// The player's reputation and the active car's are separate totals, and the flag in AddPlayerRep
// decides whether the car shares in the amount.
TEST(ProfileSave, ReputationGoesToTheActiveCarUnlessTaxiAndReportsLevelUps) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    int levelUps = 0;
    // One level per 100 reputation, cut down to a whole number: 60 is level 0 and 120 is level 1.
    // The second call below is thus the one that crosses a level.
    ProfileServices::Hooks().repLevelFromRep = [](float rep) { return std::optional<int>(static_cast<int>(rep / 100)); };
    ProfileServices::Hooks().analyticsLevelUp = [&] { ++levelUps; };

    EXPECT_TRUE(p->AddPlayerRep(60, true));
    EXPECT_EQ(levelUps, 0);
    EXPECT_TRUE(p->AddPlayerRep(60, true));
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(p->GetPlayerRep(), 120.0f);
    EXPECT_EQ(p->ActiveCarProfile()->GetCarRep(), 120.0f);
    // With false the player goes to 125 while the car stays at 120.
    EXPECT_TRUE(p->AddPlayerRep(5, false));
    EXPECT_EQ(p->ActiveCarProfile()->GetCarRep(), 120.0f);

    // Id 0 is the taxi. The player still gains, 125 plus 10 giving 135, although the flag asks for
    // the car to be credited.
    p->SetActiveCarID(0);
    EXPECT_TRUE(p->AddPlayerRep(10, true));
    EXPECT_EQ(p->_crpCarProfile[0]->GetCarRep(), 0.0f) << "the taxi earns no car reputation";
    EXPECT_EQ(p->GetPlayerRep(), 135.0f);
}

TEST(ProfileSave, MechanicStaysOnceEarned) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    // Places the border at 5000 reputation: level 50 there and 49 below, which is where the
    // mechanic becomes available.
    ProfileServices::Hooks().repLevelFromRep = [](float rep) { return std::optional<int>(rep >= 5000 ? 50 : 49); };
    EXPECT_FALSE(p->Mechanic());
    // The setter ignores its argument, so passing false can't take the mechanic away.
    p->SetMechanic(false);
    EXPECT_TRUE(p->Mechanic()) << "writing the property always sets it";

    // A new profile is needed because the first one already has the flag set and could no longer
    // show it being earned.
    auto q = env.LiveDefault();
    q->SetPlayerRep(5000);
    EXPECT_TRUE(q->Mechanic());
    // Drops the level back to 49. The answer stays true because it rests on the flag kept in
    // Internals and not on the current level alone.
    q->SetPlayerRep(0);
    EXPECT_TRUE(q->Mechanic());
    EXPECT_TRUE(q->Internals->Mechanic);
}

TEST(ProfileSave, CarsByIdActiveFallbackAndAdding) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    // An id of -1 asks for the active car, here the hatch.
    EXPECT_EQ(p->GetCar(-1), p->_crpCarProfile[1]);
    // GetCar returns null for an id not in the list, whereas ActiveCarProfile falls back to the
    // first car. Callers of GetCar must test the result.
    EXPECT_EQ(p->GetCar(7), nullptr);
    // Written straight into Internals to create a state in which the active id matches no car.
    p->Internals->ActiveCarProfileID = 7;
    EXPECT_EQ(p->ActiveCarProfile(), p->_crpCarProfile[0]) << "an unknown active id falls back to the first car";
    EXPECT_EQ(p->GetCarByType("03_Hatch"), p->_crpCarProfile[1]);
    EXPECT_EQ(p->GetCarByType("99_None"), nullptr);
    p->_crpCarProfile[1]->CustomPlateID = 42;
    EXPECT_EQ(p->GetCarProfileWithPlate(42), p->_crpCarProfile[1]);

    Platform::LogCapture log;
    EXPECT_FALSE(p->AddCarToPlayer(nullptr));
    EXPECT_TRUE(log.Contains("null car profile passed to be saved"));
    auto third = std::make_shared<CarProfile>();
    EXPECT_TRUE(p->AddCarToPlayer(third));
    // Ids 0 and 1 are taken, so the new car receives 2, and it is written into the object the
    // caller passed in.
    EXPECT_EQ(third->UniqueID, 2);

    // After a removal the next car does not reuse an id still in the list.
    EXPECT_TRUE(p->RemoveCarFromPlayer(p->_crpCarProfile[1]));
    auto fourth = std::make_shared<CarProfile>();
    p->AddCarToPlayer(fourth);
    EXPECT_EQ(fourth->UniqueID, 3);

    ProfileSave empty;
    // The fallback to the first car needs a car, so with an empty list the result is null.
    EXPECT_EQ(empty.ActiveCarProfile(), nullptr);
    EXPECT_EQ(empty._cprTaxiProfile(), nullptr);
    EXPECT_EQ(empty.ToString(), "Taxi ID: none\nCash: 0\nRep: 0");
    EXPECT_EQ(p->ToString(), "Taxi ID: 0\nCash: 1500\nRep: 0");
}

TEST(ProfileSave, SettingTheActiveCarTakesTheCatalogueName) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    EventLog events;
    // The stored name differs from the catalogue's, so the next check can tell an update from a
    // name that was already right. Making a car active overwrites whatever name it had.
    p->_crpCarProfile[0]->_strGivenCarName = "Old name";
    p->SetActiveCarID(0);
    EXPECT_EQ(p->_crpCarProfile[0]->_strGivenCarName, "Yellow Cab");
    ASSERT_EQ(events.activeCars.size(), 1u);
    EXPECT_EQ(events.activeCars[0], p->_crpCarProfile[0]);
}

TEST(ProfileSave, StarsCountOnlyWhenNew) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    const std::string level = "ConcreteRiver_Challenge_01";
    // The last argument decides whether a missing challenge entry may be created; without it the
    // star is refused and nothing is counted.
    EXPECT_FALSE(p->AddStarToChallenge(level, 0, false)) << "no entry and none created";
    EXPECT_TRUE(p->AddStarToChallenge(level, 1, true));
    // Star 1 is already earned, so the call reports false and the total stays at 1. The return
    // value says whether the star is new.
    EXPECT_FALSE(p->AddStarToChallenge(level, 1, true));
    EXPECT_EQ(p->GetTotalUnlockedStars(), 1);
    // Without an index the call takes a star that is still open. Star 1 is earned, so two more
    // calls succeed and the third finds none left, with the total at 3.
    EXPECT_TRUE(p->AddStarToChallenge(level, true));
    EXPECT_TRUE(p->AddStarToChallenge(level, true));
    EXPECT_FALSE(p->AddStarToChallenge(level, true));
    EXPECT_EQ(p->GetTotalUnlockedStars(), 3);
    // Permission to create an entry is not enough: the level name has to be a known one.
    EXPECT_FALSE(p->AddStarToChallenge("Unknown_Level", 0, true));
}

TEST(ProfileSave, RaceResults) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    std::string level = "ShippingYard_Freestyle_01";
    bool tournament = false;
    // The hooks capture level and tournament by reference, so assigning to the variables below
    // changes what the profile sees in the next call.
    ProfileServices::Hooks().levelToLoad = [&] { return level; };
    ProfileServices::Hooks().tournamentInGame = [&] { return tournament; };
    ProfileServices::Hooks().activeSceneName = [] { return std::string("Arena_Duel"); };

    p->OnFreestyleFinish(300, 40, 2500, 0.66f);
    // The record stays shared with the profile, which is why the later checks read new totals
    // through stats without fetching it again.
    auto stats = p->LevelManager().GetLevelData<LevelGeneralStatistics>(level, false, false);
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->TimesPlayed, 1);
    EXPECT_EQ(stats->Top10BestScores, std::vector<float>{2500});
    EXPECT_EQ(stats->TopMoneyEarned, 300.0f);
    EXPECT_EQ(stats->TotalRepEarned, 40.0f);
    EXPECT_EQ(p->GetPlayerMoney(), 1800.0f);
    EXPECT_EQ(p->GetPlayerRep(), 40.0f);
    EXPECT_EQ(p->GetFreestyleStatsTracker().Internals->PlayerScoreHistory, std::vector<float>{2500});

    tournament = true;
    p->OnFreestyleFinish(500, 10, 100, 0);
    EXPECT_EQ(p->GetPlayerMoney(), 1800.0f) << "tournament races pay no money";
    EXPECT_EQ(p->GetPlayerRep(), 50.0f);
    EXPECT_EQ(stats->TimesPlayed, 2);
    // The best amount rises to 500 although the tournament paid nothing: the statistics record
    // what was earned, not what was credited.
    EXPECT_EQ(stats->TopMoneyEarned, 500.0f);

    level = "ConcreteRiver_Challenge_01";
    tournament = false;
    p->OnChallengeModeComplete(100, 5, 900, 61.5f, 2, true);
    auto timing = p->LevelManager().GetLevelData<LevelGeneralTimingStatistics>(level, false, false);
    ASSERT_TRUE(timing);
    EXPECT_EQ(timing->Top10BestTimes, std::vector<float>{61.5f});
    EXPECT_EQ(timing->Top10BestScores, std::vector<float>{900});
    EXPECT_EQ(p->GetTotalUnlockedStars(), 2);
    p->OnChallengeModeComplete(100, 5, 950, 50.0f, 7, false);
    EXPECT_EQ(timing->Top10BestTimes.size(), 1u) << "an unfinished challenge reports no time";
    // The first result brought 2 stars. This one asks for 7 and adds just one, since a challenge
    // holds three. Stars count even when the challenge was not finished.
    EXPECT_EQ(p->GetTotalUnlockedStars(), 3);

    tournament = true;
    p->OnMultiplayerFinish(70, 3, 1234);
    // 1800 plus 100 for each of the two challenge results, the unfinished one included, plus 70
    // from this race gives 2070, despite the tournament flag.
    EXPECT_EQ(p->GetPlayerMoney(), 2070.0f) << "head-to-head always pays";
    // Head-to-head results are filed under the active scene's name; level still holds the
    // challenge at this point.
    auto duel = p->LevelManager().GetLevelData<LevelGeneralStatistics>("Arena_Duel", false, false);
    ASSERT_TRUE(duel);
    EXPECT_EQ(duel->TimesPlayed, 1);

    level = "";
    const float money = p->GetPlayerMoney();
    p->OnFreestyleFinish(100, 100, 100, 1);
    EXPECT_EQ(p->GetPlayerMoney(), money) << "an empty level name only counts the event";
    // Two freestyle, two challenge and one head-to-head result, plus the call with the empty level
    // name, make 6.
    EXPECT_EQ(p->_iEventCount, 6);
}

TEST(ProfileSave, WorkListsAndRemoval) {
    ProfileTestEnvironment env;
    auto p = env.LiveDefault();
    auto purchase = std::make_shared<CarPurchaseWorkItem>();
    auto engine = std::make_shared<EnginePurchaseWorkItem>();
    EXPECT_TRUE(p->AddWorkItemToPlayer(purchase));
    EXPECT_FALSE(p->AddWorkItemToPlayer(nullptr));
    // Adding through the car stamps its id on the item, and the item lives in the car's own list
    // rather than the profile's.
    p->_crpCarProfile[1]->AddWorkItem(engine);
    EXPECT_EQ(engine->CarID, 1);
    EXPECT_EQ(p->GetWorkItemsOfType<CarPurchaseWorkItem>().size(), 1u);
    EXPECT_TRUE(p->GetWorkItemsOfType<TireWorkItem>().empty());

    // Removal is asked of the profile, yet it also finds items held by its cars.
    EXPECT_TRUE(p->RemoveWorkItem(engine));
    EXPECT_TRUE(p->_crpCarProfile[1]->_witWorkItems.empty());
    EXPECT_TRUE(p->RemoveWorkItem(purchase));
    // The item has already gone, so a repeated removal returns false and changes nothing.
    EXPECT_FALSE(p->RemoveWorkItem(purchase));
    EXPECT_FALSE(p->RemoveWorkItem(nullptr));
}

TEST(ProfileSave, SameAsComparesFourThings) {
    ProfileTestEnvironment env;
    auto a = ProfileSave::CreateDefault();
    EXPECT_TRUE(a->isSameAs(*a));
    // Separately created defaults count as the same, because values are compared and not object
    // identity.
    auto b = ProfileSave::CreateDefault();
    b->_unlockedUnlocks = {5};
    EXPECT_TRUE(a->isSameAs(*b)) << "only count, reputation, car count and money take part";
    b->CarriedCount = 1;
    EXPECT_FALSE(a->isSameAs(*b));
    auto c = ProfileSave::CreateDefault();
    // Still a different float from 1500, as neighbouring floats at this size lie about 0.0001
    // apart. Passing shows that money is compared with a tolerance, which the difference of 1
    // below exceeds.
    c->Internals->PlayerMoney = 1500.001f;
    EXPECT_TRUE(a->isSameAs(*c));
    c->Internals->PlayerMoney = 1501.0f;
    EXPECT_FALSE(a->isSameAs(*c));
}

TEST(ProfileSave, RepairAfterReadingSetsVersionAndGrantsParts) {
    ProfileTestEnvironment env;
    auto p = ProfileSave::CreateDefault();
    p->LastGameVersion = "1.0.0";
    auto& car = *p->_crpCarProfile[1];
    // With no skins left, HasSkin can only turn true through a grant made by the repair.
    car.SkinProfiles.clear();
    p->OnDeserialized();
    EXPECT_EQ(p->LastGameVersion, "2.4.0");
    // Replaced after the environment installed the catalogue, so the repair has to look up unlocks
    // when it runs. The entry names the skin fitted to the hatch.
    env.Catalogue().skinUnlocks = {{"HatchRed", "03_Hatch_Red", nullptr, 3, 100, 100, "03_Hatch"}};
    // Repair can run more than once on the same profile; this second pass picks up the new entry.
    p->OnDeserialized();
    EXPECT_TRUE(car.HasSkin("03_Hatch_Red")) << "the fitted skin is granted whatever it costs";
}

TEST(ProfileSave, PortProgressNeverGoesDown) {
    PortInfo info;
    info.SetPortProgress(PortInfo::PortProgress::Cloud);
    // The lower step is ignored without an error, so reports may arrive in any order and the
    // furthest progress remains.
    info.SetPortProgress(PortInfo::PortProgress::Local);
    EXPECT_EQ(info.CurrentPortProgress, PortInfo::PortProgress::Cloud);
}

TEST(ProfileSave, CloneSharesSubRecordsAndCopiesCars) {
    ProfileTestEnvironment env;
    auto p = ProfileSave::CreateDefault();
    // Holds on to the car from before the call, because cloning exchanges the entries in the
    // source's own list.
    auto originalCar = p->_crpCarProfile[1];
    auto copy = p->Clone();
    // Money and the other values in Internals are shared after cloning, so a change made through
    // one profile shows in the other. The clone is no independent snapshot.
    EXPECT_EQ(copy->Internals, p->Internals);
    EXPECT_EQ(copy->Vouchers, p->Vouchers);
    EXPECT_NE(p->_crpCarProfile[1], originalCar) << "the source's cars are replaced by the copies too";
    // Both lists end up pointing at the same new car objects, so car changes are shared too.
    EXPECT_EQ(copy->_crpCarProfile[1], p->_crpCarProfile[1]);
    EXPECT_TRUE(*copy == *p);
}

} // namespace
