/*
 * Polls the console's scroll lock every frame and tints the image to match, leaving the colour
 * alone while either reference is empty.
 */
#include "ui/scroll/ScrollLockDisplay.h"

#include "core/debug/DebugPanels.h"
#include "platform/engine/CloneMap.h"
#include "platform/ui/canvas/CanvasGraphics.h"

void ScrollLockDisplay::OnUpdate()
{
    const UILogs* logs = Logs.Get();
    Platform::UI::Image* image = Image.Get();
    if (logs != nullptr && image != nullptr)
        image->color = logs->ScrollLock ? OnColor : OffColor;
}

void ScrollLockDisplay::RemapReferences(const Platform::CloneMap& map)
{
    Logs = map.Remap(Logs);
    Image = map.Remap(Image);
}
