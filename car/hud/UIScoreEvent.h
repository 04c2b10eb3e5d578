#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

class UINumber;

// The race screen's score and reputation numbers: the singletons through which the scoring
// adds each banked score and reputation of the followed player, and resets them.
class UIScoreEvent : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIScoreEvent)
    UIScoreEvent() = default;
    UIScoreEvent(const UIScoreEvent&) = default;

    static UIScoreEvent* Instance();
    Platform::Ref<UINumber> uINumber;

    void OnStart() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

class UIReputationEvent : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIReputationEvent)
    UIReputationEvent() = default;
    UIReputationEvent(const UIReputationEvent&) = default;

    static UIReputationEvent* Instance();
    Platform::Ref<UINumber> uINumber;

    void OnStart() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
