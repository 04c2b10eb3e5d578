/*
 * Base fixture of the UI tests: it clears the engine's static state, sets up a camera and a root
 * panel, and offers helpers that add widgets and play touches. Time moves only when a test runs
 * frames, directly or through a swipe or tap. The statics outlive a test, so they are reset before
 * the scene is built, and input and event state once more at the end.
 */
#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh engine with an 800 × 600 screen and a UI camera whose world units are screen pixels:
// world (x, y) is screen (x, y).
class UiScene : public ::testing::Test {
protected:
    // Seconds per engine step; the tests count on ten frames to a second.
    static constexpr float kFrame = 0.1f;

    UiScene()
    {
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(800, 600);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::UI::Localization::Reset();
        Platform::Time::SetTimeScale(1.0f);
        cameraObject = Platform::SceneObject::Create("UICamera");
        cameraObject->SetTag("UICamera");
        camera = cameraObject->AddComponent<Platform::Camera>().get();
        camera->orthographic = true;
        // Half the screen height. Centred on (400, 300), the camera then sees 0 to 600 in y and,
        // at 800 × 600, 0 to 800 in x.
        camera->orthographicSize = 300.0f;
        camera->nearClipPlane = 0.3f;
        cameraObject->GetTransform().SetPosition(Platform::Vec3(400.0f, 300.0f, -10.0f));
        eventCamera = cameraObject->AddComponent<Platform::UI::EventCamera>().get();
        root = Platform::SceneObject::Create("UIRoot");
        panel = root->AddComponent<Platform::UI::Panel>().get();
    }

    ~UiScene() override
    {
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
    }

    // A widget of the given size centred at (x, y), with a click box, under parent (the root).
    template <class W = Platform::UI::Widget>
    W* AddWidget(const std::string& name, float x, float y, int w, int h, int depth = 0,
                 Platform::SceneObject* parent = nullptr, bool clickable = true)
    {
        auto object = Platform::SceneObject::Create(name, parent ? parent : root.get());
        object->GetTransform().SetLocalPosition(Platform::Vec3(x, y, 0.0f));
        W* widget = object->AddComponent<W>().get();
        widget->SetDimensions(w, h);
        widget->SetDepth(depth);
        if (clickable) {
            auto* box = object->AddComponent<Platform::UI::BoxCollider2D>().get();
            box->size = Platform::Vec2(static_cast<float>(w), static_cast<float>(h));
        }
        return widget;
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    // A finger down at `from`, moved in `steps` frames to `to`, then lifted.
    void Swipe(const Platform::Vec2& from, const Platform::Vec2& to, int steps = 1, int finger = 0)
    {
        Platform::Input::BeginTouch(finger, from);
        // The press, each move and the lift get a frame of their own, so a swipe takes steps + 2
        // frames.
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // With 4 steps the finger is at 1/4, 2/4, 3/4 and then the full distance. Without the
            // cast the integer division would give 0 until the last step.
            Platform::Input::MoveTouch(finger, Platform::Vec2::LerpUnclamped(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        Platform::Input::EndTouch(finger);
        Frame();
    }

    // With 0 steps the loop, and the division by steps in it, is skipped, leaving a press and a
    // lift at one point.
    void Tap(const Platform::Vec2& at, int finger = 0) { Swipe(at, at, 0, finger); }

    // Declared first, so it is destroyed last, after the shared pointers to the root and camera
    // objects. The bare pointers below own nothing.
    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> cameraObject;
    Platform::Camera* camera = nullptr;
    Platform::UI::EventCamera* eventCamera = nullptr;
    std::shared_ptr<Platform::SceneObject> root;
    Platform::UI::Panel* panel = nullptr;
};
