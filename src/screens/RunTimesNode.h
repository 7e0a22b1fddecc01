#pragma once
// The two times on the level-complete screen: this run's and the best run's (mm:ss.cc), side by
// side, the best one lit when this run just became it. Anchored at its centre; its width is
// what the two texts take, however long their language makes them.
#include "engine/nodes/Node.h"
#include "game/BestRun.h"

namespace engine {
class Label;
}

class RunTimesNode : public engine::Node {
  public:
    static constexpr float kTextSize = 40;
    static constexpr float kGap = 40; // between the two times

    static RunTimesNode* create(const bestrun::Times& times);
    using Node::init;
    bool init(const bestrun::Times& times);

    engine::Label* getRunLabel() const { return runLabel; }
    engine::Label* getBestLabel() const { return bestLabel; }

  private:
    engine::Label* runLabel = nullptr;
    engine::Label* bestLabel = nullptr;
};
