#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"

namespace Platform::UI {
class UIRect;
class Widget;
} // namespace Platform::UI

// Components that pin a widget or panel to the UI root, or stop its anchors after set-up.

// Places its panel from the anchors once, lets them go and switches its object off.
class AnchorOnSceneLoad : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AnchorOnSceneLoad)
    AnchorOnSceneLoad() = default;
    AnchorOnSceneLoad(const AnchorOnSceneLoad& other) : Component(other) {}

    void OnCreate() override;
};

// One frame after it starts, lets the anchors of its panel and widget go.
class DisableAnchorAfterFirstUpdate : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DisableAnchorAfterFirstUpdate)
    DisableAnchorAfterFirstUpdate() = default;
    DisableAnchorAfterFirstUpdate(const DisableAnchorAfterFirstUpdate& other) : Component(other) {}

    void OnStart() override;

private:
    Platform::Routine AfterAFrame();
};

// Lets a widget's anchors go when it is pressed, so it can be dragged.
class DisableAnchorOnPress : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(DisableAnchorOnPress)
    DisableAnchorOnPress() = default;
    DisableAnchorOnPress(const DisableAnchorOnPress&) = default;

    Platform::Ref<Platform::UI::Widget> uIWidget; // its own widget when unset

    void OnCreate() override;
    void OnPress(bool pressed) override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Anchors its rectangle to the first UI root with relative and absolute offsets per side.
class DynamicUIRootAnchor : public Platform::Component {
public:
    PLATFORM_CLONEABLE(DynamicUIRootAnchor)
    DynamicUIRootAnchor() = default;
    DynamicUIRootAnchor(const DynamicUIRootAnchor&) = default;

    float leftAnchorRelative = 0.0f, rightAnchorRelative = 1.0f;
    float bottomAnchorRelative = 0.0f, topAnchorRelative = 1.0f;
    int leftAnchorAbsolute = 0, rightAnchorAbsolute = 0, bottomAnchorAbsolute = 0, topAnchorAbsolute = 0;
    Platform::Ref<Platform::UI::UIRect> _uiRect; // its own on first use

    void Refresh();
    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Ties the flagged sides of its rectangle to the edges of the first UI root.
class SetAnchorToUIRoot : public Platform::Component {
public:
    PLATFORM_CLONEABLE(SetAnchorToUIRoot)
    SetAnchorToUIRoot() = default;
    SetAnchorToUIRoot(const SetAnchorToUIRoot&) = default;

    bool anchorToTop = false, anchorToBottom = false, anchorToLeft = false, anchorToRight = false;
    int topAnchor = 0, bottomAnchor = 0, leftAnchor = 0, rightAnchor = 0;
    Platform::Ref<Platform::UI::UIRect> _uiRect; // its own on first use

    void Refresh();
    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
