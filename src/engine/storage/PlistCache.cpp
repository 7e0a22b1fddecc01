/*
 * Reads the whole file on each call and skips only the parse when the bytes equal those stored for
 * that path. The lock covers just the lookup and the store, so slow reading and parsing do not
 * hold up other threads.
 */
#include "engine/storage/PlistCache.h"

#include "engine/storage/FileRead.h"
#include "engine/storage/Plist.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine::plistcache {

namespace {

struct Entry {
    std::vector<uint8_t> bytes;
    std::shared_ptr<const Value> root;
};

struct Cache {
    std::mutex lock;
    std::unordered_map<std::string, Entry> files;
};

Cache& cache() {
    static Cache c;
    return c;
}

} // namespace

Parsed read(const std::string& fullPath) {
    fileread::Result file = fileread::readAll(fullPath);
    if (!file.ok) return {nullptr, file.error};
    Cache& c = cache();
    {
        std::lock_guard<std::mutex> hold(c.lock);
        auto it = c.files.find(fullPath);
        if (it != c.files.end() && it->second.bytes == file.bytes) return {it->second.root, {}};
    }
    // Two threads missing together both parse; the later store replaces the entry, while a root
    // already handed out lives on through its shared_ptr.
    plist::ParseResult parsed = plist::parse(file.bytes.data(), file.bytes.size());
    if (!parsed.ok) return {nullptr, parsed.error};
    auto root = std::make_shared<const Value>(std::move(parsed.root));
    std::lock_guard<std::mutex> hold(c.lock);
    c.files[fullPath] = Entry{std::move(file.bytes), root};
    return {root, {}};
}

void clear() {
    Cache& c = cache();
    std::lock_guard<std::mutex> hold(c.lock);
    c.files.clear();
}

} // namespace engine::plistcache
