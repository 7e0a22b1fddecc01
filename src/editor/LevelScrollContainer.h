#pragma once
// The open list's window: a dark background and the scrolling rows, drawn only inside its own
// rectangle.
#include "engine/render/ClippingRectNode.h"

#include <string>
#include <vector>

class LevelOpenScrollNode;

class LevelScrollContainer : public engine::ClippingRectNode {
  public:
    static LevelScrollContainer* create(const engine::Size& size);
    bool init(const engine::Size& size);
    void addItems(const std::vector<std::string>& names);
    LevelOpenScrollNode* getScrollNode() const { return scrollNode; }

  private:
    LevelOpenScrollNode* scrollNode = nullptr;
};
