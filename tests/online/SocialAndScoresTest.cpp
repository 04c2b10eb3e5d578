// The social cache and the score manager: best-score rules, the entries a submission sends,
// the flags a reply clears, the friends load with its time-out, and the refresh's time-out.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/ProfileCatalogueBridge.h"
#include "online/BackendClient.h"
#include "online/FacebookProfile.h"
#include "online/LoginManager.h"
#include "online/ParseRecords.h"
#include "online/ScoreManager.h"
#include "online/SocialClient.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"
#include "profile/LevelSaveManager.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileServices.h"
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "online/RealTimeFrames.h"

namespace {

using nlohmann::json;

// Follows scores from the local statistics to the server and back. The first test checks the
// best-score rule on plain objects; the others register a small level catalogue, record plays in
// the live profile and let the managers log in, load friends, submit and refresh over loopback
// HTTP. A real backend shows what is stored, and a hand-made server holds one reply back to bring
// out the time-out. The managers advance only while engine frames run, so the tests pump frames
// until a condition holds, and server and settings must be in place before the managers are made.
int Lines(const Platform::LogCapture& log, std::string_view fragment)
{
    int n = 0;
    for (const auto& e : log.Entries()) n += e.text.find(fragment) != std::string::npos;
    return n;
}

TEST(Score, TheBetterValueStaysByMode)
{
    // A challenge keeps the lower value, since it is a time, and freestyle keeps the higher. The
    // last row shows DEFAULT going with the higher: 0 then 10 keeps 10.
    struct Case {
        GameMode mode;
        float held, offered, kept;
    } cases[] = {
        {GameMode::CHALLENGE, 100, 95, 95},   {GameMode::CHALLENGE, 95, 100, 95},   {GameMode::FREESTYLE, 1200, 900, 1200},
        {GameMode::FREESTYLE, 900, 1200, 1200}, {GameMode::DEFAULT, 0, 10, 10},
    };
    for (const Case& c : cases) {
        Score s{"Level", c.held, c.mode};
        s.Update(c.offered);
        EXPECT_EQ(s.value, c.kept) << ToString(c.mode) << " " << c.held << " then " << c.offered;
    }
    Platform::Engine engine;
    FacebookProfile p("123");
    // A level without a score answers with a starting value that suits its mode: 120 where lower
    // is better, 0 where higher is.
    EXPECT_EQ(p.GetScore("Nowhere", GameMode::CHALLENGE), 120.0f);
    EXPECT_EQ(p.GetScore("Nowhere", GameMode::FREESTYLE), 0.0f);
    EXPECT_EQ(p.LevelScore(), 0.0f) << "no last level";
    int updates = 0;
    p.Updated.Subscribe(&updates, [&updates] { ++updates; });
    p.SetScore("Chal", 100, GameMode::CHALLENGE);
    p.SetScore("Chal", 95, GameMode::CHALLENGE);
    // The key is level and mode together, so 99 is stored beside the challenge's 95 and replaces
    // nothing. It is also the third update counted below.
    p.SetScore("Chal", 99, GameMode::FREESTYLE); // another mode is another score
    EXPECT_EQ(p.GetScore("Chal", GameMode::CHALLENGE), 95.0f);
    EXPECT_EQ(p.GetScore("Chal", GameMode::FREESTYLE), 99.0f);
    EXPECT_EQ(updates, 3);
    // A profile made from an id alone already has a placeholder name and picture.
    EXPECT_EQ(p.firstName, "...");
    ASSERT_TRUE(p.ProfilePicture);
    EXPECT_EQ(p.ProfilePicture->name, "defaultProfilePicture");
    EXPECT_EQ(p.ProfilePicture->wrapMode, Platform::TextureWrap::Clamp);
}

// A server on loopback that answers each request only when the test lets it, and counts them.
class HeldServer {
public:
    // The socket listens and the port is known before the thread starts, so Url can be used as
    // soon as the object exists.
    HeldServer()
    {
        m_fd = OnlineTest::ListenOnLoopback(port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~HeldServer()
    {
        // Both flags are set first, so a Serve loop waiting with a held reply can leave it.
        m_stop = true;
        release = true;
        // Wakes the thread if it is blocked in accept; without this the join below could wait for
        // ever.
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    // Written by the test and read by the server's thread, hence atomic. The held text is a plain
    // string and must be set before the request comes in.
    std::atomic<bool> release{false};
    std::atomic<int> requests{0}; // of getFriendsScores, the one held
    std::string held = R"({"result":[]})";
    int port = 0;

private:
    // Serves one connection at a time and closes it after one reply. While a reply is held,
    // further connections wait in the listen queue.
    void Serve()
    {
        while (!m_stop) {
            const int c = accept(m_fd, nullptr, nullptr);
            // accept fails once the destructor has shut the socket down, which ends the thread.
            if (c < 0) return;
            std::string in;
            char buf[4096];
            // Headers, then the body by its length.
            while (in.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                in.append(buf, static_cast<std::size_t>(n));
            }
            // The reply is chosen from the request line alone. Paths not named below get an empty
            // result.
            const std::string line = in.substr(0, in.find("\r\n"));
            std::string body = R"({"result":null})";
            if (line.find("/social/friends") != std::string::npos) body = R"({"data":[]})";
            if (line.find("/functions/getFriendsScores") != std::string::npos) {
                // Counted before the wait, so the test can see that the call has arrived while its
                // reply is still held.
                ++requests;
                while (!release && !m_stop) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                body = held;
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\n\r\n" + body;
            // MSG_NOSIGNAL turns a connection the client has already closed into an error return;
            // a SIGPIPE would end the whole test program.
            send(c, reply.data(), reply.size(), MSG_NOSIGNAL);
            close(c);
        }
    }
    int m_fd = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Gives each test a registered catalogue of four levels and a default live profile. The server and
// the managers are started only by the tests that need them.
class SocialScores : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProfileSave::SetLive(nullptr);
        // "Unlisted" has an id here but no metadata below, which makes it the level whose score
        // must not be sent.
        levels.InitializeDictionaries({{900, "Yard_Freestyle_01"}, {901, "Yard_Challenge_01"}, {902, "Yard_Freestyle_02"}, {903, "Yard_Freestyle_03"},
                                       {904, "Unlisted"}});
        for (auto [name, mode] : {std::pair{"Yard_Freestyle_01", GameMode::FREESTYLE}, std::pair{"Yard_Challenge_01", GameMode::CHALLENGE},
                                  std::pair{"Yard_Freestyle_02", GameMode::FREESTYLE}, std::pair{"Yard_Freestyle_03", GameMode::FREESTYLE}}) {
            LevelMetaData meta;
            meta.Name = name;
            meta._gmdGameMode = mode;
            meta.friendlyName = std::string(name) + " friendly";
            levels.Levels.push_back(meta);
        }
        ASSERT_TRUE(LevelFactory::Register(&levels));
        ProfileCatalogueBridge::Install();
        // The profile is created last, when the catalogue and the bridge between the two are in
        // place.
        ProfileSave::SetLive(ProfileSave::CreateDefault());
    }
    void TearDown() override
    {
        // Taken down from user to provider: managers, engine, HTTP server, then the backend that
        // the HTTP server refers to.
        managers.reset();
        engine.reset();
        http.reset();
        server.reset();
        ProfileSave::SetLive(nullptr);
        // The catalogue is a member of the fixture, so its registration must not outlive it.
        LevelFactory::Unregister(&levels);
        ProfileServices::Reset();
        OnlineSettings::Current() = OnlineSettings{};
    }

    // Returns the object the profile itself holds. Changes made through the pointer are seen by
    // the score manager, and flags it clears show up in the test's copy of the pointer.
    template <class T>
    std::shared_ptr<T> Stats(const char* level)
    {
        return ProfileSave::Live()->LevelManager().GetLevelData<T>(level, true, true);
    }
    // A level attempted once with these results.
    void Played(const char* level, std::initializer_list<float> scores, bool flagged = true)
    {
        auto s = Stats<LevelGeneralStatistics>(level);
        s->IncrementAttemptCount();
        for (float v : scores) s->ReportScore(v);
        // Set after the scores are reported, so the argument has the last word; false stands for a
        // result that was already sent.
        s->requiresSubmission = flagged;
    }
    void Timed(const char* level, std::initializer_list<float> times)
    {
        auto s = Stats<LevelGeneralTimingStatistics>(level);
        s->IncrementAttemptCount();
        for (float v : times) s->ReportTime(v);
        s->requiresSubmission = true;
    }

    void StartServer()
    {
        std::string error;
        auto db = Vevozer::Server::Database::Open("sqlite:" + folder.File("/server.db"), error);
        ASSERT_TRUE(db) << error;
        Vevozer::Server::BackendOptions options;
        options.log = [](const std::string&) {};
        server = std::make_unique<Vevozer::Server::Backend>(std::move(db), options);
        http = std::make_unique<Vevozer::Server::HttpServer>(*server);
        ASSERT_TRUE(http->Start("127.0.0.1", 0, error)) << error;
        // The port is chosen by the system during Start, so the address exists only from here on.
        OnlineSettings::Current().serverUrl = http->Url();
        OnlineSettings::Current().requestTimeout = 5.0;
    }
    void MakeManagers()
    {
        managers = Platform::SceneObject::Create("SocialManagers");
        managers->AddComponent<BackendClient>();
        managers->AddComponent<SocialClient>();
        managers->AddComponent<ParseObjectRegistrar>();
        // With autoLogin the managers log in by themselves once frames run; the tests only wait
        // for the state to change.
        managers->AddComponent<LoginManager>()->autoLogin = true;
        managers->AddComponent<FacebookProfileStore>();
        managers->AddComponent<ScoreManager>();
    }
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0, float dt = 0.02f)
    {
        return OnlineTest::RunFramesUntil(*engine, condition, seconds, dt);
    }
    // Also false while there is no login manager, so it can be polled at any moment.
    bool LoggedIn() { return LoginManager::Instance() && LoginManager::Instance()->loginState == LoginState::LoggedIn; }

    SaveTest::DataFolder folder;
    LevelFactory levels;
    std::unique_ptr<Vevozer::Server::Backend> server;
    std::unique_ptr<Vevozer::Server::HttpServer> http;
    // Held by pointer so that a test can drop the engine and build another, as if the game had
    // been started again.
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::shared_ptr<Platform::SceneObject> managers;
};

TEST_F(SocialScores, EntriesAreFlaggedAttemptedPositiveBestsAndAChallengeSendsItsLowestTime)
{
    // The best of 300, 900 and 500 is sent, which is 900.
    Played("Yard_Freestyle_01", {300, 900, 500});
    // For a challenge the lowest of 80, 95 and 70 is sent, which is 70.
    Timed("Yard_Challenge_01", {80, 95, 70});
    Played("Yard_Freestyle_02", {0, 0});                       // attempted, nothing positive
    Played("Yard_Freestyle_03", {400}, false);                 // already sent
    Stats<LevelGeneralStatistics>("Unlisted")->ReportScore(50); // no metadata, never attempted
    std::vector<ScoreManager::Entry> entries = ScoreManager::SelectEntries();
    // Five levels have statistics and two qualify: one has nothing positive, one is not flagged
    // and one has no metadata.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].score, json::parse(R"({"score":900.0,"track":"Yard_Freestyle_01","trackName":"Yard_Freestyle_01 friendly","gameMode":3})"));
    EXPECT_EQ(entries[1].score["score"], 70.0f);
    EXPECT_EQ(entries[1].score["gameMode"], 4);
    // Never attempted, even with a flag and a score: not sent.
    auto unplayed = Stats<LevelGeneralStatistics>("Yard_Freestyle_03");
    // This level still has its score of 400 and now its flag as well, so the attempt count of 0 is
    // the one thing that keeps it out.
    unplayed->TimesAttempted = 0;
    unplayed->requiresSubmission = true;
    EXPECT_EQ(ScoreManager::SelectEntries().size(), 2u);
}

TEST_F(SocialScores, ASubmissionClearsOnlyWhatItSentAndAFailureKeepsEveryFlag)
{
    StartServer();
    MakeManagers();
    // Loading the friends makes a submission of its own. Waiting for it keeps that call out of the
    // count taken below.
    ASSERT_TRUE(RunUntil([&] { return LoggedIn() && FacebookProfileStore::Instance()->friendsLoads > 0; }));
    // The friends load flagged and sent everything there was: nothing yet.
    Played("Yard_Freestyle_01", {900});
    Timed("Yard_Challenge_01", {70});
    ScoreManager* scores = ScoreManager::Instance();
    const int before = scores->submissions;
    scores->SubmitAllScores();
    // The count rises within the call itself, so the entries have been picked before the better
    // score is reported.
    ASSERT_EQ(scores->submissions, before + 1);
    // A better result recorded while the call is in flight.
    Stats<LevelGeneralStatistics>("Yard_Freestyle_01")->ReportScore(1500);
    auto freestyle = Stats<LevelGeneralStatistics>("Yard_Freestyle_01");
    auto challenge = Stats<LevelGeneralTimingStatistics>("Yard_Challenge_01");
    // The challenge did not change in the meantime, so its cleared flag shows that the reply has
    // been handled.
    ASSERT_TRUE(RunUntil([&] { return !challenge->requiresSubmission; }));
    // 900 was sent and 1500 is now the best. Clearing this flag would mean the better score is not
    // picked for the next submission.
    EXPECT_TRUE(freestyle->requiresSubmission) << "1500 was not sent";
    auto db = server->Storage().Connect();
    // Ordered by track, so the challenge with its 70 comes before the freestyle level with the 900
    // that was sent.
    Vevozer::Server::Rows rows = db->Query("SELECT track, score FROM scores ORDER BY track");
    ASSERT_EQ(rows.Size(), 2u);
    EXPECT_EQ(Vevozer::Server::AsReal(rows[0][1]), 70.0);
    EXPECT_EQ(Vevozer::Server::AsReal(rows[1][1]), 900.0);

    // A score the server refuses (past any race): every flag stays, the line is the game's.
    freestyle->ReportScore(5e7f);
    // Flagged again so that the batch holds a valid score next to the refused one; the refusal
    // must leave both flags set.
    challenge->requiresSubmission = true;
    Platform::LogCapture log;
    scores->SubmitAllScores();
    ASSERT_TRUE(RunUntil([&] { return log.Contains("Error submitting scores to parse!"); }));
    EXPECT_TRUE(freestyle->requiresSubmission);
    EXPECT_TRUE(challenge->requiresSubmission);
    // The refused score did not replace the stored one.
    EXPECT_EQ(Vevozer::Server::AsReal(db->Query("SELECT score FROM scores WHERE track = 'Yard_Freestyle_01'")[0][0]), 900.0);

    // Logged out: nothing is sent.
    LoginManager::Instance()->Logout();
    ASSERT_TRUE(RunUntil([&] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    const int made = scores->submissions;
    scores->SubmitAllScores();
    scores->RefreshAllScores();
    // Neither call did anything while logged out: no submission was counted and no refresh was
    // left marked as running.
    EXPECT_EQ(scores->submissions, made);
    EXPECT_FALSE(scores->refreshInProgress);
}

TEST_F(SocialScores, TwoRefreshesInAFrameMakeOneCallAndALateReplyRaisesTwice)
{
    // A login held from an earlier run, then a server whose leaderboard answers when let.
    StartServer();
    MakeManagers();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // The first run only leaves a login behind. The real server goes with it, and the next engine
    // meets the held one.
    managers.reset();
    engine.reset();
    http.reset();
    HeldServer held;
    // Two rows for the same track: a valid id with 1234.5, and an id of the wrong form that must
    // not become a profile.
    held.held = R"({"result":[{"facebookId":"555","track":"Yard_Freestyle_01","score":1234.5,"gameMode":3},)"
                R"({"facebookId":"../me","track":"Yard_Freestyle_01","score":1,"gameMode":3}]})";
    OnlineSettings::Current().serverUrl = held.Url();
    // Far above the 15 seconds of the refresh, so the request itself stays open and its reply can
    // still come in late.
    OnlineSettings::Current().requestTimeout = 60.0;
    engine = std::make_unique<Platform::Engine>();
    int begun = 0, refreshed = 0;
    // These events are static, so they can be subscribed to before the managers exist, and the
    // very first refresh is counted.
    ScoreManager::BeginRefresh().Subscribe(&begun, [&begun] { ++begun; });
    ScoreManager::ScoresRefreshed().Subscribe(&refreshed, [&refreshed] { ++refreshed; });
    MakeManagers();
    // The friends load (answered at once) asks for every score; that call is held.
    ASSERT_TRUE(RunUntil([&] { return LoggedIn() && held.requests == 1; }));
    ScoreManager* scores = ScoreManager::Instance();
    EXPECT_TRUE(scores->refreshInProgress);
    scores->RefreshAllScores();
    scores->RefreshScoresForTrack(GameMode::FREESTYLE, "Yard_Freestyle_01");
    // Twenty frames give the two extra refreshes time to send something if they were going to.
    for (int i = 0; i < 20; ++i) engine->RunFrame(0.02f);
    EXPECT_EQ(held.requests, 1) << "a refresh while one runs is dropped";
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(refreshed, 0);
    // Fifteen seconds of real time: the time-out ends the refresh.
    for (int i = 0; i < 16; ++i) engine->RunFrame(1.0f);
    EXPECT_EQ(refreshed, 1);
    EXPECT_FALSE(scores->refreshInProgress);
    // The late reply is still applied; an id of the wrong form is dropped with one line.
    Platform::LogCapture log;
    held.release = true;
    // The time-out raised the event once and the late reply raises it again, so listeners must be
    // ready for two.
    ASSERT_TRUE(RunUntil([&] { return refreshed == 2; }));
    auto profile = FacebookProfileStore::Instance()->findProfile("555");
    ASSERT_TRUE(profile);
    // The friends list came back empty. This profile was made from the leaderboard row alone and
    // is therefore not a friend.
    EXPECT_FALSE(profile->isFriend);
    EXPECT_EQ(profile->GetScore("Yard_Freestyle_01", GameMode::FREESTYLE), 1234.5f);
    EXPECT_EQ(FacebookProfileStore::Instance()->findProfile("../me"), nullptr);
    EXPECT_EQ(Lines(log, "a social id of the wrong form was dropped"), 1);
    // The handlers refer to local variables and the events outlive the test, so both are removed
    // before it returns.
    ScoreManager::BeginRefresh().Unsubscribe(&begun);
    ScoreManager::ScoresRefreshed().Unsubscribe(&refreshed);
}

} // namespace
