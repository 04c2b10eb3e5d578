/*
 * Builds the scene shared by the alert tests: an engine for each test, the alert templates, a
 * manager and a UI root. Global state such as the time scale, the service hooks and localization
 * is reset before anything is created, because it outlives a single test. AddAnchor puts anchors
 * in the scene that register on activation, and Follow steps frames while recording the states of
 * one alert. TestMoveAlert supplies the reward alert that the move template needs.
 */
#pragma once

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/EventCamera.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Widget.h"
#include "ui/alerts/UIAlert.h"
#include "ui/alerts/UIAlertAnchor.h"
#include "ui/alerts/UIAlertAnchorList.h"
#include "ui/alerts/UIAlertManager.h"
#include "ui/alerts/UIAlertTemplates.h"
#include "ui/alerts/UIServiceHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Stands in for the scoring layer's move alert: shows the reward's name, holds ongoing moves.
class TestMoveAlert : public UIAlert {
public:
    PLATFORM_CLONEABLE(TestMoveAlert)
    TestMoveAlert() = default;
    // Copying is memberwise, so a copy shares the Reward of its source instead of getting its own.
    TestMoveAlert(const TestMoveAlert&) = default;

    std::shared_ptr<Reward> reward;

    using UIAlert::SetProperties;
    // Accepts a null reward too: it is stored, the request counts as Flash and the label keeps its
    // text. The using-declaration above keeps the inherited overloads visible, which this override
    // would otherwise hide.
    bool SetProperties(UIAlertAnchor* anchor, const std::shared_ptr<Reward>& shown) override
    {
        reward = shown;
        StoreRequest(anchor, shown && shown->isOngoing ? UIAlertBehaviour::Hold : UIAlertBehaviour::Flash);
        if (label && shown) label->SetText(shown->name);
        return true;
    }
    // The pointer is borrowed and is null until a reward was stored. It must not be kept longer
    // than the alert or another owner of the reward.
    const Reward* ShownReward() const override { return reward.get(); }
};

inline std::shared_ptr<Reward> MakeReward(RewardType type, bool ongoing, std::string name = "Move")
{
    auto reward = std::make_shared<Reward>();
    reward->rewardType = type;
    reward->isOngoing = ongoing;
    reward->name = std::move(name);
    return reward;
}

// A fresh engine with the game's alert templates, the test move template, an alert manager and
// a UI root to put anchors under. Frames are 0.05 s.
class AlertScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.05f;

    AlertScene()
    {
        Platform::Time::SetTimeScale(1.0f);
        UIServiceHooks::Reset();
        Platform::UI::Localization::Reset();
        Platform::UI::EventCamera::ResetState();
        // Templates are registered before the manager is created, because the manager can preload
        // one of them when it starts.
        RegisterUIAlertTemplates();
        Platform::Resources::RegisterTemplate("UI/UIAlert/UIAlertMoveReward", [](Platform::SceneObject& root) {
            // The root is switched off before components are added, so none of them starts while
            // its references are still unset.
            root.SetActive(false);
            auto* widget = root.AddComponent<Platform::UI::Widget>().get();
            auto labelObject = Platform::SceneObject::Create("Label", &root);
            auto* player = root.AddComponent<Platform::ClipPlayer>().get();
            player->playAutomatically = false;
            auto* alert = root.AddComponent<TestMoveAlert>().get();
            alert->uIWidget = Platform::Ref<Platform::UI::Widget>(widget);
            alert->label = Platform::Ref<Platform::UI::Label>(labelObject->AddComponent<Platform::UI::Label>().get());
            alert->animation = Platform::Ref<Platform::ClipPlayer>(player);
            alert->enterAnimation = Platform::AnimationClip::Load("UI/UIAlert/AlertEnter");
            alert->exitAnimation = Platform::AnimationClip::Load("UI/UIAlert/AlertExit");
        });
        managerObject = Platform::SceneObject::Create("AlertManager");
        manager = managerObject->AddComponent<UIAlertManager>().get();
        root = Platform::SceneObject::Create("UIRoot");
        root->AddComponent<Platform::UI::Panel>();
    }

    ~AlertScene() override { UIServiceHooks::Reset(); }

    // The anchor type can be replaced by a derived one. The returned pointer is borrowed from the
    // scene, where the parent keeps the object after the local shared pointer is gone, and it
    // dangles once that object is destroyed.
    template <class Anchor = UIAlertAnchor>
    Anchor* AddAnchor(const std::string& name, Platform::SceneObject* parent = nullptr)
    {
        auto object = Platform::SceneObject::Create(name + "Anchor", parent ? parent : root.get());
        // The name must be set before the creation hook registers the anchor.
        object->SetActive(false);
        Anchor* anchor = object->AddComponent<Anchor>().get();
        anchor->name = name;
        object->SetActive(true);
        return anchor;
    }

    void Frame(int frames = 1) { engine.RunFrames(frames, kFrame); }

    // States the alert passes through, frame by frame, until its object is gone or the frame
    // limit; `act` runs before each frame with the frame's number.
    struct Run {
        // Starts with the state at the call and leaves out repeats. A state that is entered and
        // left within one frame is not seen.
        std::vector<UIAlertState> states;
        bool destroyed = false;
        // Includes the frame in which the object disappeared: an alert gone in the third frame
        // gives 3.
        int frames = 0;
    };
    // The alert must not be null, since its state is read before the first frame. If the limit is
    // reached first, destroyed stays false and frames equals maxFrames.
    Run Follow(UIAlert* alert, int maxFrames, const std::function<void(int, UIAlert&)>& act = {})
    {
        Run run;
        // The reference turns false when the alert is destroyed, whereas the raw pointer would
        // dangle, so the loop goes through the reference alone.
        Platform::Ref<UIAlert> ref(alert);
        run.states.push_back(alert->alertState);
        for (int f = 0; f < maxFrames; ++f) {
            if (act && ref) act(f, *ref);
            Frame();
            ++run.frames;
            if (!ref) {
                run.destroyed = true;
                break;
            }
            if (ref->alertState != run.states.back()) run.states.push_back(ref->alertState);
        }
        return run;
    }

    // Declared before the objects below, so it is constructed before them and destroyed after
    // their shared pointers are released.
    Platform::Engine engine;
    std::shared_ptr<Platform::SceneObject> managerObject;
    UIAlertManager* manager = nullptr;
    std::shared_ptr<Platform::SceneObject> root;
};
