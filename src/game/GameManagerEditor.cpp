// The block editor's entries in the game state: its writer (the element list as records of
// the level dictionary), the registry-driven opening of a block, its floor and walls, and the
// strip drag that moves everything above a point.
#include "game/GameManager.h"

#include "editor/EditorBlock.h"
#include "editor/EditorInterfaceLayer.h"
#include "editor/LevelLayer.h"
#include "engine/base/Log.h"
#include "game/GameFiles.h"
#include "play/BaseElementNode.h"

bool GameManager::saveBlock(const char* name) {
    if (!name || !*name) return false;
    std::vector<BlockRecord> records;
    if (_elements) {
        records.reserve(_elements->get().size());
        for (engine::Node* n : _elements->get()) {
            auto* element = dynamic_cast<BaseElementNode*>(n);
            if (!element) {
                engine::logf(engine::LogLevel::Warning, "saveBlock: \"%s\" is not an element; not saved",
                             n->getName().c_str());
                continue;
            }
            // What each kind reports, its normalised form, is what the file keeps.
            records.push_back({element->getName(), element->getP1(), element->getP2()});
        }
    }
    return saveBlockRecords(name, records);
}

void GameManager::openBlock(const char* name) {
    if (!name || !*name || !_editorInterfaceLayer || !_levelLayer) return;
    _editorInterfaceLayer->setNameBlock(name);
    _levelLayer->openBlock(name);
    setCurrentLevelName(name);
}

void GameManager::addTestElements() {
    if (_levelLayer) editorblock::addTestElements(_levelLayer);
}

void GameManager::moveAllTo(float anchorY, float dy) {
    if (!_elements || !_moveElementsAr) return;
    auto& moving = _moveElementsAr->get();
    if (moving.empty()) {
        for (engine::Node* n : _elements->get())
            if (n->getPositionY() >= anchorY) moving.pushBack(n);
    }
    for (engine::Node* n : moving)
        n->setPositionY(n->getPositionY() + dy);
}

void GameManager::stopMoveAll() {
    if (!_moveElementsAr) return;
    for (engine::Node* n : _moveElementsAr->get())
        n->setPositionY(blockformat::snapToGrid(n->getPositionY()));
    _moveElementsAr->get().clear();
}

const std::string& GameManager::getPlayLevelDictFile() const {
    static const std::string asset = gamefiles::kLevelDictAsset;
    return _playLevelDictFile.empty() ? asset : _playLevelDictFile;
}
