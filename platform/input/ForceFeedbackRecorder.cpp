/*
 * Logs each device call, then moves a small state machine: initialise, acquire, then apply forces
 * or start the effect. The log entry is written before the status is looked at, so refused calls
 * are counted too. Acquiring takes hold only after a successful initialise, and forces and
 * StartEffect only after a successful acquire.
 */
#include "platform/input/ForceFeedbackRecorder.h"

namespace Platform {

int ForceFeedbackRecorder::Status(std::string_view call) const
{
    // The map's transparent comparator finds a string_view without building a string; a name never
    // set gives 0.
    auto it = m_status.find(call);
    return it == m_status.end() ? 0 : it->second;
}

void ForceFeedbackRecorder::Record(std::string name, WindowHandle window, int x, int y)
{
    m_calls.push_back({std::move(name), window, x, y});
}

void ForceFeedbackRecorder::SetStatus(std::string_view call, int status) { m_status[std::string(call)] = status; }

int ForceFeedbackRecorder::InitDirectInput(WindowHandle window)
{
    Record("InitDirectInput", window);
    int status = Status("InitDirectInput");
    if (status >= 0) {
        m_initialised = true;
        m_window = window;
    }
    return status;
}

int ForceFeedbackRecorder::Aquire()
{
    Record("Aquire");
    int status = Status("Aquire");
    if (status >= 0 && m_initialised) m_acquired = true;
    // Before initialising, the result is -1 whatever SetStatus chose. A failure after an earlier
    // success leaves m_acquired true.
    return m_initialised ? status : -1;
}

int ForceFeedbackRecorder::SetDeviceForcesXY(int x, int y)
{
    Record("SetDeviceForcesXY", 0, x, y);
    int status = Status("SetDeviceForcesXY");
    if (status >= 0 && m_acquired) {
        m_x = x;
        m_y = y;
    }
    return m_acquired ? status : -1;
}

int ForceFeedbackRecorder::StartEffect()
{
    Record("StartEffect");
    int status = Status("StartEffect");
    if (status >= 0 && m_acquired) m_effect = true;
    return m_acquired ? status : -1;
}

int ForceFeedbackRecorder::StopEffect()
{
    Record("StopEffect");
    // Clears the flag whatever status is configured, and needs no acquired device.
    m_effect = false;
    return Status("StopEffect");
}

int ForceFeedbackRecorder::SetAutoCenter(int autoCenter)
{
    Record("SetAutoCenter", 0, autoCenter);
    return Status("SetAutoCenter");
}

void ForceFeedbackRecorder::FreeDirectInput()
{
    Record("FreeDirectInput");
    // The log and the configured statuses stay, so Count and Sequence still cover the calls made
    // before the release.
    m_initialised = m_acquired = m_effect = false;
    m_window = 0;
    m_x = m_y = 0;
}

int ForceFeedbackRecorder::Count(std::string_view call) const
{
    int n = 0;
    for (const Call& c : m_calls)
        if (c.name == call) ++n;
    return n;
}

std::string ForceFeedbackRecorder::Sequence() const
{
    std::string out;
    for (const Call& c : m_calls) {
        if (!out.empty()) out += ' ';
        out += c.name;
    }
    return out;
}

} // namespace Platform
