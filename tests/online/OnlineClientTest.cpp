// The online client against a real server on loopback: replies in later frames, time-outs,
// the server clock, discounts, the login flow, the device id and the video feed's rules.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "catalogue/UnlockableItemTracker.h"
#include "online/BackendClient.h"
#include "online/LoginButton.h"
#include "online/LoginManager.h"
#include "online/OnlineIds.h"
#include "online/OnlineServices.h"
#include "online/ParseRecords.h"
#include "online/SocialClient.h"
#include "online/Youtube.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/ui/Localization.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "online/RealTimeFrames.h"

namespace {

using nlohmann::json;

// Runs the client's components against a Backend served by an in-process HttpServer on loopback,
// with a database file in the test's own data folder. A test starts a call or makes the managers,
// then drives engine frames through RunUntil until the reply has been handed over; a condition
// that is not reached in time makes it return false. The server address and time-outs live in the
// process-wide OnlineSettings, which SetUp fills and TearDown puts back. Tests shift the server's
// clock, change its records or stop it while the client runs.
class OnlineClient : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        auto db = Vevozer::Server::Database::Open("sqlite:" + folder.File("/test-server.db"), error);
        ASSERT_TRUE(db) << error;
        Vevozer::Server::BackendOptions options;
        // The clock is read afresh at each call and adds serverAhead in milliseconds, so a test
        // can move the server's time while it runs: 90'000 puts it 90 seconds ahead of the device.
        // The lambda holds the fixture's pointer, so the server must not outlive the fixture.
        options.clock = [this] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count() + serverAhead.load();
        };
        options.log = [](const std::string&) {};
        server = std::make_unique<Vevozer::Server::Backend>(std::move(db), options);
        http = std::make_unique<Vevozer::Server::HttpServer>(*server);
        // Port 0 lets the system pick a free port, so test runs side by side do not collide. The
        // URL is known once Start has succeeded, which is why it is read afterwards.
        ASSERT_TRUE(http->Start("127.0.0.1", 0, error)) << error;
        OnlineSettings::Current().serverUrl = http->Url();
        // Well below the 10 seconds RunUntil waits by default, so a call without an answer fails
        // with its own error before the test gives up on it.
        OnlineSettings::Current().requestTimeout = 2.0;
        OnlineSettings::Current().probeInterval = 0.2;
    }
    void TearDown() override
    {
        // The order matters: the managers go while the engine they run in still exists, and the
        // HTTP server goes before the backend it holds a reference to. After a failed SetUp some
        // of these are still null, and resetting a null pointer does nothing.
        managers.reset();
        engine.reset();
        http.reset();
        server.reset();
        // The settings are shared by the whole process; without this the next test would start
        // with this one's dead address and short time-outs.
        OnlineSettings::Current() = OnlineSettings{};
    }

    // The online managers as the game's template makes them.
    void MakeManagers(bool autoLogin = true)
    {
        managers = Platform::SceneObject::Create("SocialManagers");
        managers->AddComponent<BackendClient>();
        managers->AddComponent<SocialClient>();
        managers->AddComponent<ParseObjectRegistrar>();
        // Set right after the component is added and before a frame has run with it, so a test
        // that passes false sees no login it did not start itself.
        managers->AddComponent<LoginManager>()->autoLogin = autoLogin;
        managers->AddComponent<ServerTime>();
        managers->AddComponent<DiscountFetcher>();
    }
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10.0)
    {
        return OnlineTest::RunFramesUntil(*engine, condition, seconds);
    }
    // False as well while no LoginManager exists, so it can be polled from the first frame on.
    bool LoggedIn() { return LoginManager::Instance() && LoginManager::Instance()->loginState == LoginState::LoggedIn; }

    // Declared first and so destroyed last: the database and the stored settings and accounts are
    // files in this folder.
    SaveTest::DataFolder folder;
    // Atomic because the server's clock reads it while the test may be changing it.
    std::atomic<std::int64_t> serverAhead{0};
    std::unique_ptr<Vevozer::Server::Backend> server;
    std::unique_ptr<Vevozer::Server::HttpServer> http;
    std::unique_ptr<Platform::Engine> engine = std::make_unique<Platform::Engine>();
    std::shared_ptr<Platform::SceneObject> managers;
};

