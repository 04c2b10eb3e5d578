/*
 * Makes the player's taxi the active car when the panel's yes button is clicked. Enabling finds
 * the button's click event and subscribes to it, and disabling unsubscribes from that same event.
 * The profile and the click resolver are shared by all panels: the resolver has to be installed
 * before a panel is enabled, while the profile is looked up at each click.
 */
#include "core/scene/UITaxiWarningPanel.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

namespace {

ITaxiWarningProfile*& ProfileSlot()
{
    // A plain pointer that owns nothing: whoever sets a profile has to clear or replace it before
    // destroying it.
    static ITaxiWarningProfile* profile = nullptr;
    return profile;
}

UITaxiWarningPanel::ClickResolver& ResolverSlot()
{
    static UITaxiWarningPanel::ClickResolver resolver;
    return resolver;
}

} // namespace

// Only the button is copied; the subscription belongs to the original, and a clone makes its own
// when enabled.
UITaxiWarningPanel::UITaxiWarningPanel(const UITaxiWarningPanel& other) : Component(other), yesButton(other.yesButton)
{
}

void UITaxiWarningPanel::SetProfile(ITaxiWarningProfile* profile) { ProfileSlot() = profile; }
ITaxiWarningProfile* UITaxiWarningPanel::Profile() { return ProfileSlot(); }
void UITaxiWarningPanel::SetClickResolver(ClickResolver resolver) { ResolverSlot() = std::move(resolver); }

void UITaxiWarningPanel::RemapReferences(const Platform::CloneMap& map) { yesButton = map.Remap(yesButton); }

Platform::Event<>* UITaxiWarningPanel::ClickEvent() const
{
    Platform::Component* button = yesButton.Get();
    if (button == nullptr)
        return nullptr;
    // An installed resolver is asked first; if it returns null for this button, the toolkit type
    // is tried.
    if (const ClickResolver& resolver = ResolverSlot())
        if (Platform::Event<>* event = resolver(*button))
            return event;
    if (auto* toolkitButton = dynamic_cast<Platform::UI::Button*>(button))
        return &toolkitButton->onClick;
    return nullptr;
}

void UITaxiWarningPanel::OnEnable()
{
    // The event and its button are remembered because yesButton can be reassigned while the panel
    // is enabled, and OnDisable has to reach the event actually subscribed to.
    m_subscribed = ClickEvent();
    m_subscribedButton = yesButton;
    if (m_subscribed != nullptr)
        m_subscribed->Subscribe(this, &UITaxiWarningPanel::OnYesClicked);
}

void UITaxiWarningPanel::OnDisable()
{
    // The button may have gone first; its event went with it.
    if (m_subscribed != nullptr && m_subscribedButton)
        m_subscribed->Unsubscribe(this, &UITaxiWarningPanel::OnYesClicked);
    m_subscribed = nullptr;
    m_subscribedButton = nullptr;
}

void UITaxiWarningPanel::OnYesClicked()
{
    ITaxiWarningProfile* profile = Profile();
    std::int32_t taxiID = -1;
    if (profile == nullptr || !profile->FindOwnedCarID(kTaxiCarType, taxiID)) {
        Platform::Log::Warning("[UITaxiWarningPanel] no taxi in the profile; the active car stays", &Object());
        return;
    }
    profile->SetActiveCarID(taxiID);
    // Saved after the change, so that the save includes the new active car.
    profile->QuickSafeSave();
}
