#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/DataDirectory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "ui/alerts/UIServiceHooks.h"
#include "ui/language/LocalizationControl.h"
#include "ui/transitions/TransitionStateReset.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

// A fresh engine over an empty data folder, an 800 × 600 screen and a UI camera whose world units
// are screen pixels (world (x, y) is screen (x, y)), with a UI root to put widgets under.
class UiTestScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    UiTestScene()
    {
        static std::atomic<int> counter{0};
        dataDir = std::filesystem::temp_directory_path() /
                  ("vevozer-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::remove_all(dataDir);
        Platform::DataDirectory::Set(dataDir.string());
        Platform::StoredSettings::Forget();
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(800, 600);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::UI::Localization::Reset();
        LocalizationControl::Reset();
        UIServiceHooks::Reset();
        UITest::ResetTransitionState();
        Platform::Time::SetTimeScale(1.0f);
        cameraObject = Platform::SceneObject::Create("UICamera");
        cameraObject->SetTag("UICamera");
        auto* camera = cameraObject->AddComponent<Platform::Camera>().get();
        camera->orthographic = true;
        camera->orthographicSize = 300.0f;
        camera->nearClipPlane = 0.3f;
        cameraObject->GetTransform().SetPosition(Platform::Vec3(400.0f, 300.0f, -10.0f));
        eventCamera = cameraObject->AddComponent<Platform::UI::EventCamera>().get();
        root = Platform::SceneObject::Create("UIRoot");
        root->AddComponent<Platform::UI::Panel>();
    }

    ~UiTestScene() override
    {
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::UI::Localization::Reset();
        LocalizationControl::Reset();
        UIServiceHooks::Reset();
        UITest::ResetTransitionState();
        Platform::StoredSettings::Forget();
        Platform::DataDirectory::Set("");
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    // A back press: Escape down for a frame, then up.
    void BackPress()
    {
        Platform::Input::PressKey(Platform::KeyCode::Escape);
        Frame();
        Platform::Input::ReleaseKey(Platform::KeyCode::Escape);
        Frame();
    }

    // A widget of the given size centred at (x, y) under parent (the root), with a click box.
    template <class W = Platform::UI::Widget>
    W* AddWidget(const std::string& name, float x, float y, int w = 100, int h = 40,
                 Platform::SceneObject* parent = nullptr, bool clickable = true)
    {
        auto object = Platform::SceneObject::Create(name, parent ? parent : root.get());
        object->GetTransform().SetLocalPosition(Platform::Vec3(x, y, 0.0f));
        W* widget = object->AddComponent<W>().get();
        widget->SetDimensions(w, h);
        if (clickable) {
            auto* box = object->AddComponent<Platform::UI::BoxCollider2D>().get();
            box->size = Platform::Vec2(static_cast<float>(w), static_cast<float>(h));
        }
        return widget;
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    // A finger down at `from`, moved in `steps` frames to `to`, then lifted.
    void Swipe(const Platform::Vec2& from, const Platform::Vec2& to, int steps = 1)
    {
        Platform::Input::BeginTouch(0, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Platform::Input::MoveTouch(0, Platform::Vec2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        Platform::Input::EndTouch(0);
        Frame();
    }
    // A mouse click: press in one frame, release in the next. (A click handler that blocks UI
    // input during a touch release trips the event camera's touch loop, so clicks here use the
    // mouse; Swipe drives a finger.)
    void Tap(const Platform::Vec2& at)
    {
        Platform::Input::SetMousePosition(at);
        Platform::Input::PressMouse(0);
        Frame();
        Platform::Input::ReleaseMouse(0);
        Frame();
    }
    // Enough frames that the next tap is no double tap and the back button may repeat.
    void Pause() { Frame(4); }
    // Two taps in two frames each, as a quick double tap.
    void DoubleTap(const Platform::Vec2& at)
    {
        Tap(at);
        Tap(at);
    }
    void DoubleTap(const Platform::SceneObject& object)
    {
        Tap(object);
        Tap(object);
    }
    void Tap(const Platform::SceneObject& object)
    {
        const Platform::Vec3 p = object.GetTransform().Position();
        Tap(Platform::Vec2(p.x, p.y));
    }

    std::filesystem::path dataDir;
    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> cameraObject;
    Platform::UI::EventCamera* eventCamera = nullptr;
    std::shared_ptr<Platform::SceneObject> root;
};
