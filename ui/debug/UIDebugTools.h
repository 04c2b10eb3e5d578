#pragma once

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "ui/alerts/UIAlertTypes.h"

namespace Platform {
class SceneObject;
class Transform;
namespace UI {
class CenterOnChild;
class Grid;
} // namespace UI
} // namespace Platform

class UINumber;
class UILabelPunch;
class UIScrollViewShowItem;
class UISnapToTarget;

// Developer tools of the UI test scenes: each acts once in its next frame when its flag is
// ticked, and clears the flag. None is reached from the game's own flow.

// Counts its number up or sets it; after a set, optionally fades the screen to black and back.
class UINumberTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UINumberTest)
    UINumberTest() = default;
    UINumberTest(const UINumberTest& other);

    Platform::Ref<UINumber> uINumber; // found on the object when unset
    float numberToAdd = 5.0f;
    bool addNumber = false;
    bool punch = false;
    float numberToSet = 1000.0f;
    bool setNumber = false;
    bool instant = false;
    bool fade = true;
    bool startFadeOnFinish = true; // else the fade starts with the set
    float secondsTillFadeOut = 0.0f;
    float secondsTillFadeIn = 3.0f;

    void OnUpdate() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    UINumber* Number();
    void OnNumberFinished();
    // Waits, fades to black, waits, fades from black.
    Platform::Routine FadeSequence();

    Platform::Ref<UINumber> m_listening;
};

// Punches "Hello!" out of its label.
class UILabelPunchTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILabelPunchTest)
    UILabelPunchTest() = default;
    UILabelPunchTest(const UILabelPunchTest&) = default;

    Platform::Ref<UILabelPunch> uILabelPunch; // found on the object when unset
    bool test = false;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Springs its scroll view to show testTarget.
class UIScrollViewShowItemTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIScrollViewShowItemTest)
    UIScrollViewShowItemTest() = default;
    UIScrollViewShowItemTest(const UIScrollViewShowItemTest&) = default;

    Platform::Ref<UIScrollViewShowItem> uIScrollViewShowItem; // taken from the object at start
    bool test = false;
    Platform::Ref<Platform::SceneObject> testTarget;

    void OnStart() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Lays its grid out again.
class UIGridTesting : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIGridTesting)
    UIGridTesting() = default;
    UIGridTesting(const UIGridTesting&) = default;

    Platform::Ref<Platform::UI::Grid> uigGridToTest;
    bool bReposittionGrid = false;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Logs "FINISHED!" each time its snap-to-target scroller ends a movement.
class DelegateTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DelegateTest)
    DelegateTest() = default;
    DelegateTest(const DelegateTest& other);

    Platform::Ref<UISnapToTarget> snapToTarget; // found on the object when unset

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnFinished();
    Platform::Ref<UISnapToTarget> m_listening;
};

// Logs "NAME: " and the name of each object its centre-on-child scroller centres.
class DelegateTest2 : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DelegateTest2)
    DelegateTest2() = default;
    DelegateTest2(const DelegateTest2& other);

    Platform::Ref<Platform::UI::CenterOnChild> centerOnChild; // found on the object when unset

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void OnCenter(Platform::SceneObject* centred);
    Platform::Ref<Platform::UI::CenterOnChild> m_listening;
};

// A marker of the alert test scenes, without behaviour.
class UIAlertAnchorListTest : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIAlertAnchorListTest)
    UIAlertAnchorListTest() = default;
    UIAlertAnchorListTest(const UIAlertAnchorListTest&) = default;

    bool Test = false;
    std::string AnchorName;
    UIAlertBehaviour AlertBehaviour = UIAlertBehaviour::Flash;
};
