#pragma once

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SaveTestFolder.h"
#include "core/Base64.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/services/BackgroundSavePlugin.h"
#include "platform/services/GameServices.h"
#include "profile/ProfileSave.h"
#include "profile/ProfileTestSupport.h"
#include "profile/save/ConflictScreenCopies.h"
#include "profile/save/Cryptography.h"
#include "profile/save/SaveFlow.h"
#include "profile/save/VelkorSaveSystem.h"
#include "profile/wire/GameDataSerializer.h"

namespace SaveTest {

// The state tree and the fade as the save code sees them.
struct FakeFlow {
    std::string current = "MainMenuState"; // "" = no current state
    bool changing = false;
    std::vector<std::string> changes;
    int fades = 0;

    void Install()
    {
        SaveFlowHooks& h = SaveFlow::Hooks();
        h.isStateChanging = [this] { return changing; };
        h.hasCurrentState = [this] { return !current.empty(); };
        h.currentStateIs = [this](std::string_view name) { return current == name; };
        h.currentStateText = [this] { return current; };
        h.changeState = [this](std::string_view name) { changes.emplace_back(name); };
        h.fadeToBlack = [this](std::function<void()> done) {
            ++fades;
            if (done)
                done();
        };
    }
};

inline std::vector<uint8_t> Encode(const ProfileSave& profile) { return GameDataSerializer().Serialize(profile).bytes; }

inline std::shared_ptr<ProfileSave> Decode(const std::vector<uint8_t>& bytes)
{
    return GameDataSerializer().Deserialize(bytes).value;
}

inline std::shared_ptr<ProfileSave> DecodeFile(const std::string& path)
{
    auto bytes = Platform::Files::ReadAllBytes(path);
    return bytes ? Decode(*bytes) : nullptr;
}

// One device running the game: an engine, a data folder, the platform services, a fake flow,
// and the save system's object ("VelkorSaveSystem" with its CorvaneCloud). Restart() ends the
// run and starts a new one on the same disk.
class SaveWorld {
public:
    explicit SaveWorld(std::string server = {})
    {
        Platform::Log::SetConsoleEnabled(false);
        Platform::BackgroundSavePlugin::Reset();
        Platform::GameServices::Reset();
        ProfileServices::Hooks().analyticsEvent = [this](std::string_view name) { analytics.emplace_back(name); };
        serverUrl = server.empty() ? "file:" + folder.Root() + "/server" : server;
        StartEngine();
    }
    ~SaveWorld()
    {
        engine.reset();
        VelkorSaveSystemBase::Data = nullptr;
        VelkorSaveSystem::OnQuickSave->Clear();
        VelkorSaveSystem::OnUnreadableSave->Clear();
        VelkorSaveSystem::ClearUnreadableSaveNotice();
        ConflictScreenCopies::Clear();
        SaveFlow::Reset();
        Platform::BackgroundSavePlugin::Reset();
        Platform::GameServices::Reset();
    }

    void SignIn(const std::string& id)
    {
        Platform::GameServices::SetAccount(id);
        Platform::GameServices::SetSignedIn(true);
    }

    // The save system's object; the flags apply before the first frame.
    VelkorSaveSystem& Create(bool autoSaves = false)
    {
        auto object = Platform::SceneObject::Create("VelkorSaveSystem");
        auto cloud = object->AddComponent<CorvaneCloud>();
        cloud->ServerURL = serverUrl;
        cloud->ServerReplyTimeout = timeout;
        auto system = object->AddComponent<VelkorSaveSystem>();
        system->SaveOnLevelWasLoaded = system->SaveOnApplicationPause = system->SaveOnApplicationQuit =
            system->SaveOnApplicationFocus = autoSaves;
        saves = system.get();
        return *system;
    }

    // Signs in as "p1" when asked, then boots.
    bool BootSignedIn(bool signedIn)
    {
        if (signedIn)
            SignIn("p1");
        return Boot();
    }

