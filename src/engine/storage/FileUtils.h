#pragma once
// Finds read-only assets through search paths and owns the writable directory.
//
// A relative name is looked up as <root>/<searchPath>/<name> for each search path in order
// (the root itself, "", comes first unless the list is replaced), and the first file that
// exists wins. Absolute names are used as they are.
//
// Writes are atomic: the data goes to a temporary file in the same folder, is flushed and
// renamed over the target, and the previous good copy is kept as NAME.bak.
#include "engine/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();

    // The folder that holds res/ (default: the current directory); stored as an absolute path.
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return _root; }
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }
    // Changes whenever the root or the search paths do, so a cache of where names were found
    // knows when to start over.
    uint64_t getSearchGeneration() const { return _searchGeneration; }

    // The full path of the first match, or "" when there is none.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    bool isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

    // Whole-file reads through the search paths; empty (and nullopt) when missing.
    std::string getStringFromFile(const std::string& name) const;
    std::optional<std::vector<uint8_t>> getDataFromFile(const std::string& name) const;

    // Property lists (XML or binary). A missing or unreadable file gives an empty container.
    // A file read before and unchanged since is not parsed again (engine/storage/PlistCache).
    ValueMap getValueMapFromFile(const std::string& name) const;
    // The same without a copy: read-only, shared with other readers of the unchanged file.
    // Never null.
    std::shared_ptr<const ValueMap> getSharedValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    // Writes an XML property list atomically; returns false (and logs) on failure. A file
    // that holds the same list already is not written again.
    bool writeValueMapToFile(const ValueMap& map, const std::string& fullPath) const;
    bool writeValueVectorToFile(const ValueVector& vec, const std::string& fullPath) const;

    // With a trailing '/'. The system's data folder for the application (SDL's preferred
    // path, named by setApplicationFolder) unless KORVO_DATA_DIR or setWritablePath says
    // otherwise; created when missing.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // The name of the application's own data folder; set by the application at start-up.
    void setApplicationFolder(const std::string& name) { _applicationFolder = name; }

    bool writeStringToFile(const std::string& data, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;

    // Moves a damaged file aside as NAME.corrupt (NAME.corrupt-1, -2, ... when older ones are
    // there, so none is lost) and logs why. Returns the new path, or "" when nothing was moved.
    std::string moveAsideCorrupt(const std::string& fullPath, const std::string& reason) const;
    // The same, except that a damaged file stays under its own name too (a hard link), so that
    // it can be replaced in one step with no moment in which the name holds nothing. What
    // cannot be linked (a folder) is moved aside.
    std::string keepCorruptCopy(const std::string& fullPath, const std::string& reason) const;
    // NAME.bak, the copy kept by the last atomic write.
    static std::string backupPathFor(const std::string& fullPath) { return fullPath + ".bak"; }

  private:
    FileUtils();
    bool writeUnlessHeld(const std::string& text, const std::string& fullPath) const;
    std::string _root = ".";
    std::vector<std::string> _searchPaths{""};
    uint64_t _searchGeneration = 1;
    mutable std::string _writablePath;
    std::string _applicationFolder;
};

} // namespace engine
