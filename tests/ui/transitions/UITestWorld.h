#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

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

// An engine with a UI camera (tagged "UICamera", with its input component) and clean shared
// counters, for the screen-change tests.
class World : public ::testing::Test {
protected:
    World()
    {
        Platform::Log::SetConsoleEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "vevozer-ui-XXXXXX").string();
        folder = ::mkdtemp(pattern.data()) ? pattern : std::string();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set(folder);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        ResetTransitionState();
        engine = std::make_unique<Platform::Engine>();
        uiRoot = Platform::SceneObject::Create("UI Root");
        uiRoot->SetTag("UICamera");
        input = uiRoot->AddComponent<Platform::UI::EventCamera>().get();
    }
    ~World() override
    {
        engine.reset();
        UIUniversalFade::SetSaveSystem(nullptr);
        AndroidBackButtonTracker::SetControllerPauseSource({});
        Platform::Input::Reset();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set("");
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

    bool InputOn() const { return input->Enabled(); }

    static constexpr float kFrame = 0.02f;

    std::string folder;

    std::unique_ptr<Platform::Engine> engine;
    Platform::LogCapture log;
    std::shared_ptr<Platform::SceneObject> uiRoot;
    Platform::UI::EventCamera* input = nullptr;
};

} // namespace UITest
