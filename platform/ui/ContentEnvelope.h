#pragma once

#include "platform/engine/Ref.h"
#include "platform/ui/Widget.h"

namespace Platform::UI {

// A widget (a background, a frame) that resizes around the widgets below a target object
// (its own parent's other children when none), plus padding on each side.
class ContentEnvelope : public Widget {
public:
    PLATFORM_CLONEABLE(ContentEnvelope)
    ContentEnvelope() = default;
    ContentEnvelope(const ContentEnvelope&) = default;

    Ref<SceneObject> target;
    int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

    // Fits now; without content it keeps its rectangle.
    void Execute();

    void RemapReferences(const CloneMap& map) override;
};

} // namespace Platform::UI
