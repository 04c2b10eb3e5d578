// The daily counters: merged by day on the trusted clock, kept in "/analytics", sent in one
// batch to the backend, and kept whole when the batch does not go through.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "online/ParseRecords.h"
#include "online/SocialClient.h"
#include "online/VevozerAnalytics.h"
#include "platform/engine/Clock.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "online/RealTimeFrames.h"

namespace {

using nlohmann::json;

// Midnight UTC of the given date. The result of FromParts is dereferenced unchecked, so pass only
// dates that exist in the calendar.
DateTime Day(int year, int month, int day) { return *DateTime::FromParts(year, month, day, 0, 0, 0, 0, DateTimeKind::Utc); }
// Twelve hours in clock ticks, meant to be added to the ticks of a Day. The last test divides it
// by 12 to get one o'clock in the morning.
constexpr std::int64_t kNoonTicks = 12LL * 3600 * Platform::Clock::kTicksPerSecond;

// Gives each test fixed clocks, a data folder of its own and an engine. Tests that send call
// StartServer first and LogIn after it, because StartHttp puts the address the client needs into
// OnlineSettings. A new engine stands for a new run of the game, since the counters' instance
// belongs to the engine.
class Counters : public ::testing::Test {
protected:
    void SetUp() override
    {
        Platform::Log::SetConsoleEnabled(false);
        // 31 December 2026, noon, on the trusted clock; the device's clock is elsewhere.
        Platform::Clock::SetFixedTrusted(Day(2026, 12, 31).Ticks() + kNoonTicks);
        // Almost seven years off the trusted date, so a counter dated by the wrong clock would
        // show up as 2020 in the checks.
        Platform::Clock::SetFixedUtc(Day(2020, 1, 1).Ticks());
        // Today's batch is done, so only the calls of a test send (the daily test clears it).
        Platform::StoredSettings::SetString(VevozerAnalytics::kLastBatchKey, "12/31/2026");
    }
    // Takes things down in order of use: the scene objects while their engine still exists, then
    // the HTTP server before the backend it was built on. The settings and the clock are shared by
    // the whole process, so they are put back for the next test.
    void TearDown() override
    {
        managers.reset();
        engine.reset();
        http.reset();
        server.reset();
        OnlineSettings::Current() = OnlineSettings{};
        Platform::Clock::Reset();
    }

    // Opens a database file inside the test's folder and hands it over to the backend. ASSERT
    // macros return from the enclosing function without a value, which is why this helper and the
    // next two return void.
    void StartServer()
    {
        std::string error;
        auto db = Vevozer::Server::Database::Open("sqlite:" + folder.Root() + "/server.db", error);
        ASSERT_TRUE(db) << error;
        Vevozer::Server::BackendOptions options;
        options.log = [](const std::string&) {};
        server = std::make_unique<Vevozer::Server::Backend>(std::move(db), options);
        StartHttp();
    }
    // Kept apart from StartServer so that a test can drop the HTTP side alone and bring it back
    // over the same backend, with the records it already took.
    void StartHttp()
    {
        std::string error;
        http = std::make_unique<Vevozer::Server::HttpServer>(*server);
        // The port is 0 on the first start and is then replaced by the one actually in use. A
        // second start therefore asks for the same port again, and the address the client knows
        // stays good.
        ASSERT_TRUE(http->Start("127.0.0.1", port, error)) << error;
        port = http->Port();
        OnlineSettings::Current().serverUrl = http->Url();
        // Both values are short so that a failed request, and the server's return, are noticed
        // well within the ten seconds RunUntil allows.
        OnlineSettings::Current().requestTimeout = 2.0;
        OnlineSettings::Current().probeInterval = 0.2;
    }
    // The online managers as the game's template makes them, logged in.
    void LogIn()
    {
        managers = Platform::SceneObject::Create("SocialManagers");
        managers->AddComponent<BackendClient>();
        managers->AddComponent<SocialClient>();
        managers->AddComponent<ParseObjectRegistrar>();
        managers->AddComponent<LoginManager>()->autoLogin = true;
        ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedIn; }));
    }
    // Runs frames on whichever engine is current until the condition holds or the time is up.
    // Callers wrap it in ASSERT_TRUE so that a timeout ends the test there.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0)
    {
        return OnlineTest::RunFramesUntil(*engine, condition, seconds);
    }
    // What the server holds: (id, date, type, count) of every batch entry it took.
    std::vector<std::tuple<std::string, std::string, std::string, int>> Received()
    {
        // Reads the stored records over a connection of its own, past the client, so the checks
        // see what was really kept and not what the client believes it sent.
        auto connection = server->Storage().Connect();
        auto rows = connection->Query("SELECT data FROM records WHERE class_name = 'AnalyticsEntry' ORDER BY created_at");
        std::vector<std::tuple<std::string, std::string, std::string, int>> out;
        for (const auto& row : rows.rows) {
            json d = json::parse(Vevozer::Server::AsText(row[0]));
            // The json object is not const, so a missing key reads as null, and converting null to
            // a string or an int throws. A record without one of these fields thus fails the test.
            out.emplace_back(d["analyticID"], d["date"], d["type"], d["count"]);
        }
        return out;
    }
    static std::string File() { return VevozerAnalytics::filePath(); }

    // Declared first and so destroyed last: the folder outlives the members that may keep files in
    // it.
    SaveTest::DataFolder folder;
    std::unique_ptr<Vevozer::Server::Backend> server;
    std::unique_ptr<Vevozer::Server::HttpServer> http;
    int port = 0;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::shared_ptr<Platform::SceneObject> managers;
};

