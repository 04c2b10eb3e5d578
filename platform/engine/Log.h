#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class SceneObject;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    std::string stackTrace;
    const SceneObject* context;
};

// Process-wide log. Lines go to stderr (unless muted) and to every listener, in order.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text, const SceneObject* context = nullptr);
    static void Warning(std::string_view text, const SceneObject* context = nullptr);
    static void Error(std::string_view text, const SceneObject* context = nullptr);
    static void Write(LogLevel level, std::string_view text, const SceneObject* context = nullptr);

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Console echo; tests and headless runs turn it down.
    static void SetConsoleLevel(LogLevel minimum);
    static void SetConsoleEnabled(bool enabled);
};

// Records every line written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return m_entries; }
    bool Contains(std::string_view fragment) const;
    bool Contains(LogLevel level, std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<LogEntry> m_entries;
    int m_listener;
};

} // namespace Platform