    // Creates the system and runs DoInit to its end; false when it never completes.
    bool Boot(bool autoSaves = false, int maxFrames = 400)
    {
        Create(autoSaves);
        bool done = false;
        saves->DoInit([&done] { done = true; });
        for (int i = 0; i < maxFrames && !done; ++i)
            Frame();
        return done;
    }

    void Frame(float dt = 0.02f) { engine->RunFrame(dt); }
    void Frames(int n, float dt = 0.02f)
    {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Runs frames until pred holds; false after maxFrames.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 400)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred())
                return true;
            Frame();
        }
        return pred();
    }

    // Ends this run (settings saved as at quit) and starts another on the same data folder.
    void Restart()
    {
        Platform::StoredSettings::Save();
        engine.reset();
        saves = nullptr;
        VelkorSaveSystemBase::Data = nullptr;
        ProfileSave::SetLive(nullptr);
        Platform::StoredSettings::Forget();
        Platform::BackgroundSavePlugin::Reset();
        StartEngine();
    }

    CorvaneCloud& Cloud() { return *saves->Cloud(); }
    std::string SavePath() const { return folder.File("/Save.dat"); }
    Nembi::SaveSystems::Full::SaveGenerations Generations() const
    {
        return Nembi::SaveSystems::Full::SaveGenerations(SavePath());
    }
    // Files kept aside by the save system as unreadable or damaged, from "local", "backup", "cloud".
    std::vector<std::string> KeptFiles(const char* where) const
    {
        return Platform::Files::List(folder.Data(), std::string("UnreadableSave-") + where + "-*.dat");
    }
    // Saves the live profile now and runs frames until the store is done; the quick save's result.
    bool SaveNow()
    {
        std::optional<bool> result;
        saves->SaveData([&result](Nembi::SaveSystems::Full::SaveSystemOperationResult r) { result = r.WasSuccessful; });
        RunUntil([&] { return result.has_value(); });
        return result.value_or(false);
    }
    std::shared_ptr<ProfileSave> SavedLocally() const { return DecodeFile(SavePath()); }
    std::optional<Platform::SaveServer::Copy> ServerCopy(const std::string& user) const
    {
        return Platform::BackgroundSavePlugin::ServerFor(serverUrl).Load(user);
    }
    std::shared_ptr<ProfileSave> SavedOnServer(const std::string& user) const
    {
        auto copy = ServerCopy(user);
        auto bytes = copy ? Base64::Decode(copy->saveData) : std::nullopt;
        return bytes ? Decode(*bytes) : nullptr;
    }
    // Puts a profile on the server as another device would have.
    void PutOnServer(const std::string& user, const ProfileSave& profile)
    {
        Platform::BackgroundSavePlugin::ServerFor(serverUrl).Resolve(user, Base64::Encode(Encode(profile)));
    }
    bool HasAnalytics(std::string_view name) const
    {
        for (const auto& a : analytics)
            if (a == name)
                return true;
        return false;
    }

    DataFolder folder;
    ProfileTestEnvironment profileEnvironment;
    FakeFlow flow;
    std::unique_ptr<Platform::Engine> engine;
    VelkorSaveSystem* saves = nullptr;
    std::string serverUrl;
    float timeout = 5.0f;
    std::vector<std::string> analytics;

private:
    void StartEngine()
    {
        if (std::getenv("SAVE_TEST_LOG"))
            Platform::Log::SetConsoleEnabled(true), Platform::Log::SetConsoleLevel(Platform::LogLevel::Info);
        engine = std::make_unique<Platform::Engine>();
        flow.Install();
    }
};

// A profile told apart by its money.
inline std::shared_ptr<ProfileSave> ProfileWithMoney(float money)
{
    auto profile = ProfileSave::CreateDefault();
    profile->SetPlayerMoney(money);
    return profile;
}

} // namespace SaveTest
