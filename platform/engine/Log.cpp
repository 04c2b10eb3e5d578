/*
 * Sends each line to stderr and to registered listeners, using one process-wide state behind a
 * mutex. Write prints and copies the listener list under the lock, then calls the listeners after
 * releasing it. LogCapture is such a listener, registered for the lifetime of its object, and
 * answers queries over the entries it stored.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace Platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
};

LogState& State()
{
    // Built on first use, so logging also works from static initializers of other files.
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::Info(std::string_view text, const SceneObject* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(std::string_view text, const SceneObject* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(std::string_view text, const SceneObject* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, std::string_view text, const SceneObject* context)
{
    LogState& s = State();
    std::vector<std::pair<int, Listener>> listeners;
    {
        std::lock_guard lock(s.mutex);
        // Relies on the enum order Info, Warning, Error. Level and mute affect the console only.
        // The explicit length is needed because a string_view need not end in a null character.
        if (s.consoleEnabled && level >= s.consoleLevel)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
        listeners = s.listeners; // a listener may add or remove listeners
    }
    // The mutex is not recursive, so it must be free by now for a listener to call Log. A listener
    // removed during this loop can still receive this entry from the copy.
    LogEntry entry{level, std::string(text), std::string(), context};
    for (auto& [id, listener] : listeners)
        listener(entry);
}

int Log::AddListener(Listener listener)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Ids count up instead of being positions, so removing one listener leaves the other ids
    // valid.
    int id = s.nextId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id)
{
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

void Log::SetConsoleLevel(LogLevel minimum)
{
    std::lock_guard lock(State().mutex);
    State().consoleLevel = minimum;
}

void Log::SetConsoleEnabled(bool enabled)
{
    std::lock_guard lock(State().mutex);
    State().consoleEnabled = enabled;
}

// The callback captures this, so the object must stay in place. m_entries is declared before
// m_listener and thus exists before the first line can arrive.
LogCapture::LogCapture()
    : m_listener(Log::AddListener([this](const LogEntry& e) { m_entries.push_back(e); }))
{
}

LogCapture::~LogCapture() { Log::RemoveListener(m_listener); }

bool LogCapture::Contains(std::string_view fragment) const
{
    for (const LogEntry& e : m_entries)
        if (e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const
{
    for (const LogEntry& e : m_entries)
        if (e.level == level && e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

int LogCapture::Count(LogLevel level) const
{
    int n = 0;
    for (const LogEntry& e : m_entries)
        n += e.level == level ? 1 : 0;
    return n;
}

} // namespace Platform
