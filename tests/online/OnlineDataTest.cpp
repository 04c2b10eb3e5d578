// The online-data module (entry discount, one announcement with its cooldown, four analytics
// events) and the dormant in-house web-service library.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "core/DateTime.h"
#include "online/BackendClient.h"
#include "online/SondriOnlineData.h"
#include "online/webservice/WebService.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Label.h"
#include "profile/ProfileSave.h"
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "ui/tweens/CalloutPanel.h"

namespace {

using nlohmann::json;

// Drives the online-data components and the web-service library from the outside and checks their
// public state, stored settings and log lines. The announcement and discount tests hand records
// straight to the reply handlers under a fixed clock, while one test fetches the same two records
// from a real server over loopback HTTP, pumping engine frames until both have arrived. The
// library tests run in-process, with a fake advert network where a network is needed. Clock,
// online settings and the live profile are reached through static calls, so the tests that set
// them put them back at the end.
std::int64_t Noon(int year, int month, int day) { return DateTime::FromParts(year, month, day, 12, 0, 0)->Ticks(); }

// Each test gets a new announcement component wired to two callout panels. The stored settings
// carry over from one Offer to the next, so the offers within a test form a history and their
// order matters.
class Announcements : public ::testing::Test {
protected:
    void SetUp() override
    {
        // With a zero offset local and UTC time share the same ticks, which lets Offer give one
        // value to both clocks.
        Platform::Clock::SetLocalOffsetMinutes(0);
        auto object = Platform::SceneObject::Create("Announcements");
        ann = object->AddComponent<Sondri::SondriAnnouncements>().get();
        for (Platform::Ref<CalloutPanel>* panel : {&ann->menuCalloutPanel, &ann->raceCalloutPanel}) {
            auto p = Platform::SceneObject::Create("Callout");
            auto callout = p->AddComponent<CalloutPanel>();
            callout->myLabel = p->AddComponent<Platform::UI::Label>().get();
            // The panels start hidden, so one found active later was opened by the component.
            p->SetActive(false);
            *panel = callout.get();
        }
    }
    // The fixed time is static and would otherwise reach the next test.
    void TearDown() override { Platform::Clock::Reset(); }

    // Today at noon; the record last updated `updatedDaysAgo` days before.
    bool Offer(std::int64_t today, int updatedDaysAgo, int cooldownDays = 1, int itemType = 1, std::string text = "Race a friend!")
    {
        Platform::Clock::SetFixedUtc(today);
        Platform::Clock::SetFixedNow(today);
        SondriAnnouncementObject r;
        r.itemType = itemType;
        r.description = std::move(text);
        r.cooldownDays = cooldownDays;
        // The date is counted back from the offered day: an offer on day + 5 with updatedDaysAgo 5
        // carries a record updated on day itself.
        r.updatedAt = DateTime::FromTicks(today - updatedDaysAgo * TimeSpan::TicksPerDay, DateTimeKind::Utc);
        // The last offer's result is cleared, so the returned value and the menu panel's state
        // speak for this call alone. The race panel and the stored settings are left as they are.
        ann->_activeAnnouncement.reset();
        ann->menuCalloutPanel->Object().SetActive(false);
        ann->OnRetrieveData(r);
        return ann->_activeAnnouncement.has_value();
    }