TEST_F(OnlineClient, ARepliesComesInALaterFrameThanItsCall)
{
    auto object = Platform::SceneObject::Create("Client");
    BackendClient* client = object->AddComponent<BackendClient>().get();
    engine->RunFrame(0.02f);
    // Made between two frames. The sleep below leaves the server ample time to answer without a
    // frame running, so an uncompleted task shows that the hand-over needs a frame and does not
    // depend on the network's speed.
    auto task = client->CallFunction("getServerTime");
    // However fast the server is, nothing is handed over in the frame of the call.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(task->IsCompleted);
    engine->RunFrame(0.02f);
    ASSERT_TRUE(RunUntil([&] { return task->IsCompleted; }));
    EXPECT_FALSE(task->IsFaulted);
    EXPECT_TRUE(task->Result.is_string());
    // Nobody has logged in, so the server refuses with 401. The task is faulted and carries the
    // status and one message, yet the client still counts as online, because the server did reply.
    auto refused = client->CallFunction("loadCloudSave");
    ASSERT_TRUE(RunUntil([&] { return refused->IsCompleted; }));
    EXPECT_TRUE(refused->IsFaulted);
    EXPECT_EQ(refused->Status, 401);
    ASSERT_EQ(refused->InnerErrors.size(), 1u);
    EXPECT_EQ(refused->InnerErrors[0], "HTTP 401: not signed in");
    EXPECT_TRUE(client->IsOnline()) << "a refusal is an answer";
}

TEST_F(OnlineClient, ACallMadeDuringAFrameIsAnsweredInTheNextEvenWhenItsAnswerIsReadyAtOnce)
{
    // Offline the answer is there at once; a call made inside a frame, before the client's own
    // update, still gets it only in a later frame.
    OnlineSettings::Current().serverUrl.clear();
    auto object = Platform::SceneObject::Create("Client");
    BackendClient* client = object->AddComponent<BackendClient>().get();
    engine->RunFrame(0.02f);
    std::shared_ptr<BackendTask> task;
    // The posted function runs inside the next RunFrame. The null check after that frame proves
    // the call was made during it, so the uncompleted task is not just a call that never happened.
    engine->Post([&] { task = client->CallFunction("getServerTime"); });
    engine->RunFrame(0.02f);
    ASSERT_NE(task, nullptr);
    EXPECT_FALSE(task->IsCompleted) << "answered in the frame of its call";
    // A single frame instead of RunUntil: the answer must arrive in the very next frame, not
    // merely at some later time.
    engine->RunFrame(0.02f);
    EXPECT_TRUE(task->IsCompleted);
    EXPECT_TRUE(task->IsFaulted);
}

TEST_F(OnlineClient, AServerThatNeverAnswersTimesOutWithoutHoldingAFrame)
{
    // A port that accepts connections and never replies.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves the port at 0, so bind picks a free one; getsockname reads it back
    // below, in network byte order, hence the ntohs.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // There is no accept anywhere in this test. The kernel completes connections from the backlog
    // by itself, so the client connects and can send its request, but no reply ever comes.
    ASSERT_EQ(listen(fd, 4), 0);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    OnlineSettings::Current().serverUrl = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port));
    OnlineSettings::Current().requestTimeout = 0.5;
    auto object = Platform::SceneObject::Create("Client");
    BackendClient* client = object->AddComponent<BackendClient>().get();
    auto task = client->CallFunction("getServerTime");
    double slowest = 0.0;
    // The condition runs a frame of its own and keeps the longest duration seen. With a time-out
    // of 0.5 seconds, a frame that blocked on the network would take about that long and miss the
    // 0.2 limit checked below.
    const bool done = RunUntil([&] {
        const auto start = std::chrono::steady_clock::now();
        engine->RunFrame(0.02f);
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        return task->IsCompleted;
    }, 5.0);
    close(fd);
    ASSERT_TRUE(done);
    EXPECT_TRUE(task->IsFaulted);
    // Status 0 stands for no HTTP reply at all, unlike the 401 of a refusal, and here the client
    // does count as offline.
    EXPECT_EQ(task->Status, 0);
    EXPECT_FALSE(client->IsOnline());
    EXPECT_LT(slowest, 0.2) << "a frame waited for the network";
}

