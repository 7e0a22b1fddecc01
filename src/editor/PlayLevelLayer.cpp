/*
 * Stacks blocks without end and runs the one hero that is played on them. Positions are in block
 * units, and the layer's scale maps them to the window. Each frame, update applies a held jump,
 * checks the death line, moves the view, then lets addNextBlock fill the space above and
 * removeBlockFarBelow clear the space below. nextBlockY is where the next block goes and
 * deathLineY is the top of the last one removed. Both only matter together with the hero pointer,
 * which must be dropped before its block goes.
 */
#include "editor/PlayLevelLayer.h"

#include "editor/PlayInterfaceLayer.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MotionStreak.h"
#include "engine/render/TextureCache.h"
#include "game/BlockFormat.h"
#include "game/GameManager.h"
#include "play/BaseElementNode.h"
#include "play/BlockNode.h"
#include "play/HeroNode.h"
#include "screens/ScreenKeys.h"

#include <algorithm>
#include <iterator>

using namespace engine;

namespace {

bool isJumpKey(KeyCode key) {
    return key == KeyCode::KEY_W || key == KeyCode::KEY_SPACE || key == KeyCode::KEY_UP_ARROW;
}

// A missing key and a value of another type both give an empty string, which chain reads as "no
// side".
std::string stringFor(const ValueMap& block, const char* key) {
    const Value* v = block.find(key);
    return v && v->getType() == Value::Type::STRING ? v->asString() : "";
}

} // namespace

// A worked run: with no side yet, a block with lower side "left" and upper side "right" stays as
// it is and leaves "right". If the next has "right" below and "right" above, its lower side
// matches, so it is mirrored and leaves "left".
PlayLevelLayer::Chaining PlayLevelLayer::chain(const std::optional<std::string>& lastUpType,
                                               const std::string& downType, const std::string& upType) {
    if (upType.empty() || downType.empty()) return {false, lastUpType};
    if (!lastUpType || *lastUpType != downType) return {false, upType};
    // Mirrored, the block's upper side changes sides too.
    return {true, std::string(upType == "right" ? "left" : "right")};
}

PlayLevelLayer* PlayLevelLayer::create() {
    return createWithInit<PlayLevelLayer>();
}

PlayLevelLayer::~PlayLevelLayer() {
    getEventDispatcher().removeHeldEventListeners({touchListener, keyboardListener});
    GameManager::shared()->unsetPlayLevelLayer(this);
}

