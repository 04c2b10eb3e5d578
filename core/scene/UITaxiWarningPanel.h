#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"

// What the taxi warning needs of the player's profile and the save system; the profile layer
// installs it at start-up.
class ITaxiWarningProfile {
public:
    virtual ~ITaxiWarningProfile() = default;
    // The UniqueID of the owned car of that type ("15_Taxi"); none when the player owns none.
    virtual bool FindOwnedCarID(std::string_view carType, std::int32_t& uniqueID) const = 0;
    virtual void SetActiveCarID(std::int32_t uniqueID) = 0;
    virtual void QuickSafeSave() = 0;
};

// The warning shown before a taxi race: its yes button makes the owned taxi the active car and
// saves. The button is any component whose click event the resolver finds (a toolkit button
// by default; the UI layer adds its warning buttons).
class UITaxiWarningPanel : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UITaxiWarningPanel)
    UITaxiWarningPanel() = default;
    UITaxiWarningPanel(const UITaxiWarningPanel& other);

    static constexpr std::string_view kTaxiCarType = "15_Taxi";

    Platform::Ref<Platform::Component> yesButton;

    using ClickResolver = std::function<Platform::Event<>*(Platform::Component&)>;
    static void SetProfile(ITaxiWarningProfile* profile);
    static ITaxiWarningProfile* Profile();
    static void SetClickResolver(ClickResolver resolver);

    // Without a taxi in the profile (or without a profile) logs a warning and changes nothing.
    void OnYesClicked();

    void OnEnable() override;
    void OnDisable() override;
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    Platform::Event<>* ClickEvent() const;

    // The event subscribed to while enabled, so the same one is left on disable.
    Platform::Event<>* m_subscribed = nullptr;
    Platform::Ref<Platform::Component> m_subscribedButton;
};
