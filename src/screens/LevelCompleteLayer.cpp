/*
 * Runs the end-of-level screen from recording the result to leaving it. init builds the frame and
 * the line of statistics; showStars stores the result, places the diamonds and creates the gift
 * track. A prize goes by timers from showPrizeDelay through showPrize to hideElements and
 * showNewSkin. addButtons is called by showStars when the total did not grow, and by showNewSkin
 * at its end; until it has run, the back key does nothing. isNewWorld, worked out in showStars,
 * picks both the buttons and the back action, so it has to be settled before addButtons.
 */
#include "screens/LevelCompleteLayer.h"

#include "engine/actions/Action.h"
#include "engine/events/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "menus/DiamondIconNode.h"
#include "menus/DiamondsForSurpriseLayer.h"
#include "screens/AttemptsLine.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/PopupParts.h"
#include "screens/RunTimesNode.h"
#include "services/LeaderboardManager.h"
#include "services/SafeFormat.h"
#include "services/SoundManager.h"
#include "services/StatisticManager.h"

using namespace engine;

LevelCompleteLayer* LevelCompleteLayer::create() {
    return createWithInit<LevelCompleteLayer>();
}

bool LevelCompleteLayer::init() {
    if (!ModalLayer::init()) return false;
    isNewWorld = false;
    layout = LevelCompleteLayout::forHeight(winSize.height);
    const int n = popup::levelNumber();
    addFrame(safeformat::withInt(GameManager::shared()->getLocalizedString("LevelComplete"), n));
    addStats();
    StatisticManager::shared()->event(safeformat::withInt("LevelComplete %d", n));
    // Until the buttons are there the back key has nowhere to go.
    setBackKey([this] {
        if (!buttonsMenu) return;
        if (isNewWorld) {
            clickOpenWorld(nullptr);
        } else {
            clickLevelMenu(nullptr);
        }
    });
    return true;
}

void LevelCompleteLayer::addStats() {
    statsLine = Node::create();
    statsLine->setPosition(Vec2(winSize.width / 2, layout.statsY));
    contentNode->addChild(statsLine);
    // At the line's own origin for now; layOutStats sets it beside the times.
    attemptsLabel = popup::addAttemptsLine(statsLine, Size::ZERO, 0, kAttemptsSize);
    layOutStats();
}

// Only the first call that makes a node counts. Once hideElements has cleared statsLine, a late
// call does nothing.
void LevelCompleteLayer::showTimes(const bestrun::Times& times) {
    if (runTimes || !statsLine) return;
    runTimes = RunTimesNode::create(times);
    if (!runTimes) return;
    statsLine->addChild(runTimes);
    layOutStats();
}

void LevelCompleteLayer::layOutStats() {
    std::vector<Node*> pieces;
    if (runTimes) pieces.push_back(runTimes);
    if (attemptsLabel) pieces.push_back(attemptsLabel);
    statsLine->setScale(1);
    const float width = popup::placeSideBySide(pieces, kStatsGap);
    if (width > kStatsMaxWidth) statsLine->setScale(kStatsMaxWidth / width);
}

