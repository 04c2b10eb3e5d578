/*
 * Builds the start-up scenes and runs them frame by frame, printing the states passed. Register
 * ties scene names to builder functions; loading the intro makes the save system, the UI root and
 * the state tree, which is wired while inactive and then switched on. RunStartupFlow loads the
 * permission scene in its own engine, follows the tree through a subscription and a check after
 * each frame, and runs the tutorial race when a callback asks for it. Those callbacks refer to its
 * local variables, so they must be gone before it returns.
 */
#include "flow/StartupFlow.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/quality/VelkorQualitySettings.h"
#include "core/states/RootState.h"
#include "core/states/States.h"
#include "flow/race/RaceHarness.h"
#include "flow/states/GarageStates.h"
#include "flow/states/IntroState.h"
#include "flow/states/SaveInitState.h"
#include "flow/states/TutorialState.h"
#include "online/OnlineServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scenes.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Root.h"
#include "profile/save/VelkorSaveSystem.h"
#include "ui/transitions/UIUniversalFade.h"

using Platform::SceneObject;

namespace {

constexpr int kUiLayer = 5;
constexpr float kUiHeight = 720.0f;

// The screens' root: a UI root of 720 units high seen by its own camera, which also takes the
// pointer, and the black panel of the screen fade.
SceneObject& BuildUIRoot()
{
    auto root = SceneObject::Create("UI Root");
    root->SetLayer(kUiLayer);
    root->AddComponent<Platform::UI::Root>()->manualHeight = static_cast<int>(kUiHeight);
    root->AddComponent<Platform::UI::Panel>();
    auto cameraObject = SceneObject::Create("UICamera", root.get());
    // The tag sits on the camera object, not on the root above it.
    cameraObject->SetTag(UIBaseState::kUIRootTag);
    cameraObject->SetLayer(kUiLayer);
    Platform::Camera* camera = cameraObject->AddComponent<Platform::Camera>().get();
    camera->orthographic = true;
    camera->orthographicSize = 1.0f;
    camera->nearClipPlane = -10.0f;
    camera->farClipPlane = 10.0f;
    // Clears depth alone, so what cameras of lower depth have drawn stays visible behind the
    // screens.
    camera->clearFlags = Platform::CameraClearFlags::Depth;
    camera->cullingMask = 1 << kUiLayer;
    camera->depth = 1.0f;
    cameraObject->AddComponent<Platform::UI::EventCamera>();
    auto black = SceneObject::Create("Black", root.get());
    black->AddComponent<Platform::UI::Panel>();
    // One empty state and the Reveal parameter, with no transitions: the animator accepts the
    // parameter but stays in Hidden.
    auto controller = std::make_shared<Platform::AnimatorController>();
    controller->parameters.push_back({"Reveal", Platform::AnimatorParameterType::Bool, 0.0f});
    controller->states.push_back({});
    controller->states.back().name = "Hidden";
    black->AddComponent<Platform::Animator>()->SetController(controller);
    black->AddComponent<UIUniversalFade>();
    SceneObject::KeepAcrossLoads(root.get());
    return *root;
}

// Makes a child object holding the state T. A state derived from UIBaseState also gets a panel
// when ui is given: "Intro" yields "IntroPanel". For other types the panel code is not compiled,
// and ui is ignored.
template <class T>
T* AddState(SceneObject& parent, const char* name, SceneObject* ui)
{
    auto object = SceneObject::Create(name, &parent);
    T* state = object->template AddComponent<T>().get();
    if constexpr (std::is_base_of_v<UIBaseState, T>) {
        if (ui) {
            // Each screen's panel under the UI root, hidden until its state shows it.
            auto panel = SceneObject::Create(std::string(name) + "Panel", ui);
            panel->SetLayer(kUiLayer);
            panel->AddComponent<Platform::UI::Panel>();
            panel->SetActive(false);
            state->_objUIPanel = panel.get();
        }
    }
    return state;
}

void BuildIntro()
{
    // The save system outlives scene loads, so loading the intro again must reuse it instead of
    // making a second one.
    if (!VelkorSaveSystem::Instance()) {
        auto saves = SceneObject::Create("VelkorSaveSystem");
        saves->AddComponent<VelkorSaveSystem>();
        SceneObject::KeepAcrossLoads(saves.get());
    }
    SceneObject* ui = &BuildUIRoot();
    auto root = SceneObject::Create("States");
    // Inactive until the last line of this function, so the tree does not start before its states,
    // panels and m_initState are in place.
    root->SetActive(false);
    RootState* tree = root->AddComponent<RootState>().get();
    IntroState* intro = AddState<IntroState>(*root, "Intro", ui);
    auto notice = SceneObject::Create("LockoutNoticePanel", ui);
    notice->AddComponent<Platform::UI::Panel>();
    notice->SetActive(false);
    // The notice is a panel of its own beside the intro's, hidden until something shows it.
    intro->LockoutNoticePanel = notice.get();
    AddState<SaveInitState>(*root, "SaveInit", nullptr);
    AddState<TutorialState>(*root, "Tutorial", nullptr);
    AddState<ResetPlayerSaveState>(*root, "ResetPlayerSave", nullptr);
    AddState<FailedSaveState>(*root, "FailedSave", nullptr);
    // The states below hang under the garage object, not under the root, which makes them its
    // children in the tree.
    GarageBaseState* garage = AddState<GarageBaseState>(*root, "Garage", ui);
    AddState<MainMenuState>(garage->Object(), "MainMenu", ui);
    AddState<QuitConfirmationState>(garage->Object(), "QuitConfirmation", ui);
    AddState<MissionViewState>(garage->Object(), "MissionView", ui);
    AddState<ReplaysViewState>(garage->Object(), "ReplaysView", ui);
    AddState<RealLifeEventsState>(garage->Object(), "RealLifeEvents", ui);
    AddState<FanState>(garage->Object(), "Fan", ui);
    AddState<WZLoginState>(garage->Object(), "WZLogin", ui);
    AddState<MultiPlayerServerState>(garage->Object(), "MultiPlayerServer", nullptr);
    // No ui is passed, so AddState makes no panel; the panel built next goes into the state's own
    // field instead. The photo state below is wired the same way.
    SettingsUIPortalState* settings = AddState<SettingsUIPortalState>(garage->Object(), "SettingsUIPortal", nullptr);
    auto settingsPanel = SceneObject::Create("SettingsPanel", ui);
    settingsPanel->SetLayer(kUiLayer);
    settingsPanel->AddComponent<Platform::UI::Panel>();
    settingsPanel->SetActive(false);
    settings->settingsPanel = settingsPanel.get();
    GaragePhotoState* photo = AddState<GaragePhotoState>(garage->Object(), "GaragePhoto", nullptr);
    auto photoPanel = SceneObject::Create("GaragePhotoPanel", ui);
    photoPanel->AddComponent<Platform::UI::Panel>();
    photoPanel->SetActive(false);
    photo->photoPanel = photoPanel.get();
    tree->m_initState = intro;
    root->SetActive(true);
}

} // namespace

