/*
 * Keeps one process-wide device and one foreground window in function-local statics, created on
 * first use. The slot shares ownership, so a pointer from Device() outlives SetDevice or Reset
 * only while another owner holds the device.
 */
#include "platform/input/ForceFeedback.h"

namespace Platform {

namespace {

std::shared_ptr<ForceFeedbackDevice>& DeviceSlot()
{
    static std::shared_ptr<ForceFeedbackDevice> device;
    return device;
}

WindowHandle& ForegroundSlot()
{
    static WindowHandle window = 0;
    return window;
}

} // namespace

ForceFeedbackDevice* ForceFeedback::Device() { return DeviceSlot().get(); }

void ForceFeedback::SetDevice(std::shared_ptr<ForceFeedbackDevice> device) { DeviceSlot() = std::move(device); }

WindowHandle ForceFeedback::ForegroundWindow() { return ForegroundSlot(); }

void ForceFeedback::SetForegroundWindow(WindowHandle window) { ForegroundSlot() = window; }

void ForceFeedback::Reset()
{
    DeviceSlot().reset();
    ForegroundSlot() = 0;
}

} // namespace Platform
