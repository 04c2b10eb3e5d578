/*
 * Sets up and runs one whole race without needing a window, then reports what happened in it.
 * RunRace picks level and car, loads the scene, spawns and wires the car, enters the race states
 * and steps the engine a fixed time per frame, with the controls coming from a driver function or
 * a script. RaceSession carries pointers to the shared parts between the drivers, the callbacks
 * and the report, and its time is advanced after each frame. RunRaceCommand wraps this with a
 * printed summary and an exit code.
 */
#include "flow/race/RaceHarness.h"

#include <chrono>
#include <thread>

#include "flow/play/AudioRecorder.h"

#include "arena/cameras/CameraManager.h"
#include "arena/cameras/RaceCameraRig.h"
#include "car/control/CarControl.h"
#include "car/parts/CarAssembly.h"
#include "catalogue/CarSpawner.h"
#include "catalogue/LevelFactory.h"
#include "catalogue/PlayerManager.h"
#include "catalogue/UnlockableItemTracker.h"
#include "catalogue/UnlockableItems.h"
#include "car/control/UIGestures.h"
#include "core/gameplay/GameplayData.h"
#include "core/states/RootState.h"
#include "flow/race/RaceScreen.h"
#include "flow/race/RaceStates.h"
#include "flow/race/TutorialPromptState.h"
#include "flow/race/TutorialRouting.h"
#include "online/BackendClient.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/ControllerInput.h"
#include "platform/input/Input.h"
#include "platform/ui/Panel.h"
#include "profile/CarProfile.h"
#include "profile/ProfileSave.h"
#include "scoring/monitor/CarMonitor.h"
#include "scoring/moves/CarMoveMonitor.h"
#include "scoring/race/TimeManager.h"
#include "scoring/rewards/RewardManager.h"
#include "scoring/rewards/RewardStatistics.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertAnchorList.h"
#include "ui/alerts/UIAlertManager.h"
#include "vehicle/IWheel.h"
#include "vehicle/scene/RUVEXCar.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string_view>

using namespace Platform;

