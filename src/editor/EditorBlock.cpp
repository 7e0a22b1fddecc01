#include "editor/EditorBlock.h"

#include "elements/ElementKinds.h"
#include "engine/base/Log.h"
#include "game/BlockFormat.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "game/PlayerFile.h"
#include "play/BaseElementNode.h"

using namespace engine;

namespace editorblock {

namespace {

using blockformat::kBlockWidth, blockformat::kWallWidth;

// Tall enough for any block the editor opens.
constexpr int kTestWallHeight = 10000;

// Under the block and up both sides, so a hero tried out in the editor has something to stand
// on and to turn at.
const Vec2 kTestWalls[][2] = {
    {{0, 0}, {kBlockWidth, -kWallWidth}},
    {{0, 0}, {kWallWidth, kTestWallHeight}},
    {{kBlockWidth - kWallWidth, 0}, {kBlockWidth, kTestWallHeight}},
};

} // namespace

void addTestElements(Node* surface) {
    if (!surface) return;
    GameManager* gm = GameManager::shared();
    const ElementKind& rect = *findElementKind(elementcode::kRect);
    for (const auto& w : kTestWalls) {
        BaseElementNode* wall = makeElement(rect, w[0], w[1]);
        if (!wall) continue;
        surface->addChild(wall);
        if (ElementArray* list = gm->getTestElements()) list->get().pushBack(wall);
    }
}

BaseElementNode* placeElement(Node* surface, const BlockRecord& record) {
    if (!surface) return nullptr;
    BaseElementNode* element = makeElement(record);
    if (!element) return nullptr;
    surface->addChild(element);
    if (ElementArray* list = GameManager::shared()->getElements()) list->get().pushBack(element);
    return element;
}

void newBlock(Node* surface) {
    if (!surface) return;
    GameManager* gm = GameManager::shared();
    gm->delTestElements();
    surface->removeAllChildren();
    if (ElementArray* list = gm->getElements()) list->get().clear();
    addTestElements(surface);
}

bool openBlock(Node* surface, const std::string& name) {
    if (!surface) return false;
    newBlock(surface);
    const ValueVector* elements = GameManager::shared()->getLevelBlock(name);
    if (!elements) {
        logf(LogLevel::Warning, "Editor: no block named \"%s\" in the level dictionary", name.c_str());
        return false;
    }
    for (const BlockRecord& r : blockformat::readRecords(*elements, false)) {
        // Building it as some other kind would turn it into that kind on the next save.
        if (!findFileKind(r.name)) {
            logf(LogLevel::Warning,
                 "Editor: block \"%s\": kind \"%s\" is unknown here; left out, saving drops it", name.c_str(),
                 r.name.c_str());
            continue;
        }
        placeElement(surface, r);
    }
    return true;
}

void useWritableLevelDict() {
    GameManager::shared()->setDataDict(PlistDict::create(
        playerfile::loadOrCreate(gamefiles::kLevelDictFile, gamefiles::kLevelDictAsset, "blocks")));
}

} // namespace editorblock