// A server on loopback that answers every request with the 200 reply last set.
class CannedServer {
public:
    // The socket is listening before the thread starts, so a client may connect as soon as the
    // constructor returns, even if Serve has not reached accept yet.
    CannedServer()
    {
        int port = 0;
        m_fd = OnlineTest::ListenOnLoopback(port);
        m_url = "http://127.0.0.1:" + std::to_string(port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~CannedServer()
    {
        // Shutting the listening socket down makes the blocked accept return an error, which ends
        // the loop in Serve. Joining without it would wait forever.
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    const std::string& Url() const { return m_url; }
    // Called from the test's thread while Serve runs on its own, hence the lock. The new body
    // counts for replies whose body Serve has not copied yet.
    void SetBody(std::string body)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_body = std::move(body);
    }

private:
    void Serve()
    {
        // Handles one connection at a time. The loop's step closes the client even when an inner
        // loop broke off early, and a negative result from accept ends the thread.
        for (int client; (client = accept(m_fd, nullptr, nullptr)) >= 0; close(client)) {
            // The whole request first (headers, then the body its length names), then the reply.
            std::string request;
            char piece[4096];
            std::size_t end = std::string::npos, length = 0;
            // Reads until the blank line is found and the body is complete. With the blank line at
            // offset 120 and a Content-Length of 30, it stops at 120 + 4 + 30 = 154 bytes. The
            // npos test comes first because npos + 4 would wrap round to a small number.
            while (end == std::string::npos || request.size() < end + 4 + length) {
                const ssize_t got = recv(client, piece, sizeof piece, 0);
                if (got <= 0) break;
                request.append(piece, static_cast<std::size_t>(got));
                if (end == std::string::npos && (end = request.find("\r\n\r\n")) != std::string::npos) {
                    const std::size_t at = request.find("Content-Length: ");
                    // A match beyond the blank line belongs to the body and is ignored; the length
                    // then stays 0 and the headers alone make the request complete. The 16 skips
                    // the header's name, colon and space, and stoul stops at the line end after
                    // the digits.
                    if (at != std::string::npos && at < end) length = std::stoul(request.substr(at + 16));
                }
            }
            std::string body;
            {
                // Copied under the lock, so the length in the header and the bytes sent belong to
                // the same body even if SetBody is called meanwhile, and the lock is not held
                // during a slow send.
                std::lock_guard<std::mutex> lock(m_mutex);
                body = m_body;
            }
            const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                      std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            // A send may take just part of a long reply, such as the 400,000 brackets used below,
            // so the rest is sent in further rounds. MSG_NOSIGNAL turns a client that has hung up
            // into an error that ends the loop, where SIGPIPE would kill the test process.
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n = send(client, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
        }
    }

    std::mutex m_mutex;
    std::string m_body, m_url;
    int m_fd = -1;
    std::thread m_thread;
};

// A reply nested 200,000 deep (its copy once overflowed the stack) or with fields of the wrong
// types is a failed or empty answer, never a crash.
TEST_F(OnlineClient, RepliesTooDeepOrOfTheWrongTypesAreRefusedNotACrash)
{
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    CannedServer canned;
    canned.SetBody("{\"result\": " + deep + "}");
    OnlineSettings::Current().serverUrl = canned.Url();
    auto object = Platform::SceneObject::Create("Client");
    BackendClient* client = object->AddComponent<BackendClient>().get();
    auto call = client->CallFunction("getServerTime");
    ASSERT_TRUE(RunUntil([&] { return call->IsCompleted; }));
    EXPECT_TRUE(call->IsFaulted);
    ASSERT_EQ(call->InnerErrors.size(), 1u);
    EXPECT_EQ(call->InnerErrors[0], "the reply holds no result");
    // Now the nested text is the entire reply, not the value of a result field. The query hands it
    // over as a plain string instead of a parsed tree.
    canned.SetBody(deep);
    auto query = client->Query("Records", json::object(), 1);
    ASSERT_TRUE(RunUntil([&] { return query->IsCompleted; }));
    EXPECT_TRUE(query->Result.is_string()) << "an unreadable reply is kept as its text";
    // Well-formed JSON whose fields have the wrong types. The login still succeeds and gives a
    // user, but the fields checked below are read as empty text.
    canned.SetBody(R"({"sessionToken": 5, "objectId": ["u"], "facebookId": {"a": 1}})");
    auto login = client->LogIn("someone", "token", "");
    ASSERT_TRUE(RunUntil([&] { return login->IsCompleted; }));
    ASSERT_FALSE(login->IsFaulted) << (login->InnerErrors.empty() ? "" : login->InnerErrors[0]);
    ASSERT_TRUE(client->CurrentUser()) << login->Result.dump();
    EXPECT_EQ(client->CurrentUser()->objectId, "");
    // The "?" would come back if the field were missing, so an empty text shows that it is present
    // and was emptied.
    EXPECT_EQ(client->CurrentUser()->fields.value("facebookId", "?"), "");
}

// Stored accounts whose fields have the wrong types are read as no account, at start.
TEST_F(OnlineClient, StoredAccountsOfTheWrongTypesReadAsNone)
{
    // Both files have to be in place before the managers are made, since the stored accounts are
    // read when the clients start.
    ASSERT_TRUE(Platform::Files::WriteAllText(folder.File(BackendClient::kSessionFile),
                                              R"({"installationId": 4, "objectId": 7, "sessionToken": ["s"]})"));
    ASSERT_TRUE(Platform::Files::WriteAllText(folder.File(SocialClient::kAccountFile),
                                              R"({"id": 12, "secret": {"k": 1}, "token": 3, "expiresAt": null})"));
    MakeManagers(false);
    engine->RunFrame(0.02f);
    EXPECT_FALSE(BackendClient::Instance()->CurrentUser());
    EXPECT_FALSE(SocialClient::Instance()->CurrentAccessToken());
    EXPECT_FALSE(SocialClient::Instance()->IsLoggedIn());
}

TEST_F(OnlineClient, TheServerClockCorrectsTheGamesAndTheLaterReplyWins)
{
    serverAhead = 90'000;
    MakeManagers(false);
    ASSERT_TRUE(RunUntil([] { return ServerTime::Instance()->syncCount >= 1; }));
    // Ticks divided by TicksPerSecond give seconds. The tolerance of 2 seconds leaves room for the
    // time the request itself takes.
    const double ahead = static_cast<double>(ServerTime::Instance()->Offset.Ticks()) / TimeSpan::TicksPerSecond;
    EXPECT_NEAR(ahead, 90.0, 2.0);
    const std::int64_t device = Platform::Clock::UtcNowTicks();
    EXPECT_NEAR(static_cast<double>(ServerTime::Now().Ticks() - device) / TimeSpan::TicksPerSecond, 90.0, 2.0);
    // Two resumes in a row: both replies apply, the later one last.
    serverAhead = -30'000;
    // Passing false is a resume, and each resume asks for the server's time. The count therefore
    // goes from 1 to 3, and the offset must follow the new -30 seconds instead of keeping 90.
    engine->SendPause(false);
    engine->SendPause(false);
    ASSERT_TRUE(RunUntil([] { return ServerTime::Instance()->syncCount >= 3; }));
    EXPECT_NEAR(static_cast<double>(ServerTime::Instance()->Offset.Ticks()) / TimeSpan::TicksPerSecond, -30.0, 2.0);
    // A pause itself asks nothing.
    engine->SendPause(true);
    // Thirty frames give a stray request the chance to be sent and answered before the count is
    // checked to be still 3.
    for (int i = 0; i < 30; ++i) engine->RunFrame(0.02f);
    EXPECT_EQ(ServerTime::Instance()->syncCount, 3);
}

TEST_F(OnlineClient, DiscountsFirstInReplyOrderClampedAndResetWhenGone)
{
    UnlockableItemTracker tracker;
    ASSERT_TRUE(UnlockableItemTracker::Register(&tracker));
    // The test and the tracker share the item, so a discount the fetcher applies through the
    // tracker shows in the pointer kept here.
    auto item = [&](const char* name) {
        auto i = std::make_shared<UnlockablePurchaseableItem>();
        i->UnlockName = name;
        tracker.AddItem(i);
        return i;
    };
    auto a = item("Car_A"), b = item("Car_B"), c = item("Car_C"), d = item("Car_D");
    c->PercentDiscount = 35; // from an earlier fetch
    // Car_A gets 20 from its first record and not 60, and Car_B's 250 is cut to 100. Car_D's 0 is
    // left out of the query, so three of the four records arrive. Car_C has none and loses its old
    // 35.
    server->PutRecord("Discount", json{{"itemId", "Car_A"}, {"discountPercentage", 20}});
    server->PutRecord("Discount", json{{"itemId", "Car_A"}, {"discountPercentage", 60}});
    server->PutRecord("Discount", json{{"itemId", "Car_B"}, {"discountPercentage", 250}});
    server->PutRecord("Discount", json{{"itemId", "Car_D"}, {"discountPercentage", 0}});
    MakeManagers(false);
    ASSERT_TRUE(RunUntil([] { return DiscountFetcher::Instance()->fetchCount >= 1; }));
    // One more frame, because fetchCount tells that the reply came, not that the items already
    // have their discounts.
    engine->RunFrame(0.02f);
    EXPECT_EQ(a->PercentDiscount, 20) << "the first record of an item wins";
    EXPECT_EQ(b->PercentDiscount, 100) << "never more than the whole price";
    EXPECT_EQ(c->PercentDiscount, 0) << "an item without a discount has none";
    EXPECT_EQ(d->PercentDiscount, 0);
    EXPECT_EQ(DiscountFetcher::Instance()->Discounts.size(), 3u) << "only discounts above 0 are asked for";
    EXPECT_EQ(DiscountFetcher::ClampPercentage(-5), 0);

    server->ClearRecords("Discount");
    DiscountFetcher::Instance()->Refresh = true;
    ASSERT_TRUE(RunUntil([] { return DiscountFetcher::Instance()->fetchCount >= 2; }));
    engine->RunFrame(0.02f);
    EXPECT_EQ(a->PercentDiscount, 0);
    EXPECT_EQ(b->PercentDiscount, 0);
    // The tracker is a local object, so it must be taken out of the global registration before it
    // goes out of scope.
    UnlockableItemTracker::Unregister(&tracker);
}

TEST_F(OnlineClient, TheDiscountsWaitForTheStoreScreen)
{
    UnlockableItemTracker tracker;
    ASSERT_TRUE(UnlockableItemTracker::Register(&tracker));
    auto a = std::make_shared<UnlockablePurchaseableItem>();
    a->UnlockName = "Car_A";
    tracker.AddItem(a);
    server->PutRecord("Discount", json{{"itemId", "Car_A"}, {"discountPercentage", 15}});
    bool storeOpen = false;
    int colourUpdates = 0;
    // Both hooks are global and capture locals by reference, so they are cleared at the end of the
    // test; left set, a later test would call into a dead stack frame.
    DiscountFetcher::StoreStateExists() = [&] { return storeOpen; };
    DiscountFetcher::UpdateLabelColors() = [&] { ++colourUpdates; };
    MakeManagers(false);
    ASSERT_TRUE(RunUntil([] { return DiscountFetcher::Instance()->fetchCount >= 1; }));
    // The discount has been fetched by now, and ten further frames must leave the item at 0 as
    // long as the store is closed.
    for (int i = 0; i < 10; ++i) engine->RunFrame(0.02f);
    EXPECT_EQ(a->PercentDiscount, 0);
    storeOpen = true;
    ASSERT_TRUE(RunUntil([&] { return a->PercentDiscount == 15; }));
    EXPECT_EQ(colourUpdates, 1);
    DiscountFetcher::StoreStateExists() = nullptr;
    DiscountFetcher::UpdateLabelColors() = nullptr;
    UnlockableItemTracker::Unregister(&tracker);
}

TEST_F(OnlineClient, LoginRegistersTheDeviceAndLogoutDeregistersIt)
{
    MakeManagers(false);
    int changes = 0;
    std::vector<LoginState> seenAtChange;
    // The address of changes is just the key under which Unsubscribe finds this handler again. The
    // handler records the state it sees, which proves that loginState is already set when the
    // event is raised.
    LoginManager::LoginChanged().Subscribe(&changes, [&] {
        ++changes;
        seenAtChange.push_back(LoginManager::Instance()->loginState);
    });
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    EXPECT_FALSE(LoginManager::Instance()->isLoggedIn());
    LoginManager::Instance()->AttemptLogin();
    // Checked without running a frame: AttemptLogin changes the state at once, before any reply.
    EXPECT_EQ(LoginManager::Instance()->loginState, LoginState::LoggingIn);
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    EXPECT_TRUE(LoginManager::Instance()->isLoggedIn());
    EXPECT_TRUE(LoginManager::Instance()->deviceRegistered);
    const std::string userId = BackendClient::Instance()->CurrentUser()->objectId;
    EXPECT_EQ(LoginManager::Instance()->UserDeviceHash(), LoginManager::Instance()->deviceID + userId);
    EXPECT_TRUE(LoginManager::Instance()->isLocalUser(SocialClient::Instance()->CurrentAccessToken()->userId));
    EXPECT_FALSE(LoginManager::Instance()->isLocalUser("123"));
    // A connection of its own to the server's database, so the checks look at what the server
    // stored and not at what the client believes.
    auto db = server->Storage().Connect();
    EXPECT_EQ(db->Query("SELECT 1 FROM devices").Size(), 1u);
    EXPECT_EQ(Vevozer::Server::AsText(db->Query("SELECT language FROM installations")[0][0]), Platform::UI::Localization::Language());

    LoginManager::Instance()->Logout();
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    EXPECT_TRUE(db->Query("SELECT 1 FROM devices").Empty());
    EXPECT_TRUE(db->Query("SELECT 1 FROM sessions").Empty());
    EXPECT_FALSE(BackendClient::Instance()->CurrentUser());
    // One change for the login and one for the logout. The subscription was made before the first
    // frame, so the count also shows that settling into LoggedOut at start raises nothing.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(seenAtChange, (std::vector<LoginState>{LoginState::LoggedIn, LoginState::LoggedOut}));
    // The same device account logs in again as the same user.
    LoginManager::Instance()->AttemptLogin();
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    EXPECT_EQ(BackendClient::Instance()->CurrentUser()->objectId, userId);
    // The handler refers to locals of this test and must not outlive them.
    LoginManager::LoginChanged().Unsubscribe(&changes);
}

TEST_F(OnlineClient, AStaleBackendUserWithoutASocialLoginIsLoggedOutAtStart)
{
    MakeManagers(true);
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // The social login is gone (its token dropped), the backend session is kept.
    SocialClient::Instance()->LogOut();
    // Acts out a restart: managers and engine are made anew, while the data folder, and with it
    // the kept backend session, stays the same. Automatic login is off, so a new login cannot hide
    // the clean-up.
    managers.reset();
    engine = std::make_unique<Platform::Engine>();
    MakeManagers(false);
    // Both conditions are needed, because the login state alone says nothing about whether the
    // stored backend user is gone.
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut && !BackendClient::Instance()->CurrentUser(); }));
    auto db = server->Storage().Connect();
    EXPECT_TRUE(db->Query("SELECT 1 FROM devices").Empty()) << "the stale login deregistered the device";
}

