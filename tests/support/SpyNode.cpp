/*
 * Counts life-cycle calls and journals them in order. Each life-cycle override runs the base
 * version first, so entries that the base call causes in other spies come before this node's own.
 */
#include "support/SpyNode.h"

namespace korvo::test {

SpyNode* SpyNode::create(const std::string& name, std::vector<std::string>* journal) {
    return engine::createWithInit<SpyNode>(name, journal);
}

bool SpyNode::init(const std::string& name, std::vector<std::string>* journal) {
    if (!Node::init()) return false;
    setName(name);
    // Set only after the base init succeeded, so a spy that fails to initialise journals nothing,
    // not even its destruction.
    _journal = journal;
    return true;
}

SpyNode::~SpyNode() {
    note("destroyed");
}

void SpyNode::note(const char* what) {
    if (_journal) _journal->push_back(getName() + ":" + what);
}

void SpyNode::onEnter() {
    Node::onEnter();
    ++enters;
    note("enter");
}

void SpyNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    ++enterTransitionsFinished;
    note("enterDone");
}

void SpyNode::onExitTransitionDidStart() {
    Node::onExitTransitionDidStart();
    ++exitTransitionsStarted;
    note("exitStart");
}

void SpyNode::onExit() {
    Node::onExit();
    ++exits;
    note("exit");
}

void SpyNode::cleanup() {
    Node::cleanup();
    ++cleanups;
    note("cleanup");
}

void SpyNode::update(float) {
    ++updates;
    note("update");
}

} // namespace korvo::test