bool PlayLevelLayer::init() {
    if (!Layer::init()) return false;
    GameManager* gm = GameManager::shared();
    winSize = Director::getInstance()->getWinSize();
    gm->setPlayLevelLayer(this);
    setContentSize(Size(blockformat::kBlockWidth, winSize.height));
    // Block units are stretched to fill the window's width: a window twice kBlockWidth wide gives
    // scale 2. Lengths taken from the window must be divided by this scale before they are
    // compared with block positions.
    setScale(winSize.width / blockformat::kBlockWidth);
    setAnchorPoint(Vec2::ZERO);
    canAddBlocks = true;
    nextBlockY = 0;
    deathLineY = kDeathLine;
    lastBlockUpType.reset();
    if (PlistDict* dict = gm->getDataDict()) {
        const Value* blocks = dict->get().find("blocks");
        if (blocks && blocks->getType() == Value::Type::VECTOR) blocksArray = blocks->asValueVector();
    }
    // Without this stop, update would go on asking for blocks from an empty list every frame.
    if (blocksArray.empty()) {
        log(LogLevel::Warning, "Endless test play: the level dictionary has no blocks to stack");
        canAddBlocks = false;
    }
    scheduleUpdate();

    touchListener = EventListenerTouchAllAtOnce::create();
    touchListener->retain();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    // A cancelled touch counts as a release; otherwise jumpHeld would stay set and update would
    // keep the hero jumping.
    touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesEnded(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    keyboardListener = addScreenKeyListener(
        this, [this](KeyCode k, Event* e) { onKeyPressed(k, e); },
        [this](KeyCode k, Event* e) { onKeyReleased(k, e); });
    return true;
}

// Jumps at once and sets jumpHeld, which makes update ask for a jump again each frame until the
// release. A press during a pause is ignored and leaves no hold behind.
void PlayLevelLayer::jumpPressed() {
    if (isPaused) return;
    jumpHeld = true;
    if (hero) {
        hero->resetIsJumpAfterCallJumpFunc();
        hero->jump(HeroNode::kJumpImpulse);
    }
}

void PlayLevelLayer::onTouchesBegan(const std::vector<Touch*>&, Event*) {
    jumpPressed();
}

void PlayLevelLayer::onTouchesEnded(const std::vector<Touch*>&, Event*) {
    jumpHeld = false;
}

void PlayLevelLayer::onKeyPressed(KeyCode key, Event*) {
    if (isJumpKey(key)) jumpPressed();
}

void PlayLevelLayer::onKeyReleased(KeyCode key, Event*) {
    if (isJumpKey(key)) jumpHeld = false;
}

void PlayLevelLayer::update(float) {
    ++frames;
    ++framesSinceHandover;
    const float scale = getScale();
    if (hero) {
        // The hero stands in its block; the stack is measured in this layer's coordinates.
        const float heroY =
            hero->getPositionY() + (hero->getParent() ? hero->getParent()->getPositionY() : 0);
        if (jumpHeld && !isPaused) hero->jump(HeroNode::kJumpImpulse);
        if (heroY < float(deathLineY)) hero->dead(kDeathFall);
        // The first value centres the hero; the second keeps the bottom of the view from sinking
        // under the death line. With a window 800 high, scale 2 and the hero at 300, the first is
        // 400 - 600 = -200. A death line at 500 gives -1000, the smaller value, so the view stays
        // at the line.
        setPositionY(std::min(float(winSize.height * 0.5 - heroY * scale), float(-deathLineY) * scale));
    }
    // A new pass starts once each block has been drawn. The refill comes before addNextBlock,
    // which draws from this list.
    if (indexes.empty()) refreshIndexes(int(blocksArray.size()));
    // The left side is the window's top edge in block units: height 800, layer at -200 and scale 2
    // give 500. A block is added while nextBlockY is below that, at most one a frame.
    if ((winSize.height - getPositionY()) / scale > float(nextBlockY) && canAddBlocks) addNextBlock();
    if (frames % 2 == 0) removeBlockFarBelow();
}

void PlayLevelLayer::refreshIndexes(int count) {
    indexes.clear();
    for (int i = 0; i < count; ++i)
        indexes.push_back(i);
}

// Erasing the drawn index keeps a block from repeating within a pass, though the last of one pass
// may open the next. An entry that is not a map gives null and is still used up. The pointer leads
// into blocksArray, so it must not outlive a change to that array.
const ValueMap* PlayLevelLayer::getDictBlock() {
    if (indexes.empty()) return nullptr;
    auto at = indexes.begin();
    std::advance(at, long(engine::random() % indexes.size()));
    const int index = *at;
    indexes.erase(at);
    const Value& block = blocksArray[std::size_t(index)];
    return block.getType() == Value::Type::MAP ? &block.asValueMap() : nullptr;
}

void PlayLevelLayer::addNextBlock() {
    const ValueMap* dict = getDictBlock();
    const Value* elements = dict ? dict->find("elements") : nullptr;
    const bool usable = elements && elements->getType() == Value::Type::VECTOR;
    const int height = usable ? int(blockformat::blockSize(elements->asValueVector()).height) : 0;
    const std::string name = dict ? stringFor(*dict, "name") : "";
    if (height <= 0) {
        // Stacking it would put the next block at the same height, and the next, for ever.
        logf(LogLevel::Warning, "Endless test play: block \"%s\" has no rect to give it a height; left out",
             name.c_str());
        if (++flatBlocksInARow >= int(blocksArray.size())) {
            log(LogLevel::Warning, "Endless test play: no block has a height; the stack stops");
            canAddBlocks = false;
        }
        return;
    }
    flatBlocksInARow = 0;
    // Chaining waits until the block is known to have a height, so one that is left out does not
    // change the side the stack ends on.
    const Chaining c = chain(lastBlockUpType, stringFor(*dict, "downType"), stringFor(*dict, "upType"));
    lastBlockUpType = c.lastUpType;

    BlockNode* block = BlockNode::create();
    block->setPosition(Vec2(0, float(nextBlockY)));
    block->initWithArray(&elements->asValueVector(), c.mirrored, name);
    addChild(block, 10);
    stacked.push_back({name, c.mirrored, nextBlockY, height, block});
    logf(LogLevel::Info, "Endless test play: \"%s\"%s at y %d", name.c_str(), c.mirrored ? " mirrored" : "",
         nextBlockY);
    // Heights of 300 and 200 put the first two blocks at 0 and 300 and the third at 500.
    nextBlockY += height;

    // The hero of the most recent block stays registered and is the one played: it is the
    // one the camera follows up to the top of its block, which brings the next block in, so
    // the stack keeps growing. A hero that has had its turn stops, hides and leaves the
    // physics, so only one hero runs and hears contacts. A block shorter than half a screen
    // would hand over again at once, and the stack would run away upwards a block a frame;
    // a played hero therefore keeps its turn for a while, and blocks stacked meanwhile only
    // fill the screen.
    if (HeroNode* newest = block->getHero()) {
        const bool handOver = !hero || framesSinceHandover >= kTurnFrames;
        // At 12 frames into a turn the newest hero is the one retired; at 75 the old hero is, and
        // the newest takes over. With no hero at all the newest takes over at once and nobody is
        // retired.
        HeroNode* retired = !handOver ? newest : hero != newest ? hero : nullptr;
        if (retired) {
            retired->pause();
            retired->setVisible(false);
            if (PhysicsBody* body = retired->getPhysicsBody()) body->setEnabled(false);
        }
        if (handOver) {
            hero = newest;
            framesSinceHandover = 0;
            hero->setTaleMaker([this](const Vec2& at) { return addTale(at); });
            // This layer's update still runs during a pause and can stack a block, so a hero that
            // takes over then must wait for resumeGame.
            if (isPaused) hero->unscheduleUpdate();
        }
        // Set on both paths, so the manager is given the played hero even when the newest one was
        // refused the turn.
        GameManager::shared()->setHeroNode(hero);
    }
    if (auto* interface = GameManager::shared()->getPlayInterfaceLayer()) interface->changeColorBkg();
}

// Takes away at most one block a call, from the bottom up. With scale 2, a block at 0 of height
// 300 and the layer's origin at -1000 on screen, its top is at -1000 + 600 = -400. That is under
// -200, so it goes and the death line becomes 300.
void PlayLevelLayer::removeBlockFarBelow() {
    const float scale = getScale();
    for (Stacked& s : stacked) {
        if (!s.node) continue;
        const float top = convertToWorldSpace(Vec2(0, float(s.y))).y + float(s.height) * scale;
        if (top < -kRemoveBelow) {
            // The hero is a child of the block, so the pointer is cleared before the block goes.
            // The next block with a hero then takes over without waiting for the turn to end.
            if (hero && hero->getParent() == s.node) hero = nullptr;
            s.node->removeFromParent();
            s.node = nullptr;
            deathLineY = s.y + s.height;
        }
        return; // the first block still standing decides
    }
}

// The trail is a child of this layer, not of the hero's block. A missing picture falls back to a
// width of 16, which makes the streak 11.2 wide; the caller may get null.
MotionStreak* PlayLevelLayer::addTale(const Vec2&) {
    Texture* texture = TextureCache::getInstance()->addImage("tale.png");
    const float width = texture ? texture->getContentSize().width : 16.0f;
    MotionStreak* streak = MotionStreak::create(0.3f, 1, width * 0.7f, Color3B::WHITE, "tale.png");
    if (streak) addChild(streak, 99);
    return streak;
}

void PlayLevelLayer::pauseGame() {
    isPaused = true;
    // The release may come during the pause; clearing the hold keeps the hero from jumping by
    // itself on resume.
    jumpHeld = false;
    if (hero) hero->unscheduleUpdate();
    if (Scene* scene = getScene())
        if (PhysicsWorld* world = scene->getPhysicsWorld()) world->setSpeed(0);
}

void PlayLevelLayer::resumeGame() {
    isPaused = false;
    // A dead hero's update is not started again.
    if (hero && !hero->getIsDead()) hero->scheduleUpdate();
    if (Scene* scene = getScene())
        if (PhysicsWorld* world = scene->getPhysicsWorld()) world->setSpeed(1);
}

// Moves the parent, because update sets this layer's own position. The steps 8 - 16 + 12 - 4 add
// up to 0, so the parent ends where it began. A call while the parent has an action running is
// dropped.
void PlayLevelLayer::shake() {
    Node* holder = getParent();
    if (!holder || holder->getNumberOfRunningActions() > 0) return;
    holder->runAction(Sequence::create(MoveBy::create(0.05f, Vec2(8, 0)), MoveBy::create(0.05f, Vec2(-16, 0)),
                                       MoveBy::create(0.05f, Vec2(12, 0)),
                                       MoveBy::create(0.05f, Vec2(-4, 0))));
}
