#include "ui/numbers/UILabelPositiveFeedback.h"

#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Label.h"
#include "platform/ui/Localization.h"

#include <cstdio>

using namespace Platform;

std::string UILabelPositiveFeedback::KeyFor(int caption) const
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", caption);
    return LocalizationKeyPrefix + digits;
}

void UILabelPositiveFeedback::OnCreate()
{
    if (!uILabel) uILabel = Ref<UI::Label>(GetComponent<UI::Label>());
    feebackOrder = HelperMethods::randomIntArray(FeedbackCount);
}

void UILabelPositiveFeedback::OnEnable()
{
    UI::Label* label = uILabel.Get();
    if (!label || FeedbackCount <= 0) {
        Log::Warning("[UILabelPositiveFeedback] No label selected or the feedback count is zero on '" +
                         Object().Name() + "'.",
                     &Object());
        return;
    }
    // A count changed since the last round starts a fresh one.
    if (static_cast<int>(feebackOrder.size()) != FeedbackCount || feedbackIndex >= FeedbackCount) {
        feebackOrder = HelperMethods::randomIntArray(FeedbackCount);
        feedbackIndex = 0;
    }
    label->SetText(UI::Localization::Get(KeyFor(feebackOrder[static_cast<std::size_t>(feedbackIndex)] + 1)));
    label->UpdateAnchors();
    if (++feedbackIndex >= FeedbackCount) {
        feebackOrder = HelperMethods::randomIntArray(FeedbackCount);
        feedbackIndex = 0;
    }
}

void UILabelPositiveFeedback::RemapReferences(const CloneMap& map) { uILabel = map.Remap(uILabel); }
