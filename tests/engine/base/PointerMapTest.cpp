// The address-keyed table against a plain map: neighbouring addresses, erasures that must
// close gaps without losing the entries behind them, growth, and values that own memory.
#include "engine/base/PointerMap.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

using engine::PointerMap;

namespace {

void expectSame(PointerMap<std::string>& table, const std::map<const void*, std::string>& model) {
    ASSERT_EQ(table.size(), model.size());
    for (const auto& [key, value] : model) {
        const std::string* found = table.find(key);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, value);
    }
    std::size_t visited = 0;
    table.forEach([&](const void* key, std::string& value) {
        ++visited;
        auto it = model.find(key);
        ASSERT_NE(it, model.end());
        EXPECT_EQ(value, it->second);
    });
    EXPECT_EQ(visited, model.size());
}

TEST(PointerMap, AgreesWithAPlainMapThroughRandomChanges) {
    // Keys from one array, as a level's nodes come from one allocator: close together.
    std::vector<long> objects(3000);
    std::mt19937 random(7);
    PointerMap<std::string> table;
    std::map<const void*, std::string> model;
    for (int round = 0; round < 20000; ++round) {
        const void* key = &objects[random() % (round < 10000 ? objects.size() : 200)];
        const std::string value = std::to_string(round);
        switch (random() % 3) {
        case 0:
        case 1: {
            auto [slot, made] = table.tryEmplace(key);
            EXPECT_EQ(made, model.count(key) == 0);
            *slot = value;
            model[key] = value;
            break;
        }
        case 2:
            EXPECT_EQ(table.erase(key), model.erase(key) > 0);
            break;
        }
        if (round % 997 == 0) expectSame(table, model);
    }
    expectSame(table, model);

    // Filled with every key, then emptied down to a few: the table shrinks and keeps them.
    for (long& o : objects)
        *table.tryEmplace(&o).first = model[&o] = "all";
    expectSame(table, model);
    for (std::size_t i = 0; i < objects.size(); ++i)
        if (i % 300 != 7) {
            table.erase(&objects[i]);
            model.erase(&objects[i]);
        }
    expectSame(table, model);
    for (std::size_t i = 0; i < objects.size(); i += 2)
        *table.tryEmplace(&objects[i]).first = model[&objects[i]] = std::to_string(i);
    expectSame(table, model);

    table.eraseIf([](const void*, std::string& v) { return v.back() % 2 == 0; });
    std::erase_if(model, [](const auto& kv) { return kv.second.back() % 2 == 0; });
    expectSame(table, model);
    table.clear();
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(table.find(&objects[0]), nullptr);
    EXPECT_FALSE(table.erase(&objects[0]));
}

TEST(PointerMap, MissingKeysAreNotFoundAndNullIsAKeyLikeAnyOther) {
    PointerMap<int> table;
    int a = 0, b = 0;
    EXPECT_EQ(table.find(&a), nullptr);
    *table.tryEmplace(&a).first = 5;
    EXPECT_EQ(table.find(&b), nullptr);
    EXPECT_EQ(table.find(nullptr), nullptr);
    *table.tryEmplace(nullptr).first = 9;
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(*table.find(nullptr), 9);
    EXPECT_TRUE(table.erase(nullptr));
    EXPECT_FALSE(table.erase(nullptr));
    EXPECT_TRUE(table.contains(&a));
    EXPECT_EQ(*table.find(&a), 5);
    EXPECT_TRUE(table.erase(&a));
    EXPECT_FALSE(table.contains(&a));
    // A key made again starts from a fresh value.
    EXPECT_EQ(*table.tryEmplace(&a).first, 0);
}

} // namespace
