#pragma once
// One log for the whole program. Messages are plain text: callers build them with
// logf() from a literal format (checked by the compiler) or pass finished strings.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

void log(LogLevel level, std::string_view message);
inline void log(std::string_view message) {
    log(LogLevel::Info, message);
}
void logf(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Lines below this level are dropped (default Debug). KORVO_LOG_LEVEL=info|warning|error
// in the environment sets it at start.
void setLogLevel(LogLevel level);
LogLevel getLogLevel();

// Receives every line that passes the level filter, in addition to stderr (unless
// `alsoStderr` is false). Tests use it to read back what was logged. Pass {} to remove.
using LogSink = std::function<void(LogLevel, const std::string&)>;
void setLogSink(LogSink sink, bool alsoStderr = true);

} // namespace engine
