// The game's start-up against its embedded server: a headless session logs in, registers the
// device, gets the discounts and the server time, goes on offline when the server stops and
// comes back when it answers again.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "../profile/save/SaveTestFolder.h"
#include "catalogue/UnlockableItemTracker.h"
#include "flow/GameStartup.h"
#include "flow/OnlineStartup.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "server/Backend.h"
#include "server/HttpServer.h"
#include "online/RealTimeFrames.h"

namespace {

// Frames until the condition holds, with the network's replies coming in real time.
bool RunUntil(Platform::Engine& engine, const std::function<bool()>& condition, double seconds = 15.0)
{
    // The limit counts real time. A wait that succeeds ends early, so the default of 15 seconds is
    // spent in full only on a failure.
    return OnlineTest::RunFramesUntil(engine, condition, seconds);
}

class OnlineStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartGame();
        std::string error;
        ASSERT_TRUE(StartOnline({}, error)) << error;
        // A short probe interval and request timeout keep the loss of the server and the
        // reconnection well inside the waits of the tests.
        OnlineSettings::Current().probeInterval = 0.2;
        OnlineSettings::Current().requestTimeout = 2.0;
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order. The settings are global, so they go back to their
        // defaults, or the next test would inherit the short timings.
        StopOnline();
        OnlineSettings::Current() = OnlineSettings{};
        StopGame();
    }
    // As a member, the folder exists before SetUp and until after TearDown, so the server has its
    // place on disk for as long as it runs.
    SaveTest::DataFolder folder;
};

// Takes one engine through three phases: connected, cut off and connected again. The priced item's
// discount shows what the store knows in each phase: 100, still 100, then 0.
TEST_F(OnlineStartup, AHeadlessSessionLogsInGetsItsDataGoesOfflineAndReconnects)
{
    Vevozer::Server::Backend* server = EmbeddedBackend();
    ASSERT_NE(server, nullptr);
    std::shared_ptr<UnlockablePurchaseableItem> priced;
    // Picks the first priced item in the catalogue. The empty list stands in when there is no
    // tracker, so the loop does nothing and the assertion below reports it.
    for (const auto& item : UnlockableItemTracker::Instance() ? UnlockableItemTracker::Instance()->Items() : UnlockableItemTracker::EntryList{})
        if (auto p = std::dynamic_pointer_cast<UnlockablePurchaseableItem>(item); p && !priced) priced = p;
    ASSERT_TRUE(priced) << "the content has a priced item";
    // More than the whole price off: the store may take at most all of it.
    server->PutRecord("Discount", nlohmann::json{{"itemId", priced->GetUnlockName()}, {"discountPercentage", 150}});

    Platform::Engine engine;
    // The condition may be asked before the engine has made its managers, so each one is tested
    // for null before it is read.
    ASSERT_TRUE(RunUntil(engine, [] {
        LoginManager* login = LoginManager::Instance();
        DiscountFetcher* discounts = DiscountFetcher::Instance();
        ServerTime* time = ServerTime::Instance();
        return login && login->loginState == LoginState::LoggedIn && discounts && discounts->fetchCount > 0 && time && time->syncCount > 0;
    })) << "state " << (LoginManager::Instance() ? LoginStateName(LoginManager::Instance()->loginState) : "no manager");
    LoginManager* login = LoginManager::Instance();
    EXPECT_TRUE(login->isLoggedIn());
    EXPECT_TRUE(login->deviceRegistered);
    EXPECT_EQ(login->deviceID.size(), 32u);
    auto db = server->Storage().Connect();
    Vevozer::Server::Rows devices = db->Query("SELECT device_id, installation_id FROM devices");
    ASSERT_EQ(devices.Size(), 1u);
    EXPECT_EQ(Vevozer::Server::AsText(devices[0][0]), login->deviceID);
    EXPECT_EQ(Vevozer::Server::AsText(devices[0][1]), BackendClient::Instance()->InstallationId());
    // A finished fetch need not mean that the item has its discount already, so this is waited for
    // separately. The 150 on the server must arrive as 100.
    ASSERT_TRUE(RunUntil(engine, [&] { return priced->PercentDiscount != 0; }));
    EXPECT_EQ(priced->PercentDiscount, 100);
    // Client and server run on the same machine and share its clock, so the offset should be close
    // to zero; five seconds leave room for slow replies.
    EXPECT_LT(std::abs(ServerTime::Instance()->Offset.Ticks()), 5 * TimeSpan::TicksPerSecond);

    // The server goes away: the next call fails, the game goes on offline, frames keep coming.
    ASSERT_TRUE(StopEmbeddedServer());
    DiscountFetcher::Instance()->Refresh = true;
    ASSERT_TRUE(RunUntil(engine, [] { return !BackendClient::Instance()->IsOnline(); }));
    EXPECT_EQ(priced->PercentDiscount, 100) << "a failed fetch keeps the list it had";
    // Being online and being logged in are separate states: losing the server must not log the
    // player out.
    EXPECT_EQ(LoginManager::Instance()->loginState, LoginState::LoggedIn);
    // Taken while offline. The wait after the restart asks for higher counts, so results from the
    // first connection cannot satisfy it.
    const int syncs = ServerTime::Instance()->syncCount;
    const int fetches = DiscountFetcher::Instance()->fetchCount;
    for (int i = 0; i < 20; ++i) engine.RunFrame(0.02f);

    // Back: the probe finds it, the clock and the discounts are asked for again.
    server->ClearRecords("Discount");
    ASSERT_TRUE(RestartEmbeddedServer());
    ASSERT_TRUE(RunUntil(engine, [&] {
        return BackendClient::Instance()->IsOnline() && ServerTime::Instance()->syncCount > syncs && DiscountFetcher::Instance()->fetchCount > fetches;
    }));
    ASSERT_TRUE(RunUntil(engine, [&] { return priced->PercentDiscount == 0; })) << "a discount gone from the server is gone from the store";
    EXPECT_EQ(Platform::Engine::Current(), &engine);
}

