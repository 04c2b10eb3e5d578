/*
 * Copies the text of a key from Localization to the Label on the same object, on enabling and on
 * each localize event until disabled or destroyed.
 */
#include "platform/ui/LocalizedLabel.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"

namespace Platform::UI {

void LocalizedLabel::SetValue(const std::string& text)
{
    if (Label* label = Object().GetComponent<Label>()) label->SetText(text);
}

void LocalizedLabel::Localize()
{
    if (key.empty()) return;
    std::string text = Localization::Get(key);
    // Get returns "" for a missing key as well, so the label then keeps its current text.
    if (!text.empty()) SetValue(text);
}

void LocalizedLabel::OnEnable()
{
    Localization::OnLocalize().Subscribe(this, &LocalizedLabel::Localize);
    Localize();
}

void LocalizedLabel::OnDisable() { Localization::OnLocalize().Unsubscribe(this, &LocalizedLabel::Localize); }
void LocalizedLabel::OnDestroy() { Localization::OnLocalize().Unsubscribe(this, &LocalizedLabel::Localize); }

} // namespace Platform::UI
