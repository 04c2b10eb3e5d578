#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

struct PerformanceTarget;
struct PerformanceTargetScore;
struct PerformanceTargetTime;
namespace Platform::UI {
class Label;
class Sprite;
class Widget;
} // namespace Platform::UI

// One target row of the race intro: the target, its prize money and reputation, and for score
// targets the opponent who set it.
class UIPerformanceTargetIntro : public Platform::Component {
public:
    PLATFORM_CLONEABLE(UIPerformanceTargetIntro)
    UIPerformanceTargetIntro() = default;
    UIPerformanceTargetIntro(const UIPerformanceTargetIntro&) = default;

    Platform::Ref<Platform::UI::Widget> UIWidget;
    Platform::Ref<Platform::UI::Sprite> TargetUISprite;
    Platform::Ref<Platform::UI::Label> targetUILabel, moneyUILabel, reputationUILabel, opponentUILabel;

    // A money or reputation of 0 shows the target's own reward.
    void Setup(const PerformanceTargetScore& performanceTarget, float reputation, float money);
    void Setup(const PerformanceTargetTime& performanceTarget, float reputation, float money);
    void RemapReferences(const Platform::CloneMap& map) override;

private:
    void SetRewards(const PerformanceTarget& performanceTarget, float reputation, float money);
};