// The order of the first steps matters: the total is read on both sides of storing the result, so
// that the difference is what this run added, and the next level's status is read before that
// level is opened.
void LevelCompleteLayer::showStars(int diamonds) {
    GameManager* gm = GameManager::shared();
    const int before = gm->getSumValues();
    gm->setStatusForLevel(gm->getCurrentLevelName(), "complete", diamonds);
    const std::string next = gm->getNextLevelName();
    const std::string nextStatus = gm->getStatusForLevel(next);
    // Has to be worked out before the call below sets the next level to \"open\", after which
    // neither status could match.
    isNewWorld = gm->getCurrentLevelIndex() == 9 && (nextStatus == "closed" || nextStatus == "unknown");
    gm->setStatusForLevel(next, "open", 0);
    const int after = gm->getSumValues();
    const int newDiamonds = after - before;
    DiamondsForSurpriseLayer::openPrizesUpTo(after);

    const float mid = winSize.width / 2;
    const float spacing = LevelCompleteLayout::kDiamondSpacing;
    const Vec2 places[3] = {Vec2(mid - spacing, layout.diamondsY), Vec2(mid, layout.middleDiamondY),
                            Vec2(mid + spacing, layout.diamondsY)};
    for (int i = 0; i < 3; ++i) {
        // An empty place is laid for all three, and the earned icon goes over it at the same
        // position and scale.
        if (Sprite* place = Sprite::create("diamond/finish_menu_cristall_non_active.png")) {
            place->setPosition(places[i]);
            place->setScale(layout.diamondScale);
            contentNode->addChild(place);
        }
        if (i >= diamonds) continue;
        DiamondIconNode* icon = DiamondIconNode::create();
        icon->setTag(i + 1);
        icon->setPosition(places[i]);
        icon->setScale(layout.diamondScale);
        contentNode->addChild(icon);
        // Diamonds the level already had appear at once and only the new ones fly in. With 3 now
        // and a total that grew by 2, the first is simply shown and the other two are animated.
        if (i < diamonds - newDiamonds) {
            icon->showWithoutAnimation();
        } else {
            // The delay grows by half a second a place: 0.9, 1.4 and 1.9 seconds.
            icon->showWithAnimation(float(i + 1) * 0.5f + 0.4f);
        }
    }
    // With no gain the way on is offered at once.
    if (after <= before) addButtons();

    surpriseLayer = DiamondsForSurpriseLayer::create(before, after);
    surpriseLayer->setTrackY(layout.trackY);
    // Added to panelNode and not contentNode, so hideElements, which empties the latter, has to
    // hide it separately.
    panelNode->addChild(surpriseLayer);

    LeaderboardManager* services = LeaderboardManager::shared();
    services->achFinishWorld1();
    services->achFinishWorld2();
    services->achFinishWorld3();
    services->achGameFinished();
    services->achGameFinishedMax();
}

void LevelCompleteLayer::showPrizeDelay(const std::string& skinName) {
    // Kept because showNewSkin needs the name only after both timers have run.
    prizeSkinName = skinName;
    runAction(Sequence::create(DelayTime::create(kPrizeDelay), CallFunc::create([this] { showPrize(); })));
}

void LevelCompleteLayer::showPrize() {
    SoundManager::shared()->gift();
    if (auto* effect = SkeletonAnimation::createWithFile("res/json/newSkinEffect.json",
                                                         "effects/newSkinEffect.atlas", 0.5f)) {
        effect->setPosition(Vec2(winSize.width / 2, winSize.height * 0.3f));
        addChild(effect, 1000);
        effect->setAnimation(0, "animation", false);
    }
    // The wait runs on this layer and not on the effect, so the new skin is shown even when the
    // effect could not be loaded.
    runAction(Sequence::create(DelayTime::create(kPrizeEffect), CallFunc::create([this] {
                                   hideElements();
                                   showNewSkin();
                               })));
}

// The pointers to the removed nodes are cleared with them, as showTimes tests statsLine and
// runTimes before using them.
void LevelCompleteLayer::hideElements() {
    contentNode->removeAllChildren();
    statsLine = nullptr;
    attemptsLabel = nullptr;
    runTimes = nullptr;
    if (surpriseLayer) surpriseLayer->setVisible(false);
}