TEST_F(OnlineClient, AFailedSocialLoginEndsLoggedOut)
{
    MakeManagers(false);
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    http->Stop();
    LoginManager::Instance()->AttemptLogin();
    // AttemptLogin has already moved the state to LoggingIn, so this waits for the failed login to
    // end and is not met by the LoggedOut reached earlier.
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    EXPECT_FALSE(BackendClient::Instance()->CurrentUser());
}

TEST_F(OnlineClient, TheDeviceIdIsRandomKeptAndHashed)
{
    const std::string id = DeviceIDGenerator::GetID();
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(id, DeviceIDGenerator::getMd5Hash(std::string(32, '0')));
    EXPECT_EQ(DeviceIDGenerator::GetID(), id) << "made once and kept";
    // What is stored is the random text, not the id; the id is its MD5 hash, worked out from it,
    // which gives the 32 hexadecimal digits checked above.
    EXPECT_EQ(id, DeviceIDGenerator::getMd5Hash(Platform::StoredSettings::GetString(DeviceIDGenerator::kStoredKey)));
    // Another installation gets another id.
    folder.Use(folder.Root() + "/other");
    EXPECT_NE(DeviceIDGenerator::GetID(), id);
    EXPECT_EQ(DeviceIDGenerator::getMd5Hash(""), "");
    EXPECT_EQ(DeviceIDGenerator::getMd5Hash("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(OnlineClient, TheFeedFillsAtMostItsTilesAndUsesOnlyHttps)
{
    struct Case {
        const char* url;
        bool thumbnail, link;
    } cases[] = {
        {"https://img.example/1.png", true, true},
        {"http://img.example/1.png", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"https://", false, false},
        {"https://a b", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSafeThumbnailUrl(c.url, "http://127.0.0.1:1"), c.thumbnail) << c.url;
        EXPECT_EQ(IsSafeLinkUrl(c.url), c.link) << c.url;
    }
    // The server's own address is the one exception to https for thumbnails. The next check uses
    // port 12, whose address begins with the very text of the one with port 1, so a bare prefix
    // comparison would wrongly let it through.
    EXPECT_TRUE(IsSafeThumbnailUrl("http://127.0.0.1:1/thumbs/1.png", "http://127.0.0.1:1"));
    EXPECT_FALSE(IsSafeThumbnailUrl("http://127.0.0.1:12/thumbs/1.png", "http://127.0.0.1:1"));

    for (int i = 0; i < 3; ++i)
        server->PutRecord("YoutubeVideo", json{{"title", "Video " + std::to_string(i)}, {"publishedTime", "today"},
                                               {"imageURL", "http://insecure.example/" + std::to_string(i) + ".png"}, {"actionURL", "https://v.example/" + std::to_string(i)}});
    MakeManagers(true);
    managers->AddComponent<Youtube>()->timer = 0.0f;
    int raised = 0;
    Youtube::OnNewVideoRecieved().Subscribe(&raised, [&] { ++raised; });
    ASSERT_TRUE(RunUntil([&] { return raised > 0; }));
    Youtube* feed = Youtube::Instance();
    ASSERT_TRUE(feed->videoCache);
    ASSERT_EQ(feed->videoCache->size(), 3u);
    // There is one entry per video even when no picture was loaded, so thumbnails and videos share
    // their indexes; the refused pictures are null entries.
    ASSERT_EQ(feed->thumbnails.size(), 3u);
    for (const auto& t : feed->thumbnails) EXPECT_FALSE(t) << "a plain-http thumbnail is never fetched";

    auto panelObject = Platform::SceneObject::Create("Panel");
    // Kept inactive until its tiles are in the list, because activating the panel fills them
    // straight from the cache: the addresses are checked below without another frame.
    panelObject->SetActive(false);
    auto* panel = panelObject->AddComponent<YoutubePanel>().get();
    std::vector<YoutubeItem*> tiles;
    for (int i = 0; i < 2; ++i) {
        auto tile = Platform::SceneObject::Create("Tile", panelObject.get());
        tiles.push_back(tile->AddComponent<YoutubeItem>().get());
        panel->videoContainerList.emplace_back(tiles.back());
    }
    panelObject->SetActive(true); // two tiles, three videos: the third is left out
    EXPECT_EQ(tiles[0]->actionUrl, "https://v.example/0");
    EXPECT_EQ(tiles[1]->actionUrl, "https://v.example/1");
    Youtube::OnNewVideoRecieved().Unsubscribe(&raised);
}

TEST_F(OnlineClient, TheLoginButtonShowsTheIndicatorWhileALoginRuns)
{
    MakeManagers(false);
    auto buttonObject = Platform::SceneObject::Create("LoginButton");
    auto* button = buttonObject->AddComponent<LoginButton>().get();
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    engine->RunFrame(0.02f);
    EXPECT_TRUE(button->ButtonShown());
    EXPECT_FALSE(button->IndicatorShown());
    // The press does not change the login state itself; the internet check needs frames first, so
    // the test waits for LoggingIn.
    button->OnClick(); // the internet check first, then the login
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggingIn; }));
    EXPECT_FALSE(button->ButtonShown());
    EXPECT_TRUE(button->IndicatorShown());
    ASSERT_TRUE(RunUntil([&] { return LoggedIn(); }));
    // IgnoreOnLogin: the indicator stays until a refresh ends.
    EXPECT_TRUE(button->IndicatorShown());
    button->OnRefresh();
    EXPECT_FALSE(button->IndicatorShown());
    // Offline, a press shows the connection error and logs nobody in.
    LoginManager::Instance()->Logout();
    ASSERT_TRUE(RunUntil([] { return LoginManager::Instance()->loginState == LoginState::LoggedOut; }));
    int errors = 0;
    LoginButton::ShowConnectionError() = [&](LoginButton&) { ++errors; };
    // Stopped after the logout has finished, so that its requests still got their answers and just
    // the press below meets a dead server.
    http->Stop();
    button->OnClick();
    ASSERT_TRUE(RunUntil([&] { return errors == 1; }));
    EXPECT_EQ(LoginManager::Instance()->loginState, LoginState::LoggedOut);
    LoginButton::ShowConnectionError() = nullptr;
}