// Two engines, one after the other, play two runs of the game. The first is destroyed at the end
// of its block, so the second has to recover the user and the device from what was stored.
TEST_F(OnlineStartup, TheNextRunKeepsItsUserAndDevice)
{
    std::string firstUser, firstDevice;
    {
        Platform::Engine engine;
        ASSERT_TRUE(RunUntil(engine, [] { return LoginManager::Instance() && LoginManager::Instance()->loginState == LoginState::LoggedIn; }));
        firstUser = BackendClient::Instance()->CurrentUser()->objectId;
        firstDevice = LoginManager::Instance()->deviceID;
    }
    Platform::Engine again;
    ASSERT_TRUE(RunUntil(again, [] { return LoginManager::Instance() && LoginManager::Instance()->loginState == LoginState::LoggedIn; }));
    EXPECT_EQ(BackendClient::Instance()->CurrentUser()->objectId, firstUser);
    EXPECT_EQ(LoginManager::Instance()->deviceID, firstDevice);
    auto db = EmbeddedBackend()->Storage().Connect();
    // A single row means that the second run resumed the user and did not create another.
    EXPECT_EQ(db->Query("SELECT 1 FROM users").Size(), 1u);
}

// The other two ways app/ starts the game: --server off, and a server address nobody answers at.
class OfflineStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // StartOnline is left to the tests, because each one passes its own options.
        StartGame();
        OnlineSettings::Current().probeInterval = 0.2;
        OnlineSettings::Current().requestTimeout = 2.0;
    }
    void TearDown() override
    {
        StopOnline();
        OnlineSettings::Current() = OnlineSettings{};
        StopGame();
    }
    SaveTest::DataFolder folder;
};

// Finds a port with nobody listening. The zeroed address asks for port 0, which makes the system
// choose a free one, and getsockname reads back the choice. Once the socket is closed, connections
// there find no server until the test starts its own on the same number.
int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t size = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    close(fd);
    // The port is stored in network byte order: 8080 is held as the bytes 1F 90, which a
    // little-endian machine would read as 36895 without the conversion.
    return ntohs(addr.sin_port);
}

