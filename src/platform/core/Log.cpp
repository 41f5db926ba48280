// Log lines to standard error, or to the capture a test installed.
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Object.h"

namespace Platform {

namespace {
// Turns logging calls into LogLine values and passes each to one destination: the installed sink,
// or standard error when there is none. The switch, the sink and the current capture sit in one
// process-wide state reached through State(). A LogCapture collects lines by making itself the
// sink, so nested captures must end in reverse order of their creation.
struct LogState {
    bool enabled = true;
    Log::Sink sink;
    LogCapture* capture = nullptr;
};

// Built on first use, so a static object elsewhere can already log during its own initialisation.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "";
}

void WriteToStderr(const LogLine& line) {
    if (line.contextName.empty())
        std::fprintf(stderr, "[%s] %s\n", LevelName(line.level), line.text.c_str());
    else
        std::fprintf(stderr, "[%s] %s (%s)\n", LevelName(line.level), line.text.c_str(), line.contextName.c_str());
}
}  // namespace

void Log::Info(const std::string& text, const Object* context) { Write(LogLevel::Info, text, context); }
void Log::Warning(const std::string& text, const Object* context) { Write(LogLevel::Warning, text, context); }
void Log::Error(const std::string& text, const Object* context) { Write(LogLevel::Error, text, context); }

void Log::Write(LogLevel level, const std::string& text, const Object* context) {
    LogState& state = State();
    if (!state.enabled) return;
    // The name and id are copied here, so a sink may keep the line after the context object is
    // gone.
    LogLine line{level, text, context ? context->Name() : std::string(), context ? context->InstanceId() : 0};
    if (state.sink) state.sink(line);
    else WriteToStderr(line);
}

void Log::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

LogCapture::LogCapture() : _previous(State().capture) {
    State().capture = this;
    // The sink holds this object's address, which must stay valid until the destructor replaces
    // the sink.
    Log::SetSink([this](const LogLine& line) { _lines.push_back(line); });
}

LogCapture::~LogCapture() {
    State().capture = _previous;
    // Captures the pointer's value, not this, since the new sink outlives the object being
    // destroyed.
    if (_previous) Log::SetSink([p = _previous](const LogLine& line) { p->_lines.push_back(line); });
    else Log::SetSink({});
}

bool LogCapture::Contains(const std::string& text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, const std::string& text) const {
    return std::any_of(_lines.begin(), _lines.end(),
                       [&](const LogLine& l) { return l.level == level && l.text == text; });
}

// Compares whole texts: with only "ball lost" logged, counting "ball" gives 0.
size_t LogCapture::Count(const std::string& text) const {
    return static_cast<size_t>(
        std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace Platform