TEST(ParseRecords, RecordsReadTheirOwnKeysAndIgnoreTheRest)
{
    // Mixes good and bad fields: a foreign class name, a number written as text, a reward that is
    // not an object and an unknown status 9. The bad values fall back to their defaults without
    // dropping the record, and the broken reward keeps its place in the list with status None.
    const json streak = {{"className", "SomethingElse"}, {"objectId", "s1"}, {"userId", "u1"}, {"startedAt", "2026-12-30T08:00:00.000Z"},
                         {"completedChallenges", "3"}, {"rewards", json::array({json{{"reward", json{{"prizeId", "P"}, {"dayStreak", 1}}}, {"status", 1}},
                                                                                json{{"reward", "not an object"}, {"status", 9}}})}};
    DailyRewardStreak s = DailyRewardStreak::FromJson(streak);
    EXPECT_EQ(s.objectId, "s1");
    EXPECT_EQ(s.UserId, "u1");
    ASSERT_TRUE(s.StartedAt);
    EXPECT_EQ(s.StartedAt->Hour(), 8);
    EXPECT_FALSE(s.FinishedAt);
    EXPECT_EQ(s.CompletedChallenges, 0) << "a text is not a number";
    ASSERT_EQ(s.Rewards.size(), 2u);
    EXPECT_EQ(s.Rewards[0].Status, DailyRewardStatus::Earned);
    EXPECT_EQ(s.Rewards[0].Reward.PrizeId, "P");
    EXPECT_EQ(s.Rewards[1].Status, DailyRewardStatus::None);
    // An array where an object is expected gives a record with default values and does not throw.
    EXPECT_EQ(Discount::FromJson(json::array()).DiscountPercentage, 0);
    EXPECT_EQ(Discount::FromJson(json{{"discountPercentage", 1e12}}).DiscountPercentage, 0) << "a real is not an integer";
}

} // namespace
