// Level dictionary lookups, the block writer and the editor's floor-piece queries.
#include "game/GameManager.h"

#include "engine/base/Log.h"

#include <cmath>

using namespace engine;

namespace {

// Null covers a null dictionary, a missing key and a value that is not an array, so callers can
// use asValueVector() after one null check.
const Value* arrayFor(const ValueMap* dict, const std::string& key) {
    if (!dict) return nullptr;
    const Value* v = dict->find(key);
    return v && v->getType() == Value::Type::VECTOR ? v : nullptr;
}

bool isFloorPiece(const Node* n) {
    return n->getName() == "rect" || n->getName() == "line";
}

// Takes the node's position as its bottom edge: a piece at y 100 with a height of 40 has its top
// at 140.
float topEdge(const Node* n) {
    return n->getPositionY() + n->getContentSize().height;
}

} // namespace

const Value* GameManager::getObjectForType(const ValueMap* dict, const std::string& key) {
    return dict ? dict->find(key) : nullptr;
}

const Value* GameManager::getObjectForTypeAndIndex(const ValueMap* dict, const std::string& key, int index) {
    const Value* arr = arrayFor(dict, key);
    if (!arr || index < 0 || index >= static_cast<int>(arr->asValueVector().size())) return nullptr;
    return &arr->asValueVector()[static_cast<std::size_t>(index)];
}

const ValueMap* GameManager::getObjectForTypeAndName(const ValueMap* dict, const std::string& key,
                                                     const std::string& name) {
    const Value* arr = arrayFor(dict, key);
    if (!arr) return nullptr;
    for (const Value& item : arr->asValueVector()) {
        // Items that are not dictionaries are skipped, and of two with the same name the first is
        // found.
        if (item.getType() != Value::Type::MAP) continue;
        const Value* n = item.asValueMap().find("name");
        if (n && n->asString() == name) return &item.asValueMap();
    }
    return nullptr;
}

ValueMap* GameManager::getObjectForTypeAndName(ValueMap* dict, const std::string& key,
                                               const std::string& name) {
    // The cast to const picks the other overload; without it this would call itself forever.
    // Dropping const from the result is allowed because the caller's dictionary was mutable.
    return const_cast<ValueMap*>(getObjectForTypeAndName(static_cast<const ValueMap*>(dict), key, name));
}

Node* GameManager::floorPieceWithTop(bool lowest) const {
    if (!_elements) return nullptr;
    Node* kept = nullptr;
    for (Node* n : _elements->get()) {
        if (!isFloorPiece(n)) continue;
        if (!kept || (lowest ? topEdge(n) < topEdge(kept) : topEdge(n) > topEdge(kept))) kept = n;
    }
    return kept;
}

Node* GameManager::getMinElement() const {
    return floorPieceWithTop(true);
}
Node* GameManager::getMaxElement() const {
    return floorPieceWithTop(false);
}

const ValueVector* GameManager::getLevelBlock(const std::string& name) const {
    // May read the level file on first use. The result points into the dictionary, so don't keep
    // it across saveBlockRecords, which replaces a block's elements.
    PlistDict* dict = getDataDict();
    return dict ? blockformat::findBlockElements(dict->get(), name) : nullptr;
}

std::string GameManager::getTypeBorderBlock(const Node* element) {
    if (!element) return "unknown";
    const float x = element->getPositionX();
    // Against the inner face of either side wall.
    using blockformat::kBlockWidth, blockformat::kWallWidth;
    // Truncation drops the fraction of x, so a piece less than one unit past a whole-numbered wall
    // face still counts as touching. The left wall is tested first, so a piece reaching both walls
    // is "left".
    if (std::trunc(x) <= kWallWidth) return "left";
    if (std::trunc(x + element->getContentSize().width) < kBlockWidth - kWallWidth) return "error";
    return "right";
}

bool GameManager::saveBlockRecords(const std::string& name, const std::vector<BlockRecord>& records) {
    if (name.empty()) return false;
    // Ensures a dictionary exists before _dataDict is used directly below.
    if (!getDataDict()) setDataDict(PlistDict::create());
    ValueVector elements;
    elements.reserve(records.size());
    for (const BlockRecord& r : records)
        elements.emplace_back(blockformat::toDict(r));
    // Both border types come from the editor's element list, not from `records`, so the list
    // should hold the same block. With no floor piece in it both are "unknown".
    const std::string downType = getTypeBorderBlock(getMinElement());
    const std::string upType = getTypeBorderBlock(getMaxElement());

    ValueMap& root = _dataDict->get();
    // An existing block keeps its place in the array and its other keys.
    if (ValueMap* existing = getObjectForTypeAndName(&root, "blocks", name)) {
        existing->insert("elements", Value(std::move(elements)));
        existing->insert("downType", Value(downType));
        existing->insert("upType", Value(upType));
    } else {
        ValueMap block;
        block.insert("name", Value(name));
        block.insert("elements", Value(std::move(elements)));
        block.insert("downType", Value(downType));
        block.insert("upType", Value(upType));
        Value& blocks = root["blocks"];
        // A missing "blocks", or one of another type, becomes an empty array before the append.
        if (blocks.getType() != Value::Type::VECTOR) blocks = Value(ValueVector());
        blocks.asValueVector().emplace_back(std::move(block));
    }
    return saveDataDict();
}

// Goes by the list and not by a parent's children, so the block's own elements stay in place.
void GameManager::delTestElements() {
    if (!_testElements) return;
    // Detach the list first: removing a node may run code that looks at the list.
    RefVector<Node> old = std::move(_testElements->get());
    for (Node* n : old)
        n->removeFromParent();
}