    // Members are destroyed in reverse order, so the engine goes before the data folder it was
    // built after.
    SaveTest::DataFolder folder;
    Platform::Engine engine;
    Sondri::SondriAnnouncements* ann = nullptr;
};

TEST_F(Announcements, ShownOnceThenOnlyAfterItWasFollowedAndItsCooldownPassed)
{
    // Whole days are added to one noon, so every age in this test is an exact number of days.
    const std::int64_t day = Noon(2026, 6, 10);
    const std::int64_t d = TimeSpan::TicksPerDay;
    EXPECT_TRUE(Offer(day, 0)) << "a fresh install shows a valid announcement";
    EXPECT_TRUE(ann->menuCalloutPanel->Object().ActiveSelf());
    // Only the label is in capitals; the text kept in the settings below has the record's own
    // spelling.
    EXPECT_EQ(ann->menuCalloutPanel->myLabel->Text(), "RACE A FRIEND!");
    EXPECT_EQ(Platform::StoredSettings::GetString("AnnPrevAnnouncement"), "Race a friend!");
    // 0 means shown but not yet followed. Clickthrough for head-to-head turns it into 1.
    EXPECT_EQ(Platform::StoredSettings::GetInt("AnnPrevComp"), 0);
    // The record is 5 days old with a cooldown of 10, so its age is no obstacle. The refusal comes
    // from the same text being stored with AnnPrevComp still 0.
    EXPECT_FALSE(Offer(day + 5 * d, 5, 10)) << "not followed: never again";
    // Another mode changes nothing; head-to-head follows it and closes both panels.
    EXPECT_TRUE(Offer(day + 6 * d, 0, 10, 1, "New cars in head-to-head"));
    // The announcement stays pending after a click on another mode: the flag is still 0 and the
    // race panel still open.
    ann->Clickthrough(GameMode::FREESTYLE);
    EXPECT_EQ(Platform::StoredSettings::GetInt("AnnPrevComp"), 0);
    EXPECT_TRUE(ann->raceCalloutPanel->Object().ActiveSelf());
    ann->Clickthrough(GameMode::MULTIPLAYER);
    EXPECT_EQ(Platform::StoredSettings::GetInt("AnnPrevComp"), 1);
    EXPECT_FALSE(ann->raceCalloutPanel->Object().ActiveSelf());
    ann->_activeAnnouncement = SondriAnnouncementObject{};
    // Shown on day + 6, so on day + 16 exactly 10 days have passed, and 10 is not more than 10.
    EXPECT_FALSE(Offer(day + 16 * d, 0, 10, 1, "New cars in head-to-head")) << "followed, 10 days: not past a cooldown of 10";
    // Day + 17 makes it 11 days. This also shows that the refused offer the day before did not
    // restart the cooldown.
    EXPECT_TRUE(Offer(day + 17 * d, 0, 10, 1, "New cars in head-to-head")) << "followed and 11 days later";

    // Each row breaks one condition and keeps the others valid. The text differs from the stored
    // one, so the rule about repeats cannot be what refuses it.
    struct Case {
        const char* what;
        int updatedDaysAgo, cooldown, type;
        const char* text;
    } ignored[] = {
        {"updated 3 days ago with a cooldown of 1", 3, 1, 1, "Fresh news"},
        {"not a head-to-head announcement", 0, 1, 2, "Fresh news"},
        {"an empty text", 0, 1, 1, "  "},
    };
    // The first row is 3 days old against a limit of 1 + 1 = 2 days. The last row holds two
    // spaces, so a text of blanks counts as empty.
    for (const Case& c : ignored) EXPECT_FALSE(Offer(day + 30 * d, c.updatedDaysAgo, c.cooldown, c.type, c.text)) << c.what;
    // The same text passes here, so the refusals above did not record it as shown; an unfollowed
    // repeat would have been turned down.
    EXPECT_TRUE(Offer(day + 30 * d, 2, 1, 1, "Fresh news")) << "two days is within a cooldown of 1 plus its day";
}

TEST_F(Announcements, TheCooldownRunsAcrossNewYear)
{
    // Updated on 20 December; on 2 January it is 13 days old (days of the year alone would
    // make it -352 days old and show it).
    EXPECT_FALSE(Offer(Noon(2027, 1, 2), 13, 1));
    // Shown on New Year's Eve and followed: one day later is not past a cooldown of 1.
    EXPECT_TRUE(Offer(Noon(2026, 12, 31), 0, 1, 1, "Winter cup"));
    ann->Clickthrough(GameMode::MULTIPLAYER);
    EXPECT_FALSE(Offer(Noon(2027, 1, 1), 1, 1, 1, "Winter cup"));
    // Two days after it was shown is past the cooldown of 1, and an age of 2 is still within 1 +
    // 1. By day of the year the gap would be 2 - 365 = -363.
    EXPECT_TRUE(Offer(Noon(2027, 1, 2), 2, 1, 1, "Winter cup"));
}

// The discount value is the price itself while its dates hold, and outside them the full price of
// 10 returns. The static EntryCost stays 0 whatever the instance answers.
TEST(SondriMultiplayer, ANegativeDiscountIsStoredAs0AndHeadToHeadCostsNothing)
{
    Platform::Engine engine;
    auto* m = Platform::SceneObject::Create("Multiplayer")->AddComponent<Sondri::SondriMultiplayer>().get();
    Platform::Clock::SetFixedNow(Noon(2026, 12, 31));
    MultiplayerEntryDiscount r;
    r.discountValue = -5;
    r.dateStart = DateTime::FromTicks(Noon(2026, 12, 30));
    r.dateEnd = DateTime::FromTicks(Noon(2027, 1, 2));
    m->OnRetrieveDiscount(r);
    // -5 is raised to 0 when the record is taken in, so the negative number never reaches the
    // price.
    EXPECT_EQ(m->discountEntryCost, 0);
    EXPECT_EQ(m->GetEntryCost(), 0);
    r.discountValue = 4;
    m->OnRetrieveDiscount(r);
    // The 4 replaces the price and is not taken off it, which would give 10 - 4 = 6.
    EXPECT_EQ(m->GetEntryCost(), 4) << "within its dates";
    Platform::Clock::SetFixedNow(Noon(2027, 1, 3));
    // Only the clock has moved since the record came in, so the dates are checked each time the
    // cost is asked for.
    EXPECT_EQ(m->GetEntryCost(), 10) << "after its end";
    Platform::Clock::SetFixedNow(Noon(2026, 12, 29));
    EXPECT_EQ(m->GetEntryCost(), 10) << "before its start";
    EXPECT_EQ(Sondri::SondriMultiplayer::EntryCost(), 0);
    Platform::Clock::Reset();
}

// Runs the whole path: records put in the database, served over HTTP, fetched by the data manager
// and handed to the two components. The analytics events are then read back from the recorded
// list.
TEST(SondriOnlineData, TheTwoRecordsComeFromTheServerAndTheEventsKeepTheirKeys)
{
    SaveTest::DataFolder folder;
    std::string error;
    auto db = Vevozer::Server::Database::Open("sqlite:" + folder.File("/server.db"), error);
    ASSERT_TRUE(db) << error;
    Vevozer::Server::BackendOptions options;
    options.log = [](const std::string&) {};
    Vevozer::Server::Backend server(std::move(db), options);
    // The negative discount is stored as it is, so the limit to 0 checked further down is applied
    // on the client's side.
    server.PutRecord("MultiplayerEntryDiscount", json{{"discountValue", -3}, {"dateStart", "2026-01-01T00:00:00.000Z"}, {"dateEnd", "2030-01-01T00:00:00.000Z"}});
    server.PutRecord("Announcement", json{{"itemType", 1}, {"description", "Head-to-head weekend"}, {"cooldownDays", 2}});
    Vevozer::Server::HttpServer http(server);
    // Port 0 lets the system choose a free port, so the address is known only after Start and is
    // copied into the settings next.
    ASSERT_TRUE(http.Start("127.0.0.1", 0, error)) << error;
    OnlineSettings::Current().serverUrl = http.Url();
    {
        // The inner block ends the engine and its components while the server is still running and
        // before the settings are restored.
        Platform::Engine engine;
        auto managers = Platform::SceneObject::Create("SocialManagers");
        managers->AddComponent<BackendClient>();
        auto* data = managers->AddComponent<Sondri::OnlineDataManager>().get();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Replies arrive in real time although each frame only claims 0.02 seconds, so the limit
        // is taken from the steady clock and the loop sleeps briefly between frames.
        while (data->fetchesDone < 2 && std::chrono::steady_clock::now() < end) {
            engine.RunFrame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(data->fetchesDone, 2);
        // The test adds no multiplayer or announcement component itself; both instances came up
        // along with the components added above.
        Sondri::SondriMultiplayer* mp = Sondri::SondriMultiplayer::Instance();
        EXPECT_EQ(mp->discountEntryCost, 0);
        ASSERT_TRUE(mp->discountDateEnd);
        EXPECT_EQ(mp->discountDateEnd->Year(), 2030);
        Sondri::SondriAnnouncements* ann = Sondri::SondriAnnouncements::Instance();
        ASSERT_TRUE(ann->_activeAnnouncement) << "updated just now on the server";
        EXPECT_EQ(ann->_activeAnnouncement->description, "Head-to-head weekend");

        ProfileSave::SetLive(ProfileSave::CreateDefault());
        // The reputation level reaches the event through this hook, and the 7 is looked for again
        // in its third value.
        Sondri::SondriAnalytics::Hooks().repLevel = [] { return 7; };
        // Drops whatever was recorded during start-up, so indexes 0 to 2 belong to the three calls
        // that follow.
        Platform::Analytics::Clear();
        Sondri::SondriAnalytics::SendPlayerData();
        Sondri::SondriAnalytics::MultiplayerGameStarted("HeadToHeadCustom");
        Sondri::SondriAnalytics::MultiplayerCustomCodeCopy();
        const auto& events = Platform::Analytics::Events();
        ASSERT_EQ(events.size(), 3u);
        std::vector<std::string> keys;
        for (const auto& [key, value] : events[0].values) keys.push_back(key);
        // The comparison covers order as well as names, and the checks by index below depend on
        // that order.
        EXPECT_EQ(keys, (std::vector<std::string>{"ActiveCarType", "CarLevel", "RepLevel", "CurrencyRegular", "CurrencyTickets", "OwnedCars",
                                                 "DoublerReputation", "DoublerCredits"}));
        // std::get throws when the variant holds another type, so this checks the value's type
        // along with its number.
        EXPECT_EQ(std::get<std::int32_t>(events[0].values[2].second), 7);
        EXPECT_EQ(events[1].name, "MultiplayerGameStarted");
        EXPECT_EQ(std::get<std::int32_t>(events[1].values[2].second), 0) << "EntryFee";
        EXPECT_EQ(std::get<std::string>(events[1].values[3].second), "HeadToHeadCustom");
        EXPECT_TRUE(events[2].values.empty());
        ProfileSave::SetLive(nullptr);
    }
    // The address would otherwise outlive the server and be used by later tests.
    OnlineSettings::Current() = OnlineSettings{};
}

// The dormant library -------------------------------------------------------------------------

using namespace Vumo::WebService;

TEST(WebService, TheHttpLayerReportsNotImplementedAndTheClientGoesOfflineWithoutAServer)
{
    Platform::Engine engine;
    HTTPRequest request("https://example.invalid/access", HTTPMethods::Post, {});
    // Nothing goes out to the network: all four steps return an error outcome at once, whatever
    // their arguments.
    for (HTTPOutcome o : {request.AddField("JSON", "{}"), request.Send(), HTTPMultiPartFormData().AddField("a", "b"), HTTPMultiPartFormData().PrepareRequest(request)}) {
        EXPECT_EQ(o.code, Vumo::Result::ERROR_CODE);
        EXPECT_EQ(o.message, "not implemented");
    }
    int offline = 0;
    // The address serves as the key. Registering it twice keeps one callback, so the failed send
    // below raises the count to 1 and not 2.
    Server::RegisterOfflineCallback(&offline, [&offline] { ++offline; });
    Server::RegisterOfflineCallback(&offline, [&offline] { ++offline; });
    EXPECT_EQ(Server::OfflineCallbackCount(), 1u) << "held once";
    std::optional<ServerResponse> got;
    Server::Send(GetTimestampRequest(), [&got](const ServerResponse& r) { got = r; });
    // The reply is expected as soon as Send returns, without running a frame, so the callback runs
    // inside the call.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Message, "Server offline");
    EXPECT_EQ(offline, 1);
    // With a server the request goes as far as the layer that has no transport.
    auto object = Platform::SceneObject::Create("Server");
    // The directory supplies only the base address; the paths of the single services are appended
    // to it.
    object->AddComponent<Server>()->ApplyDirectory(DirectoryResponse{"https://vumo.example", "", true});
    EXPECT_EQ(Server::Instance()->OpenAccessURL, "https://vumo.example/access/open");
    EXPECT_EQ(Server::Instance()->PingURL, "https://vumo.example/ping.php");
    Platform::LogCapture log;
    Platform::SceneObject::Create("Server2")->AddComponent<Server>();
    EXPECT_TRUE(log.Contains("Server: There can only be one server object"));
    // Without the reset the earlier offline reply would satisfy the check even if the callback did
    // not run.
    got.reset();
    Server::Send(GetTimestampRequest(), [&got](const ServerResponse& r) { got = r; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Message, "not implemented");
    // The callback refers to a local variable, so it has to be gone before the test returns.
    Server::UnregisterOfflineCallback(&offline);
    EXPECT_EQ(Server::OfflineCallbackCount(), 0u);
    // NONE_CODE is not the expected answer, so a callback that is never called shows up as a
    // failure.
    Vumo::Result directory = Vumo::Result::NONE_CODE;
    Server::Instance()->FetchDirectory([&directory](Vumo::Result r) { directory = r; });
    EXPECT_EQ(directory, Vumo::Result::OFFLINE_CODE);
    EXPECT_FALSE(Server::Instance()->LastDirectoryResponse.Available);
}

TEST(WebService, RepliesAreReadOnlyIntoTheExpectedTypeAndSnapshotsOnlyIntoListedOnes)
{
    // The type named in the text is ignored; the template argument alone decides what is built.
    // Code 2 reads as SUCCESS_CODE.
    auto reply = ReadReply<GetTimestampResponse>(R"({"$type":"Evil.Type, Assembly","Code":2,"Message":"ok","Timestamp":"2026-12-31T12:00:00.000Z"})");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->Code, Vumo::Result::SUCCESS_CODE);
    ASSERT_TRUE(reply->Timestamp);
    EXPECT_EQ(reply->Timestamp->Year(), 2026);
    // 2002 characters against a limit of 1000. Leading blanks are valid JSON, so only the size can
    // refuse it.
    EXPECT_FALSE(ReadReply<GetTimestampResponse>(std::string(2000, ' ') + "{}", 1000)) << "over its size";
    // Valid JSON that is not an object is refused, and so is the text below that breaks off early.
    // Both give an empty result.
    EXPECT_FALSE(ReadReply<ServerResponse>("[1,2]"));
    EXPECT_FALSE(ReadReply<ServerResponse>("{\"Code\":"));
    EXPECT_EQ(ReadReply<ServerResponse>(R"({"Code":99})")->Code, Vumo::Result::NONE_CODE) << "a code out of range keeps the default";

    // A snapshot type of its own: TypeName is the key under which SnapshotTypes must list it, and
    // ToJson and Read call the base first so that the base's fields travel too.
    struct Progress : SaveSystem::SaveDataSnapshot {
        int level = 0;
        std::string TypeName() const override { return "Progress"; }
        json ToJson() const override
        {
            json j = SaveDataSnapshot::ToJson();
            j["level"] = level;
            return j;
        }
        void Read(const json& j) override
        {
            SaveDataSnapshot::Read(j);
            level = j.value("level", 0);
        }
    };
    SaveSystem::SaveFile save{"save-1", 12.5, {}};
    auto p = std::make_shared<Progress>();
    p->SnapshotDataID = "progress";
    p->level = 9;
    auto plain = std::make_shared<SaveSystem::SaveDataSnapshot>();
    plain->SnapshotDataID = "plain";
    // The order counts, because index 1 of the packed list is taken to be the Progress snapshot
    // when its data is spoiled below.
    save.DataSnapshots = {plain, p};
    auto packed = SaveSystem::Pack(save);
    ASSERT_TRUE(packed);
    ASSERT_EQ(packed->SaveSnapshots.size(), 2u);
    const std::vector<std::string> only{"progress"};
    // The filter goes by SnapshotDataID, here "progress", and not by the type name "Progress".
    EXPECT_EQ(SaveSystem::Pack(save, &only)->SaveSnapshots.size(), 1u);
    // Only types listed here can be created on reading, each by its own factory, which returns an
    // empty object to be filled.
    SaveSystem::SnapshotTypes types{{"Progress", [] { return std::make_shared<Progress>(); }}};
    Platform::LogCapture log;
    SaveSystem::SaveFile back = SaveSystem::Unpack(*packed, types);
    EXPECT_EQ(back.SaveID, "save-1");
    ASSERT_EQ(back.DataSnapshots.size(), 1u) << "the unlisted type is left out";
    EXPECT_TRUE(log.Contains("a snapshot of an unknown type was left out: plain"));
    auto again = back.GetSnapshot<Progress>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->level, 9);
    EXPECT_EQ(SaveSystem::DeepCopy(save, types).GetSnapshot<Progress>()->level, 9);
    // Data that cannot be unpacked costs only its own snapshot. The plain one is unlisted, so
    // nothing remains, yet the call still returns a file.
    packed->SaveSnapshots[1].Data = "not zipped";
    EXPECT_TRUE(SaveSystem::Unpack(*packed, types).DataSnapshots.empty());
}

// Counts the calls the manager makes and keeps the close callback, so the test decides when a
// rewarded video ends. One flag answers for both interstitials and rewarded videos.
struct FakeNetwork : Advert::IAdvertNetworkHandler {
    bool ready = true;
    int rewardedInits = 0, shutdowns = 0;
    std::function<void(bool)> closed;
    Vumo::Result InitialiseNetwork(const Advert::NetworkConfig&) override { return Vumo::Result::SUCCESS_CODE; }
    void ShutdownNetwork() override { ++shutdowns; }
    Vumo::Result InitialiseRewardedVideo() override
    {
        ++rewardedInits;
        return Vumo::Result::SUCCESS_CODE;
    }
    bool IsBannerReady() const override { return false; }
    bool IsInterstitialReady() const override { return ready; }
    bool IsRewardedVideoReady() const override { return ready; }
    void PresentInterstitial(std::function<void()>) override {}
    void PresentRewardedVideo(std::function<void(bool)> c) override { closed = std::move(c); }
};

TEST(WebService, TheAdvertManagerNeedsAReadyNetworkAndReinitialisesAfterAClose)
{
    SaveTest::DataFolder folder;
    Advert::AdvertManager adverts;
    Platform::LogCapture log;
    // With no network set the manager reports an error and logs both conditions as False.
    EXPECT_EQ(adverts.PresentInterstitial(), Vumo::Result::ERROR_CODE);
    EXPECT_TRUE(log.Contains("AdvertManager: Can't present interstitial. Network set? False, Network Ready? False"));
    auto first = std::make_shared<FakeNetwork>();
    auto network = std::make_shared<FakeNetwork>();
    adverts.InitialiseNetwork(first, {});
    // Setting a second network shuts the first down, exactly once, before the test goes on with
    // the new one.
    EXPECT_EQ(adverts.InitialiseNetwork(network, {}), Vumo::Result::SUCCESS_CODE);
    EXPECT_EQ(first->shutdowns, 1);
    EXPECT_TRUE(adverts.SupportsRewardedVideo());
    Vumo::Result result = Vumo::Result::NONE_CODE;
    // This success only says that the video was started. The callback's result follows when the
    // network reports the close.
    EXPECT_EQ(adverts.PresentRewardedVideo([&result](Vumo::Result r) { result = r; }), Vumo::Result::SUCCESS_CODE);
    EXPECT_TRUE(Platform::StoredSettings::HasKey("AdvertManager_ITSRVWP_AdvertManager"));
    network->closed(true);
    EXPECT_EQ(result, Vumo::Result::SUCCESS_CODE);
    // The rewarded video was initialised once with the network. The close starts a wait of 15
    // seconds: 14 is too early, and 14 + 1 brings the second initialisation.
    adverts.Tick(14.0);
    EXPECT_EQ(network->rewardedInits, 1);
    adverts.Tick(1.0);
    EXPECT_EQ(network->rewardedInits, 2);
    network->ready = false;
    EXPECT_EQ(adverts.PresentRewardedVideo({}), Vumo::Result::ERROR_CODE);
    EXPECT_TRUE(log.Contains("Network set? True, Network Ready? False"));
    EXPECT_EQ(adverts.ShowBanner().message, "not implemented");
    // With a repeated key the first entry wins, so "k1" is returned. A missing key gives an empty
    // optional and a log line.
    Advert::NetworkConfig config{{{"appKey", "k1"}, {"appKey", "k2"}}};
    EXPECT_EQ(config.GetValue("appKey"), std::optional<std::string>("k1"));
    EXPECT_FALSE(config.GetValue("missing"));
    EXPECT_TRUE(log.Contains("AdvertManager_config: Requesting value of undefined key 'missing'"));
    // An unsupported service is logged and the manager is still built; it then answers with a user
    // whose id is empty.
    SocialServices::SocialServiceManager social(SocialServices::SocialServiceType::SERVICE_FACEBOOK);
    EXPECT_TRUE(log.Contains("SERVICE_FACEBOOK is not yet supported as a service."));
    EXPECT_TRUE(social.GetAuthenticatedUser().Id.empty());
}

TEST(WebService, TheServerClockAddsRealTimeLessThePausedSpan)
{
    Platform::Engine engine;
    auto* clock = Platform::SceneObject::Create("TimeKeeper")->AddComponent<TimeKeeper::TimeKeeper>().get();
    // Until a server time has been taken in there is no time to give, and the result is empty.
    EXPECT_FALSE(clock->CurrentTime());
    GetTimestampResponse reply;
    // 1000 seconds after the Unix epoch, so the timestamps below are simply 1000 plus the seconds
    // counted.
    reply.Timestamp = DateTime::FromTicks(DateTime::UnixEpochTicks + 1000 * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
    clock->Init();
    clock->OnFetched(reply);
    // Ten frames of one second give 1000 + 10 = 1010. The seconds are the engine's, so the test
    // does not wait for them.
    engine.RunFrames(10, 1.0f);
    EXPECT_EQ(clock->CurrentTimestamp(), 1010);
    clock->OnPause(true);
    engine.RunFrames(5, 1.0f);
    clock->OnPause(false);
    engine.RunFrames(2, 1.0f);
    // 1010 + 2 = 1012; with the pause counted it would be 1017.
    EXPECT_EQ(clock->CurrentTimestamp(), 1012) << "the 5 paused seconds do not count";
}

} // namespace
