/*
 * Filters messages by level and passes the rest to stderr, to a sink, or to both. logf() only
 * formats its text and hands it to log(), so both share one output path and the same global
 * settings.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace engine {

namespace {
LogLevel initialLevel() {
    const char* env = std::getenv("KORVO_LOG_LEVEL");
    if (!env) return LogLevel::Debug;
    // The match is exact: "INFO" falls through to Debug.
    if (!std::strcmp(env, "info")) return LogLevel::Info;
    if (!std::strcmp(env, "warning")) return LogLevel::Warning;
    if (!std::strcmp(env, "error")) return LogLevel::Error;
    return LogLevel::Debug;
}
LogLevel g_level = initialLevel();
LogSink g_sink;
bool g_stderr = true;

const char* levelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}
} // namespace

void setLogLevel(LogLevel level) {
    g_level = level;
}
LogLevel getLogLevel() {
    return g_level;
}

void setLogSink(LogSink sink, bool alsoStderr) {
    g_sink = std::move(sink);
    // Without a sink stderr is forced on, so setLogSink({}, false) cannot silence the log.
    g_stderr = alsoStderr || !g_sink;
}

void log(LogLevel level, std::string_view message) {
    if (level < g_level) return;
    if (g_stderr)
        std::fprintf(stderr, "[%s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                     message.data());
    if (g_sink) g_sink(level, std::string(message));
}

void logf(LogLevel level, const char* format, ...) {
    // Checked here too, so a dropped line costs no formatting.
    if (level < g_level) return;
    va_list ap;
    va_start(ap, format);
    // The measuring pass uses up its argument list, so it gets a copy and ap stays fresh for the
    // second.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        // n leaves out the terminating zero: "abc" gives 3, needs 4 bytes, and is cut back to 3.
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, ap);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(ap);
    log(level, text);
}

} // namespace engine
