/*
 * Puts races through the harness and checks banked moves and totals, alert layout, driving
 * activity, repeatability, refusals, name lookup and the nitro power-up. Most tests fill a
 * RaceOptions, record into captured locals from the onSetUp and onFrame hooks where they need to
 * watch the run, and assert on those locals and the RaceReport afterwards. The refusal tests call
 * RunRace directly because they read the text it writes. Two tests never call the harness: one
 * parses script text, the other spawns a car and inspects its player record.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "catalogue/CarSpawner.h"
#include "catalogue/PlayerManager.h"
#include "flow/GameStartup.h"
#include "flow/race/RaceHarness.h"
#include "flow/race/RaceScript.h"
#include "vehicle/scene/RUVEXCar.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "profile/ProfileSave.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/moves/ColliderMonitor.h"
#include "scoring/boosts/CarBoost.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/UIAlertReward.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Label.h"

namespace {

class Race : public StartedGameTest {
protected:
    // Tallies the report's moves by name. Callers index the returned map with operator[], so a
    // move that was never banked reads as 0 and fails its expectation normally.
    static std::map<std::string, int> Count(const RaceReport& report)
    {
        std::map<std::string, int> count;
        for (const auto& move : report.moves) ++count[move.name];
        return count;
    }
};

TEST_F(Race, TheDemonstrationDriverBanksABurnoutADriftADonutAndASpin)
{
    RaceOptions options;
    options.seconds = 25.0f;
    RaceReport report = Run(options);
    auto count = Count(report);
    EXPECT_GE(count["Vevozer"], 1);
    EXPECT_GE(count["Drift"], 1);
    EXPECT_GE(count["Donut"], 1);
    // Any one of the three names is enough: the spin may be banked as a 180, a 360 or a handbrake
    // turn.
    EXPECT_GE(count["180"] + count["360"] + count["Handbrake"], 1);
    float banked = 0.0f;
    int reputation = 0, stars = 0;
    // The totals are rebuilt from the individual moves, so a move counted twice or left out of the
    // report's own score or reputation shows up as a difference.
    for (const auto& move : report.moves) banked += move.score, reputation += move.reputation, stars += move.rating;
    EXPECT_FLOAT_EQ(report.score, banked) << "the total is what the alerts banked";
    EXPECT_EQ(report.reputation, reputation) << "each move's own reputation and one a star";
    EXPECT_GT(stars, 0);
    EXPECT_GE(report.reputation, stars);
    EXPECT_EQ(report.car, "15_Taxi");
    EXPECT_EQ(report.level, "ShippingYard_Freestyle_01");
}

// Moves banked while another's alert is up show below it: once the list has settled, no two
// alerts on the screen stand closer than an alert's height, so none covers another's name.
TEST_F(Race, MoveAlertsUpAtOnceStandOneBelowTheOther)
{
    auto Name = [](const UIAlertReward& alert) { return alert.label.Get() ? alert.label.Get()->Text() : std::string("?"); };
    RaceOptions options;
    options.seconds = 20.0f;
    // Maps each alert now up to the session time at which it was first seen up. Alerts that are no
    // longer up are erased, so a later showing starts its wait again.
    std::map<const UIAlertReward*, float> upSince;
    int together = 0;
    std::string overlaps;
    options.onFrame = [&](RaceSession& session) {
        std::vector<UIAlertReward*> settled;
        for (UIAlertReward* alert : Platform::SceneObject::FindObjectsOfType<UIAlertReward>()) {
            const bool up = alert->alertState == UIAlertState::Presenting || alert->alertState == UIAlertState::Holding;
            if (!up) {
                upSince.erase(alert);
                continue;
            }
            // try_emplace leaves an existing entry alone, so the stored time stays that of the
            // first frame. An alert first seen at 5.0 s counts as settled from about 5.3 s.
            auto [at, fresh] = upSince.try_emplace(alert, session.time);
            if (session.time - at->second >= 0.3f) settled.push_back(alert); // past the list's shuffle
        }
        // Counts frames with at least two settled alerts. Without the later check that this is
        // above zero, a race that never showed two at once would pass with nothing compared.
        if (settled.size() >= 2) ++together;
        for (std::size_t a = 0; a < settled.size(); ++a)
            for (std::size_t b = a + 1; b < settled.size(); ++b) {
                const float gap = std::fabs(settled[a]->GetTransform().LocalPosition().y - settled[b]->GetTransform().LocalPosition().y);
                // The 5% slack absorbs small position differences: with a height of 100, a gap of
                // 95 passes and one of 94 is reported. Every overlap is added to one string, so a
                // failure lists all of them with their times.
                if (gap < settled[a]->height * 0.95f)
                    overlaps += std::to_string(session.time) + " s: " + Name(*settled[a]) + " and " + Name(*settled[b]) + " " + std::to_string(gap) + " apart; ";
            }
    };
    Run(options);
    EXPECT_GT(together, 0) << "no two move alerts were up at once";
    EXPECT_TRUE(overlaps.empty()) << overlaps;
}

// Past the end of its first round (22.5 s) the demonstration goes on driving: every stretch of
// four seconds has the car moving and its pedals pressed.
TEST_F(Race, TheDemonstrationDrivesTheWholeRace)
{
    RaceOptions options;
    options.seconds = 52.0f;
    // Thirteen stretches of 4 s cover the 52 s race. Each slot keeps the highest value seen in its
    // stretch, so one frame above the limit is enough for that stretch to pass.
    float fastest[13] = {};
    float pedals[13] = {};
    options.onFrame = [&](RaceSession& session) {
        // Truncation picks the stretch: 51.9 s gives 12, the last slot. A frame at 52.0 s gives
        // 13, which the next line drops before it can index past the arrays.
        int stretch = static_cast<int>(session.time / 4.0f);
        if (stretch < 0 || stretch >= 13) return;
        // The absolute value lets reversing count as moving.
        fastest[stretch] = std::max(fastest[stretch], std::fabs(session.car->speedKMH()));
        pedals[stretch] = std::max(pedals[stretch], session.car->accelerate());
    };
    Run(options);
    for (int i = 0; i < 13; ++i) {
        EXPECT_GT(fastest[i], 5.0f) << "from " << 4 * i << " s";
        EXPECT_GT(pedals[i], 0.3f) << "from " << 4 * i << " s";
    }
    RaceScript demonstration = RaceScript::Demonstration();
    // Looks up the same moment two rounds later, which has to land on the same key of the script.
    EXPECT_EQ(demonstration.At(0.6f).brake, demonstration.At(0.6f + 2.0f * demonstration.repeatEvery).brake);
    EXPECT_GT(demonstration.repeatEvery, demonstration.Length()) << "a round ends before the next begins";
}

// The first race of a process too: nothing the last race's driver held reaches the next.
TEST_F(Race, TheSameRaceEndsInTheSameState)
{
    RaceOptions options;
    // Ends up holding the hash of the 12 s race, because 12 is the last length the loop runs.
    std::uint64_t twelve = 0;
    for (float seconds : {6.0f, 12.0f}) {
        options.seconds = seconds;
        // Both runs share one process and identical options, so any state left over from the first
        // would make the second differ in hash, moves or score.
        RaceReport first = Run(options);
        RaceReport second = Run(options);
        EXPECT_EQ(first.stateHash, second.stateHash) << seconds << " s";
        EXPECT_EQ(first.moves.size(), second.moves.size());
        EXPECT_EQ(first.score, second.score);
        twelve = first.stateHash;
    }
    options.seconds = 11.0f;
    // Guards against a hash that is constant: a race one second shorter has to give another value,
    // or the equalities above would prove nothing.
    EXPECT_NE(Run(options).stateHash, twelve) << "the hash follows the state";
}

TEST_F(Race, BadChoicesAreRefusedWithALine)
{
    // Each row is built to be refused for one reason. Atlantis appears twice to check both the
    // level list and the arena list of the same message. /dev/zero never ends, so its row can
    // finish only if reading stops at the size limit. NaN needs its own row because it compares
    // false with both ends of the range, and a plain "below 0 or above 86400" test would let it
    // through.
    const struct {
        const char* arena;
        const char* car;
        const char* script;
        float seconds;
        const char* says;
    } cases[] = {
        {"Atlantis", "", "", 60.0f, "no level or arena named Atlantis; levels: ShippingYard_Freestyle_01 (Dockside Jam), "},
        {"Atlantis", "", "", 60.0f, "; arenas: ShippingYard, ConcreteRiver, Rurozazizi"},
        {"", "Hovercraft", "", 60.0f, "no car named Hovercraft; cars: 15_Taxi (Metro Cab), 03_Hatch (Pipit), "},
        {"", "", "/nonexistent/script.txt", 60.0f, "cannot read /nonexistent/script.txt"},
        {"", "", "/dev/zero", 60.0f, "/dev/zero: a script is at most 1024 KiB"},
        {"", "", "", -5.0f, "the clock runs 0 to 86400 s, not -5"},
        {"", "", "", std::nanf(""), "the clock runs 0 to 86400 s"},
        {"", "", "", 1e9f, "the clock runs 0 to 86400 s"},
    };
    for (const auto& c : cases) {
        // Built afresh for each row, so one row's bad choice cannot cause the next row's refusal.
        RaceOptions options;
        options.arena = c.arena;
        options.car = c.car;
        options.scriptPath = c.script;
        options.seconds = c.seconds;
        std::ostringstream out;
        Platform::LogCapture quiet;
        RaceReport report = RunRace(out, options);
        EXPECT_FALSE(report.ran) << c.says;
        // The expected text is matched anywhere in the output, so a row may give just a fragment
        // of the line.
        EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    }
}

// A frame time so short that the clock would take more frames than a race holds is refused
// before any frame is counted (the count once overflowed an int).
TEST_F(Race, AClockOfTooManyFramesIsRefused)
{
    RaceOptions options;
    // 86400 s is the longest clock accepted, so the refusal has to come from the frame count:
    // 86400 / 0.000001 is about 86 billion frames, far beyond a 32-bit int.
    options.seconds = 86400.0f;
    options.frameTime = 1e-6f;
    std::ostringstream out;
    Platform::LogCapture quiet;
    RaceReport report = RunRace(out, options);
    EXPECT_FALSE(report.ran);
    EXPECT_NE(out.str().find("frames are too many for one race"), std::string::npos) << out.str();
}

// The shown names of levels and cars are taken as well as their ids, in any case.
TEST_F(Race, ShownNamesPickTheLevelAndTheCar)
{
    RaceOptions options;
    // One second is enough, since only the chosen level and car are checked.
    options.seconds = 1.0f;
    options.printMoves = false;
    options.arena = "storm DRAIN";
    options.car = "Ironhorn";
    RaceReport report = Run(options);
    EXPECT_EQ(report.level, "ConcreteRiver_Freestyle_01");
    EXPECT_EQ(report.car, "22_Muscle");
    // An arena's id is accepted here as well as a level's shown name, and the report gives the
    // level that was picked in it. The options are reused, so both choices are overwritten.
    options.arena = "ShippingYard";
    options.car = "metro cab";
    report = Run(options);
    EXPECT_EQ(report.level, "ShippingYard_Freestyle_01");
    EXPECT_EQ(report.car, "15_Taxi");
}

TEST(RaceScriptText, KeysAreHeldUntilTheNextAndBadLinesAreNamed)
{
    std::string error;
    // Covers a comment line, a blank line, a trailing comment and the optional sixth number, the
    // gear. Only three lines hold keys, hence the size check below.
    auto script = RaceScript::Parse("# warm up\n0 0 0 0 0\n\n1.5 -0.5 1 0 0 # go\n3 0 0 1 0.99 -1\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->keys.size(), 3u);
    // Keys switch without blending. At 1.4 s the key from 0 s still holds, so the throttle is
    // exactly 0; interpolating towards the key at 1.5 s would give about 0.93.
    EXPECT_EQ(script->At(1.4f).throttle, 0.0f);
    EXPECT_EQ(script->At(1.5f).steer, -0.5f);
    EXPECT_EQ(script->At(2.9f).throttle, 1.0f);
    // The last key is at 3 s, and its values still hold at 10 s.
    EXPECT_EQ(script->At(10.0f).handbrake, 0.99f);
    EXPECT_EQ(script->At(10.0f).gear, -1);
    // Line numbers in the messages start at 1. The nan row expects only the line prefix, leaving
    // open which complaint the parser makes about it.
    const struct {
        const char* text;
        const char* says;
    } bad[] = {
        {"0 0 0 0\n", "line 1: expected"},
        {"0 0 0 0 0\nfast 1 1 0 0\n", "line 2: expected"},
        {"0 2 0 0 0\n", "line 1: a value is out of range"},
        {"0 0 1.5 0 0\n", "out of range"},
        {"0 0 0 0 0 2\n", "out of range"},
        {"0 0 0 0 0 up\n", "gear is a whole number"},
        {"0 0 0 0 0 1 extra\n", "unexpected \"extra\""},
        {"2 0 0 0 0\n1 0 0 0 0\n", "line 2: time goes back"},
        {"nan 0 0 0 0\n", "line 1: "},
        {"0 0 0 0 -0.5\n", "out of range"},
    };
    for (const auto& c : bad) {
        // Cleared so that a message left by the previous row cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(RaceScript::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.text << " gave: " << error;
    }
}

// Every car the factory builds after start-up carries its crash and close-call sensors, its
// monitors and its blow-out managers, all registered in its player record.
TEST_F(Race, ACarBuiltAfterStartUpCarriesItsMonitors)
{
    Platform::Engine engine;
    EXPECT_TRUE(Platform::Resources::HasTemplate("DisposableManagers/CarMonitor"));
    EXPECT_TRUE(Platform::Resources::HasTemplate("DisposableManagers/CarMoveMonitor"));
    // A default profile and a reset PlayerManager are put in place before the spawn, so the record
    // read below is the one this spawn fills.
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    PlayerManager::Reset();
    auto spawnPoint = Platform::SceneObject::Create("CarSpawner");
    Platform::SceneObject* car = spawnPoint->AddComponent<CarSpawner>()->SpawnPlayerCar();
    ASSERT_NE(car, nullptr);
    auto player = PlayerManager::LocalPlayer();
    ASSERT_EQ(player->car.Get(), car->GetComponent<Ruvex::RUVEXCar>());
    EXPECT_NE(player->Get<CarMonitor>(PlayerRole::CarMonitor), nullptr);
    EXPECT_NE(player->Get<CarMoveMonitor>(PlayerRole::CarMoveMonitor), nullptr);
    EXPECT_NE(player->engineBlowoutManager.Get(), nullptr);
    EXPECT_NE(player->tyreBlowoutManager.Get(), nullptr);
    // Asserted rather than expected because the layer mask comparison below dereferences the same
    // component.
    ASSERT_NE(car->GetComponent<ColliderMonitor>(), nullptr);
    // The close-call sensor is a trigger capsule with a ColliderMonitor of its own, separate from
    // the one on the car's root object. Both have to watch the same layers.
    auto* capsule = car->GetComponentInChildren<Platform::CapsuleCollider>(true);
    ASSERT_NE(capsule, nullptr);
    EXPECT_TRUE(capsule->IsTrigger());
    auto* closeCalls = capsule->Object().GetComponent<ColliderMonitor>();
    ASSERT_NE(closeCalls, nullptr);
    EXPECT_TRUE(closeCalls->colliderIsTrigger);
    EXPECT_EQ(closeCalls->layerMask, car->GetComponent<ColliderMonitor>()->layerMask);
    PlayerManager::Reset();
}

} // namespace

namespace {

// The game's cars take the nitro power-up: the boosts run, bank their "Nitro" move and end it,
// so the next power-up can start.
TEST_F(Race, TheRaceCarsNitroRunsItsBoostsAndEnds)
{
    RaceOptions options;
    options.seconds = 20.0f;
    bool bound = false, started = false;
    // Negative means not seen yet. Each is set once, so they keep the first frame on which the
    // boost ran and the first on which the power-up was over.
    float boostedAt = -1.0f, endedAt = -1.0f;
    options.onSetUp = [&](RaceSession& session) {
        CarBoost* boost = session.car->Object().GetComponentInChildren<CarBoost>(true);
        // Checks the link in both directions: the manager points to this boost and the boost
        // points back to the manager.
        bound = boost && session.rewardManager->carBoost.Get() == boost && boost->carRewardManager.Get() == session.rewardManager;
        return true;
    };
    options.onFrame = [&](RaceSession& session) {
        RewardManager& manager = *session.rewardManager;
        CarBoost* boost = manager.carBoost.Get();
        if (!started && session.time >= 4.0f) {
            started = true;
            // The meter is filled before the start because the test expects the longest nitro,
            // which goes with a full meter.
            manager.powerUpLevel = static_cast<float>(manager.powerUpLevelMax);
            manager.StartPowerUp(PowerUp::Nitro);
        }
        if (boost && boost->isBoosting && boostedAt < 0.0f) boostedAt = session.time;
        // The end is looked for only after a boost has been seen; otherwise the idle state before
        // the start would count as the end.
        if (boostedAt >= 0.0f && endedAt < 0.0f && manager.powerUpState == PowerUp::Null) endedAt = session.time;
    };
    RaceReport report = Run(options);
    EXPECT_TRUE(bound) << "each car carries its boosts, bound to its reward manager";
    EXPECT_GE(boostedAt, 4.0f);
    // With a boost first seen at 4.02 s, the end has to come after 13.02 s, which the 20 s race
    // leaves room for.
    EXPECT_GT(endedAt, boostedAt + 9.0f) << "a full meter's nitro lasts its longest";
    EXPECT_EQ(std::count_if(report.moves.begin(), report.moves.end(), [](const RaceMove& m) { return m.name == "Nitro"; }), 1);
}

} // namespace
