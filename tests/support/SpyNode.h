#pragma once
// A node that writes down what happens to it, for life-cycle and ordering tests. Every
// entry is "<name>:<event>", appended to a journal that several spies may share.
#include "engine/nodes/Node.h"

#include <string>
#include <vector>

namespace korvo::test {

class SpyNode : public engine::Node {
  public:
    // `journal` may be null (then only the counters are kept); it must outlive the node.
    static SpyNode* create(const std::string& name, std::vector<std::string>* journal = nullptr);
    bool init(const std::string& name, std::vector<std::string>* journal);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;

    int enters = 0, exits = 0, enterTransitionsFinished = 0, exitTransitionsStarted = 0, cleanups = 0,
        updates = 0;
    // Destruction is recorded as "<name>:destroyed" in the journal.
    ~SpyNode() override;

  private:
    void note(const char* what);
    std::vector<std::string>* _journal = nullptr;
};

} // namespace korvo::test
