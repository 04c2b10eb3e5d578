#pragma once

#include "platform/engine/PerEngineStatic.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Widget.h"

#include <vector>

namespace Platform::UI {
class Panel;
}

// Layout components: sizing, maximising, screen scaling and grid helpers.

// Maximises a widget on a click (hiding others first) and restores it on the next.
class UIWidgetResize : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIWidgetResize)
    UIWidgetResize() = default;
    UIWidgetResize(const UIWidgetResize& other);

    Platform::Ref<Platform::UI::Widget> TargetWidget;
    std::vector<Platform::Ref<Platform::UI::Widget>> HideOnMaximize;
    float TweenTime = 1.0f;
    float ShowTweenTime = 0.2f;
    float HideTweenTime = 0.2f;
    bool _isMaximized = false;
    bool _isTweening = false;
    int StartingWidth = 0, StartingHeight = 0;
    int TargetWidth = 0, TargetHeight = 0;
    Platform::Event<> ResizeComplete;

    void OnStart() override;
    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine Resize();
    void SizeTo(int width, int height, float duration);
};

// A widget with larger minimum sizes.
class UIWidgetCustom : public Platform::UI::Widget {
public:
    PLATFORM_CLONEABLE(UIWidgetCustom)
    UIWidgetCustom() = default;
    UIWidgetCustom(const UIWidgetCustom&) = default;

    int minWidth = 100;
    int minHeight = 100;

    int MinWidth() const override { return minWidth; }
    int MinHeight() const override { return minHeight; }
};

// Keeps a widget as large as the widget it is anchored to plus padding, within limits.
class UIWidgetRestrictSize : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIWidgetRestrictSize)
    UIWidgetRestrictSize() = default;
    UIWidgetRestrictSize(const UIWidgetRestrictSize&) = default;

    Platform::Ref<Platform::UI::Widget> UIWidget; // its own when unset
    Platform::Ref<Platform::UI::Widget> Target;   // the widget its bottom anchor is tied to
    bool RestrictWidth = false;
    int WidthMin = 200, WidthMax = 1000, PaddingLeft = 20, PaddingRight = 20;
    bool RestrictHeight = false;
    int HeightMin = 200, HeightMax = 1000, PaddingTop = 20, PaddingBottom = 20;
    int widthOld = 0, heightOld = 0;
    bool initialized = false;

    void Initialize();
    void RestrictWidgetWidth();
    void RestrictWidgetHeight();

    void OnEnable() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Caps the rendering width of wide phone screens at 1920 pixels.
class ScreenScaler {
public:
    static void Initialize();
    static float GetScaleFactor() { return _scaleFactor; }
    static void Reset() { _scaleFactor = 1.0f; }

private:
    static inline float _scaleFactor = 1.0f;
};

// Raises its object above the bottom of the screen's safe area a moment after it starts.
class UIIphoneXShifter : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIIphoneXShifter)
    UIIphoneXShifter() = default;
    UIIphoneXShifter(const UIIphoneXShifter& other) : Component(other) {}

    void OnStart() override;

private:
    Platform::Routine Shift();
};

// Ties a widget's top edge to the last active child of its object (a growing list).
class UIGridResizer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIGridResizer)
    UIGridResizer() = default;
    UIGridResizer(const UIGridResizer&) = default;

    Platform::Ref<Platform::UI::Widget> widget;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Makes the parent grid's cells large enough for its widget plus spacing.
class UIGridAutoSpacer : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIGridAutoSpacer)
    UIGridAutoSpacer() = default;
    UIGridAutoSpacer(const UIGridAutoSpacer&) = default;

    int _iXSpacing = 0;
    int _iYSpacing = 0;

    void OnStart() override;
};

// Fills its object with numbered copies of a source ("Row001", "Row002", ...).
class UIGridDuplicate : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIGridDuplicate)
    UIGridDuplicate() = default;
    UIGridDuplicate(const UIGridDuplicate&) = default;

    Platform::Ref<Platform::SceneObject> duplicateSource;
    int count = 5;

    void Duplicate();
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Places the driving controls' panel by the player's control size.
class UIResize : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIResize)
    UIResize() = default;
    UIResize(const UIResize&) = default;

    Platform::Ref<Platform::UI::Panel> UIPanel; // its own when unset
    int minTopAnchor = 1000;
    int maxTopAnchor = 2000;

    static UIResize* Instance();
    void UpdateUISize();

    void OnStart() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    static inline PerEngineStatic<struct UIResizeInstanceTag, Platform::Ref<UIResize>> _instance;
};

// Tells listeners of every press and release on it.
class UIInputReport : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(UIInputReport)
    UIInputReport() = default;
    UIInputReport(const UIInputReport& other) : Component(other) {}

    Platform::Event<bool> OnPressEvent;

    void OnPress(bool pressed) override { OnPressEvent.Raise(pressed); }
};
