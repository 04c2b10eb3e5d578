#pragma once

#include "platform/input/ForceFeedback.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// A force-feedback device that keeps every call in order and tracks the device state the
// calls would give a real wheel. Statuses are 0 unless set per call name.
class ForceFeedbackRecorder final : public ForceFeedbackDevice {
public:
    struct Call {
        std::string name;        // "InitDirectInput", "Aquire", "SetDeviceForcesXY", ...
        WindowHandle window = 0; // InitDirectInput
        int x = 0;               // SetDeviceForcesXY, or SetAutoCenter's flag
        int y = 0;
    };

    int InitDirectInput(WindowHandle window) override;
    int Aquire() override;
    int SetDeviceForcesXY(int x, int y) override;
    int StartEffect() override;
    int StopEffect() override;
    int SetAutoCenter(int autoCenter) override;
    void FreeDirectInput() override;

    // The status the named call returns from now on (0 by default).
    void SetStatus(std::string_view call, int status);

    const std::vector<Call>& Calls() const { return m_calls; }
    void ClearCalls() { m_calls.clear(); }
    int Count(std::string_view call) const;
    // Names in call order, e.g. "InitDirectInput Aquire StartEffect".
    std::string Sequence() const;

    bool Initialised() const { return m_initialised; }
    bool Acquired() const { return m_acquired; }
    bool EffectRunning() const { return m_effect; }
    WindowHandle Window() const { return m_window; }
    int ForceX() const { return m_x; }
    int ForceY() const { return m_y; }

private:
    int Status(std::string_view call) const;
    void Record(std::string name, WindowHandle window = 0, int x = 0, int y = 0);

    std::vector<Call> m_calls;
    std::map<std::string, int, std::less<>> m_status;
    bool m_initialised = false;
    bool m_acquired = false;
    bool m_effect = false;
    WindowHandle m_window = 0;
    int m_x = 0;
    int m_y = 0;
};

} // namespace Platform
