#pragma once
// Entry points of the asset generator's three halves. Each writes below opt.outRoot
// (the resource root, which holds res/...) and returns false after logging on failure.
#include <string>

namespace assetgen {

struct Options {
    std::string outRoot;   // resource root; files land in outRoot + "/res/..."
    std::string assetsDir; // the repository's assets/ folder (hand-written data)
    std::string fontFile;  // the condensed bold TrueType face installed as res/fonts/impact.ttf
    std::string only;      // "", "art", "audio" or "data"
};

bool copyHandWrittenData(const Options& opt); // data/CopyData.cpp
bool generateArt(const Options& opt);         // art/*.cpp
bool generateAudio(const Options& opt);       // audio/*.cpp

} // namespace assetgen
