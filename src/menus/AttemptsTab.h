#pragma once
// The small tab on a level plate's top edge that says how many attempts the level has taken.
#include "engine/nodes/Node.h"

class AttemptsTab : public engine::Node {
  public:
    static constexpr float kHeight = 28; // design units
    static constexpr float kFontSize = 21;

    static AttemptsTab* create(int attempts);
    using engine::Node::init;
    bool init(int attempts);
};
