#pragma once
// One place on the gift track: an earned or not yet earned diamond, or a gift reached or not
// yet reached. The node's name is its type; its opacity reaches its picture.
#include "engine/nodes/Node.h"

#include <string>

namespace engine {
class Sprite;
}

class DiamondMenuNode : public engine::Node {
  public:
    static constexpr const char* kDiamond = "diamond";
    static constexpr const char* kDiamondLocked = "diamondLocked";
    static constexpr const char* kSurprise = "surprise";
    static constexpr const char* kSurpriseLocked = "surpriseLocked";
    static constexpr const char* kUnknown = "unknown";

    static DiamondMenuNode* create();
    bool init() override;

    virtual const std::string& getSkinName() const { return skinName; }
    virtual void setSkinName(const std::string& name) { skinName = name; }

    // A new picture for `type`; null for a type the track does not know.
    static engine::Sprite* getSpriteFromType(const std::string& type);
    bool initWithType(const std::string& type);
    // Swaps the picture with a pop (a gift bursts and vanishes instead).
    void changeType(const std::string& type);
    engine::Sprite* getPicture() const { return picture; }

  private:
    engine::Sprite* picture = nullptr;
    std::string skinName;
};