TEST_F(OfflineStartup, ServerOffStartsNoServerAndNoOnlineManagers)
{
    OnlineOptions options;
    options.offline = true;
    std::string error;
    ASSERT_TRUE(StartOnline(options, error)) << error;
    EXPECT_TRUE(OnlineSettings::Current().serverUrl.empty());
    EXPECT_EQ(EmbeddedBackend(), nullptr);
    Platform::Engine engine;
    // A hundred frames of 0.02 make two seconds of game time, a fair chance for a manager to
    // appear if one were going to.
    for (int i = 0; i < 100; ++i) engine.RunFrame(0.02f);
    EXPECT_EQ(LoginManager::Instance(), nullptr);
    EXPECT_EQ(BackendClient::Instance(), nullptr);
    // With no database file on disk, no embedded server has opened its storage.
    EXPECT_FALSE(std::filesystem::exists(Platform::DataDirectory::DataPath("/server.db")));
}

TEST_F(OfflineStartup, ADeadAddressPlaysOfflineWithoutStallingAFrameAndSignsInOnceTheServerAnswers)
{
    const int port = FreePort();
    OnlineOptions options;
    options.serverUrl = "http://127.0.0.1:" + std::to_string(port);
    std::string error;
    ASSERT_TRUE(StartOnline(options, error)) << error;
    EXPECT_EQ(EmbeddedBackend(), nullptr);

    Platform::Engine engine;
    double longest = 0.0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    bool offline = false;
    // The loop is written out here because each frame is timed by itself. The pause at the end
    // lies outside the measured span, so it does not count towards the longest frame.
    while (!offline && std::chrono::steady_clock::now() < end) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.RunFrame(0.02f);
        longest = std::max(longest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        // Offline counts only when the client has noticed the missing server and the login has
        // settled at LoggedOut, not while an attempt is still under way.
        offline = BackendClient::Instance() && !BackendClient::Instance()->IsOnline() && LoginManager::Instance() &&
                  LoginManager::Instance()->loginState == LoginState::LoggedOut;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(offline) << "state " << (LoginManager::Instance() ? LoginStateName(LoginManager::Instance()->loginState) : "no manager");
    for (int i = 0; i < 30; ++i) engine.RunFrame(0.02f);
    EXPECT_LT(longest, 0.5) << "a frame waited for the network";
    EXPECT_EQ(ServerTime::Instance()->syncCount, 0);
    EXPECT_EQ(Platform::Engine::Current(), &engine);

    // The server comes up at that address: the game signs in by itself and gets its data.
    const std::string db = "sqlite:" + Platform::DataDirectory::DataPath("/remote.db");
    auto storage = Vevozer::Server::Database::Open(db, error);
    ASSERT_TRUE(storage) << error;
    Vevozer::Server::BackendOptions quiet;
    quiet.log = [](const std::string&) {};
    Vevozer::Server::Backend server(std::move(storage), quiet);
    // The item's name does not matter here; the record is there so that the fetched list has
    // exactly one entry to count.
    server.PutRecord("Discount", nlohmann::json{{"itemId", "NoSuchItem"}, {"discountPercentage", 10}});
    Vevozer::Server::HttpServer http(server);
    ASSERT_TRUE(http.Start("127.0.0.1", port, error)) << error;
    // The test asks for no login here. Running frames has to be enough for the game to notice the
    // server, sign in, register the device and fetch its data.
    EXPECT_TRUE(RunUntil(engine, [] {
        LoginManager* login = LoginManager::Instance();
        return BackendClient::Instance()->IsOnline() && login->loginState == LoginState::LoggedIn && login->deviceRegistered &&
               ServerTime::Instance()->syncCount > 0 && DiscountFetcher::Instance()->fetchCount > 0;
    })) << "state " << LoginStateName(LoginManager::Instance()->loginState);
    EXPECT_EQ(DiscountFetcher::Instance()->Discounts.size(), 1u);
    EXPECT_EQ(server.Storage().Connect()->Query("SELECT 1 FROM devices").Size(), 1u);
}

} // namespace
