/*
 * Checks the table of dated real-life events with its unseen-events badge, and the reputation
 * summary that animates a bar and level labels. The event tests load CSV text into
 * RealLifeEventDatabase through static calls, then read back the surviving rows; the badge
 * compares those names with the profile's seen list. The summary tests share a fixture that puts
 * thresholds, reputation and labels in place before the first frame, because the widget takes its
 * starting state from them. After that, SetReputation only sets a goal, and running engine frames
 * moves the bar and the level towards it.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "profile/ProfileTestSupport.h"
#include "progression/events/RealLifeEventDatabase.h"
#include "progression/levels/RepLevelManager.h"
#include "progression/ui/UIReputationSummary.h"

namespace {

using Platform::SceneObject;
using Cells = std::vector<std::string>;

// Doubled quotes inside a quoted cell collapse to one. An empty line still yields one empty cell,
// and a trailing comma yields a final empty one, so the cell count is the number of separating
// commas plus one.
TEST(RealLifeEvents, LinesSplitAtCommasOutsideQuotes) {
    const std::pair<const char*, Cells> cases[] = {
        {"a,\"b, with comma\",c", {"a", "b, with comma", "c"}},
        {"a,\"say \"\"hi\"\"\",c", {"a", "say \"hi\"", "c"}},
        {"\"last\"", {"last"}},
        {"a,,c", {"a", "", "c"}},
        {"a,b,", {"a", "b", ""}},
        {"", {""}},
    };
    for (const auto& [line, cells] : cases) EXPECT_EQ(RealLifeEventDatabase::SplitLine(line), cells) << line;
}

TEST(RealLifeEvents, TodaysEventsStayYesterdaysGoAndBadLinesCostOnlyThemselves) {
    ProfileTestEnvironment env; // the clock stands at 2024-03-01
    Platform::Engine engine;
    Platform::Clock::SetLocalOffsetMinutes(0);
    Platform::LogCapture log;
    // Columns are matched by trimmed header name, since the badge test loads them in another
    // order. Two of six rows survive: l2 is a day before the clock, l3 lacks two-digit day and
    // month, the comma row is blank, and l5 repeats a name although its date is upcoming. The
    // carriage return after Park must not reach the location.
    RealLifeEventDatabase::CreateDatabaseFromText(
        "Link, Name ,Date,Description,Location\n"
        "l1,Today,01/03/24,\"Big, loud\\nshow\",Here\n"
        "l2,Yesterday,29/02/24,old,There\n"
        "l3,Broken,1/3/24,bad date,There\n"
        ",,,,\n"
        "l4,Later,15/06/24,fine,Park\r\n"
        "l5,Today,02/03/24,duplicate,Here\n");
    const auto events = RealLifeEventDatabase::RetrieveRealLifeEventDataList();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Today");
    EXPECT_EQ(events[0].description, "Big, loud\nshow");
    EXPECT_EQ(events[0].link, "l1");
    EXPECT_EQ(events[0].date, *DateTime::FromParts(2024, 3, 1));
    EXPECT_EQ(events[1].name, "Later") << "read past the bad date";
    EXPECT_EQ(events[1].location, "Park");
    EXPECT_TRUE(log.Contains("the date '1/3/24' is not dd/MM/yy"));
    EXPECT_TRUE(log.Contains("Real Life Event database already contains Real Life Event with name: Today"));
    // 31 February fits the pattern but is no calendar day. Year 50 reads as 1950, while 24 and 30
    // in these tests read as 2024 and 2030.
    EXPECT_EQ(RealLifeEventDatabase::ParseDate("31/02/24"), std::nullopt);
    EXPECT_EQ(RealLifeEventDatabase::ParseDate("01/01/50")->Year(), 1950);
}

TEST(RealLifeEvents, TheShippedTableReadsAndTheBadgeCountsTheUnseen) {
    Platform::Engine engine; // the live profile is the engine's
    ProfileTestEnvironment env;
    auto profile = env.LiveDefault();
    const auto shipped = RealLifeEventDatabase::RetrieveRealLifeEventDataList();
    EXPECT_GE(shipped.size(), 3u) << "the invented events of 2027 are all upcoming in 2024";
    RealLifeEventDatabase::CreateDatabaseFromText("Name,Date\nA,01/01/30\nB,01/01/30\nC,01/01/30\n");
    auto object = SceneObject::Create("Badge");
    auto label = SceneObject::Create("Label")->AddComponent<Platform::UI::Label>();
    // Kept inactive while the label and seen list are set, because activation itself makes the
    // first count: three events less B gives 2.
    object->SetActive(false);
    auto badge = object->AddComponent<RealLifeEventNotificationHandler>();
    badge->notificationLabel = label.get();
    profile->seenRealLifeEventList = {"B"};
    object->SetActive(true);
    EXPECT_EQ(badge->shownCount, 2);
    EXPECT_EQ(label->Text(), "2");
    EXPECT_TRUE(object->ActiveSelf());
    profile->seenRealLifeEventList = {"A", "B", "C"};
    badge->Refresh();
    EXPECT_FALSE(object->ActiveSelf()) << "all seen: hidden";
}

class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile = env.LiveDefault();
        auto levels = SceneObject::Create("Levels")->AddComponent<RepLevelManager>();
        // Running totals of the spans below: 0, 100, 100+150, 250+200. A reputation of 300 is
        // therefore level 3 with 50 of 200 earned.
        levels->_iTotalRepLevelsNeeded = {0, 100, 250, 450};
        levels->_iRepLevelsNeeded = {0, 100, 150, 200};
        profile->SetPlayerRep(40);
        widget = SceneObject::Create("Summary")->AddComponent<UIReputationSummary>().get();
        front = SceneObject::Create("Front")->AddComponent<Platform::UI::Label>().get();
        level = SceneObject::Create("Level")->AddComponent<Platform::UI::Label>().get();
        widget->repEarnedUILabelFront = front;
        widget->repLevelUILabel = level;
        engine.RunFrame(0.02f);
    }
    ProfileTestEnvironment env;
    Platform::Engine engine;
    std::shared_ptr<ProfileSave> profile;
    UIReputationSummary* widget = nullptr;
    Platform::UI::Label *front = nullptr, *level = nullptr;
};

TEST_F(SummaryTest, AReputationInTheLevelMovesOnlyTheBar) {
    EXPECT_EQ(front->Text(), "40/100");
    EXPECT_FLOAT_EQ(widget->BarValue(), 0.4f);
    widget->SetReputation(90);
    engine.RunFrames(200, 0.02f);
    EXPECT_EQ(widget->currentRepLevel, 1);
    EXPECT_EQ(widget->levelSteps, 0);
    EXPECT_EQ(front->Text(), "90/100");
    EXPECT_FLOAT_EQ(widget->BarValue(), 0.9f);
    widget->SetReputation(40);
    engine.RunFrames(50, 0.02f);
    EXPECT_EQ(front->Text(), "90/100") << "the start's reputation again: nothing";
}

TEST_F(SummaryTest, TwoLevelsUpStepTwiceEachFromAnEmptyBar) {
    std::vector<float> barsAtStep;
    widget->SetReputation(300); // level 3, 50 of 200
    int lastLevel = 1;
    // Sampling after each single frame catches the bar in the very frame the level changes;
    // running frames in bulk would miss the empty bar.
    for (int i = 0; i < 600; ++i) {
        engine.RunFrame(0.02f);
        if (widget->currentRepLevel != lastLevel) {
            barsAtStep.push_back(widget->BarValue());
            lastLevel = widget->currentRepLevel;
        }
    }
    EXPECT_EQ(widget->levelSteps, 2);
    EXPECT_EQ(barsAtStep, (std::vector<float>{0.0f, 0.0f})) << "each new level starts empty";
    EXPECT_EQ(level->Text(), "3");
    EXPECT_EQ(front->Text(), "50/200");
    EXPECT_FLOAT_EQ(widget->BarValue(), 0.25f);
}

} // namespace
