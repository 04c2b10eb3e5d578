/*
 * Fills three function slots in StateChangeLinks with lambdas that forward to the back-button
 * tracker and the screen fade. The lambdas capture nothing, so they keep no object alive, and
 * Remove only has to empty the same three slots.
 */
#include "ui/widgets/StateChangeUILinks.h"

#include "core/statechange/StateChangeLinks.h"
#include "ui/back/AndroidBackButtonTracker.h"
#include "ui/transitions/UIUniversalFade.h"

namespace StateChangeUILinks {

void Install()
{
    StateChangeLinks::registerBackListener = [](const void* key, StateChangeLinks::Action action) {
        AndroidBackButtonTracker::Register(key, std::move(action));
    };
    StateChangeLinks::unregisterBackListener = [](const void* key) { AndroidBackButtonTracker::Unregister(key); };
    StateChangeLinks::fadeToBlack = [](StateChangeLinks::Action completion, bool appRestarting) {
        UIUniversalFade::FadeToBlack(std::move(completion), appRestarting);
    };
}

void Remove()
{
    StateChangeLinks::registerBackListener = nullptr;
    StateChangeLinks::unregisterBackListener = nullptr;
    StateChangeLinks::fadeToBlack = nullptr;
}

} // namespace StateChangeUILinks
