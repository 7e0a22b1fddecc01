// Every shipped tape played twice in one process, each time from a fresh start: the result
// line and the fingerprint of the final state (the random source, every node and body, the
// hero's place and speed) agree exactly. The sanitizer build runs it too.
#include "HeadlessRunEnv.h"

namespace {
class Determinism : public apptest::HeadlessRun {};
} // namespace

TEST_F(Determinism, EveryTapeReplaysToTheSameResultAndState) {
    const auto tapes = shippedTapes();
    ASSERT_FALSE(tapes.empty());
    for (const apptest::ShippedTape& t : tapes) {
        SCOPED_TRACE(t.name);
        const auto first = replay(t);
        const auto second = replay(t);
        EXPECT_EQ(first.first.rfind("result: finish", 0), 0u) << first.first;
        EXPECT_EQ(second.first, first.first);
        EXPECT_EQ(second.second, first.second);
    }
}
