#pragma once

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Panel.h"
#include "ui/transitions/UIUniversalFade.h"

namespace FlowTest {

// The screen fade of the game's scenes: a black panel with its reveal animator.
inline void AddScreenFade()
{
    auto black = Platform::SceneObject::Create("Black");
    black->AddComponent<Platform::UI::Panel>();
    auto controller = std::make_shared<Platform::AnimatorController>();
    controller->parameters.push_back({"Reveal", Platform::AnimatorParameterType::Bool, 0.0f});
    controller->states.push_back({});
    controller->states.back().name = "Hidden";
    black->AddComponent<Platform::Animator>()->SetController(controller);
    black->AddComponent<UIUniversalFade>();
}

} // namespace FlowTest
