// The platform's achievements of the signed-in account (the device's copy and a store beside
// it) and the advertising identifier's request.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "TempFolder.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/services/AdvertisingId.h"
#include "platform/services/GameServices.h"

namespace {

using Platform::AchievementProgress;
using Platform::GameServices;

// Gives lists a fixed order by id, so tests can compare them whatever order the services return.
// Were an id repeated, its last entry would win.
std::map<std::string, double> AsMap(const std::vector<AchievementProgress>& list)
{
    std::map<std::string, double> out;
    for (const auto& p : list) out[p.id] = p.percent;
    return out;
}

// A store that answers at once with what it holds, or not at all while away.
class FakeStore : public Platform::AchievementStore {
public:
    std::map<std::string, double> held;
    bool away = false;
    std::vector<std::pair<std::string, double>> reports;
    // Calls back before returning. While away it reports failure with an empty list, even though
    // `held` still has entries.
    void Load(std::function<void(bool, std::vector<AchievementProgress>)> done) override
    {
        std::vector<AchievementProgress> out;
        for (const auto& [id, p] : held) out.push_back({id, p});
        done(!away, away ? std::vector<AchievementProgress>{} : out);
    }
    void Report(const std::string& id, double percent, std::function<void(bool)> done) override
    {
        // Attempts are recorded even while away, so a test that counts reports after the store
        // returns must clear them first.
        reports.emplace_back(id, percent);
        // A missing id starts at 0, and a lower report never replaces a higher one, the same rule
        // the device's copy follows.
        if (!away) held[id] = std::max(held[id], percent);
        // Callers may pass an empty function, which would throw if called.
        if (done) done(!away);
    }
};

// Runs each test with a signed-in account and a data folder of its own. GameServices and
// DataDirectory are static, so whatever SetUp sets has to be undone in TearDown or it would reach
// the next test.
class Achievements : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Log::SetConsoleEnabled(false);
        // Set before the services are used, so the achievements file is read and written in the
        // temporary folder.
        Platform::DataDirectory::Set(folder.Path());
        GameServices::Reset();
        GameServices::SetAccount("player-7", "Seven");
        GameServices::SetSignedIn(true);
    }
    void TearDown() override
    {
        // The store is given as a plain pointer to a local of the test body, so it is taken out
        // before the services are touched again.
        GameServices::SetAchievementStore(nullptr);
        GameServices::Reset();
        Platform::DataDirectory::Set("");
    }
    // Asks for the list and runs one frame, because the answer is delivered at a frame start. A
    // missing answer and a refusal both leave `answered` false and fail the test.
    std::map<std::string, double> Load()
    {
        std::map<std::string, double> out;
        bool answered = false;
        GameServices::LoadAchievements([&](bool ok, std::vector<AchievementProgress> list) {
            answered = ok;
            out = AsMap(list);
        });
        engine.RunFrame(0.02f);
        EXPECT_TRUE(answered);
        return out;
    }
    // Declared before the engine and so destroyed after it: the folder outlasts whatever the
    // engine does while closing.
    ServicesTest::TempFolder folder;
    Platform::Engine engine;
};

