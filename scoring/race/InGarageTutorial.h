#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace Platform::UI {
class Panel;
}

// Full-screen explanation panels shown the first time a menu screen opens (once per object
// name and device), each continued by a tap or the back button.
class InGarageTutorial : public Platform::Component {
public:
    PLATFORM_CLONEABLE(InGarageTutorial)
    InGarageTutorial() = default;
    InGarageTutorial(const InGarageTutorial&) = default;

    static constexpr float TutorialFadeSpeed = 0.2f;
    bool ForceTutorial = false;
    Platform::Ref<Platform::UI::Panel> BlackoutRoot;
    std::vector<Platform::Ref<Platform::UI::Panel>> TutorialPanels;
    std::string OnTutorialContinue;

    // The stored setting that marks the tutorial as seen.
    std::string SettingKey() const;
    void ShowTutorialIfNeeded(std::function<void()> onComplete);
    bool IsRunning() const { return _isRunning; }
    int ShownPanel() const { return m_shown; }

    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Routine ShowPanels();
    void ShowOnly(int index);

    bool _isRunning = false;
    std::function<void()> _onComplete;
    bool m_backPressed = false;
    int m_shown = -1;
};
