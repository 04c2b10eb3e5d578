#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>
#include <vector>

namespace Platform::UI {
class Label;
}

// Shows a different praise caption each time it is enabled: every caption once per round, in
// a random order drawn anew for each round.
class UILabelPositiveFeedback : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UILabelPositiveFeedback)
    UILabelPositiveFeedback() = default;
    UILabelPositiveFeedback(const UILabelPositiveFeedback&) = default;

    Platform::Ref<Platform::UI::Label> uILabel; // own label when unset
    int feedbackIndex = 0;
    std::vector<int> feebackOrder;
    std::string LocalizationKeyPrefix = "Positive_Feedback_";
    int FeedbackCount = 15;

    // "Positive_Feedback_" followed by the caption number in two digits ("01").
    std::string KeyFor(int caption) const;

    void OnCreate() override;
    void OnEnable() override;
    void RemapReferences(const Platform::CloneMap& map) override;
};
