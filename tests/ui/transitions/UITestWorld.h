/*
 * Provides the shared fixture for the transition tests: a temporary data folder, one engine, a UI
 * root with its input component, and builders for panels and the screen fade. Global state is
 * reset before the engine is made and again after it is gone, so one test can't leak into the
 * next. Tests request transitions through static calls, then step time with the frame helpers and
 * read the counters, the input state and the captured log.
 */
#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/TransitionStateReset.h"
#include "ui/transitions/UITransition.h"
#include "ui/transitions/UIUniversalFade.h"

namespace UITest {

// A save system that records what the screen fade asks of it.
struct RecordingSaves : IFadeSaveSystem {
    // Tests lower this to play a save system that isn't ready yet.
    bool initialized = true;
    int quickSaves = 0;
    bool IsInitialized() const override { return initialized; }
    void QuickSafeSave() override { ++quickSaves; }
};

// An engine with a UI camera (tagged "UICamera", with its input component) and clean shared
// counters, for the screen-change tests.
class World : public ::testing::Test {
protected:
    World()
    {
        Platform::Log::SetConsoleEnabled(false);
        // mkdtemp replaces the X's in place, which is why the string must be writable; afterwards
        // it holds the real folder name. If that fails the folder name stays empty, and the
        // destructor then removes nothing.
        std::string pattern = (std::filesystem::temp_directory_path() / "vevozer-ui-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set(folder);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        ResetTransitionState();
        // Made only now, so that it starts with the settings, data folder, input and transition
        // state already reset.
        engine = std::make_unique<Platform::Engine>();
        uiRoot = Platform::SceneObject::Create("UI Root");
        uiRoot->SetTag("UICamera");
        input = uiRoot->AddComponent<Platform::UI::EventCamera>().get();
    }
    ~World() override
    {
        // The engine goes first, while the data folder still exists, so that anything its objects
        // do on the way out still finds it. The folder itself is removed last.
        engine.reset();
        UIUniversalFade::SetSaveSystem(nullptr);
        AndroidBackButtonTracker::SetControllerPauseSource({});
        Platform::Input::Reset();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set("");
        // Takes the error from the removal, so that a failed cleanup doesn't throw out of the
        // destructor.
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }

    void Frames(int count, float dt = kFrame) { engine->RunFrames(count, dt); }
    void Frame(float dt = kFrame) { engine->RunFrame(dt); }

    // A panel object under the UI root.
    std::shared_ptr<Platform::SceneObject> MakePanel(const char* name, float alpha = 1.0f)
    {
        auto object = Platform::SceneObject::Create(name, uiRoot.get());
        object->AddComponent<Platform::UI::Panel>()->SetAlpha(alpha);
        return object;
    }

    // The screen fade: a black panel under the UI root with the fade and its animator, whose
    // controller starts in `firstState`.
    std::shared_ptr<Platform::SceneObject> MakeScreenFade(const char* firstState)
    {
        auto black = Platform::SceneObject::Create("Black", uiRoot.get());
        black->AddComponent<Platform::UI::Panel>();
        // The controller has one state and the "Reveal" bool, with no transition between states.
        // Tests therefore watch the bool that the fade sets, not a change of state.
        auto controller = std::make_shared<Platform::AnimatorController>();
        controller->parameters.push_back({"Reveal", Platform::AnimatorParameterType::Bool, 0.0f});
        controller->states.push_back({});
        controller->states.back().name = firstState;
        black->AddComponent<Platform::Animator>()->SetController(controller);
        black->AddComponent<UIUniversalFade>();
        return black;
    }

    bool InputOn() const { return input->Enabled(); }

    // 0.02 s a frame, so 50 frames make one second; the frame counts in the tests rest on this.
    static constexpr float kFrame = 0.02f;

    std::string folder;

    std::unique_ptr<Platform::Engine> engine;
    // Being a member, it is built before the constructor body and so also captures what is logged
    // during setup.
    Platform::LogCapture log;
    std::shared_ptr<Platform::SceneObject> uiRoot;
    // Points to the component on the UI root, which owns it.
    Platform::UI::EventCamera* input = nullptr;
};

} // namespace UITest
