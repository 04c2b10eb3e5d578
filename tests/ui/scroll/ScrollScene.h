#pragma once

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/DragScrollView.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SpringPanel.h"
#include "platform/ui/Widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An 800 x 600 screen whose UI camera maps a pixel to a world unit, and a list: a 400 x 100
// window at the screen centre over ten 100-wide items (item i at x = -150 + 100 i in the view),
// each draggable. Frames are 0.1 s.
class ScrollScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.1f;

    ScrollScene()
    {
        Platform::Application::Reset();
        Platform::Application::SetScreenSize(800, 600);
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
        Platform::Time::SetTimeScale(1.0f);
        auto cameraObject = Platform::SceneObject::Create("UICamera");
        auto* camera = cameraObject->AddComponent<Platform::Camera>().get();
        camera->orthographic = true;
        camera->orthographicSize = 300.0f;
        camera->nearClipPlane = 0.3f;
        cameraObject->GetTransform().SetPosition(Platform::Vec3(400.0f, 300.0f, -10.0f));
        cameraObject->AddComponent<Platform::UI::EventCamera>();
        root = Platform::SceneObject::Create("UIRoot");
        root->AddComponent<Platform::UI::Panel>();
    }

    ~ScrollScene() override
    {
        Platform::Input::Reset();
        Platform::UI::EventCamera::ResetState();
    }

    // The list along x (or y when vertical); returns the view object.
    Platform::SceneObject* BuildList(bool vertical = false, int count = 10)
    {
        view = Platform::SceneObject::Create("List", root.get());
        view->SetActive(false);
        view->GetTransform().SetLocalPosition({400, 300, 0});
        clip = view->AddComponent<Platform::UI::Panel>().get();
        clip->clipping = Platform::UI::Clipping::SoftClip;
        clip->SetBaseClipRegion(vertical ? Platform::Vec4{0, 0, 100, 400} : Platform::Vec4{0, 0, 400, 100});
        scroll = view->AddComponent<Platform::UI::ScrollView>().get();
        scroll->movement = vertical ? Platform::UI::ScrollMovement::Vertical : Platform::UI::ScrollMovement::Horizontal;
        items.clear();
        for (int i = 0; i < count; ++i) {
            auto item = Platform::SceneObject::Create("Item" + std::to_string(i), view.get());
            float along = -150.0f + 100.0f * static_cast<float>(i);
            item->GetTransform().SetLocalPosition(vertical ? Platform::Vec3(0, -along, 0) : Platform::Vec3(along, 0, 0));
            item->AddComponent<Platform::UI::Widget>()->SetDimensions(100, 100);
            item->AddComponent<Platform::UI::BoxCollider2D>()->size = Platform::Vec2(100, 100);
            item->AddComponent<Platform::UI::DragScrollView>();
            items.push_back(item.get());
        }
        target = Platform::SceneObject::Create("Target", root.get());
        target->GetTransform().SetPosition({400, 300, 0});
        return view.get();
    }

    float WorldX(int item) const { return items[static_cast<std::size_t>(item)]->GetTransform().Position().x; }
    float WorldY(int item) const { return items[static_cast<std::size_t>(item)]->GetTransform().Position().y; }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    // A finger down at `from`, moved in `steps` frames to `to`, then lifted.
    void Swipe(const Platform::Vec2& from, const Platform::Vec2& to, int steps = 4)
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

    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> root;
    std::shared_ptr<Platform::SceneObject> view;
    std::shared_ptr<Platform::SceneObject> target;
    Platform::UI::Panel* clip = nullptr;
    Platform::UI::ScrollView* scroll = nullptr;
    std::vector<Platform::SceneObject*> items;
};
