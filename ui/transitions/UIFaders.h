#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/math/Vec3.h"

namespace Platform::UI {
class Panel;
class Widget;
} // namespace Platform::UI

// Eased opacity, alpha = 3t² − 2t³ over the fade time in game time, of what a subclass names.
class UIFader : public Platform::Component {
public:
    float m_fadeTime = 0.25f;
    float m_fadeTimer = 0.0f;
    bool m_isFading = false;
    bool m_activated = false;

    void FadeIn();
    void FadeOut();
    void Snap();

    void OnUpdate() override;

protected:
    UIFader() = default;
    UIFader(const UIFader& other) = default;
    // Where the fade stands now, eased.
    float Alpha() const;
    virtual void ApplyAlpha() = 0;
};

// A panel's alpha.
class UIFadePanel : public UIFader {
public:
    PLATFORM_CLONEABLE(UIFadePanel)
    UIFadePanel() = default;
    UIFadePanel(const UIFadePanel& other) = default;

    Platform::Ref<Platform::UI::Panel> m_panel;

    float FadeTime() const { return m_fadeTime; }

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void ApplyAlpha() override;
};

// A widget's alpha.
class UIFadeWidget : public UIFader {
public:
    PLATFORM_CLONEABLE(UIFadeWidget)
    UIFadeWidget() = default;
    UIFadeWidget(const UIFadeWidget& other) = default;

    Platform::Ref<Platform::UI::Widget> m_widget;

    void Toggle();
    bool InProgress() const { return m_isFading; }

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void ApplyAlpha() override;
};

// Eases its object's local position between a start and a finish in real time, then turns
// itself off.
class UILerper : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILerper)
    UILerper() = default;
    UILerper(const UILerper& other);

    bool m_active = false;
    float m_time = 0.4f;
    float m_timer = 0.0f;
    bool m_lerping = false;
    Platform::Vec3 m_start;
    Platform::Vec3 m_finish;
    // Raises the finish by the bottom inset of the screen's safe area.
    bool AdjustFinishForIphoneX = false;

    void Activate(bool forward);
    void Snap();
    bool InProgress() const { return m_lerping; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Place();
};
