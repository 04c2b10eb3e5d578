/*
 * Drives the tutorial race from its first lesson to its end and checks when a device is sent to
 * it. Hooks on the race copy what they see in each frame into a record, which the test examines
 * once the race is over. The routing tests turn on one stored mark: absent on a fresh device, 0
 * once the player is routed to the tutorial and 1 when it is done. The last test needs no started
 * game and builds lessons from a JSON file that it writes itself.
 */
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "profile/save/SaveTestFolder.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "car/hud/UIDrivingInfoPanelManager.h"
#include "flow/race/RaceScreen.h"
#include "core/gameplay/GameplayData.h"
#include "core/states/States.h"
#include "flow/race/TutorialPromptState.h"
#include "flow/race/TutorialRouting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "profile/CarProfile.h"
#include "scoring/race/InGameTutorials.h"

namespace {

using Platform::StoredSettings;
namespace UI = Platform::UI;
using Step = InGameTutorials::TutorialState;

// The game started as app/ starts it, on a device of its own (stored settings in a fresh
// data folder).
class TutorialRace : public StartedGameTest {
protected:
    // What a run saw of the tutorial, frame by frame.
    struct Seen {
        std::vector<Step> steps; // each lesson as it began
        int promptFrames = 0;
        bool pausedUnderPrompt = false;
        bool promptOverPlay = false;
        GameMode mode = GameMode::DEFAULT;
        bool readoutsHidden = false;
    };
    // The hooks hold seen by reference, so it must outlive every race run with the returned
    // options.
    RaceOptions Watching(Seen& seen)
    {
        RaceOptions options;
        options.startUp = true;
        options.printMoves = false;
        options.onSetUp = [&seen](RaceSession& session) {
            // Starts true and is turned off by the first readout whose alpha is not 0. A readout
            // without a widget is skipped and does not count against it.
            seen.readoutsHidden = true;
            for (int i = 0; i < UIDrivingInfoPanelManager::kCount; ++i)
                if (UI::Widget* widget = session.screen->info->Widget(static_cast<DrivingInfo>(i)).Get())
                    seen.readoutsHidden = seen.readoutsHidden && widget->Alpha() == 0.0f;
            return true;
        };
        options.onFrame = [&seen](RaceSession&) {
            // Overwritten in each frame, so the mode of the last frame that had gameplay data is
            // the one kept.
            if (GameplayData* data = GameplayData::Instance()) seen.mode = data->gameMode;
            InGameTutorials* tutorials = InGameTutorials::Instance();
            if (!tutorials) return;
            // Only a change is recorded: a lesson that lasts a hundred frames gives one entry,
            // while going back to an earlier lesson would add a second one and break the
            // comparison with the expected list.
            if (seen.steps.empty() || seen.steps.back() != tutorials->ActiveTutorial()) seen.steps.push_back(tutorials->ActiveTutorial());
            if (auto* prompt = dynamic_cast<TutorialPromptState*>(States::current())) {
                ++seen.promptFrames;
                // One paused frame is enough to set this for good, whereas promptOverPlay below
                // holds the answer of the latest prompt frame.
                seen.pausedUnderPrompt = seen.pausedUnderPrompt || Platform::Time::TimeScale() == 0.0f;
                seen.promptOverPlay = prompt->parent() && prompt->parent()->GetStateName() == "InGamePlayState";
            }
        };
        return options;
    }

