#include "ui/numbers/UIOffsetLabel.h"

#include "platform/engine/CloneMap.h"
#include "platform/ui/Label.h"

using namespace Platform;

void UIOffsetLabel::OnUpdate()
{
    UI::Label* label = uILabel.Get();
    UI::Label* other = otherUILabel.Get();
    if (!label || !other) return;
    label->leftAnchor.absolute = padding + static_cast<int>(other->PrintedSize().x);
}

void UIOffsetLabel::RemapReferences(const CloneMap& map)
{
    uILabel = map.Remap(uILabel);
    otherUILabel = map.Remap(otherUILabel);
}
