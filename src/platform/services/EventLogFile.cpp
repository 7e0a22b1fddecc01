/*
 * Builds a whole line in memory, then opens, appends and closes the file on every call, so several
 * objects can log to the same name without holding it open.
 */
#include "platform/services/EventLogFile.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

#include <cstdio>
#include <ctime>

namespace platform {

std::string EventLogFile::getFilePath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + _fileName;
}

void EventLogFile::append(std::initializer_list<std::string> fields) const {
    char stamp[32];
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The stamp takes 20 characters and a terminator, within the 32.
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string line = stamp;
    for (const std::string& f : fields) {
        // An empty field still gets its tab, which keeps later fields in their columns.
        line += '\t';
        for (char c : f)
            line += (c == '\n' || c == '\r' || c == '\t') ? ' ' : c;
    }
    line += '\n';
    std::string path = getFilePath();
    std::FILE* out = std::fopen(path.c_str(), "a");
    if (!out) {
        engine::logf(engine::LogLevel::Warning, "analytics: cannot write %s", path.c_str());
        return;
    }
    std::fwrite(line.data(), 1, line.size(), out);
    std::fclose(out);
}

} // namespace platform
