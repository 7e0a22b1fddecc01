/*
 * Keeps one hook for the whole process and asks it which error a step fails with.
 */
#include "engine/storage/FaultPoints.h"

namespace engine::faultpoints {

namespace {
Hook& hook() {
    static Hook h;
    return h;
}
} // namespace

void setHookForTests(Hook h) {
    hook() = std::move(h);
}

int inject(Step step) {
    return hook() ? hook()(step) : 0;
}

} // namespace engine::faultpoints
