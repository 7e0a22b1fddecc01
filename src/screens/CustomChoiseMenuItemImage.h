#pragma once
// A two-state image button (sound on/off and the like). setIsActive only records the state;
// changeImage() shows the matching picture.
#include "screens/CustomMenuItemImage.h"

class CustomChoiseMenuItemImage : public CustomMenuItemImage {
  public:
    static CustomChoiseMenuItemImage* create(const std::string& activeImage, const std::string& inactiveImage,
                                             const engine::MenuItem::Callback& callback);
    bool initWithImages(const std::string& activeImage, const std::string& inactiveImage,
                        const engine::MenuItem::Callback& callback);

    void activate() override;
    virtual bool getIsActive() const { return isActive; }
    virtual void setIsActive(bool active) { isActive = active; }
    void changeImage();

  private:
    bool isActive = true;
    std::string activeImage;
    std::string inactiveImage;
};