void StartupScenes::Register()
{
    // Only stores the builders; a scene's objects are made when it is loaded.
    Platform::Scenes::Register(kPermissionsScene, [] { SceneObject::Create("Permissions")->AddComponent<PermissionsUI>(); });
    Platform::Scenes::Register(kIntroScene, [] { BuildIntro(); });
    Platform::Resources::RegisterTemplate(IntroState::kGamingServicesTemplate,
                                          [](SceneObject& root) { root.AddComponent<GamingServicesStarter>(); });
}

int RunStartupFlow(std::ostream& out, const StartupFlowOptions& options)
{
    // A frame time outside 0 to 1 second falls back to 0.02. NaN does too, since its comparisons
    // are false, and the division by frame below never meets zero.
    const float frame = options.frameTime > 0.0f && options.frameTime <= 1.0f ? options.frameTime : 0.02f;
    auto engine = std::make_unique<Platform::Engine>();
    engine->SetFixedDeltaTime(0.02f);
    Platform::Time::SetTimeScale(1.0f);
    bool tutorialAsked = false;
    // The state only raises a flag. The race runs later from the loop, between two frames, not
    // from inside the state's own call.
    TutorialState::playTutorial = [&tutorialAsked] { tutorialAsked = true; };

    Platform::Scenes::Load(StartupScenes::kPermissionsScene);
    std::string last;
    bool reached = false, printedIntro = false;
    RootState* watched = nullptr;
    // Each state the tree comes to, also those it passes within one frame.
    bool stopped = false;
    const std::string until = options.until;
    const bool exitAtUntil = options.exitAtUntil;
    // Prints the current state if it differs from the last one printed, and stops the run at
    // `until`. It is called both from the tree's event and after each frame, so `last` keeps one
    // state from being printed twice in a row.
    const auto trace = [&out, &last, &stopped, until, exitAtUntil] {
        if (stopped) return;
        BaseState* current = States::current();
        const std::string name = current ? current->GetStateName() : std::string();
        if (!name.empty() && name != last) {
            out << "state: " << name << "\n";
            last = name;
        }
        if (!until.empty() && name == until) {
            // The start dies here, as a crash would: no frame, save or quit runs after it.
            stopped = true;
            out << "flow: stopped at " << name << "\n";
            // _Exit runs no destructors or exit handlers and need not flush buffers, so both the
            // stream and the C files are flushed by hand first.
            if (exitAtUntil) {
                out.flush();
                std::fflush(nullptr);
                std::_Exit(0);
            }
            // Switches the tree off so it moves no further; the loop below sees `stopped` after
            // this frame and ends.
            if (RootState* tree = States::root()) tree->Object().SetActive(false);
        }
    };
    // The extra frame makes up for rounding down: 120 s at 0.02 s gives 6001 frames, and 0 s still
    // gives one.
    const long frames = static_cast<long>(options.seconds / frame) + 1;
    for (long i = 0; i < frames && !reached; ++i) {
        engine->RunFrame(frame);
        // There is no tree until the intro scene has loaded. Comparing with `watched` subscribes
        // once per tree, not once per frame.
        if (RootState* tree = States::root(); tree && tree != watched) {
            watched = tree;
            tree->RequestEnded.Subscribe(&last, [trace](std::uint64_t) { trace(); });
        }
        // Catches the state the tree entered before the subscription above existed.
        trace();
        BaseState* current = States::current();
        const std::string name = current ? current->GetStateName() : std::string();
        auto* intro = States::root() ? States::root()->FindState<IntroState>() : nullptr;
        // Printed once, as soon as the intro has decided. Lock-out is tested first below, so it
        // wins if more than one of these is true.
        if (intro && !printedIntro && (intro->PlayedVideos() || intro->SkippedVideos() || intro->ShowedLockout())) {
            printedIntro = true;
            out << "intro: " << (intro->ShowedLockout()  ? "this device is not supported; the lock-out notice stays"
                                 : intro->PlayedVideos() ? "the logo movie and the disclaimer played"
                                                         : "skipped the logo movie and the disclaimer (started within 2 minutes)")
                << "\n";
        }
        if (stopped) {
            reached = true;
            break;
        }
        if (tutorialAsked) {
            tutorialAsked = false;
            // The tutorial race, headless as `vevozer race` runs it; its end marks it done and
            // the player comes to the garage.
            RaceOptions race;
            race.arena = "Tutorial";
            race.printMoves = false;
            Platform::Log::Info("[Flow] racing the tutorial");
            RaceReport report = RunRace(out, race);
            // The race may leave another engine current; the state change below has to act on this
            // one.
            engine->MakeCurrent();
            out << "tutorial: " << (report.tutorial && report.tutorial->finished ? "finished" : "not finished") << "\n";
            // Goes on to the garage whether or not the race was finished; the line above only
            // reports it.
            States::ChangeState(TutorialState::kMainMenuState);
        }
        // `name` was read before any change asked for above, so the menu is noticed in a later
        // pass at the earliest. With `until` set, the main menu does not end the run; only
        // `stopped` or the time limit does.
        if (name == TutorialState::kMainMenuState && !States::IsStateChanging()) reached = options.until.empty();
    }
    out << "quality: " << ToString(VelkorQualitySettings::GetQualityLevel()) << "\n";
    Platform::StoredSettings::Save();
    // The callback refers to a local variable, so it must not stay behind after the return.
    TutorialState::playTutorial = nullptr;
    // Destroyed here by hand: the engine was declared before `last` and `stopped`, so it would
    // otherwise outlive them while its tree's subscription still refers to them.
    engine.reset();
    if (!reached) out << "flow: the start-up did not reach " << (options.until.empty() ? "MainMenuState" : options.until) << "\n";
    return reached ? 0 : 1;
}
