// Copies the hand-written resources (data property lists, localisation tables) from the
// repository's assets/res into the resource tree, and installs the game font. Files whose
// content is already up to date are left untouched, so their timestamps stay stable and
// nothing downstream rebuilds for no reason.
#include "AssetGen.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace assetgen {
namespace {

std::optional<std::string> readWhole(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

// Writes through a temporary file in the destination folder and renames it over the
// target, so an interrupted build never leaves a half-written data file behind.
bool writeIfChanged(const fs::path& dst, const std::string& data) {
    if (auto old = readWhole(dst); old && *old == data) return true;
    std::error_code ec;
    fs::create_directories(dst.parent_path(), ec);
    if (ec) {
        std::fprintf(stderr, "korvo-assetgen: cannot create %s: %s\n", dst.parent_path().c_str(),
                     ec.message().c_str());
        return false;
    }
    fs::path tmp = dst;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            std::fprintf(stderr, "korvo-assetgen: cannot write %s\n", tmp.c_str());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, dst, ec);
    if (ec) {
        std::fprintf(stderr, "korvo-assetgen: cannot replace %s: %s\n", dst.c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

bool copyFile(const fs::path& src, const fs::path& dst) {
    auto data = readWhole(src);
    if (!data) {
        std::fprintf(stderr, "korvo-assetgen: cannot read %s\n", src.c_str());
        return false;
    }
    return writeIfChanged(dst, *data);
}

} // namespace

bool copyHandWrittenData(const Options& opt) {
    const fs::path srcRoot = fs::path(opt.assetsDir) / "res";
    const fs::path dstRoot = fs::path(opt.outRoot) / "res";
    bool ok = true;

    std::error_code ec;
    if (!fs::is_directory(srcRoot, ec)) {
        std::fprintf(stderr, "korvo-assetgen: no hand-written resources at %s\n", srcRoot.c_str());
        ok = false;
    } else {
        fs::recursive_directory_iterator it(srcRoot, ec), end;
        if (ec) {
            std::fprintf(stderr, "korvo-assetgen: cannot list %s: %s\n", srcRoot.c_str(),
                         ec.message().c_str());
            ok = false;
        }
        for (; !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const fs::path rel = fs::relative(it->path(), srcRoot, ec);
            if (ec) break;
            ok = copyFile(it->path(), dstRoot / rel) && ok;
        }
        if (ec) {
            std::fprintf(stderr, "korvo-assetgen: error while listing %s: %s\n", srcRoot.c_str(),
                         ec.message().c_str());
            ok = false;
        }
    }

    if (opt.fontFile.empty()) {
        std::fprintf(stderr, "korvo-assetgen: no --font given; res/fonts/impact.ttf not installed\n");
        ok = false;
    } else {
        ok = copyFile(opt.fontFile, dstRoot / "fonts" / "impact.ttf") && ok;
    }
    return ok;
}

} // namespace assetgen
