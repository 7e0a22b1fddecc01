/*
 * Keeps one hook for the whole process and calls it with each crash point's name.
 */
#include "engine/storage/CrashPoints.h"

namespace engine::crashpoints {

namespace {
Hook& hook() {
    static Hook h;
    return h;
}
} // namespace

void setHookForTests(Hook h) {
    hook() = std::move(h);
}

void reach(const char* point) {
    if (hook()) hook()(point);
}

} // namespace engine::crashpoints
