#include "ui/numbers/UISetTextAlpha.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "ui/colours/UIColorManager.h"

using namespace Platform;

void UISetTextAlpha::OnCreate()
{
    auto alpha = UIColorManager::FadedAlphaHex();
    auto* label = GetComponent<UI::Label>();
    if (!alpha || !label) return;
    label->SetText("[" + *alpha + "]" + text + "[-]");
}
