/*
 * Lays out a row of diamond and gift places around the next one to earn, then counts from the old
 * total to the new one. startAddNewStars lights one place, advances currentIndex and, while the
 * target is not reached, schedules scrollToOne and itself again. When the count ends, either the
 * prize announcement or addButtons on the level-complete screen takes over, and buttonsPending
 * records which.
 */
#include "menus/DiamondsForSurpriseLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "game/GameManager.h"
#include "menus/DiamondMenuNode.h"
#include "screens/LevelCompleteLayer.h"
#include "services/LeaderboardManager.h"

#include <cstdlib>
#include <iterator>

using namespace engine;

namespace {
struct Prize {
    int total;
    const char* skin;
};
// Two gifts every fifteen diamonds, nine and then six apart.
constexpr Prize kPrizes[] = {{6, "hero16"},  {15, "hero6"},  {21, "hero13"},  {30, "hero10"},
                             {36, "hero5"},  {45, "hero3"},  {51, "hero11"},  {60, "hero20"},
                             {66, "hero7"},  {75, "hero2"},  {81, "hero15"},  {90, "hero18"},
                             {96, "hero12"}, {105, "hero4"}, {111, "hero17"}, {120, "hero14"}};
constexpr int kVisibleSteps = 3;
} // namespace

DiamondsForSurpriseLayer* DiamondsForSurpriseLayer::create(int before, int after) {
    return createWithInit<DiamondsForSurpriseLayer>(before, after);
}

std::string DiamondsForSurpriseLayer::isPrize(int total) {
    for (const Prize& p : kPrizes)
        if (p.total == total) return p.skin;
    return {};
}

void DiamondsForSurpriseLayer::openPrizesUpTo(int total) {
    GameManager* gm = GameManager::shared();
    for (const Prize& p : kPrizes)
        if (p.total <= total && !gm->isOpenSkin(p.skin)) gm->openSkin(p.skin);
}

float DiamondsForSurpriseLayer::scaleAt(int k) {
    // Each step from the centre takes a sixteenth off: three steps away gives 0.8125. Past sixteen
    // steps the scale is negative, but opacityAt has long been 0 there.
    return 1.0f - float(std::abs(k)) * 0.0625f;
}

Vec2 DiamondsForSurpriseLayer::positionAt(int k, float scale) {
    // Neighbours close up slightly and rise by 6 per step: k = 1 at scale 0.9375 lands at (80.625,
    // 6).
    return Vec2(float(k) * 90 - float(k) * scale * 10, float(std::abs(k)) * 6);
}

uint8_t DiamondsForSurpriseLayer::opacityAt(int k) {
    // Opacity runs 255, 205, 155, 105 and then 0. The range check also keeps the subtraction from
    // going below zero and wrapping in uint8_t.
    return std::abs(k) <= kVisibleSteps ? uint8_t(255 - 50 * std::abs(k)) : 0;
}

bool DiamondsForSurpriseLayer::init(int before, int after) {
    if (!Layer::init()) return false;
    winSize = Director::getInstance()->getWinSize();
    buttonsPending = true;
    currentIndex = before;
    targetIndex = after;
    LeaderboardManager::shared()->submitScore(after);

    track = Node::create();
    track->setPosition(Vec2(winSize.width / 2, winSize.height * 0.3f));
    addChild(track);
    items.clear();
    items.reserve(kItems);
    for (int i = 0; i < kItems; ++i) {
        DiamondMenuNode* item = DiamondMenuNode::create();
        const std::string prize = isPrize(i + 1);
        // Index i stands for diamond i + 1, so with 4 earned, indices 0 to 3 are lit and index 4
        // sits in the centre.
        const int k = i - before;
        const bool earned = k < 0;
        std::string type;
        if (!prize.empty()) {
            type = earned ? DiamondMenuNode::kSurprise : DiamondMenuNode::kSurpriseLocked;
            item->setSkinName(prize);
        } else {
            type = earned ? DiamondMenuNode::kDiamond : DiamondMenuNode::kDiamondLocked;
        }
        item->initWithType(type);
        const float s = scaleAt(k);
        item->setScale(s);
        item->setPosition(positionAt(k, s));
        item->setOpacity(opacityAt(k));
        track->addChild(item);
        items.push_back(item);
    }
    if (after > before) {
        runAction(Sequence::create(DelayTime::create(kStartDelay),
                                   CallFunc::create([this] { startAddNewStars(); })));
    }
    return true;
}

void DiamondsForSurpriseLayer::setTrackY(float y) {
    track->setPositionY(y);
}

LevelCompleteLayer* DiamondsForSurpriseLayer::screen() const {
    Node* parent = getParent();
    return dynamic_cast<LevelCompleteLayer*>(parent ? parent->getParent() : nullptr);
}

void DiamondsForSurpriseLayer::startAddNewStars() {
    // Lights the first locked place and stops, so each call accounts for one diamond.
    for (DiamondMenuNode* item : items) {
        const std::string& type = item->getName();
        if (type == DiamondMenuNode::kDiamondLocked) {
            item->changeType(DiamondMenuNode::kDiamond);
            break;
        }
        if (type == DiamondMenuNode::kSurpriseLocked) {
            item->changeType(DiamondMenuNode::kSurprise);
            GameManager::shared()->openSkin(item->getSkinName());
            if (LevelCompleteLayer* s = screen()) {
                s->showPrizeDelay(item->getSkinName());
                // The prize announcement replaces the buttons here, so the end of the count must
                // not add them as well.
                buttonsPending = false;
            }
            break;
        }
    }
    ++currentIndex;
    // From 4 to 6, the first call lights the fifth place and schedules another; the second reaches
    // the gift at 6 and stops. The next call comes 0.15 seconds into a 0.2 second scroll, so the
    // two overlap slightly.
    if (currentIndex < targetIndex) {
        runAction(Sequence::create(DelayTime::create(kStepPause), CallFunc::create([this] { scrollToOne(); }),
                                   DelayTime::create(kAfterScroll),
                                   CallFunc::create([this] { startAddNewStars(); })));
    } else if (buttonsPending) {
        buttonsPending = false;
        if (LevelCompleteLayer* s = screen()) s->addButtons();
    }
}

void DiamondsForSurpriseLayer::scrollToOne() {
    for (int i = 0; i < int(items.size()); ++i) {
        const int k = i - currentIndex;
        const float s = scaleAt(k);
        DiamondMenuNode* item = items[std::size_t(i)];
        // This stops an earlier scroll of the place itself; the pop runs on its picture and
        // carries on.
        item->stopAllActions();
        item->runAction(Spawn::create(ScaleTo::create(kScrollTime, s),
                                      MoveTo::create(kScrollTime, positionAt(k, s)),
                                      FadeTo::create(kScrollTime, opacityAt(k))));
    }
}
