// The block editor's entries in the game state: its writer (the element list as records of
// the level dictionary) and the registry-driven opening of a block.
#include "game/GameManager.h"

#include "engine/base/Log.h"
#include "play/BaseElementNode.h"

void GameManager::saveBlock(const char* name) {
    if (!name || !*name) return;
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
    saveBlockRecords(name, records);
}

void GameManager::openBlock(const char* name) {
    if (!name || !*name || !_editorInterfaceLayer || !_levelLayer) return;
    // The editor's layers are declared but not defined in this build, so nothing registers
    // them and this returns above. The editor interface shows the name and the level layer
    // opens the block (editorblock::openBlock) itself; the game state keeps the name.
    setCurrentLevelName(name);
}

// The level layer adds its own floor and walls (editorblock::addTestElements) on the surface
// it draws the block on, so there is nothing for the game state to add.
void GameManager::addTestElements() {}
