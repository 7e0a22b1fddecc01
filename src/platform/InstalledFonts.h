#pragma once
// System font names ("Helvetica", "sans-serif") answered by the fonts installed on this
// desktop, through fontconfig.
#include <string>

namespace platform {

// The file of the installed face that best matches `family`; "" when none does.
std::string findInstalledFont(const std::string& family);

// Makes the engine's labels resolve family names through findInstalledFont.
void useInstalledFonts();

} // namespace platform
