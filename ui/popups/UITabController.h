#pragma once

#include "core/gameplay/GameMode.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <vector>

class UITab;

enum class TabLocation : int32_t { RaceSelect = 0, Intro = 1, Summary = 2 };

// Selects one of the tabs below it. The choice is remembered in the player's profile per game
// mode (freestyle and challenge) and screen, and restored each time the controller is enabled.
class UITabController : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITabController)
    UITabController() = default;
    UITabController(const UITabController& other);

    std::vector<Platform::Ref<UITab>> UITabs; // gathered at creation
    GameMode TabsGameMode = GameMode::DEFAULT;
    TabLocation TabsLocation = TabLocation::RaceSelect;

    int CurrentTab() const { return _currentTab; }

    // A tab not in the list leaves every tab hidden and the current index as it was.
    void SetSelectedTab(UITab* tab, bool instant);
    void SetSelectedTab(UITab* tab) { SetSelectedTab(tab, false); }
    // The listener on every tab: select (with fades) and remember.
    void SetSelectedTabCallback(UITab* tab);
    // The remembered index, held to the tabs there are; 0 for other modes and locations.
    int GetPreviouslySelectedTab(GameMode mode, TabLocation location) const;
    // Into the live profile, which is saved with its next save.
    static void SaveSelectedTab(GameMode mode, TabLocation location, int index);

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    int _currentTab = 0;
};
