#pragma once
// The two times under the level-complete title: this run's and the best run's (mm:ss.cc), the
// best one lit when this run just became it.
#include "engine/nodes/Node.h"
#include "game/BestRun.h"

namespace engine {
class Label;
}

class RunTimesNode : public engine::Node {
  public:
    static constexpr float kTextSize = 40;
    static constexpr float kGap = 300; // between the centres of the two times

    static RunTimesNode* create(const bestrun::Times& times);
    using Node::init;
    bool init(const bestrun::Times& times);

    engine::Label* getRunLabel() const { return runLabel; }
    engine::Label* getBestLabel() const { return bestLabel; }

  private:
    engine::Label* runLabel = nullptr;
    engine::Label* bestLabel = nullptr;
};
