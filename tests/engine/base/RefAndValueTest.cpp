/*
 * Checks the two foundations other engine objects rest on: reference counts and loosely typed
 * values. In the counting tests objects come out of create() already owned by the autorelease
 * pool, so the expected counts include the pool's reference until a harness step drains it. The
 * container tests take no step, which keeps that reference constant while vectors and maps add and
 * drop their own. The value tests need no harness; they compare conversions with a table and then
 * check order, copying and lookup in maps.
 */
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "engine/base/Value.h"
#include "engine/nodes/Node.h"
#include "support/Harness.h"
#include "support/SpyNode.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace engine;
using korvo::test::Harness;
using korvo::test::SpyNode;

namespace {

TEST(Autorelease, UnretainedObjectsDieAtTheEndOfTheFrameRetainedOnesLive) {
    std::vector<std::string> journal;
    Harness h;
    SpyNode* kept = SpyNode::create("kept", &journal);
    SpyNode::create("dropped", &journal);
    kept->retain();
    EXPECT_TRUE(journal.empty()); // nothing dies before the frame ends
    h.step();
    // The step drops the pool's reference from both nodes: "dropped" falls from 1 to 0, "kept"
    // from 2 to 1. The release below takes the last one and destroys it on the spot, without
    // another frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"dropped:destroyed"}));
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
    kept->release();
    EXPECT_EQ(journal.back(), "kept:destroyed");
}

TEST(Autorelease, DrainingCascadesThroughObjectsReleasedByDestructors) {
    std::vector<std::string> journal;
    Harness h;
    // Taken after the harness is up, so whatever the harness itself keeps alive is part of the
    // baseline.
    const std::size_t before = Ref::liveCount();
    SpyNode* parent = SpyNode::create("parent", &journal);
    parent->addChild(SpyNode::create("child", &journal));
    h.step();
    EXPECT_EQ(Ref::liveCount(), before);
    // The child is held by the pool and by its parent, so it cannot die until the parent's
    // destruction has given up its share.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent:destroyed", "child:destroyed"}));
}

TEST(RefContainers, RetainWhileHeldAndReleaseWhenTheyLeave) {
    Harness h;
    Node* a = Node::create();
    Node* b = Node::create();
    // Measured instead of assumed, since the pool still owns a reference and only changes relative
    // to it matter here.
    const unsigned base = a->getReferenceCount();
    {
        RefVector<Node> v;
        v.pushBack(a);
        v.pushBack(b);
        v.insert(0, b);
        // The vector now reads b, a, b: a is held once and b twice, because each occurrence counts
        // separately.
        EXPECT_EQ(a->getReferenceCount(), base + 1);
        EXPECT_EQ(b->getReferenceCount(), base + 2);
        EXPECT_EQ(v.getIndex(b), 0);
        EXPECT_EQ(v.getLastIndex(b), 2);
        EXPECT_EQ(v.getLastIndex(a), 1);
        EXPECT_EQ(v.getLastIndex(nullptr), -1);
        RefVector<Node> copy(v);
        // The copy retains its elements again, so b has two references from each vector.
        EXPECT_EQ(b->getReferenceCount(), base + 4);
        EXPECT_TRUE(copy.eraseObject(b)); // first occurrence only
        EXPECT_EQ(copy.getIndex(b), 1);
        RefVector<Node> moved(std::move(copy));
        EXPECT_TRUE(copy.empty());
        // Erasing one b took the count from base + 4 to base + 3; the move hands references over
        // and leaves it there.
        EXPECT_EQ(b->getReferenceCount(), base + 3);
    }
    EXPECT_EQ(a->getReferenceCount(), base);
    EXPECT_EQ(b->getReferenceCount(), base);
    {
        RefMap<Node> m;
        m.insert("x", a);
        m.insert("x", b); // replaces and releases a
        EXPECT_EQ(a->getReferenceCount(), base);
        EXPECT_EQ(m.at("x"), b);
        EXPECT_EQ(m.at("missing"), nullptr);
        EXPECT_EQ(b->getReferenceCount(), base + 1);
    }
    EXPECT_EQ(b->getReferenceCount(), base);
}

TEST(RefContainers, OwningSetterIgnoresTheSameObject) {
    Harness h;
    Node* a = Node::create();
    Node* slot = nullptr;
    setRetained(slot, a);
    setRetained(slot, a);
    // One reference is the pool's and one the slot's. Had the second call retained without
    // releasing, this would read 3.
    EXPECT_EQ(a->getReferenceCount(), 2u);
    setRetained(slot, static_cast<Node*>(nullptr));
    EXPECT_EQ(a->getReferenceCount(), 1u);
}

// One input with the result expected from each of the four readings.
struct Conversion {
    Value value;
    int asInt;
    float asFloat;
    bool asBool;
    std::string asString;
};

TEST(ValueConversions, NumbersAndTextReadAsTheDataFilesNeed) {
    // Text is read up to where its number ends, so " 42px" gives 42. Truth is not derived from the
    // integer: -0.75 truncates to 0 yet is true, and "true" is true though it reads as 0.
    const std::vector<Conversion> cases = {
        {Value("300"), 300, 300.f, true, "300"},
        {Value("-12"), -12, -12.f, true, "-12"},
        {Value("12.75"), 12, 12.75f, true, "12.75"},
        {Value(" 42px"), 42, 42.f, true, " 42px"},
        {Value("abc"), 0, 0.f, false, "abc"},
        {Value(""), 0, 0.f, false, ""},
        {Value("true"), 0, 0.f, true, "true"},
        {Value("0"), 0, 0.f, false, "0"},
        {Value(300), 300, 300.f, true, "300"},
        {Value(2.5), 2, 2.5f, true, "2.5"},
        {Value(-0.75), 0, -0.75f, true, "-0.75"},
        {Value(true), 1, 1.f, true, "true"},
        {Value(false), 0, 0.f, false, "false"},
        {Value(), 0, 0.f, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0.f, false, ""},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_FLOAT_EQ(c.value.asFloat(), c.asFloat);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueConversions, OutOfRangeTextClampsInsteadOfWrapping) {
    EXPECT_EQ(Value("99999999999").asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value("-99999999999").asInt(), std::numeric_limits<int>::min());
    // Reading must understand the exponent; stopping at the "e" would give 1.
    EXPECT_EQ(Value("1e300").asInt(), std::numeric_limits<int>::max());
}

TEST(ValueConversions, MapsKeepInsertionOrderAndNestedCopiesAreDeep) {
    ValueMap m;
    m["zeta"] = Value(1);
    m["alpha"] = Value("2");
    m["mid"] = Value(ValueVector{Value(1), Value("x")});
    std::vector<std::string> keys;
    for (const auto& [k, v] : m)
        keys.push_back(k);
    // Sorted keys would be alpha, mid, zeta, so this order can only come from the insertions.
    EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
    Value outer(m);
    Value copy = outer;
    copy.asValueMap()["mid"].asValueVector().push_back(Value(3));
    EXPECT_EQ(outer.asValueMap().at("mid").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("mid").asValueVector().size(), 3u);
    EXPECT_EQ(m.at("alpha").asInt(), 2);
    // A missing key reads as a null value, so callers need no check before at().
    EXPECT_TRUE(m.at("missing").isNull());
}

TEST(ValueConversions, MapsOfEverySizeFindEachKeyAfterInsertsReplacementsAndErasures) {
    // Small maps are searched in order and large ones through an index; both must agree,
    // also when an erasure or growth crosses from one to the other.
    for (int n : {1, 5, 15, 16, 17, 40}) {
        SCOPED_TRACE(n);
        ValueMap m;
        for (int i = 0; i < n; ++i)
            m.insert("k" + std::to_string(i), Value(i));
        m.insert("k0", Value(100)); // replaced in place
        ASSERT_EQ(m.size(), std::size_t(n));
        EXPECT_EQ(m.at("k0").asInt(), 100);
        EXPECT_TRUE(m.erase("k0"));
        EXPECT_FALSE(m.erase("k0"));
        m["late"] = Value(-1);
        ASSERT_EQ(m.size(), std::size_t(n));
        // k0 is gone, so the numbered keys run from 1 to n - 1 and the counter ends at n. With n =
        // 1 only "late" remains and it stays 1.
        int expected = 1;
        for (const auto& [k, v] : m) {
            if (k == "late") continue;
            EXPECT_EQ(k, "k" + std::to_string(expected));
            // Erasing the first entry moves all later ones up a place; a lookup using old
            // positions would return a neighbour's value.
            EXPECT_EQ(m.at(k).asInt(), expected);
            ++expected;
        }
        EXPECT_EQ(expected, n);
        EXPECT_EQ(m.at("late").asInt(), -1);
        EXPECT_EQ(m.find("k0"), nullptr);
        ValueMap copy = m;
        EXPECT_EQ(copy, m);
        // Erasing from the copy must leave the source's entry findable.
        copy.erase("late");
        EXPECT_EQ(copy.find("late"), nullptr);
        EXPECT_NE(m.find("late"), nullptr);
    }
}

} // namespace
