#pragma once
// Formats whose text comes from data files (the localisation tables) never reach printf. Each
// function substitutes the one conversion its caller expects, the first one of that kind in
// the format; every other '%' sequence (a stray %s, %n, %x, a second %d ...) is printed as
// it stands. "%%" prints one '%'.
#include <string>

namespace safeformat {

// Substitutes the first %d / %i with optional '0' flag and width up to 32 ("%02d", "%3d").
std::string withInt(const std::string& format, long long value);
// Substitutes the first %s.
std::string withText(const std::string& format, const std::string& text);
// `text` with every '%' doubled, so that it can be joined to a format and print literally:
// withInt(literal(tableText) + " %02d", n).
std::string literal(const std::string& text);

} // namespace safeformat
