/*
 * Installs the three UI links through static calls, so no component instance is needed at this
 * point.
 */
#include "ui/states/UIStateTreeLinks.h"

#include "core/states/StateTreeLinks.h"
#include "ui/camera/PauseCameraFreezer.h"
#include "ui/quality/UIAtlasSwapper.h"
#include "ui/transitions/UIUniversalFade.h"

void InstallUIStateTreeLinks()
{
    UIUniversalFade::InstallLink();
    UIAtlasSwapper::InstallLink();
    PauseCameraFreezer::InstallLink();
}
