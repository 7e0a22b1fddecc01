// The block editor's elements: opening a block of the level dictionary on the drawing surface,
// placing one element, and the floor and walls a block is drawn between.
#include "game/GameManager.h"

#include "elements/RectElementNode.h"
#include "engine/base/Log.h"
#include "play/BaseElementNode.h"
#include "play/ElementKinds.h"

using namespace engine;

namespace {

struct WallPoints {
    Vec2 p1, p2;
};

// Under the block and up both sides, so a hero tried out in the editor has something to stand
// on and to turn at.
constexpr WallPoints kTestWalls[] = {
    {{0, 0}, {960, -40}},
    {{0, 0}, {40, 10000}},
    {{920, 0}, {960, 10000}},
};

} // namespace

void GameManager::openBlock(const char* name) {
    if (!name || !*name || !_editorInterfaceLayer || !_levelLayer) return;
    // Nothing registers the editor's layers until the editor is part of the game, so this is
    // not reached yet. With them it becomes:
    //   _editorInterfaceLayer->setNameBlock(name);
    //   _levelLayer->openBlock(name); // openBlockOn(this, name), then back to editing
    setCurrentLevelName(name);
}

void GameManager::addTestElements() {
    if (!_levelLayer) return;
    // LevelLayer is only declared here until the editor exists; then this is
    // addTestElementsTo(_levelLayer).
}

void GameManager::addTestElementsTo(Node* surface) {
    if (!surface) return;
    for (const WallPoints& w : kTestWalls) {
        auto* wall = createWithInit<RectElementNode>();
        if (!wall) continue;
        wall->initWithPoints(w.p1, w.p2);
        surface->addChild(wall);
        _testElements->get().pushBack(wall);
    }
}

BaseElementNode* GameManager::addEditorElement(Node* surface, int code, int x1, int y1, int x2, int y2) {
    if (!surface || (x1 == x2 && y1 == y2)) return nullptr;
    const ElementKind* kind = findElementKind(code);
    if (!kind) return nullptr;
    BaseElementNode* element = kind->create();
    if (!element) {
        logf(LogLevel::Warning, "Editor: element of code %d could not be built; not placed", code);
        return nullptr;
    }
    element->initWithPoints(Vec2(float(x1), float(y1)), Vec2(float(x2), float(y2)));
    surface->addChild(element);
    _elements->get().pushBack(element);
    return element;
}

void GameManager::newBlockOn(Node* surface) {
    if (!surface) return;
    delTestElements();
    surface->removeAllChildren();
    _elements->get().clear();
    addTestElementsTo(surface);
}

bool GameManager::openBlockOn(Node* surface, const std::string& name) {
    if (!surface) return false;
    newBlockOn(surface);
    const ValueVector* elements =
        _dataDict ? blockformat::findBlockElements(_dataDict->get(), name) : nullptr;
    if (!elements) {
        logf(LogLevel::Warning, "Editor: no block named \"%s\" in the level dictionary", name.c_str());
        return false;
    }
    for (const BlockRecord& r : blockformat::readRecords(*elements, false)) {
        const int code = elementCodeForName(r.name);
        // Building it as some other kind would turn it into that kind on the next save.
        if (code == kUnknownElementCode) {
            logf(LogLevel::Warning,
                 "Editor: block \"%s\": kind \"%s\" is unknown here; left out, saving drops it", name.c_str(),
                 r.name.c_str());
            continue;
        }
        addEditorElement(surface, code, int(r.p1.x), int(r.p1.y), int(r.p2.x), int(r.p2.y));
    }
    return true;
}
