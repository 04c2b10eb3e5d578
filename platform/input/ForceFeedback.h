#pragma once

#include <cstdint>
#include <memory>

namespace Platform {

// A window of the desktop system; 0 is none. Pointer-sized, as the system's handles are.
using WindowHandle = std::uintptr_t;

// A desktop steering wheel's force feedback, behind the native library's plain exported
// functions. Every call but FreeDirectInput returns a status; a negative status is a failure.
class ForceFeedbackDevice {
public:
    virtual ~ForceFeedbackDevice() = default;

    virtual int InitDirectInput(WindowHandle window) = 0;
    virtual int Aquire() = 0;
    // Constant force along x and y, -10000..10000.
    virtual int SetDeviceForcesXY(int x, int y) = 0;
    virtual int StartEffect() = 0;
    virtual int StopEffect() = 0;
    virtual int SetAutoCenter(int autoCenter) = 0;
    virtual void FreeDirectInput() = 0;
};

// The device in use and the desktop's foreground window. Where no native library is present
// (the default here) there is no device and force feedback has no role.
class ForceFeedback {
public:
    static ForceFeedbackDevice* Device();
    static void SetDevice(std::shared_ptr<ForceFeedbackDevice> device);

    // The window the user is working in (the system's foreground-window query); 0 when none.
    static WindowHandle ForegroundWindow();
    static void SetForegroundWindow(WindowHandle window);

    // No device, no foreground window.
    static void Reset();
};

} // namespace Platform
