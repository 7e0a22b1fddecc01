#pragma once
// An append-only text log in the writable directory: one line per call, UTC time first and
// tab-separated fields after it. Line breaks and tabs inside a field become spaces, so one
// event is always one line.
#include <initializer_list>
#include <string>

namespace platform {

class EventLogFile {
  public:
    explicit EventLogFile(std::string fileName) : _fileName(std::move(fileName)) {}
    void append(std::initializer_list<std::string> fields) const;
    std::string getFilePath() const;

  private:
    std::string _fileName;
};

} // namespace platform
