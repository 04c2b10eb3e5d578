/*
 * Finds the popup of the wanted kind, fills its labels, activates it and starts the waiting
 * routine on it. The reference used is kept per engine and is written by the popup's own OnCreate
 * or, failing that, by a search here. Callers get the routine handle to wait on and the popup,
 * whose selection they can read through GetUserInput.
 */
#include "ui/popups/UIPopupWindow.h"

#include "core/FindInactiveObjects.h"
#include "platform/engine/Log.h"

namespace {

template <class Popup>
Popup* Resolve(Platform::Ref<Popup>& stored)
{
    // A popup that has been inactive from the start has not run OnCreate, so it has not stored
    // itself and must be searched for.
    if (!stored)
        stored = Platform::Ref<Popup>(FindInactiveObjects::FindComponent<Popup>());
    if (!stored)
        Platform::Log::Warning("[UIPopupWindow] Popup failed due to missing refference");
    return stored.Get();
}

template <class Popup>
Platform::RoutineHandle Show(Popup& shown, UIPopupWindowBase*& popup, UIPopupWindowBase::Callback callback)
{
    popup = &shown;
    // Activated before the routine starts, because deactivating the object ends its routine.
    // ActivatePopup calls OnPopup again, which clears the selection once more before the first
    // check.
    shown.OnPopup();
    return shown.StartRoutine(shown.ActivatePopup(std::move(callback)));
}

} // namespace

Platform::RoutineHandle UIPopupWindow::OneButton(const std::string& heading, const std::string& description,
                                                 const std::string& option1, UIPopupWindowBase*& popup,
                                                 UIPopupWindowBase::Callback callback)
{
    // Cleared first, so the early return leaves no pointer from a previous call.
    popup = nullptr;
    UIOneButtonPopup* shown = Resolve(s_obpOneButtonPopUp());
    if (shown == nullptr)
        return {};
    shown->SetupPopup(heading, description, option1);
    return Show(*shown, popup, std::move(callback));
}

Platform::RoutineHandle UIPopupWindow::TwoButton(const std::string& heading, const std::string& description,
                                                 const std::string& option1, const std::string& option2,
                                                 UIPopupWindowBase*& popup, UIPopupWindowBase::Callback callback)
{
    popup = nullptr;
    UITwoButtonPopup* shown = Resolve(s_tbpTwoButtonPopUp());
    if (shown == nullptr)
        return {};
    shown->SetupPopup(heading, description, option1, option2);
    return Show(*shown, popup, std::move(callback));
}

Platform::RoutineHandle UIPopupWindow::ThreeButton(const std::string& heading, const std::string& description,
                                                   const std::string& option1, const std::string& option2,
                                                   const std::string& option3, UIPopupWindowBase*& popup,
                                                   UIPopupWindowBase::Callback callback)
{
    popup = nullptr;
    UIThreeButtonPopup* shown = Resolve(s_trpThreeButtonPopUp());
    if (shown == nullptr)
        return {};
    shown->SetupPopup(heading, description, option1, option2, option3);
    return Show(*shown, popup, std::move(callback));
}

PopupReturnValue UIPopupWindow::GetUserInput(const UIPopupWindowBase* popup)
{
    // Closing does not clear the selection: after an OPTION2 answer this still gives OPTION2 until
    // that kind is shown again.
    return popup ? popup->GetUserInput() : PopupReturnValue::NO_SELECTION;
}
