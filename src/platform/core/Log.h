// The one logging entry point: info, warning and error lines with an optional context object.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Platform {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
    std::string contextName;  // the context object's name, empty without one
    int contextId = 0;        // the context object's instance number, 0 without one
};

class Log {
public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(const std::string& text, const Object* context = nullptr);
    static void Warning(const std::string& text, const Object* context = nullptr);
    static void Error(const std::string& text, const Object* context = nullptr);
    static void Write(LogLevel level, const std::string& text, const Object* context = nullptr);

    // The one switch: while off, nothing reaches any sink.
    static void SetEnabled(bool enabled);
    static bool IsEnabled();
    // Replaces where lines go (standard error by default); an empty sink restores the default.
    static void SetSink(Sink sink);
};

// Collects every line logged while it lives, for tests; restores the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(const std::string& text) const;
    bool Contains(LogLevel level, const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<LogLine> _lines;
    LogCapture* _previous;
};

}  // namespace Platform