void LevelCompleteLayer::showNewSkin() {
    GameManager* gm = GameManager::shared();
    popup::addTitle(contentNode, gm->getLocalizedString("NewSkin"), winSize);
    // Must come before the hero sprite below, whose file name is taken from the current skin. It
    // also means the won skin is put on straight away.
    gm->setSkin(prizeSkinName);
    if (Sprite* plate = Sprite::create("newMenus/shop/shop_plashka2.png")) {
        // Centred between the title and the buttons, smaller where the screen is too flat for it.
        const float top = winSize.height - popup::kTitleDrop - LevelCompleteLayout::kTitleHalf -
                          LevelCompleteLayout::kMinGap;
        const float bottom = LevelCompleteLayout::kButtonsTop + LevelCompleteLayout::kMinGap;
        const float height = plate->getContentSize().height;
        // Only ever shrinks: a plate 400 high with 300 free gets 0.75.
        if (height > top - bottom) plate->setScale((top - bottom) / height);
        plate->setPosition(Vec2(winSize.width / 2, (top + bottom) / 2));
        plate->setColor(getColorBkg());
        contentNode->addChild(plate);
        // In the plate's own coordinates, so the frame and the hero shrink along with it.
        const Vec2 centre(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
        if (Sprite* frame = Sprite::create("newMenus/shop/shop_btn2.png")) {
            frame->setPosition(centre);
            plate->addChild(frame);
        }
        if (Sprite* hero = Sprite::create("un" + gm->getCurrentSkinFilename())) {
            hero->setPosition(centre);
            plate->addChild(hero);
        }
    }
    addButtons();
}

// May be reached from more than one place, so buttonsMenu doubles as the mark that the row exists
// and that the back key may act.
void LevelCompleteLayer::addButtons() {
    if (buttonsMenu) return;
    CustomMenuItemImage* main = nullptr;
    if (isNewWorld) {
        const ButtonRow row =
            addButtonRow({{"newMenus/pause/btn_open_new_world.png", [this](Ref* s) { clickOpenWorld(s); }}});
        buttonsMenu = row.menu;
        main = row.items[0];
        GameManager* gm = GameManager::shared();
        Label* text = gm->getLabelTTF(gm->getLocalizedString("OpenNewWorld"), popup::kFont, 40);
        if (main && text) {
            text->setPosition(Vec2(main->getContentSize().width / 2, main->getContentSize().height / 2));
            const float width = text->getContentSize().width;
            // Fits the text into 360 units without ever enlarging it: a width of 480 gives 0.75.
            // The test for zero avoids a division by zero on an empty label.
            const float fit = width > 0 ? 360 / width : 1;
            text->setScale(fit < 1 ? fit : 1);
            main->addChild(text);
        }
    } else {
        const ButtonRow row =
            addButtonRow({{"newMenus/pause/btn_level_menu.png", [this](Ref* s) { clickLevelMenu(s); }},
                          {"newMenus/pause/btn_restart.png", [this](Ref* s) { clickReplay(s); }},
                          {"newMenus/pause/btn_resume.png", [this](Ref* s) { clickNext(s); }}});
        buttonsMenu = row.menu;
        // An item can be null, so the restart button stands in as the ring's default when the
        // resume button is not there.
        main = row.items[2] ? row.items[2] : row.items[1];
    }
    focusRing->setDefault(main);
}

// Going back to zero first keeps a shake that interrupts another from starting off its place.
// Three rounds of two 0.05 second moves last 0.3 seconds and end at zero.
void LevelCompleteLayer::shake() {
    stopAllActions();
    setPosition(Vec2::ZERO);
    runAction(Repeat::create(
        Sequence::create(MoveTo::create(kShakeStep, Vec2(0, -10)), MoveTo::create(kShakeStep, Vec2::ZERO)),
        kShakes));
}

// Walks from the themes list to the world's entry, its \"selectWorld\" map and the colour,
// checking the type before each step into a list or map, so an incomplete file gives white.
Color3B LevelCompleteLayer::getColorBkg() {
    const ValueMap root = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kThemesAsset);
    const Value* themes = root.find("themes");
    const int world = GameManager::shared()->getCurrentWorldIndex();
    if (!themes || themes->getType() != Value::Type::VECTOR || world < 0 ||
        world >= int(themes->asValueVector().size()))
        return Color3B::WHITE;
    // The cast relies on the test for a negative world above; -1 would otherwise become a huge
    // index.
    const Value& theme = themes->asValueVector()[std::size_t(world)];
    if (theme.getType() != Value::Type::MAP) return Color3B::WHITE;
    const Value* select = theme.asValueMap().find("selectWorld");
    if (!select || select->getType() != Value::Type::MAP) return Color3B::WHITE;
    const Value* colour = select->asValueMap().find("colorBottom");
    return colour ? GameManager::getColorFromDict(*colour) : Color3B::WHITE;
}

void LevelCompleteLayer::clickLevelMenu(Ref*) {
    popup::goToLevelGrid(kLeaveFade);
}

void LevelCompleteLayer::clickReplay(Ref*) {
    popup::replayLevel(kLeaveFade);
}

// replayLevel is the same call that clickReplay makes for the current level, so the index has to
// move on first for it to start the next one.
void LevelCompleteLayer::clickNext(Ref*) {
    GameManager::shared()->goNextLevelIndex();
    popup::replayLevel(kLeaveFade);
}

void LevelCompleteLayer::clickOpenWorld(Ref*) {
    // As in clickNext, the index moves on before the screen changes.
    GameManager::shared()->goNextLevelIndex();
    popup::goToWorlds(kLeaveFade, true);
}
