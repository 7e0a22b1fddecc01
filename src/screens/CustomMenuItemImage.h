#pragma once
// The game's image button: shrinks while pressed, springs back with the button sound when
// released on it.
#include "engine/render/MenuItemImage.h"

#include <functional>
#include <string>

class CustomMenuItemImage : public engine::MenuItemImage {
  public:
    static constexpr int kPressActionTag = 21;
    static constexpr float kPressScale = 0.9f;

    // Null when the image cannot be loaded.
    static CustomMenuItemImage* create(const std::string& image, const engine::MenuItem::Callback& callback);
    bool initWithImage(const std::string& image, const engine::MenuItem::Callback& callback);

    void activate() override;
    void selected() override;
    void unselected() override;
    virtual float getKoefScale() const { return koefScale; }
    // Stores the resting scale; set the item's scale yourself to apply it at once.
    virtual void setKoefScale(float scale) { koefScale = scale; }

  protected:
    float koefScale = 1.0f;
};