TEST_F(Counters, CountsMergeByDayAndTypeAndComeBackFromTheFile)
{
    VevozerAnalytics* counters = VevozerAnalytics::instance();
    ASSERT_NE(counters, nullptr);
    EXPECT_EQ(VevozerAnalytics::instance(), counters) << "one per engine";
    counters->Increment("Car_01", "VIEW", 1);
    counters->Increment("Car_01", "VIEW", 2);
    counters->Increment("Car_01", "BUY", 1);
    // 23:00 is cut back to midnight of its day, as the date check below shows. The other day keeps
    // it apart from today's VIEW counter.
    counters->Increment(Day(2027, 1, 1).AddHours(23).value(), "Car_01", "VIEW", 4);
    counters->Increment("Rims_02", "VIEW", 1);
    counters->Increment("Rims_02", "VIEW", -1); // brought to nothing: dropped at the save
    // Today's VIEW at 1 + 2 = 3, today's BUY, the next day's VIEW, and Rims_02, which stays in the
    // list at 1 - 1 = 0 until it is left out of the file.
    ASSERT_EQ(counters->Items().size(), 4u);
    EXPECT_EQ(counters->Items()[0].count, 3);
    EXPECT_EQ(counters->Items()[0].date(), Day(2026, 12, 31)) << "today is the trusted clock's, not the device's";
    EXPECT_EQ(counters->Items()[2].date(), Day(2027, 1, 1));
    ASSERT_TRUE(counters->Save());
    // Compared as parsed JSON, so spacing and the order of keys do not matter, but the order of
    // the entries does.
    EXPECT_EQ(json::parse(*Platform::Files::ReadAllText(File())),
              json::parse(R"({"list": [{"analyticID": "Car_01", "type": "VIEW", "ticks": )" + std::to_string(Day(2026, 12, 31).Ticks()) +
                          R"(, "count": 3}, {"analyticID": "Car_01", "type": "BUY", "ticks": )" + std::to_string(Day(2026, 12, 31).Ticks()) +
                          R"(, "count": 1}, {"analyticID": "Car_01", "type": "VIEW", "ticks": )" + std::to_string(Day(2027, 1, 1).Ticks()) +
                          R"(, "count": 4}]})"));

    // The next run starts from the file.
    engine = std::make_unique<Platform::Engine>();
    VevozerAnalytics* next = VevozerAnalytics::instance();
    ASSERT_EQ(next->Items().size(), 3u);
    next->Increment("Car_01", "BUY", 5);
    // Index 1 is the BUY counter: 1 from the file plus 5 merged into it.
    EXPECT_EQ(next->Items()[1].count, 6);
}

TEST_F(Counters, TheGameSavesThemWhenItGoesToTheBackgroundAndAtQuit)
{
    VevozerAnalytics::instance()->Increment("Car_01", "VIEW", 1);
    engine->RunFrame(0.02f);
    engine->EnterBackground();
    engine->RunFrame(0.02f);
    ASSERT_TRUE(Platform::Files::Exists(File()));
    engine->ReturnFromBackground();
    VevozerAnalytics::instance()->Increment("Car_01", "VIEW", 1);
    engine->Quit();
    // The second count was added after the background save, so a 2 in the file can come only from
    // the save at quit. The search relies on JSON written without a space after the colon.
    EXPECT_NE(Platform::Files::ReadAllText(File())->find("\"count\":2"), std::string::npos);
}

