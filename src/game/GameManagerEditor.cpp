// The block editor's writer: the element list as records of the level dictionary.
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
