// The level dictionary: its block "W01 L01" is built into a physics scene, headless, as the
// play layer builds it, and the hero runs for a second of game time.
#include "FuzzSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/base/Director.h"
#include "engine/base/View.h"
#include "engine/nodes/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Plist.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "platform/services/DesktopServiceClients.h"
#include "play/BlockNode.h"

#include <filesystem>

namespace {

// The game's hosts keep a view of their own; the Director's reset would drop a built-in one.
engine::View& view() {
    static engine::View own;
    return own;
}

void startGame() {
    fuzzsupport::quietLog();
    const std::string data = fuzzsupport::scratchDir() + "data/";
    std::filesystem::create_directories(data);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(fuzzsupport::resourceRoot());
    files->setSearchPaths({"", "res/ipad"});
    files->setWritablePath(data);
    engine::AudioEngine::getInstance()->setBackend(std::make_unique<engine::NullAudioBackend>());
    platform::useDesktopServiceClients();
    view().setFrameSize(960, 640);
    view().setDesignResolutionSize(960, 640, engine::ResolutionPolicy::EXACT_FIT);
    engine::Director::getInstance()->reset();
    GameManager::shared();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool started = (startGame(), true);
    (void)started;
    engine::plist::ParseResult parsed = engine::plist::parse(data, size);
    if (!parsed.ok || parsed.root.getType() != engine::Value::Type::MAP) return 0;
    const char* name = "W01 L01";
    const engine::ValueVector* elements = blockformat::findBlockElements(parsed.root.asValueMap(), name);
    engine::Director* director = engine::Director::getInstance();
    director->setView(&view());
    engine::Scene* scene = engine::Scene::createWithPhysics();
    director->replaceScene(scene);
    BlockNode* block = BlockNode::create();
    scene->addChild(block);
    block->initWithArray(elements, false, name);
    for (int frame = 0; frame < 60; ++frame)
        director->stepFrame();
    // Everything the input built goes before the next one: libFuzzer takes a run that ends
    // with more allocated than freed for a leak, runs it again and scans the whole heap.
    director->reset();
    return 0;
}
