/*
 * Checks the panel that offers to switch the player to the taxi they own. The panel reaches the
 * player's data through a static profile, replaced here by a fake that records calls, and listens
 * to a yes button. A UI button is understood directly; another kind of component needs the static
 * click resolver to supply its event. Both statics outlive a test, so the fixture clears them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/scene/UITaxiWarningPanel.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

using namespace Platform;

namespace {

// Stands in for the player's data: owned maps a car type to its ID, and saves counts the save
// calls.
class FakeProfile : public ITaxiWarningProfile {
public:
    std::map<std::string, std::int32_t> owned;
    std::int32_t activeCar = 1;
    int saves = 0;

    // On a miss it returns false and leaves id as it was, so the caller must not use id without
    // checking the result.
    bool FindOwnedCarID(std::string_view type, std::int32_t& id) const override
    {
        auto it = owned.find(std::string(type));
        if (it == owned.end())
            return false;
        id = it->second;
        return true;
    }
    void SetActiveCarID(std::int32_t id) override { activeCar = id; }
    void QuickSafeSave() override { ++saves; }
};

// A button of another layer, reached through the resolver.
class WarningButton : public Component {
public:
    PLATFORM_CLONEABLE(WarningButton)
    WarningButton() = default;
    // The event is not copied, so a clone starts with no listeners instead of sharing those of the
    // original.
    WarningButton(const WarningButton&) : Component() {}
    Event<> clicked;
};

class TaxiWarning : public ::testing::Test {
protected:
    TaxiWarning() { UITaxiWarningPanel::SetProfile(&profile); }
    ~TaxiWarning() override
    {
        // Runs before the members are destroyed, so the panel class no longer points at the fake
        // profile when that goes away.
        UITaxiWarningPanel::SetProfile(nullptr);
        UITaxiWarningPanel::SetClickResolver({});
    }

    // A panel whose yes button is added first, then the panel, enabled together.
    template <class B>
    std::pair<UITaxiWarningPanel*, B*> Build()
    {
        root = SceneObject::Create("TaxiWarning");
        // Inactive while the button is assigned, because the panel connects to it on being
        // enabled.
        root->SetActive(false);
        auto yes = SceneObject::Create("Yes", root.get());
        B* button = yes->AddComponent<B>().get();
        auto* panel = root->AddComponent<UITaxiWarningPanel>().get();
        panel->yesButton = button;
        root->SetActive(true);
        return {panel, button};
    }

    Engine engine;
    FakeProfile profile;
    std::shared_ptr<SceneObject> root;
};

TEST_F(TaxiWarning, YesMakesTheOwnedTaxiTheActiveCarAndSaves)
{
    // The second car is there to show that the choice goes by type.
    profile.owned = {{"15_Taxi", 42}, {"01_Kestrel", 1}};
    auto [panel, button] = Build<UI::Button>();
    button->onClick.Raise();
    EXPECT_EQ(profile.activeCar, 42);
    EXPECT_EQ(profile.saves, 1);

    // Disabled, the panel hears no clicks.
    panel->SetEnabled(false);
    // Back to 1, so that a click still reaching the panel would be seen as a change to 42.
    profile.activeCar = 1;
    button->onClick.Raise();
    EXPECT_EQ(profile.activeCar, 1);
    EXPECT_EQ(profile.saves, 1);
}

TEST_F(TaxiWarning, WithoutATaxiNothingChangesAndAWarningIsWritten)
{
    profile.owned = {{"01_Kestrel", 1}};
    auto [panel, button] = Build<UI::Button>();
    LogCapture log;
    button->onClick.Raise();
    EXPECT_EQ(profile.activeCar, 1);
    EXPECT_EQ(profile.saves, 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    UITaxiWarningPanel::SetProfile(nullptr);
    // Called directly rather than through the button. LogCapture still holds the first warning,
    // hence the count of 2.
    panel->OnYesClicked();
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "no profile installed: the same";
}

TEST_F(TaxiWarning, ButtonsOfOtherLayersComeThroughTheResolver)
{
    profile.owned = {{"15_Taxi", 9}};
    // Installed before Build, which enables the panel. The resolver returns null for a component
    // it does not know.
    UITaxiWarningPanel::SetClickResolver([](Component& c) -> Event<>* {
        auto* b = dynamic_cast<WarningButton*>(&c);
        return b != nullptr ? &b->clicked : nullptr;
    });
    auto [panel, button] = Build<WarningButton>();
    button->clicked.Raise();
    EXPECT_EQ(profile.activeCar, 9);
    // The button going first leaves the panel safe to disable.
    SceneObject::DestroyImmediate(&button->Object());
    panel->SetEnabled(false);
}

} // namespace