TEST_F(Counters, ADamagedFileIsKeptAsideAndBadEntriesCostOnlyThemselves)
{
    const std::string good = std::to_string(Day(2026, 12, 30).Ticks());
    const struct {
        const char* what;
        std::string text;
        std::size_t kept;
        bool asideExpected;
    } cases[] = {
        {"not JSON", "{\"list\": [", 0, true},
        {"no list", R"({"items": []})", 0, true},
        {"too deep", std::string(200, '['), 0, true},
        {"one entry of a wrong type among good ones",
         R"({"list": [{"analyticID": "a", "type": "VIEW", "ticks": )" + good + R"(, "count": 2},
                      {"analyticID": 5, "type": "VIEW", "ticks": )" + good + R"(, "count": 2},
                      {"analyticID": "b", "type": "VIEW", "ticks": -4, "count": 2},
                      {"analyticID": "c", "type": "VIEW", "ticks": )" + good + R"(, "count": 1e40},
                      {"analyticID": "d", "type": "VIEW", "ticks": )" + good + R"(, "count": 1}]})",
         2, false},
        {"empty", "", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old engine is gone before the files are touched, and the new one's counters are
        // first asked for once the case's file is in place, so they load that text.
        engine = std::make_unique<Platform::Engine>();
        std::filesystem::remove(File());
        // A copy left by the case before would otherwise pass for one made by this case.
        std::filesystem::remove(File() + ".corrupt");
        SaveTest::WriteRaw(File(), c.text);
        // Must exist before the instance is first asked for, because loading is what logs.
        Platform::LogCapture log;
        EXPECT_EQ(VevozerAnalytics::instance()->Items().size(), c.kept);
        EXPECT_EQ(Platform::Files::Exists(File() + ".corrupt"), c.asideExpected);
        if (c.asideExpected) {
            EXPECT_EQ(SaveTest::ReadRaw(File() + ".corrupt"), c.text) << "kept as it was";
        }
        // Covers the damaged files and the mixed one, where entries a and d stay and the three
        // between them are dropped. The empty file is left out, so its logging is not checked.
        if (c.asideExpected || c.kept) {
            EXPECT_TRUE(log.Contains("[VevozerAnalytics]"));
        }
    }
}

