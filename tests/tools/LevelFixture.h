#pragma once
// Small level dictionaries for the tools that play levels: each block is a list of element
// records written as the game's level file holds them.
#include <fstream>
#include <string>
#include <vector>

namespace tooltest {

struct Rec {
    std::string kind;
    int x1, y1, x2, y2;
};

struct Block {
    std::string name; // "W01 L01"
    std::vector<Rec> elements;
};

inline std::string writeLevelFile(const std::string& path, const std::vector<Block>& blocks) {
    std::ofstream out(path);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
           "version=\"1.0\">\n<dict><key>blocks</key><array>\n";
    for (const Block& b : blocks) {
        out << "<dict><key>name</key><string>" << b.name << "</string><key>elements</key><array>\n";
        for (const Rec& r : b.elements) {
            out << "<dict><key>name</key><string>" << r.kind << "</string>";
            const std::pair<const char*, int> points[] = {
                {"x1", r.x1}, {"y1", r.y1}, {"x2", r.x2}, {"y2", r.y2}};
            for (const auto& [key, value] : points)
                out << "<key>" << key << "</key><string>" << value << "</string>";
            out << "</dict>\n";
        }
        out << "</array><key>downType</key><string>unknown</string></dict>\n";
    }
    out << "</array></dict>\n</plist>\n";
    return path;
}

// A diamond on the floor, two on a ledge the hero must jump onto, the finish at the ledge's end.
inline std::vector<Rec> ledgeLevel(int ledgeLeft = 560) {
    return {{"hero", 100, 0, 200, 0},     {"star", 300, 15, 301, 15},   {"rect", ledgeLeft, 90, 920, 110},
            {"star", 700, 125, 701, 125}, {"star", 850, 125, 851, 125}, {"finish", 880, 110, 881, 110}};
}

// A ceiling the hero runs under with a gap barely wider than the hero: on the way back left it
// has to jump through on one exact frame to reach the diamonds and the finish above.
inline std::vector<Rec> narrowGapLevel() {
    return {{"hero", 100, 0, 200, 0},      {"star", 300, 15, 301, 15},   {"rect", 40, 80, 500, 100},
            {"rect", 534, 80, 920, 100},   {"star", 700, 115, 701, 115}, {"star", 850, 115, 851, 115},
            {"finish", 880, 100, 881, 100}};
}

// Two diamonds on the hero's way along the floor and one shut in a box of walls.
inline std::vector<Rec> boxedDiamondLevel() {
    return {{"hero", 100, 0, 200, 0},     {"star", 300, 15, 301, 15},   {"star", 600, 15, 601, 15},
            {"rect", 400, 300, 600, 320}, {"rect", 400, 420, 600, 440}, {"rect", 400, 320, 420, 420},
            {"rect", 580, 320, 600, 420}, {"star", 500, 360, 501, 360}, {"finish", 880, 0, 881, 0}};
}

} // namespace tooltest
