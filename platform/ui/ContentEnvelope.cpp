/*
 * Resizes a widget around the combined bounds of the other widgets under a root object, plus
 * padding.
 */
#include "platform/ui/ContentEnvelope.h"

#include "platform/engine/CloneMap.h"
#include "platform/engine/SceneObject.h"
#include "platform/math/Scalar.h"

namespace Platform::UI {

void ContentEnvelope::Execute()
{
    SceneObject* root = target ? target.Get() : Object().ParentObject();
    if (!root) return;
    const Transform* parent = GetTransform().Parent();
    bool any = false;
    Bounds b;
    for (Widget* w : root->GetComponentsInChildren<Widget>()) {
        // Counting itself or its own children would feed its size back in, and padding would make
        // it grow on every call.
        if (w == this || w->Object().GetTransform().IsChildOf(GetTransform())) continue;
        Bounds wb;
        if (parent) {
            wb = w->CalculateBounds(parent);
        } else {
            auto c = w->WorldCorners();
            wb = Bounds(c[0], Vec3::Zero());
            for (const Vec3& p : c) wb.Encapsulate(p);
        }
        // The first bounds replace the default ones, which would otherwise pull the origin in.
        // Content from x 10 to 50 with 5 padding per side gives 5 to 55.
        if (!any) { b = wb; any = true; }
        else b.Encapsulate(wb);
    }
    if (!any) return;
    ApplyRect(b.Min().x - paddingLeft, b.Min().y - paddingBottom, b.Max().x + paddingRight, b.Max().y + paddingTop);
}

void ContentEnvelope::RemapReferences(const CloneMap& map)
{
    Widget::RemapReferences(map);
    target = map.Remap(target);
}

} // namespace Platform::UI
