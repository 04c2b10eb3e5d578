#include "car/hud/UITimer.h"

#include "car/hud/HudLinks.h"
#include "core/HelperMethods.h"
#include "platform/engine/CloneMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Label.h"

using namespace Platform;

void UITimer::RemapReferences(const CloneMap& map) { label = map.Remap(label); }

void UITimer::OnCreate()
{
    if (!label) label = Ref<UI::Label>(Object().GetComponent<UI::Label>());
    if (!label) {
        Log::Warning("No UILabel selected in " + Object().Name() + ".");
        enable = false;
    }
    if (!HudLinks::RaceTimerExists()) {
        Log::Warning("No time manager found.");
        enable = false;
    }
    if (!enable) SetEnabled(false);
}

void UITimer::OnUpdate()
{
    UI::Label* text = label.Get();
    if (!text || !HudLinks::RaceTimerExists()) return;
    const float time = HudLinks::RaceTimerTime();
    const float now = static_cast<float>(Time::Time());
    if (time != currentTime && now > lastUpdateTime + updateInterval) {
        currentTime = time;
        text->SetText(HelperMethods::SecondsToString(currentTime));
        lastUpdateTime = now;
    }
}
