#include "platform/web/PageQuery.h"

#include <array>
#include <string_view>

namespace platform {
namespace {

// Options that make sense in a page, and whether they take a value. Folders, window sizes
// and files to write belong to the desktop: the page has its own folders and ships the
// pictures for its one canvas size.
struct PageOption {
    std::string_view key;
    bool hasValue;
};
constexpr std::array kPageOptions{
    PageOption{"level", true},     PageOption{"replay", true}, PageOption{"seed", true},
    PageOption{"scene", true},     PageOption{"frames", true}, PageOption{"headless", false},
    PageOption{"practice", false}, PageOption{"speed", true},
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        int hi = 0, lo = 0;
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < s.size() && (hi = hexDigit(s[i + 1])) >= 0 &&
                   (lo = hexDigit(s[i + 2])) >= 0) {
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += c; // a stray '%' stays as typed
        }
    }
    return out;
}

} // namespace

PageArguments argumentsFromQuery(const std::string& query) {
    PageArguments result;
    std::string_view rest(query);
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const std::string key = decode(pair.substr(0, eq));
        const bool given = eq != std::string_view::npos;
        const std::string value = given ? decode(pair.substr(eq + 1)) : std::string();
        bool taken = false;
        for (const PageOption& o : kPageOptions) {
            if (o.key != key) continue;
            if (o.hasValue && given) {
                result.args.push_back("--" + key);
                result.args.push_back(value);
                taken = true;
            } else if (!o.hasValue && (!given || value == "1" || value == "true")) {
                result.args.push_back("--" + key);
                taken = true;
            } else if (!o.hasValue && (value == "0" || value == "false")) {
                taken = true;
            }
        }
        // A valueless "?level" would swallow the next option as its value: it is left out.
        if (!taken) result.ignored.push_back(key);
    }
    return result;
}

} // namespace platform
