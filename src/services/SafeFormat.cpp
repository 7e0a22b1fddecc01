/*
 * Fills one value into a format without printf. render() walks the format once and calls a
 * converter at each lone '%'; withInt() and withText() supply converters that accept a single
 * conversion and refuse the rest, which render() then copies unchanged.
 */
#include "services/SafeFormat.h"

#include <cstdlib>
#include <string_view>

namespace safeformat {

namespace {

constexpr int kMaxWidth = 32;

struct IntSpec {
    bool zero = false;
    int width = 0;
};

// At format[pos] == '%': the length of an integer conversion we accept there, or 0.
std::size_t matchInt(std::string_view f, std::size_t pos, IntSpec& spec) {
    std::size_t i = pos + 1;
    // Clears what an earlier attempt may have left, since spec belongs to the caller.
    spec = {};
    if (i < f.size() && f[i] == '0') {
        spec.zero = true;
        ++i;
    }
    std::size_t digits = 0;
    // At most three digits are read, so the width cannot overflow. In "%1234d" the 4 is then found
    // where d or i must stand, and the conversion is refused.
    while (i < f.size() && f[i] >= '0' && f[i] <= '9' && digits < 3) {
        spec.width = spec.width * 10 + (f[i] - '0');
        ++i;
        ++digits;
    }
    if (spec.width > kMaxWidth) return 0;
    // The length counts the '%' too: for "%02d" at position 0, i is 3 and the result is 4.
    if (i < f.size() && (f[i] == 'd' || f[i] == 'i')) return i + 1 - pos;
    return 0;
}

std::string formatInt(long long value, const IntSpec& spec) {
    const bool negative = value < 0;
    // Through unsigned so that the most negative value does not overflow.
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    std::string digits = std::to_string(magnitude);
    std::string sign = negative ? "-" : "";
    const std::size_t used = sign.size() + digits.size();
    const std::size_t width = static_cast<std::size_t>(spec.width);
    if (used >= width) return sign + digits;
    // Zeros go between sign and digits, blanks before the sign: -5 in width 4 gives "-005" or "
    // -5".
    if (spec.zero) return sign + std::string(width - used, '0') + digits;
    return std::string(width - used, ' ') + sign + digits;
}

// Copies `format`, turning "%%" into '%', and hands each other '%' to `convert`, which
// appends what it stands for and returns how many characters it used (0: literal '%').
template <class Convert> std::string render(std::string_view format, Convert convert) {
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t used = convert(format, i, out);
        if (used == 0) {
            out += '%';
        } else {
            // The loop's own ++i adds the last step: after 4 used characters i moves by 3, then by
            // 1.
            i += used - 1;
        }
    }
    return out;
}

} // namespace

std::string withInt(const std::string& format, long long value) {
    bool done = false;
    return render(format, [&](std::string_view f, std::size_t pos, std::string& out) -> std::size_t {
        // After the first substitution every further conversion is refused and so printed as it
        // stands.
        if (done) return 0;
        IntSpec spec;
        std::size_t len = matchInt(f, pos, spec);
        if (len == 0) return 0;
        out += formatInt(value, spec);
        done = true;
        return len;
    });
}

std::string withText(const std::string& format, const std::string& text) {
    bool done = false;
    return render(format, [&](std::string_view f, std::size_t pos, std::string& out) -> std::size_t {
        if (done || pos + 1 >= f.size() || f[pos + 1] != 's') return 0;
        // The text goes straight to the output and is not scanned again, so a '%' inside it stays
        // as it is.
        out += text;
        done = true;
        return 2;
    });
}

std::string literal(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // "50%" becomes "50%%", which render() prints as "50%" again.
        out += c;
        if (c == '%') out += '%';
    }
    return out;
}

} // namespace safeformat
