/*
 * Replays a recorded run: init takes over the run, builds a still picture or plain shape and shows
 * frame 0, and later showFrame calls copy position, rotation and visibility from the sample of
 * that number.
 */
#include "play/GhostNode.h"

#include "engine/actions/Action.h"
#include "engine/render/Sprite.h"
#include "game/GameManager.h"
#include "play/HeroSkinFallback.h"

using namespace engine;

GhostNode* GhostNode::create(BestRun run) {
    return createWithInit<GhostNode>(std::move(run));
}

bool GhostNode::init(BestRun r) {
    if (!Node::init()) return false;
    // The run is stored first because buildLook reads its skin and showFrame its path.
    run = std::move(r);
    setName("ghost");
    setContentSize(Size(30, 30));
    buildLook();
    setCascadeOpacityEnabled(true);
    setOpacity(kOpacity);
    showFrame(0);
    return true;
}

void GhostNode::buildLook() {
    GameManager* gm = GameManager::shared();
    const ValueMap* entry = GameManager::getObjectForTypeAndName(
        gm->getSkinsDict() ? &gm->getSkinsDict()->get() : nullptr, "skins", run.skin);
    const std::string file = entry ? entry->at("filename").asString() : std::string();
    if (Sprite* still = file.empty() ? nullptr : Sprite::create(file)) {
        // HeroNode::buildSkin places the hero's still picture the same way, so ghost and hero line
        // up.
        still->setPosition(Vec2(15, still->getContentSize().height / 2));
        look = still;
    } else {
        // An animated skin (or one whose pictures are gone): its plain shape in its colour.
        const bool square = !entry || entry->at("type").asString() != "circle";
        const Value* colour = entry ? entry->find("mainColor") : nullptr;
        look = makeFallbackHeroSkin(square, colour ? GameManager::getColorFromDict(*colour) : Color3B::WHITE);
        look->setPosition(Vec2(15, 15));
    }
    addChild(look);
}

void GhostNode::showFrame(uint32_t frame) {
    // Nothing recorded leaves nothing to show, and back() below needs a sample.
    if (run.path.empty()) {
        setVisible(false);
        return;
    }
    // With 100 samples, frames 0 to 99 are shown and frame 100 starts the fade; the flag keeps
    // later calls from starting it again.
    if (frame >= run.path.size()) {
        if (fading) return;
        fading = true;
        const ghostpath::Sample& last = run.path.back();
        setPosition(Vec2(last.x, last.y));
        runAction(Sequence::create(FadeTo::create(kFadeAway, 0), Hide::create()));
        return;
    }
    const ghostpath::Sample& s = run.path[frame];
    setPosition(Vec2(s.x, s.y));
    if (look) {
        look->setRotation(s.rotation);
        look->setVisible(s.visible);
    }
}
