/*
 * Keeps one of the tabs below it selected and remembers it by its position in UITabs. OnCreate
 * gathers the tabs and subscribes to their clicks, and enabling the controller restores the
 * remembered index without fades. A click selects with fades and writes the index to the profile.
 * Since a position is what is stored, reordering the tabs changes which one a saved choice opens.
 */
#include "ui/popups/UITabController.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"
#include "ui/popups/UITab.h"
#include "ui/widgets/UIProfileLink.h"

#include <optional>

namespace {

// Freestyle with Intro gives FreestyleTabSelectedIntro. A mode other than these two has no field,
// so its choice is neither saved nor restored.
std::optional<UIProfileLink::IntField> RememberedField(GameMode mode, TabLocation location)
{
    using F = UIProfileLink::IntField;
    if (mode == GameMode::FREESTYLE) {
        switch (location) {
        case TabLocation::RaceSelect: return F::FreestyleTabSelectedRaceSelect;
        case TabLocation::Intro: return F::FreestyleTabSelectedIntro;
        case TabLocation::Summary: return F::FreestyleTabSelectedSummary;
        }
    } else if (mode == GameMode::CHALLENGE) {
        switch (location) {
        case TabLocation::RaceSelect: return F::ChallengeTabSelectedRaceSelect;
        case TabLocation::Intro: return F::ChallengeTabSelectedIntro;
        case TabLocation::Summary: return F::ChallengeTabSelectedSummary;
        }
    }
    return std::nullopt;
}

} // namespace

// The tab list is not copied; a clone gathers its own in OnCreate.
UITabController::UITabController(const UITabController& other)
    : Component(other), TabsGameMode(other.TabsGameMode), TabsLocation(other.TabsLocation)
{
}

void UITabController::RemapReferences(const Platform::CloneMap& map)
{
    for (auto& tab : UITabs)
        tab = map.Remap(tab);
}

void UITabController::OnCreate()
{
    UITabs.clear();
    for (UITab* tab : Object().GetComponentsInChildren<UITab>(false)) {
        UITabs.emplace_back(tab);
        tab->OnSelect.Subscribe(this, &UITabController::SetSelectedTabCallback);
    }
}

void UITabController::OnDestroy()
{
    // A tab may be gone before its controller, so empty references are skipped.
    for (auto& tab : UITabs)
        if (tab)
            tab->OnSelect.Unsubscribe(this, &UITabController::SetSelectedTabCallback);
}

void UITabController::OnEnable()
{
    // The restored index is 0 for an empty list, which would be out of range below.
    if (UITabs.empty())
        return;
    _currentTab = GetPreviouslySelectedTab(TabsGameMode, TabsLocation);
    SetSelectedTab(UITabs[static_cast<std::size_t>(_currentTab)].Get(), true);
}

void UITabController::SetSelectedTab(UITab* tab, bool instant)
{
    for (std::size_t i = 0; i < UITabs.size(); ++i) {
        UITab* each = UITabs[i].Get();
        if (each == nullptr)
            continue;
        if (tab != nullptr && each == tab) {
            each->TabSelected(instant);
            _currentTab = static_cast<int>(i);
        } else {
            each->TabDeselected(instant);
        }
    }
}

void UITabController::SetSelectedTabCallback(UITab* tab)
{
    SetSelectedTab(tab, false);
    // Must follow the selection, which is what updates _currentTab.
    SaveSelectedTab(TabsGameMode, TabsLocation, _currentTab);
}

int UITabController::GetPreviouslySelectedTab(GameMode mode, TabLocation location) const
{
    auto field = RememberedField(mode, location);
    if (!field || UITabs.empty())
        return 0;
    const int remembered = UIProfileLink::GetInt(*field).value_or(0);
    // With two tabs, a remembered 5 becomes 1 and a remembered -1 becomes 0. The empty list has
    // already returned, as its upper bound would be -1.
    return Platform::Clamp(remembered, 0, static_cast<int>(UITabs.size()) - 1);
}

void UITabController::SaveSelectedTab(GameMode mode, TabLocation location, int index)
{
    if (auto field = RememberedField(mode, location))
        UIProfileLink::SetInt(*field, index);
}