    // As a member of the derived class it is created after the base has started the game and
    // destroyed before the base stops it.
    SaveTest::DataFolder device;
};

TEST_F(TutorialRace, ANewDeviceRacesTheTutorialFirstAndDrivesThroughEveryLessonToTheRaceEnd)
{
    Seen seen;
    RaceOptions options = Watching(seen);
    std::ostringstream out;
    RaceReport report;
    {
        Platform::LogCapture quiet;
        ASSERT_EQ(RunRaceCommand(out, options), 0) << out.str();
    }
    EXPECT_NE(out.str().find("race: the tutorial comes first on this device"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("tutorial          finished, 7 of 7 lessons"), std::string::npos) << out.str();
    EXPECT_EQ(seen.mode, GameMode::TUTORIAL);
    EXPECT_TRUE(seen.readoutsHidden) << "the tutorial hides the race's readouts";
    // Eight entries for seven lessons: Complete is the state that follows the last one.
    const std::vector<Step> lessons = {Step::HowToDrive,      Step::DoAVevozer,  Step::DoAHandbrake, Step::DoADonut,
                                       Step::Do3Tricks,       Step::TriggerAPowerup, Step::BlowATire, Step::Complete};
    EXPECT_EQ(seen.steps, lessons) << "every lesson in order, each passed by driving";
    EXPECT_GT(seen.promptFrames, 0);
    EXPECT_TRUE(seen.pausedUnderPrompt) << "a prompt pauses the race";
    EXPECT_TRUE(seen.promptOverPlay);
    StoredSettings::Forget(); // the next run reads the device afresh
    // The default of -1 tells a missing mark from a stored 0.
    EXPECT_EQ(StoredSettings::GetInt(TutorialRouting::TutorialKey, -1), 1) << "the race's end marks the tutorial done";

    // The next start goes to the freestyle race.
    Seen again;
    // Runs on the same device folder, so the mark left by the first race decides the route. Two
    // seconds are enough, since only the level, the mode and the readouts are checked.
    RaceOptions next = Watching(again);
    next.seconds = 2.0f;
    report = Run(next);
    EXPECT_EQ(report.level, "ShippingYard_Freestyle_01");
    EXPECT_FALSE(report.tutorial.has_value());
    EXPECT_EQ(again.mode, GameMode::FREESTYLE);
    EXPECT_FALSE(again.readoutsHidden);
}

TEST_F(TutorialRace, TheTutorialRaceBanksTheMovesItsLessonsAskFor)
{
    RaceOptions options;
    // Naming the level goes straight to the tutorial race, without leaning on the start-up
    // routing.
    options.arena = TutorialRouting::kTutorialLevel;
    RaceReport report = Run(options);
    ASSERT_TRUE(report.tutorial.has_value());
    EXPECT_TRUE(report.tutorial->finished);
    EXPECT_GE(report.tutorial->prompts, TutorialOutcome::kSteps);
    EXPECT_EQ(report.car, "15_Taxi") << "the tutorial's own car";
    // A set, because a move may be banked several times and moves beyond the four asked for are
    // allowed.
    std::set<std::string> banked;
    for (const RaceMove& move : report.moves) banked.insert(move.name);
    for (const char* name : {"Vevozer", "Handbrake", "Donut", "Tyre Blowout"}) EXPECT_TRUE(banked.count(name)) << name;
    EXPECT_EQ(StoredSettings::GetInt(TutorialRouting::TutorialKey, -1), 1);
}

TEST_F(TutorialRace, TheRoutingFollowsTheMarkTheCarCountAndTheForce)
{
    ProfileSave::SetLive(ProfileSave::CreateDefault());
    // A reference to the live profile's own list, so the car added further down changes the live
    // profile itself.
    auto& cars = ProfileSave::Live()->_crpCarProfile;
    ASSERT_EQ(cars.size(), 2u) << "a fresh profile";
    EXPECT_TRUE(TutorialRouting::NeedsToGoToTutorial()) << "no mark yet";
    EXPECT_TRUE(TutorialRouting::RouteToTutorial());
    EXPECT_EQ(StoredSettings::GetInt(TutorialRouting::TutorialKey, -1), 0) << "not done until its race ends";
    TutorialRouting::MarkCompleted();
    EXPECT_FALSE(TutorialRouting::RouteToTutorial());
    // Forcing also writes the mark back from 1 to 0, as the next line checks.
    EXPECT_TRUE(TutorialRouting::RouteToTutorial(true)) << "forced";
    EXPECT_EQ(StoredSettings::GetInt(TutorialRouting::TutorialKey, -1), 0);

    // A profile with a third car has played before: the start-up marks the tutorial done.
    cars.push_back(std::make_shared<CarProfile>(*cars.back()));
    // The forced call left the mark at 0, which alone would route to the tutorial, so it is the
    // third car that turns the answer here.
    EXPECT_FALSE(TutorialRouting::RouteToTutorial());
    EXPECT_EQ(StoredSettings::GetInt(TutorialRouting::TutorialKey, -1), 1);
    RaceOptions options;
    options.startUp = true;
    options.seconds = 2.0f;
    EXPECT_EQ(Run(options).level, "ShippingYard_Freestyle_01");
}

TEST_F(TutorialRace, AScriptOrALevelAskedForIsRacedAsAskedOnANewDevice)
{
    RaceOptions options;
    options.startUp = true;
    options.seconds = 2.0f;
    options.arena = "ShippingYard_Challenge_01";
    EXPECT_EQ(Run(options).level, "ShippingYard_Challenge_01");
    // With the arena cleared, the script is the only thing left that can keep the race away from
    // the tutorial.
    options.arena.clear();
    std::string error;
    options.script = RaceScript::Parse("0 0 0.3 0 0\n", error);
    EXPECT_EQ(Run(options).level, "ShippingYard_Freestyle_01");
    // A routing call leaves 0 or 1 behind, as the test above shows, so the missing key is the
    // proof.
    EXPECT_FALSE(StoredSettings::HasKey(TutorialRouting::TutorialKey)) << "the routing never ran";
}

TEST(RaceTutorialContent, BadLessonsAreLeftOutWithALineAndMissingContentFailsClearly)
{
    SaveTest::DataFolder folder;
    // Kept so that the last line can put it back for the tests that follow.
    const std::string original = Platform::Resources::AssetsDirectory();
    const std::filesystem::path root = folder.Root();
    std::filesystem::create_directories(root / "Content");
    // One step of three survives: Fly is not a lesson and 7 is not an object. Of the donut's three
    // hints only the one at 4 stays, as the first has no time and the second a negative one. The
    // wear rate and repeatLastHint hold text where a number and a boolean belong, so both keep
    // their defaults, 2.5 and false.
    std::ofstream(root / "Content" / "TutorialRace.json") << R"({"car": "03_Hatch", "blowATyreWearRate": "fast", "steps": [
        {"step": "Fly", "prompt": "up"},
        {"step": "DoADonut", "prompt": "spin", "repeatLastHint": "yes",
         "hints": [{"text": "no time"}, {"after": -1, "text": "too soon"}, {"after": 4, "text": "keep spinning"}]},
        7]})";
    Platform::Resources::SetAssetsDirectory(root.string());
    Platform::Engine engine;
    RaceTutorial tutorial;
    std::string car;
    {
        Platform::LogCapture log;
        ASSERT_TRUE(tutorial.Build(car));
        EXPECT_TRUE(log.Contains("[Tutorial] 'Fly' is not a lesson; left out"));
        EXPECT_TRUE(log.Contains("[Tutorial] DoADonut: a hint without its time"));
    }
    EXPECT_EQ(car, "03_Hatch");
    InGameTutorials* tutorials = tutorial.Tutorials();
    ASSERT_NE(tutorials, nullptr);
    // Stops the test on a wrong count, because the next line takes element 0.
    ASSERT_EQ(tutorials->Tutorials.size(), 1u);
    const TutorialData& donut = tutorials->Tutorials[0];
    EXPECT_EQ(donut.TargetState, static_cast<int>(Step::DoADonut));
    ASSERT_EQ(donut.Helpers.size(), 1u);
    EXPECT_FLOAT_EQ(donut.Helpers[0].Time, 4.0f);
    EXPECT_FALSE(donut.RepeatLastTutorialHelper);
    EXPECT_FLOAT_EQ(tutorials->BlowATireTutorialTireWearRate, 2.5f) << "the default stands";
    EXPECT_FALSE(donut.Panel.Get()->Object().ActiveSelf()) << "hidden until the lesson opens";

    // The earlier capture ended with its block, so this one holds only the lines of the failing
    // build.
    Platform::LogCapture log;
    RaceTutorial missing;
    EXPECT_FALSE(missing.Build(car, "Content/NoSuchTutorial"));
    EXPECT_TRUE(log.Contains("[Tutorial] no tutorial content at 'Content/NoSuchTutorial'"));
    Platform::Resources::SetAssetsDirectory(original);
}

} // namespace
