#include "platform/InputTape.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform {

std::optional<InputTape> InputTape::parse(const std::string& text, std::string* error) {
    InputTape tape;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    bool held = false;
    auto fail = [&](const std::string& why) -> std::optional<InputTape> {
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string frameText, what, extra;
        if (!(words >> frameText)) continue; // blank or comment
        words >> what >> extra;
        uint64_t frame = 0;
        auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), frame);
        if (ec != std::errc() || ptr != frameText.data() + frameText.size()) {
            return fail("'" + frameText + "' is not a frame number");
        }
        if (what != "down" && what != "up") return fail("expected 'down' or 'up' after the frame number");
        if (!extra.empty()) return fail("unexpected '" + extra + "'");
        if (!tape.events.empty() && frame < tape.events.back().frame) return fail("frames must not go back");
        const bool down = what == "down";
        if (down == held) return fail(down ? "'down' while already down" : "'up' without a 'down'");
        held = down;
        tape.events.push_back({frame, down});
    }
    return tape;
}

std::optional<InputTape> InputTape::load(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "cannot open " + path;
        return std::nullopt;
    }
    std::stringstream ss;
    ss << f.rdbuf();
    std::string why;
    auto tape = parse(ss.str(), &why);
    if (!tape && error) *error = path + ": " + why;
    return tape;
}

std::string InputTape::toText(const std::string& header) const {
    std::ostringstream out;
    if (!header.empty()) {
        std::istringstream lines(header);
        std::string l;
        while (std::getline(lines, l))
            out << "# " << l << '\n';
    }
    for (const TapeEvent& e : events)
        out << e.frame << (e.down ? " down\n" : " up\n");
    return out.str();
}

bool InputTape::save(const std::string& path, const std::string& header) const {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << toText(header);
    return bool(f.flush());
}

uint32_t InputTape::seed() const {
    uint32_t h = 2166136261u; // FNV-1a
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= uint32_t(v & 0xff);
            h *= 16777619u;
            v >>= 8;
        }
    };
    for (const TapeEvent& e : events)
        mix(e.frame * 2 + (e.down ? 1 : 0));
    return h;
}

} // namespace platform
