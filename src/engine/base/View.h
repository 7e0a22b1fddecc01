#pragma once
// The drawing surface as the Director sees it: its size in pixels and the design
// resolution laid over it. The window host derives from it; headless runs use it as is.
#include "engine/base/Types.h"

#include <string>

namespace engine {

enum class ResolutionPolicy {
    EXACT_FIT, // the design rectangle is stretched to the whole frame (both axes)
    SHOW_ALL,  // uniform scale, whole design visible, borders
    NO_BORDER, // uniform scale, frame covered, design cropped
};

class View {
  public:
    View();
    virtual ~View();

    void setViewName(const std::string& name) { _name = name; }
    const std::string& getViewName() const { return _name; }

    // Pixels.
    virtual void setFrameSize(float width, float height);
    Size getFrameSize() const { return _frameSize; }
    void setFrameZoomFactor(float zoom) { _zoom = zoom; }
    float getFrameZoomFactor() const { return _zoom; }

    // Design units. Until it is set, the design size is the frame size (1 unit = 1 pixel),
    // so the window size read at start-up is the screen's.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    float getScaleX() const { return _scaleX; } // pixels per design unit
    float getScaleY() const { return _scaleY; }
    // What part of the design rectangle is on screen.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // A pixel position measured from the frame's top-left corner, in design units (y up).
    Vec2 pixelToDesign(const Vec2& pixel) const;
    // The rectangle of the frame (pixels, top-left origin) the design area is drawn into.
    Rect getViewportRect() const;

    // Hosts with a window answer true; the headless view answers false.
    virtual bool isWindowed() const { return false; }
    // Asked to close (the Director's end()).
    virtual void end() {}

  private:
    void updateScale();
    std::string _name;
    Size _frameSize{960, 640};
    Size _designSize{960, 640};
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1, _scaleY = 1, _zoom = 1;
    bool _designSet = false; // until a design resolution is set it follows the frame
};

} // namespace engine