namespace {

// Seconds the race runs on after the clock ends, for the last alerts to bank.
constexpr float kCooldownSeconds = 2.0f;
// The tutorial has no clock: a run that has not passed every lesson by then stops.
constexpr float kTutorialGiveUpSeconds = 600.0f;
constexpr const char* kDemonstrationCar = "15_Taxi";
// A day on the clock; a longer race is a slip. Frames stay far inside an int.
constexpr float kMaxClockSeconds = 86400.0f;
// Checked while the frame count is still a double, before it is cast to int.
constexpr double kMaxFrames = 1e8;

// Compares byte by byte without regard to case. The cast to unsigned char is needed because
// tolower is undefined for negative values, which plain char can hold for non-ASCII text.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Puts the comma before each name but the first, so an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

// A level by its name, the first freestyle level of an arena scene, else a level by its shown
// name; the error lists what there is.
const LevelMetaData* PickLevel(const std::string& arena, std::string& error)
{
    // Exact level names win over arena scenes, and both win over shown names, which are compared
    // without case. An empty arena asks for the first freestyle level there is. The error text is
    // written only when null is returned.
    const std::vector<LevelMetaData*> all = LevelFactory::GetAllLevels();
    if (!arena.empty()) {
        if (const LevelMetaData* level = LevelFactory::GetLevelMetaData(arena)) return level;
        for (const LevelMetaData* level : LevelFactory::GetMetadataForAllLevelsInScene(arena))
            if (level->_gmdGameMode == GameMode::FREESTYLE) return level;
        for (const LevelMetaData* level : all)
            if (!level->friendlyName.empty() && SameName(level->friendlyName, arena)) return level;
        std::vector<std::string> levels, arenas;
        for (const LevelMetaData* level : all) {
            levels.push_back(level->Name + (level->friendlyName.empty() ? "" : " (" + level->friendlyName + ")"));
            if (!level->_sclTargetScene.empty() && std::find(arenas.begin(), arenas.end(), level->_sclTargetScene) == arenas.end())
                arenas.push_back(level->_sclTargetScene);
        }
        error = "no level or arena named " + arena + "; levels: " + Joined(levels) + "; arenas: " + Joined(arenas);
        return nullptr;
    }
    for (const LevelMetaData* level : all)
        if (level->_gmdGameMode == GameMode::FREESTYLE) return level;
    error = "the content has no freestyle level";
    return nullptr;
}

// A stock catalogue car of that type, catalogue item or shown name (the tutorial's car is never
// one of the profile's); the error lists the types.
std::shared_ptr<CarProfile> PickStockCar(const std::string& name, std::string& error)
{
    // A match by type or item name returns at once. A match by shown name is merely remembered,
    // the first one winning, because a later item may still match exactly. With no tracker active
    // the loop is skipped and the error lists no cars.
    std::vector<std::string> types;
    std::shared_ptr<CarProfile> byGivenName;
    if (auto* tracker = UnlockableItemTracker::Active())
        for (const auto& item : tracker->CarUnlocks()) {
            auto profile = item->GetSetupCarProfileForItem();
            if (!profile) continue;
            if (profile->_strCarChassisName() == name || item->UnlockName == name) return profile;
            const std::string given = profile->_strGivenCarName.value_or("");
            if (!byGivenName && !given.empty() && SameName(given, name)) byGivenName = profile;
            types.push_back(profile->_strCarChassisName().value_or(item->UnlockName) + (given.empty() ? "" : " (" + given + ")"));
        }
    if (byGivenName) return byGivenName;
    error = "no car named " + name + "; cars: " + Joined(types);
    return nullptr;
}

// The profile's own car of that type, else a stock catalogue car (whose wear stays in the race).
std::shared_ptr<CarProfile> PickCar(const std::string& name, std::string& error)
{
    const auto& live = ProfileSave::Live();
    if (name.empty()) {
        auto car = live ? live->ActiveCarProfile() : nullptr;
        if (!car) error = "the profile has no car";
        return car;
    }
    // The profile is asked first so that the player's own car, with its own state, is driven where
    // there is one. A shown name is not a type, so it takes the detour through the catalogue below
    // and then asks the profile again.
    if (live)
        if (auto own = live->GetCarByType(name)) return own;
    auto stock = PickStockCar(name, error);
    // Asked for by its shown name: the profile's own car of that type still comes first.
    if (stock && live)
        if (auto type = stock->_strCarChassisName())
            if (auto own = live->GetCarByType(*type)) return own;
    return stock;
}

// Folds bytes in one at a time by XOR and multiply, so the result depends on their order as well
// as their values.
struct Hash {
    std::uint64_t value = 1469598103934665603ull;
    void Add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    // The float's bytes are hashed, not a rounded value, so the smallest difference changes the
    // result, and even 0 and -0 differ.
    void Add(float f) { Add(&f, sizeof f); }
    void Add(const Vec3& v)
    {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

// A fingerprint of the end state for telling whether two runs went the same way. Adding, removing
// or reordering a field changes the value for the same race, so hashes are comparable only between
// builds that agree on this list. Parts the session lacks are left out rather than hashed as zero.
std::uint64_t StateHash(const RaceSession& session)
{
    Hash hash;
    if (Ruvex::RUVEXCar* car = session.car) {
        const Transform& t = car->GetTransform();
        hash.Add(t.Position());
        const Quat q = t.Rotation();
        hash.Add(q.x);
        hash.Add(q.y);
        hash.Add(q.z);
        hash.Add(q.w);
        hash.Add(car->velocity());
        hash.Add(car->angularVelocity());
        hash.Add(car->rpm());
    }
    if (RewardManager* manager = session.rewardManager) {
        hash.Add(manager->score);
        hash.Add(&manager->reputation, sizeof manager->reputation);
    }
    if (CarMonitor* monitor = session.carMonitor) {
        hash.Add(monitor->tyreWear);
        hash.Add(monitor->engineHeat);
        hash.Add(monitor->alloyHeat);
    }
    return hash.value;
}

// Writes all four axes of controller 0 each time, so nothing of the previous frame's key lingers;
// an empty key therefore lets go of everything.
void Controls(const RaceInputKey& key)
{
    ControllerInput::SetAxis(0, "Steer", key.steer);
    ControllerInput::SetAxis(0, "Accelerate", key.throttle);
    ControllerInput::SetAxis(0, "Brake", key.brake);
    ControllerInput::SetAxis(0, "HandBrake", key.handbrake);
}

// The alerts the moves bank through, on an interface root of their own.
void BuildMoveAlerts()
{
    auto alerts = SceneObject::Create("UIAlertManager");
    alerts->AddComponent<UIAlertManager>();
    auto root = SceneObject::Create("RaceUI");
    root->AddComponent<UI::Panel>();
    auto anchorObject = SceneObject::Create("MoveRewardAlertsAnchor", root.get());
    // Kept inactive until its name and limit are set, so the anchor does not come to life with
    // default values.
    anchorObject->SetActive(false);
    // Above the car's place on the screen, below the clock.
    anchorObject->GetTransform().SetLocalPosition({0.0f, 200.0f, 0.0f});
    // A move banked while another is up goes below it, so neither covers the other's name.
    auto anchor = anchorObject->AddComponent<UIAlertAnchorList>();
    anchor->name = "MoveRewardAlerts";
    anchor->maxAlerts = 3;
    anchorObject->SetActive(true);
}

void Telemetry(std::ostream& out, const RaceSession& session)
{
    // Reads both monitors without a null test; RunRace has turned away sessions lacking them
    // before its loop starts. Wheels 2 and 3 are printed as rear left and rear right and must
    // exist.
    Ruvex::RUVEXCar* car = session.car;
    const Ruvex::IWheel* l = car->GetWheel(2);
    const Ruvex::IWheel* r = car->GetWheel(3);
    const CarMonitor* m = session.carMonitor;
    const CarMoveMonitor* mm = session.moveMonitor;
    char line[400];
    std::snprintf(line, sizeof line,
                  "t=%5.1f %6.1f km/h g%2d thr %.2f brk %.2f hb %.2f st %5.2f | RL sa %6.2f sr %6.2f saV %.2f srV %.2f | "
                  "RR sa %6.2f sr %6.2f saV %.2f srV %.2f | slip %.2f/%.2f mv %.2f yaw %5.2f%s%s%s%s | wear %.3f eng %.3f tyre %.3f | "
                  "at (%.1f, %.1f) heading %.0f\n",
                  session.time, car->speedKMH(), car->gear(), car->accelerate(), car->brake(), car->handbrake(), car->GetSteer(),
                  l->sa(), l->sr(), l->saVol(), l->srVol(), r->sa(), r->sr(), r->saVol(), r->srVol(), m->tyreSlip,
                  m->tyreSlipSmooth, mm->tyreSlipSmooth, car->angularVelocity().y, mm->vevozer ? " V" : "", mm->drifting ? " D" : "",
                  mm->spinTurning ? " S" : "", mm->handbrakeTurning ? " H" : "", m->tyreWear, m->engineHeat, m->tyreHeat,
                  car->GetTransform().Position().x, car->GetTransform().Position().z, car->GetTransform().EulerAngles().y);
    out << line;
}

// A rating of 2 gives two stars and a dot. The text is three characters long for any rating, which
// keeps the printed columns straight.
std::string Stars(int rating)
{
    std::string s;
    for (int i = 0; i < 3; ++i) s += i < rating ? '*' : '.';
    return s;
}

// Runs frames in real time until the backend has had no call on its way for a few frames in a
// row, or the grace is over; the race's report is already made.
void SettleOnline(Engine& engine, float frame, float graceSeconds)
{
    BackendClient* backend = BackendClient::Instance();
    if (graceSeconds <= 0.0f || !backend || !backend->IsInitialized()) return;
    // The deadline is on the steady clock, so it measures waiting by the wall and is not moved by
    // a change of the system time.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(graceSeconds);
    for (int idle = 0; idle < 3 && std::chrono::steady_clock::now() < end;) {
        // One busy look sets the count back to 0, so three quiet frames in a row are needed; a
        // call that starts as the answer to another one is waited for too.
        idle = backend->Busy() ? 0 : idle + 1;
        engine.RunFrame(frame);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

RaceReport RunRace(std::ostream& out, const RaceOptions& options)
{
    RaceReport report;
    std::string error;
    // Written as the negation of the valid range so that a NaN, for which each comparison is
    // false, is turned away as well.
    if (!(options.seconds >= 0.0f && options.seconds <= kMaxClockSeconds)) {
        out << "race: the clock runs 0 to " << kMaxClockSeconds << " s, not " << options.seconds << "\n";
        return report;
    }
    RaceScript script;
    if (!options.scriptPath.empty()) {
        auto loaded = RaceScript::Load(options.scriptPath, error);
        if (!loaded) {
            out << "race: " << error << "\n";
            return report;
        }
        script = *loaded;
    } else {
        script = options.script ? *options.script : RaceScript::Demonstration();
    }
    // A frame time outside 0 to 1 s falls back to 0.02: a given 0, -1 or 2 all run at 50 frames a
    // second.
    const float frame = options.frameTime > 0.0f && options.frameTime <= 1.0f ? options.frameTime : 0.02f;

    // The race runs in the client given or in an engine of its own, on the caller's live profile
    // (a fresh one without).
    const std::shared_ptr<ProfileSave> callersProfile = ProfileSave::Live();
    // The caller's profile was fetched above, before the engine changes, and is handed over below
    // if the engine now current has none. The optional stays empty when an engine was passed in,
    // since the other branch is then not evaluated.
    std::optional<Engine> ownEngine;
    Engine& engine = options.engine ? *options.engine : ownEngine.emplace();
    Engine::Scope current(engine);
    // The physics step stays at 0.02 s whatever the frame time is, so a different frame rate does
    // not change the step the simulation is given.
    engine.SetFixedDeltaTime(0.02f);
    Time::SetTimeScale(1.0f);
    if (!ProfileSave::Live()) ProfileSave::SetLive(callersProfile ? callersProfile : ProfileSave::CreateDefault());
    PlayerManager::Reset();
    // From here on each way out goes through this, so a race that fails half-way still leaves the
    // controls released and the players cleared for the next one. It returns the report as it
    // stands, with ran still at its initial value unless the race got to its end.
    auto finish = [&] {
        Controls({});
        ControllerInput::SetButton(0, "SlowMo", false);
        Input::ReleaseMouse(0);
        PlayerManager::Reset();
        return report;
    };

    LevelFactory* levels = LevelFactory::Instance();
    std::string arena = options.arena;
    // A player starting the game: no level and no script asked for.
    if (options.startUp && arena.empty() && options.scriptPath.empty() && !options.script && TutorialRouting::RouteToTutorial()) {
        out << "race: the tutorial comes first on this device\n";
        arena = TutorialRouting::kTutorialLevel;
    }
    const LevelMetaData* level = levels ? PickLevel(arena, error) : nullptr;
    if (!level) {
        out << "race: " << (levels ? error : std::string("no content installed")) << "\n";
        return finish();
    }
    const bool isTutorial = level->_gmdGameMode == GameMode::TUTORIAL;
    report.level = level->Name;
    report.arena = level->_sclTargetScene;
    LevelFactory::SetLevelToLoad(level->Name);
    // Registered on demand, so a scene already known from an earlier race is not registered again.
    // The frame after the load runs before the code below builds on the scene.
    if (!Scenes::IsRegistered(report.arena)) levels->RegisterScenesAndTemplates();
    Scenes::Load(report.arena);
    engine.RunFrame(frame);
    RaceTutorial tutorial;
    std::string tutorialCar;
    // Build runs for tutorial levels only, as the test before it stops the evaluation, and it also
    // fills in the car the tutorial asks for.
    if (isTutorial && !tutorial.Build(tutorialCar)) {
        out << "race: the tutorial's content could not be read\n";
        return finish();
    }
    // The demonstration drives the taxi every profile owns: rear-wheel drive without traction
    // control, so it can smoke its tyres. The tutorial drives its own car, a stock one.
    const bool ownDriver = options.scriptPath.empty() && !options.script;
    // A car asked for by name wins in each mode. With a script or driver-less script path and no
    // name, the name stays empty and PickCar takes the profile's active car.
    std::string carName = options.car.empty() && ownDriver ? std::string(kDemonstrationCar) : options.car;
    if (isTutorial && options.car.empty()) carName = tutorialCar;
    auto carProfile = isTutorial && options.car.empty() ? PickStockCar(carName, error) : PickCar(carName, error);
    if (!carProfile) {
        out << "race: " << error << "\n";
        return finish();
    }
    report.car = carProfile->_strCarChassisName().value_or("?");
    // The race screen's instruction lines are there before the challenge builds them.
    if (level->_gmdGameMode == GameMode::CHALLENGE) RaceChallenge::BuildInstructionsPanel();
    levels->SpawnLevel();

    auto gameplay = SceneObject::Create("GameplayData");
    // Asked after SpawnLevel, which may bring the manager into the scene. A challenge level
    // without tasks is therefore run as freestyle.
    const bool isChallenge = level->_gmdGameMode == GameMode::CHALLENGE && RaceChallenge::Find();
    gameplay->AddComponent<GameplayData>()->gameMode = isTutorial ? GameMode::TUTORIAL : isChallenge ? GameMode::CHALLENGE : GameMode::FREESTYLE;
    BuildMoveAlerts();
    // Must stay ahead of the spawning below, as it moves the place where the car will appear.
    if (isChallenge) RaceChallenge::PlaceSpawn();
    auto timerObject = SceneObject::Create("TimeManager");
    TimeManager* timer = timerObject->AddComponent<TimeManager>().get();
    timer->timeLimit = options.seconds;

    // The swipes (and the pad's power-up buttons) reach the car's control from its start.
    if (isTutorial) SceneObject::Create("UIGestures")->AddComponent<UIGestures>();
    CarSpawner* spawner = CarSpawner::Instance();
    std::shared_ptr<PlayerManager::Player> player;
    // The tutorial spawns through its own call and returns an object, which has to be registered
    // before there is a player to look up; the ordinary spawn hands back the player directly.
    if (spawner && isTutorial) {
        spawner->TutorialCar = carProfile;
        if (SceneObject* root = spawner->SpawnTutorialCar()) {
            PlayerManager::SetLocalPlayer(root);
            player = PlayerManager::LocalPlayer();
        }
    } else if (spawner) {
        player = spawner->SpawnCar(carProfile);
    }
    Ruvex::RUVEXCar* car = player ? player->car.Get() : nullptr;
    // One test covers a missing spawner, a player without a car and a failed assembly, since each
    // leaves nothing to drive.
    if (!car || !CarAssembly::Assemble(car->Object(), player.get())) {
        out << "race: the car " << report.car << " could not be built\n";
        return finish();
    }
    PlayerManager::SetLocalPlayer(*car);
    // The session only points at these parts. The scene, this function's locals and the player own
    // them, so a callback must not keep the session beyond the race.
    RaceSession session;
    session.engine = &engine;
    session.car = car;
    session.timer = timer;
    session.rewardManager = player->Get<RewardManager>(PlayerRole::RewardManager);
    session.statistics = session.rewardManager ? session.rewardManager->stats.Get() : nullptr;
    session.carMonitor = player->Get<CarMonitor>(PlayerRole::CarMonitor);
    session.moveMonitor = player->Get<CarMoveMonitor>(PlayerRole::CarMoveMonitor);
    if (CarControl* control = player->Get<CarControl>(PlayerRole::CarControl)) control->SetCar(car, false);
    if (session.carMonitor) session.carMonitor->SetCar(car);
    if (session.moveMonitor) session.moveMonitor->SetCar(car);
    // The timer gets its limit and its car before it is initialised.
    timer->SetCar(car);
    timer->Initialize();
    session.cameras = RaceCameraRig::SetUpForCar(*car);
    if (!session.rewardManager || !session.carMonitor || !session.moveMonitor) {
        out << "race: the car lacks its reward manager or monitors\n";
        return finish();
    }
    // The address of the report serves as the key for unsubscribing later. The handler holds the
    // session, options and report by reference, and it stamps each move with the race time before
    // the current frame is added.
    session.rewardManager->OnRewardBanked.Subscribe(&report, [&](const std::shared_ptr<Reward>& reward) {
        // The stars add to the reputation: a reward of 50 with rating 2 and 25 per star is listed
        // as 50 + 2 * 25 = 100.
        RaceMove move{session.time, reward->name, reward->rating, reward->score,
                      reward->reputation + reward->rating * session.rewardManager->reputationPerRewardStar};
        if (options.printMoves) {
            char line[160];
            std::snprintf(line, sizeof line, "  %6.2f s  %-14s %s %6.0f points %4d rep\n", move.time, move.name.c_str(),
                          Stars(move.rating).c_str(), move.score, move.reputation);
            out << line;
        }
        report.moves.push_back(std::move(move));
    });
    RaceScreen screen = BuildRaceScreen(session);
    // The screen is a local of this function, so the pointer is good for the callbacks and the
    // loop but not after the return.
    session.screen = &screen;
    // Called once the car, monitors and screen are in place but before the states are entered.
    // Returning false ends the run without a race.
    if (options.onSetUp && !options.onSetUp(session)) return finish();
    // The race's sound, mixed after every frame.
    Vevozer::AudioRecorder sound;
    const bool recording = !options.audioPath.empty();
    if (recording && !sound.Open(options.audioPath)) {
        out << "race: cannot write the sound to " << options.audioPath << "\n";
        return finish();
    }
    RaceChallenge challenge;
    if (isChallenge) challenge.SetUp(session, *level);
    // Autopilot and tutor are declared here, outside the lambdas that refer to them, because those
    // lambdas are called throughout the loop. A driver from the options takes precedence over
    // both.
    ChallengeDriver autopilot;
    std::function<RaceInputKey(RaceSession&)> driver = options.driver;
    if (!driver && isChallenge && options.scriptPath.empty())
        driver = [&autopilot](RaceSession& s) { return autopilot.Drive(s); };
    TutorialDriver tutor;
    if (!driver && isTutorial && ownDriver)
        driver = [&tutor, &tutorial](RaceSession& s) { return tutorial.Tutorials() ? tutor.Drive(s, *tutorial.Tutorials()) : RaceInputKey{}; };

    // The race states, entered now that the car stands: play starts the clock and the watching.
    auto statesObject = SceneObject::Create("RaceStates");
    // Inactive until the initial state is set and the children are in place; activating it sooner
    // would start the root without a state to enter.
    statesObject->SetActive(false);
    RootState* root = statesObject->AddComponent<RootState>().get();
    auto playObject = SceneObject::Create("Play", statesObject.get());
    auto* play = playObject->AddComponent<InGamePlayState>().get();
    // The tutorial's prompts open over play, which goes on beneath them.
    if (isTutorial) SceneObject::Create("TutorialPrompt", playObject.get())->AddComponent<TutorialPromptState>();
    SceneObject::Create("Cooldown", statesObject.get())->AddComponent<InGameCooldownState>();
    root->m_initState = play;
    statesObject->SetActive(true);
    // No intro state runs here yet: the play state starts on the driving camera.
    if (session.cameras) session.cameras->SetState(CameraState::Driving);
    // Does nothing when SetUp was not called, so it needs no test for the mode.
    challenge.Start();
    // Where the race intro would end.
    if (isTutorial) tutorial.Start();

    if (isTutorial)
        out << "race: " << report.car << " in " << report.level << " (" << report.arena << "), the tutorial, frame " << frame << " s\n";
    else
        out << "race: " << report.car << " in " << report.level << " (" << report.arena << "), " << options.seconds
            << " s on the clock, frame " << frame << " s\n";
    // Ten seconds beyond the clock leave room for the cooldown and for a clock that starts late. A
    // race of 60 s at 0.25 s a frame gets 70 / 0.25 = 280 frames. It is a ceiling; the cooldown
    // normally ends the loop earlier.
    const double frameLimit = std::ceil((static_cast<double>(isTutorial ? kTutorialGiveUpSeconds : options.seconds) + 10.0) / frame);
    if (frameLimit > kMaxFrames) {
        out << "race: " << frameLimit << " frames are too many for one race\n";
        return finish();
    }
    const int maxFrames = static_cast<int>(frameLimit);
    float cooldownFor = -1.0f;
    int lastGear = 0;
    float lastKey = -1.0f;
    for (int i = 0; i < maxFrames; ++i) {
        RaceInputKey key = driver ? driver(session) : script.At(session.time);
        Controls(key);
        // A script key stays in force over many frames, and its time tells whether it is a new
        // one, so a gear change in it is made once and not in each frame. Starting from -1 lets a
        // first key at time 0 count as new.
        if (key.time != lastKey) {
            lastKey = key.time;
            if (key.gear > 0) car->GearUp();
            if (key.gear < 0) car->GearDown();
        }
        (void)lastGear;
        // The controls are set before the frame so that it already runs on them. The time moves on
        // after it, and the watchers below then see the finished frame with its end time.
        engine.RunFrame(frame);
        session.time += frame;
        ++report.frames;
        challenge.Frame(session);
        if (isTutorial) tutorial.Frame();
        if (options.onFrame) options.onFrame(session);
        // The recorder is called first and the old result joined after it, so recording goes on
        // after a failure while the failure itself is not forgotten. Close is joined in the same
        // way.
        if (recording) report.soundWritten = sound.FrameDone(frame) && report.soundWritten;
        // The small addition makes up for rounding in the summed time. At an interval of 0.5 a
        // time of 0.49999 would leave a remainder of 0.49999 and miss its line; with the addition
        // the remainder is near 0, below the frame time, and the line is printed.
        if (options.telemetry > 0.0f && std::fmod(session.time + 1e-4f, options.telemetry) < frame) Telemetry(out, session);
        // Negative means the race is still being watched. Once the monitor has finished, the count
        // starts at 2 s and is reduced in the same frame: at 0.25 s a frame the loop ends on the
        // eighth frame, the finishing one included.
        if (cooldownFor < 0.0f && session.moveMonitor->moveMonitorState == MoveMonitorState::Finished) cooldownFor = kCooldownSeconds;
        if (cooldownFor >= 0.0f && (cooldownFor -= frame) <= 0.0f) break;
    }
    // Taken off before the frames that wait for the backend, so a reward banked in those is not
    // added to the report.
    session.rewardManager->OnRewardBanked.Unsubscribe(&report);
    report.ran = true;
    report.score = session.rewardManager->score;
    report.reputation = session.rewardManager->reputation;
    // Score, reputation and hash are read together at the end of the loop, before onFinish and the
    // waiting frames can change the state.
    report.stateHash = StateHash(session);
    if (recording) {
        report.soundWritten = sound.Close() && report.soundWritten;
        char line[200];
        std::snprintf(line, sizeof line, "race: %.1f s of sound (peak %.2f) in %s%s\n", sound.Seconds(), sound.Peak(),
                      options.audioPath.c_str(), report.soundWritten ? "" : " (writing failed)");
        out << line;
    }
    if (challenge.Active()) report.challenge = challenge.Outcome();
    if (isTutorial) report.tutorial = tutorial.Outcome();
    // Runs while the session's pointers are still good, with the report filled in, which the
    // callback may use or complete.
    if (options.onFinish) options.onFinish(session, report);
    SettleOnline(engine, frame, options.onlineGraceSeconds);
    return finish();
}

// Returns 1 when no race was run or its sound could not be written, otherwise 0. An unfinished
// challenge or tutorial is a result, not an error, and still gives 0.
int RunRaceCommand(std::ostream& out, const RaceOptions& options)
{
    RaceReport report = RunRace(out, options);
    // The game ends with the race: what it stored (the tutorial's mark) is kept for the next run.
    StoredSettings::Flush();
    if (!report.ran || !report.soundWritten) return 1;
    char line[200];
    out << "summary:\n";
    std::snprintf(line, sizeof line, "  moves banked      %zu\n", report.moves.size());
    out << line;
    std::snprintf(line, sizeof line, "  score             %.0f\n", report.score);
    out << line;
    std::snprintf(line, sizeof line, "  reputation        %d\n", report.reputation);
    out << line;
    std::snprintf(line, sizeof line, "  frames            %d\n", report.frames);
    out << line;
    // Padded to 16 digits so that the hashes of two runs line up; the cast matches the type the
    // format expects.
    std::snprintf(line, sizeof line, "  state hash        %016llx\n", static_cast<unsigned long long>(report.stateHash));
    out << line;
    // The challenge line, like the tutorial line after it, is printed only when that outcome was
    // filled in, so a freestyle race shows neither.
    if (const auto& c = report.challenge) {
        std::snprintf(line, sizeof line, "  challenge         %s, %d of %d tasks, %.2f s, %d stars\n",
                      c->finished ? "finished" : "not finished", c->tasksDone, c->tasks, c->time, c->stars);
        out << line;
    }
    if (const auto& t = report.tutorial) {
        std::snprintf(line, sizeof line, "  tutorial          %s, %d of %d lessons, %d prompts\n", t->finished ? "finished" : "not finished",
                      t->stepsPassed, TutorialOutcome::kSteps, t->prompts);
        out << line;
    }
    return 0;
}
