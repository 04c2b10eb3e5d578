#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {
class SceneObject;
namespace UI {
class CanvasGroup;
class Label;
class ScrollView;
} // namespace UI
} // namespace Platform

// Developer tools that only show things or poke the engine; none of the game's flow reaches
// them and none changes the player's data.

// Calls Execute() in each frame its hot key goes down.
class FunctionTester : public Platform::Component {
public:
    Platform::KeyCode hotKey = Platform::KeyCode::Question;

    virtual void Execute() = 0;
    void OnUpdate() override;

protected:
    FunctionTester() = default;
    FunctionTester(const FunctionTester&) = default;
};

// A debug text line on screen.
class UIDebug : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIDebug)
    UIDebug() = default;
    UIDebug(const UIDebug& other);

    static UIDebug* Instance();

    Platform::Ref<Platform::UI::Label> label;

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);

    void OnCreate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    std::string m_text;
};

// Every log line as an entry of a list: copies of TextRef under its parent, the newest last,
// at most MaxLogCount; with ScrollLock the list scrolls to the bottom a frame later.
class UILogs : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILogs)
    UILogs() = default;
    UILogs(const UILogs& other);

    int MaxLogCount = 50;
    std::vector<Platform::Ref<Platform::SceneObject>> Logs;
    Platform::Ref<Platform::UI::ScrollView> ScrollRect;
    Platform::Ref<Platform::UI::Label> TextRef;
    bool ScrollLock = true;

    void ClearLogs();
    void ToggleScrollLock() { ScrollLock = !ScrollLock; }

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void Add(const std::string& text, const std::string& stackTrace);
    Platform::Routine ScrollToBottom();

    int m_listener = -1;
    bool m_adding = false;
};

// "FPS: n", the average over updateEveryNthFrame frames rounded up.
class UIFramesPerSecond : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIFramesPerSecond)
    UIFramesPerSecond() = default;
    UIFramesPerSecond(const UIFramesPerSecond& other);

    Platform::Ref<Platform::UI::Label> label;
    int updateEveryNthFrame = 30;

    void OnCreate() override;
    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    float m_sum = 0.0f;
    int m_frames = 0;
};

// Shows or hides a log panel on click.
class ToggleLogs : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(ToggleLogs)
    ToggleLogs() = default;
    ToggleLogs(const ToggleLogs& other);

    Platform::Ref<Platform::UI::CanvasGroup> CanvasGroup;

    void OnClick() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

class LookAt : public Platform::Component {
public:
    PLATFORM_CLONEABLE(LookAt)
    LookAt() = default;
    LookAt(const LookAt& other);

    Platform::Ref<Platform::SceneObject> target;

    void OnUpdate() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};

// Lifts the frame-rate cap each frame.
class TargetFPS : public Platform::Component {
public:
    PLATFORM_CLONEABLE(TargetFPS)
    TargetFPS() = default;
    TargetFPS(const TargetFPS&) = default;

    void OnUpdate() override;
};

// Loads strTargetLevel on its first click only.
class LevelChangeButton : public Platform::Component, public Platform::UI::PointerHandler {
public:
    PLATFORM_CLONEABLE(LevelChangeButton)
    LevelChangeButton() = default;
    LevelChangeButton(const LevelChangeButton&) = default;

    std::string strTargetLevel;
    bool bSpamProtect = false;

    void OnClick() override;
};

// Markers of test scenes, without behaviour.
#define VEVOZER_DEBUG_MARKER(Name)                                                                  \
    class Name : public Platform::Component {                                                       \
    public:                                                                                         \
        PLATFORM_CLONEABLE(Name)                                                                    \
        Name() = default;                                                                           \
        Name(const Name&) = default;                                                                \
    };
VEVOZER_DEBUG_MARKER(TestCarSpawner)
VEVOZER_DEBUG_MARKER(TestRubberChange)
VEVOZER_DEBUG_MARKER(PlayStartMovie)
VEVOZER_DEBUG_MARKER(AutoUINavigation)
#undef VEVOZER_DEBUG_MARKER
