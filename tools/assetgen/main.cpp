// Writes the whole resource tree: hand-written data copied from assets/, pictures drawn
// at 1x (res/ipad) and 2x (res/ipadhd), sounds and music synthesised, the game font.
#include "AssetGen.h"

#include <cstdio>
#include <cstring>
#include <string>

// The exit code is 2 for wrong usage, 1 when a stage reports failure and 0 otherwise.
int main(int argc, char** argv) {
    assetgen::Options opt;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Capturing i by reference lets the lambda step over the value it takes, so the loop does
        // not read that value as an option. It ends the process itself, since a return would only
        // leave the lambda.
        auto next = [&](std::string& dst) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "korvo-assetgen: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            dst = argv[++i];
        };
        if (a == "--out")
            next(opt.outRoot);
        else if (a == "--assets")
            next(opt.assetsDir);
        else if (a == "--font")
            next(opt.fontFile);
        else if (a == "--only")
            next(opt.only);
        else {
            std::fprintf(
                stderr, "usage: korvo-assetgen --out ROOT --assets DIR --font TTF [--only art|audio|data]\n");
            return 2;
        }
    }
    if (opt.outRoot.empty() || opt.assetsDir.empty()) {
        std::fprintf(stderr, "korvo-assetgen: --out and --assets are required\n");
        return 2;
    }
    bool ok = true;
    // The call stands left of && ok, so each selected stage still runs after an earlier failure,
    // and that failure is remembered.
    if (opt.only.empty() || opt.only == "data") ok = assetgen::copyHandWrittenData(opt) && ok;
    if (opt.only.empty() || opt.only == "art") ok = assetgen::generateArt(opt) && ok;
    if (opt.only.empty() || opt.only == "audio") ok = assetgen::generateAudio(opt) && ok;
    return ok ? 0 : 1;
}