TEST_F(Achievements, ProgressIsClampedKeptPerAccountAndNeverGoesDown)
{
    // Rows build on each other: level5 goes to 40, stays there when 25 arrives, then rises to 100.
    // A `kept` of -1 means the id must not appear at all.
    const struct {
        const char* id;
        double percent;
        bool accepted;
        double kept;
    } reports[] = {
        {"level5", 40, true, 40},   {"level5", 25, true, 40},  {"level5", 100, true, 100},
        {"cars3", 150, true, 100},  {"earn1", -20, true, 0},   {"earn2", std::nan(""), false, -1},
        {"", 50, false, -1},        {"earn3", std::numeric_limits<double>::infinity(), false, -1},
    };
    for (const auto& r : reports) {
        std::vector<bool> answers;
        GameServices::ReportProgress(r.id, r.percent, [&](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(answers.empty()) << "answers come at the next frame start";
        engine.RunFrame(0.02f);
        EXPECT_EQ(answers, std::vector<bool>{r.accepted}) << r.id;
        const auto local = AsMap(GameServices::LocalAchievements());
        if (r.kept >= 0) EXPECT_DOUBLE_EQ(local.at(r.id), r.kept) << r.id;
        else EXPECT_EQ(local.count(r.id), 0u) << r.id;
    }
    // Only level5, cars3 and earn1 were accepted; the empty id, NaN and infinity left no entry.
    EXPECT_EQ(Load().size(), 3u);

    // Another account on the device starts from nothing; signed out, nothing is answered.
    GameServices::SetAccount("player-8");
    EXPECT_TRUE(Load().empty());
    GameServices::SetSignedIn(false);
    // Starts as true, so the test passes only if the report's callback really runs and says false.
    // The load's callback can only turn it back to true, so neither request may succeed.
    bool answered = true;
    GameServices::ReportProgress("level5", 10, [&](bool ok) { answered = ok; });
    GameServices::LoadAchievements([&](bool ok, std::vector<AchievementProgress>) { answered = answered || ok; });
    engine.RunFrame(0.02f);
    EXPECT_FALSE(answered);
    GameServices::SetAccount("player-7");
    GameServices::SetSignedIn(true);
    EXPECT_DOUBLE_EQ(Load().at("level5"), 100) << "kept on the device across accounts";
}

TEST_F(Achievements, TheStoreAndTheDeviceMergeToTheHigherProgress)
{
    FakeStore store;
    GameServices::ReportProgress("level5", 60, {}); // before the store: the device's only
    engine.RunFrame(0.02f);
    store.held = {{"level5", 30}, {"cars3", 80}};
    GameServices::SetAchievementStore(&store);
    // For level5 the device's 60 beats the store's 30, and cars3 is known only to the store.
    EXPECT_EQ(Load(), (std::map<std::string, double>{{"cars3", 80}, {"level5", 60}}));
    // Progress for cars3 is not sent back, since the store already holds 80.
    EXPECT_EQ(store.reports, (std::vector<std::pair<std::string, double>>{{"level5", 60}})) << "what the store lacked goes up";
    EXPECT_DOUBLE_EQ(AsMap(GameServices::LocalAchievements()).at("cars3"), 80) << "and the device keeps the store's";

    // Away: the device's copy answers and keeps new progress; the next load brings it up.
    store.away = true;
    GameServices::ReportProgress("earn1", 25, {});
    engine.RunFrame(0.02f);
    // The store's failure does not fail the load: the device still lists level5, cars3 and the new
    // earn1.
    EXPECT_EQ(Load().size(), 3u);
    store.away = false;
    store.reports.clear();
    Load();
    // After the earlier merge both sides agree on level5 and cars3, so only earn1 is behind in the
    // store.
    EXPECT_EQ(store.reports, (std::vector<std::pair<std::string, double>>{{"earn1", 25}}));
    EXPECT_DOUBLE_EQ(store.held.at("earn1"), 25);
}

TEST_F(Achievements, ADamagedCopyIsKeptAsideAndCountsAsNone)
{
    const std::string path = Platform::DataDirectory::DataPath(GameServices::kLocalAchievementsFile);
    // Three kinds of damage: text cut off, a list where an object belongs, and accounts of the
    // wrong type.
    for (const char* text : {"{\"accounts\": ", "[1, 2]", "{\"accounts\": 5}"}) {
        SCOPED_TRACE(text);
        // Removes the copy left by the previous text, so each round proves that its own damage was
        // set aside.
        std::filesystem::remove(path + ".corrupt");
        ServicesTest::WriteRaw(path, text);
        Platform::LogCapture log;
        EXPECT_TRUE(Load().empty());
        EXPECT_TRUE(log.Contains("[GameServices] the achievements file is damaged"));
        EXPECT_EQ(ServicesTest::ReadRaw(path + ".corrupt"), text);
    }
    // Entries of a wrong type are left out, the rest read.
    ServicesTest::WriteRaw(path, R"({"accounts": {"player-7": {"a": 50, "b": "x", "c": 250}}})");
    // The text value is dropped, and 250 is clamped to 100 on reading just as it is on reporting.
    EXPECT_EQ(Load(), (std::map<std::string, double>{{"a", 50}, {"c", 100}}));
}

TEST(AdvertisingIdentifier, TheAnswerComesAtTheNextFrameStart)
{
    Platform::Engine engine;
    std::vector<std::string> answers;
    auto ask = [&] {
        Platform::AdvertisingId::Request([&](const std::string& id, bool tracking, const std::string& error) {
            answers.push_back(id + "|" + (tracking ? "on" : "off") + "|" + error);
        });
    };
    ask();
    EXPECT_TRUE(answers.empty());
    engine.RunFrame(0.02f);
    // With no answer set, the request still completes, with an empty id, tracking off and a
    // reason.
    EXPECT_EQ(answers, std::vector<std::string>{"|off|no advertising identifier on this device"});
    Platform::AdvertisingId::SetAnswer({"ad-1234", true, ""});
    ask();
    engine.RunFrame(0.02f);
    EXPECT_EQ(answers.back(), "ad-1234|on|");
    EXPECT_EQ(Platform::AdvertisingId::Requests(), 2);
    // The count returns to zero with a new engine, although the first engine is still alive.
    Platform::Engine other;
    EXPECT_EQ(Platform::AdvertisingId::Requests(), 0) << "each engine has its own";
}

} // namespace
