#include "app/ScreenSetup.h"

ScreenSetup chooseScreenSetup(const engine::Size& framePixels) {
    ScreenSetup s;
    const int width = static_cast<int>(framePixels.width);
    // A zero-height frame (a minimised window reporting nothing) must not divide by zero.
    const float height = framePixels.height > 0 ? framePixels.height : 1;
    const float aspect = framePixels.width > 0 ? framePixels.width / height : 16.0f / 9.0f;
    s.designSize = engine::Size(kDesignWidth, kDesignWidth / aspect);
    if (width > kHighResolutionAbove) {
        s.contentScale = 2;
        s.searchPath = "res/ipadhd";
    } else {
        s.contentScale = 1;
        s.searchPath = "res/ipad";
    }
    return s;
}