TEST_F(Counters, ABatchGoesToTheServerAndOnlyThenLeavesTheFileAndTheCounters)
{
    StartServer();
    LogIn();
    VevozerAnalytics* counters = VevozerAnalytics::instance();
    counters->Increment(Day(2026, 12, 20), "Old", "VIEW", 9); // past the week: never sent
    counters->Increment("Car_01", "VIEW", 3);
    counters->Increment(Day(2026, 12, 25), "Car_02", "VIEW", 1);
    ASSERT_TRUE(counters->Save());
    std::vector<bool> answers;
    counters->Send([&answers](bool ok) { answers.push_back(ok); });
    EXPECT_TRUE(answers.empty()) << "nothing is reported before the reply";
    EXPECT_TRUE(Platform::Files::Exists(File())) << "nor is the file deleted";
    counters->Increment("Car_01", "VIEW", 1); // while the batch is on its way
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // A few frames more, so that a second call of the callback would show in answers.
    engine->RunFrames(3, 0.02f);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(Received(), (std::vector<std::tuple<std::string, std::string, std::string, int>>{
                              {"Car_01", "2026-12-31T00:00:00.0000000Z", "VIEW", 3}, {"Car_02", "2026-12-25T00:00:00.0000000Z", "VIEW", 1}}));
    // Car_01 stood at 4 when the reply came and the batch had carried 3, which leaves 1. The
    // expired counter is gone too, though it was not sent.
    ASSERT_EQ(counters->Items().size(), 1u) << "the count added meanwhile stays for the next batch";
    EXPECT_EQ(counters->Items()[0].count, 1);
    ASSERT_TRUE(Platform::Files::Exists(File()));

    // The rest goes; then nothing is left and the file with it.
    answers.clear();
    counters->Send([&answers](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(counters->Items().empty());
    EXPECT_FALSE(Platform::Files::Exists(File()));
}

TEST_F(Counters, OnlyCountersOlderThanAWeekSendAnEmptyBatchAndDeleteTheFile)
{
    StartServer();
    LogIn();
    VevozerAnalytics* counters = VevozerAnalytics::instance();
    counters->Increment(Day(2026, 12, 24), "Old", "VIEW", 2); // midnight a week before noon today: older
    ASSERT_TRUE(counters->Save());
    std::vector<bool> answers;
    counters->Send([&answers](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    // With noon on the 31st the limit is noon on the 24th, so this counter is twelve hours too
    // old. The batch still counts as a success with nothing in it.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(Received().empty());
    EXPECT_FALSE(Platform::Files::Exists(File()));
}

TEST_F(Counters, AFailedBatchReportsFalseOnceAndKeepsFileAndCounters)
{
    StartServer();
    LogIn();
    VevozerAnalytics* counters = VevozerAnalytics::instance();
    counters->Increment("Car_01", "VIEW", 3);
    ASSERT_TRUE(counters->Save());
    const std::string before = *Platform::Files::ReadAllText(File());
    // Only the HTTP side goes; the backend and its database stay for the restart below.
    http.reset(); // the server goes away
    std::vector<bool> answers;
    Platform::LogCapture log;
    counters->Send([&answers](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    engine->RunFrames(3, 0.02f);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains("Failed to send analytics."));
    EXPECT_EQ(*Platform::Files::ReadAllText(File()), before);
    ASSERT_EQ(counters->Items().size(), 1u);
    EXPECT_EQ(counters->Items()[0].count, 3);

    // Back again: the same counters go, once.
    StartHttp();
    ASSERT_TRUE(RunUntil([] { return BackendClient::Instance()->IsOnline(); }));
    answers.clear();
    counters->Send([&answers](bool ok) { answers.push_back(ok); });
    ASSERT_TRUE(RunUntil([&] { return !answers.empty(); }));
    EXPECT_EQ(answers, std::vector<bool>{true});
    // One record in all: the failed try left nothing on the server, and the second did not send
    // the counter twice.
    EXPECT_EQ(Received().size(), 1u);
    EXPECT_FALSE(Platform::Files::Exists(File()));
}

TEST_F(Counters, TheDailyBatchGoesOnceADayWhileLoggedInAndRecordsItsDay)
{
    const struct {
        const char* stored;
        DateTime read;
    } dates[] = {
        {"12/30/2026", Day(2026, 12, 30)}, {"", DateTime()}, {"30.12.2026", DateTime()}, {"13/40/2026", DateTime()}, {"12/30/2026x", DateTime()},
    };
    // Only a full month/day/year date is read; the rest give a default DateTime. The loop ends on
    // an unreadable value, which replaces the mark from SetUp and so makes today's batch due.
    for (const auto& d : dates) {
        Platform::StoredSettings::SetString(VevozerAnalytics::kLastBatchKey, d.stored);
        EXPECT_EQ(VevozerAnalytics::lastDayBatch(), d.read) << d.stored;
    }
    StartServer();
    VevozerAnalytics* counters = VevozerAnalytics::instance();
    counters->Increment("Car_01", "VIEW", 3);
    engine->RunFrames(5, 0.02f);
    EXPECT_TRUE(counters->Items().size() == 1u) << "not logged in: nothing sent";
    LogIn();
    // Nothing here calls Send: the counters empty through the frames alone, once the login is
    // done.
    ASSERT_TRUE(RunUntil([&] { return counters->Items().empty(); }));
    EXPECT_EQ(Platform::StoredSettings::GetString(VevozerAnalytics::kLastBatchKey), "12/31/2026");
    counters->Increment("Car_01", "VIEW", 1);
    engine->RunFrames(20, 0.02f);
    EXPECT_EQ(counters->Items().size(), 1u) << "one batch a day";
    EXPECT_EQ(Received().size(), 1u);
    // Past the pause between tries the day's batch is still done; the next day's goes.
    engine->RunFrames(2, static_cast<float>(VevozerAnalytics::kRetrySeconds) + 1.0f);
    engine->RunFrames(20, 0.02f);
    EXPECT_EQ(Received().size(), 1u) << "one batch a day, also after the pause between tries";
    // One in the morning of the next day, just 13 hours after the last batch's noon: the change of
    // date makes a batch due, not 24 hours gone by.
    Platform::Clock::SetFixedTrusted(Day(2027, 1, 1).Ticks() + kNoonTicks / 12);
    ASSERT_TRUE(RunUntil([&] { return counters->Items().empty(); }));
    EXPECT_EQ(Platform::StoredSettings::GetString(VevozerAnalytics::kLastBatchKey), "01/01/2027");
    EXPECT_EQ(Received().size(), 2u);
}

} // namespace
