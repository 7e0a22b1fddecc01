/*
 * Builds the world carousel and rebuilds its world-dependent parts on every turn. init creates the
 * fixed nodes and menus, then calls selectWorld, which stores the chosen index in GameManager,
 * slides the title, count and icon, cross-fades the background and puts up a lock when needed.
 * Arrows, swipes and the keyboard's left and right lead into selectWorld; Play and a tap lead into
 * clickWorld. Play's buttons and the settings row trade places by sliding. If the screen opens
 * with the unlock animation, selectWorld draws the lock first and a timed chain of three methods
 * then breaks it.
 */
#include "menus/NewSelectWorldLayer.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Menu.h"
#include "engine/render/MenuItemLabel.h"
#include "engine/render/Sprite.h"
#include "engine/render/TransitionFade.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/storage/FileUtils.h"
#include "game/BuildInfo.h"
#include "game/GameFiles.h"
#include "game/GameManager.h"
#include "game/GhostSetting.h"
#include "menus/GameSpeedButton.h"
#include "menus/NewSelectLevelLayer.h"
#include "menus/SkinsLayer.h"
#include "screens/CustomChoiseMenuItemImage.h"
#include "screens/CustomMenuItemImage.h"
#include "screens/FocusRing.h"
#include "screens/ScreenKeys.h"
#include "services/LeaderboardManager.h"
#include "services/OtherManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace engine;

namespace {
const char* const kFont = "res/fonts/impact.ttf";
// Read once while a screen is being built, so a change shows on the next carousel created and not
// on one already open.
bool gDeveloperItems = false;

constexpr float kFade = 0.3f;
constexpr int kPlayPulseTag = 31;
// The world's title: its size, and the baseline its right end sits on.
constexpr float kTitleSize = 60;
constexpr float kTitleBaseline = 240;
constexpr float kTitleRimAbove = 2; // the pale rim's highest copy
// Between the title's top and the logo, and above the logo at the screen's top edge.
constexpr float kLogoGap = 6;
constexpr float kLogoTopMargin = 6;

// The height of the logo's centre and its uniform scale.
struct LogoPlace {
    float y, scale;
};

// The logo is centred three quarters up the screen at the screen's scale. On wide windows
// that would bring it down onto the world's title: it rises first, as far as the top edge
// allows, and only then shrinks, so the title keeps clear of it on every shape.
LogoPlace placeLogo(const Size& win, const Size& logo, float titleTop) {
    // On a 600 high screen with titleTop at 312, the logo must stay above 318. A logo 240 high
    // spans 330 to 570 and stays put. One 300 high would reach down to 300: it rises to a centre
    // of 444, still reaches 294, so it shrinks to 276 / 300 = 0.92 and ends centred at 456.
    LogoPlace place{win.height * 0.75f, win.height / 600};
    // A picture without height cannot collide with the title, and it would be a zero divisor
    // below.
    if (logo.height <= 0) return place;
    const float lowest = titleTop + kLogoGap;
    const float half = logo.height / 2;
    if (place.y - half * place.scale >= lowest) return place;
    place.y = std::min(lowest + half * place.scale, win.height - kLogoTopMargin - half * place.scale);
    if (place.y - half * place.scale < lowest) {
        // The lower bound of 0 keeps the scale from turning negative when the title leaves no
        // space under the top margin.
        place.scale = std::max(0.0f, (win.height - kLogoTopMargin - lowest) / logo.height);
        place.y = lowest + half * place.scale;
    }
    return place;
}

// Gives null both for a missing key and for a value that is not a map. The pointer refers into the
// given map, so it is good only while that map lives.
const ValueMap* mapEntry(const ValueMap& map, const char* key) {
    const Value* v = map.find(key);
    return v && v->getType() == Value::Type::MAP ? &v->asValueMap() : nullptr;
}

// A missing key reads as an empty string, so a caller that must tell the two apart has to ask find
// itself, as selectWorld does for the background pictures.
std::string textEntry(const ValueMap& map, const char* key) {
    const Value* v = map.find(key);
    return v ? v->asString() : std::string();
}

// The world's bottom colour by default, fading in when the carousel moves.
void fadeInIfAnimating(Node* node, bool animate) {
    if (!animate) return;
    // The node must be made transparent first, or the fade to 255 would have nothing to show.
    node->setOpacity(0);
    node->runAction(FadeTo::create(0.2f, 255));
}
} // namespace

void NewSelectWorldLayer::setDeveloperItems(bool on) {
    gDeveloperItems = on;
}

Scene* NewSelectWorldLayer::createScene(bool withUnlockAnimation) {
    Scene* scene = Scene::create();
    // The scene is returned even when the layer could not be made; it is then empty.
    if (NewSelectWorldLayer* layer = create(withUnlockAnimation)) scene->addChild(layer);
    return scene;
}

NewSelectWorldLayer* NewSelectWorldLayer::create(bool withUnlockAnimation) {
    return createWithInit<NewSelectWorldLayer>(withUnlockAnimation);
}

NewSelectWorldLayer::~NewSelectWorldLayer() {
    // Both listeners hold callbacks that capture this layer, so they must not outlive it.
    getEventDispatcher().removeHeldEventListeners({touchListener, keyboardListener});
}

bool NewSelectWorldLayer::init(bool withUnlockAnimation) {
    if (!Layer::init()) return false;
    // Must be set before selectWorld runs below, which reads it to decide whether to draw a lock
    // on a world that is already open.
    needUnlockAnimation = withUnlockAnimation;
    winSize = Director::getInstance()->getWinSize();
    const float w = winSize.width, h = winSize.height;
    lockAnimation = nullptr;
    lockBackground = nullptr;

    // Added first so that the backgrounds selectWorld puts into it later are drawn behind
    // everything else.
    backgroundNode = Node::create();
    addChild(backgroundNode);

    // Pure white also serves as a mark: selectWorld takes it to mean that no world has been shown
    // yet and places everything without animation. Another starting colour would make the first
    // world slide in.
    bottomPanel = LayerColor::create(Color4B(255, 255, 255, 255), w, kBottomPanelHeight);
    bottomPanel->setPosition(Vec2::ZERO);
    addChild(bottomPanel);
    topGradient = Sprite::create("newMenus/upper_gradient_main_menu.png");
    if (topGradient) {
        topGradient->setAnchorPoint(Vec2(0.5f, 1));
        topGradient->setPosition(Vec2(w / 2, h));
        // Only the width is stretched to the window; the gradient keeps its own height.
        if (topGradient->getContentSize().width > 0)
            topGradient->setScaleX(w / topGradient->getContentSize().width);
        addChild(topGradient);
    }
    // Every world's title is one line of the same font: one line's height is the tallest.
    float titleTop = kTitleBaseline + kTitleRimAbove;
    // This label only measures the line height and is never added to the screen.
    if (Label* line = GameManager::shared()->getLabelTTF("Hg", kFont, kTitleSize))
        titleTop += line->getContentSize().height;
    // Both logos are placed alike and start transparent; selectWorld then raises the one that
    // belongs to the world and lowers the other.
    auto title = [&](const char* file) {
        Sprite* s = Sprite::create(file);
        if (!s) return s;
        const LogoPlace place = placeLogo(winSize, s->getContentSize(), titleTop);
        s->setPosition(Vec2(w / 2, place.y));
        s->setScale(place.scale);
        s->setOpacity(0);
        addChild(s);
        return s;
    };
    titleSprite1 = title("menus/selectWorld/tittle_1.png");
    titleSprite2 = title("menus/selectWorld/tittle_2.png");

    Menu* top = Menu::create();
    top->setPosition(Vec2::ZERO);
    addChild(top, 100);
    // The order of this list is the order in which addFocus hands the menus to the focus ring:
    // top, bottom, settings row.
    menus.push_back(top);
    // The two pictures are the same, so the switch looks alike in both states; clickSettings reads
    // the state itself.
    settingsSwitch = CustomChoiseMenuItemImage::create("menus/selectWorld/btn_Settings.png",
                                                       "menus/selectWorld/btn_Settings.png",
                                                       [this](Ref* s) { clickSettings(s); });
    if (settingsSwitch) {
        settingsSwitch->setPosition(Vec2(w - 70, h - 60));
        top->addChild(settingsSwitch);
    }
    if (auto* left = CustomMenuItemImage::create("menus/selectWorld/arrow_left.png",
                                                 [this](Ref* s) { clickPrev(s); })) {
        left->setPosition(Vec2(50, 260));
        top->addChild(left);
        arrowLeft = left;
    }
    if (auto* right = CustomMenuItemImage::create("menus/selectWorld/arrow_right.png",
                                                  [this](Ref* s) { clickNext(s); })) {
        right->setPosition(Vec2(w - 50, 260));
        top->addChild(right);
        arrowRight = right;
    }
    if (gDeveloperItems) {
        // The developers' shortcut: small, out of the way, never in a player's build of the screen.
        if (Label* text = GameManager::shared()->getLabelTTF("UNLOCK ALL LEVELS", kFont, 22)) {
            unlockAllItem = MenuItemLabel::create(text, [this](Ref* s) { clickUnlockAll(s); });
            unlockAllItem->setAnchorPoint(Vec2(0, 1));
            unlockAllItem->setPosition(Vec2(16, h - 12));
            top->addChild(unlockAllItem);
        }
    }

    // Play and the skins button share one parent so that clickSettings can slide them off the
    // bottom together while the settings row comes up.
    mainButtonsNode = Node::create();
    mainButtonsNode->setPosition(Vec2::ZERO);
    addChild(mainButtonsNode);
    Menu* bottom = Menu::create();
    bottom->setPosition(Vec2::ZERO);
    mainButtonsNode->addChild(bottom);
    menus.push_back(bottom);
    skinsButton =
        CustomMenuItemImage::create("menus/selectWorld/btn_Skins.png", [this](Ref* s) { clickSkins(s); });
    if (skinsButton) {
        skinsButton->setAnchorPoint(Vec2(0.5f, 0));
        skinsButton->setPosition(Vec2(100, 0));
        bottom->addChild(skinsButton);
    }
    playButton =
        CustomMenuItemImage::create("menus/selectWorld/btn_Play.png", [this](Ref* s) { clickWorld(s); });
    if (playButton) {
        playButton->setPosition(Vec2(w / 2, 80));
        bottom->addChild(playButton);
        const Size ps = playButton->getContentSize();
        if (auto* blink = SkeletonAnimation::createWithFile("res/json/blinkPlay.json",
                                                            "effects/blinkPlay.atlas", 0.5f)) {
            blink->setPosition(Vec2(ps.width / 2, ps.height / 2 + 3));
            blink->setAnimation(0, "animation", true);
            playButton->addChild(blink);
        }
        // One beat lasts 0.8 seconds, up to 1.03 and back to exactly 1, so the repeats do not make
        // the button drift in size.
        Action* pulse = RepeatForever::create(
            Sequence::create(ScaleTo::create(0.4f, 1.03f), ScaleTo::create(0.4f, 1.0f)));
        pulse->setTag(kPlayPulseTag);
        playButton->runAction(pulse);
    }

    addSettingsRow();

    // Must exist before selectWorld, which fills it, and comes after the panel and the logos so
    // that the world's title and icon are drawn over them.
    worldInfoNode = Node::create();
    addChild(worldInfoNode);

    const ValueMap themes = FileUtils::getInstance()->getValueMapFromFile(gamefiles::kThemesAsset);
    // Without a list of themes, themesRead is left unset and selectWorld stops after updating the
    // index and the arrows.
    if (const Value* list = themes.find("themes"); list && list->getType() == Value::Type::VECTOR) {
        themesAr = list->asValueVector();
        themesRead = true;
        selectWorld(GameManager::shared()->getCurrentWorldIndex(), true);
    } else {
        log(LogLevel::Warning,
            "NewSelectWorldLayer: no themes in res/plists/themes.plist; no world is shown");
    }

    touchListener = EventListenerTouchAllAtOnce::create();
    // The extra reference keeps the member pointer valid until the destructor gives the listener
    // up.
    touchListener->retain();
    touchListener->onTouchesBegan = [this](const std::vector<Touch*>& t, Event* e) { onTouchesBegan(t, e); };
    touchListener->onTouchesMoved = [this](const std::vector<Touch*>& t, Event* e) { onTouchesMoved(t, e); };
    touchListener->onTouchesEnded = [this](const std::vector<Touch*>& t, Event* e) { onTouchesEnded(t, e); };
    touchListener->onTouchesCancelled = [this](const std::vector<Touch*>& t, Event* e) {
        onTouchesCancelled(t, e);
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touchListener, this);
    keyboardListener = addScreenKeyListener(
        this, [this](KeyCode k, Event* e) { onKeyPressed(k, e); },
        [this](KeyCode k, Event* e) { onKeyReleased(k, e); });

    SoundManager::shared()->stopGameTheme();
    SoundManager::shared()->playMenuTheme();

    // Runs after every menu has been filled and listed, since the ring is given the menus from
    // that list.
    addFocus();
    // Comes after selectWorld has drawn the lock that the animation is going to break.
    if (needUnlockAnimation) beginUnlockWorld();
    return true;
}

void NewSelectWorldLayer::addSettingsRow() {
    const float w = winSize.width;
    settingsNode = Node::create();
    // The row waits 200 units below its place, the same hidden position that clickSettings slides
    // it back to.
    settingsNode->setPosition(Vec2(0, -200));
    addChild(settingsNode);
    Menu* row = Menu::create();
    row->setPosition(Vec2::ZERO);
    settingsNode->addChild(row, 100);
    menus.push_back(row);
    SoundManager* sound = SoundManager::shared();
    const float y = kBottomPanelHeight / 2;
    // Spreads the buttons over ninths of the width: on a window 900 wide, slot 1 is at 100 and
    // slot 8 at 800. A button whose picture is missing leaves its slot empty and the others do not
    // move.
    auto place = [&](MenuItem* item, int k) {
        if (!item) return;
        item->setPosition(Vec2(w * float(k) / 9, y));
        row->addChild(item);
    };
    soundSwitch = CustomChoiseMenuItemImage::create("menus/selectWorld/settings/btn_sound.png",
                                                    "menus/selectWorld/settings/btn_sound_off.png",
                                                    [this](Ref* s) { clickSound(s); });
    place(soundSwitch, 1);
    musicSwitch = CustomChoiseMenuItemImage::create("menus/selectWorld/settings/btn_music_on.png",
                                                    "menus/selectWorld/settings/btn_music_off.png",
                                                    [this](Ref* s) { clickMusic(s); });
    place(musicSwitch, 2);
    place(CustomMenuItemImage::create("menus/selectWorld/settings/btn_share.png",
                                      [this](Ref* s) { clickShare(s); }),
          3);
    place(CustomMenuItemImage::create("menus/selectWorld/settings/btn_achivments.png",
                                      [this](Ref* s) { clickAchievements(s); }),
          4);
    place(CustomMenuItemImage::create("menus/selectWorld/settings/btn_rating.png",
                                      [this](Ref* s) { clickGameCenter(s); }),
          5);
    place(CustomMenuItemImage::create("menus/selectWorld/settings/btn_more_games.png",
                                      [this](Ref* s) { clickMoreGames(s); }),
          6);
    ghostSwitch = CustomChoiseMenuItemImage::create(
        "menus/selectWorld/settings/btn_ghost.png", "menus/selectWorld/settings/btn_ghost_off.png",
        [](Ref*) { ghostsetting::setShown(!ghostsetting::shown()); });
    place(ghostSwitch, 7);
    // The switch is created in its active state, so a stored "off" has to be carried over by hand,
    // state first and then picture. Sound and music do the same below.
    if (ghostSwitch && !ghostsetting::shown()) {
        ghostSwitch->setIsActive(false);
        ghostSwitch->changeImage();
    }
    place(GameSpeedButton::create(), 8);
    // Small print in the corner, for the player who reports a problem.
    if (Label* version =
            GameManager::shared()->getLabelTTF(std::string("v") + buildinfo::version(), kFont, 15)) {
        version->setAnchorPoint(Vec2(1, 0));
        version->setPosition(Vec2(w - 12, 6));
        version->setOpacity(170);
        settingsNode->addChild(version, 101);
    }
    if (soundSwitch && !sound->getEnabledSound()) {
        soundSwitch->setIsActive(false);
        soundSwitch->changeImage();
    }
    if (musicSwitch && !sound->getEnabledMusic()) {
        musicSwitch->setIsActive(false);
        musicSwitch->changeImage();
    }
}

void NewSelectWorldLayer::addFocus() {
    focusRing = FocusRing::create();
    addChild(focusRing, 1000);
    for (Menu* m : menus)
        focusRing->addMenu(m);
    focusRing->setDefault(playButton);
    // Explicit links for Down and Up: the skins button and the settings switch lie off to the
    // sides of Play, not straight below and above it.
    if (playButton && skinsButton)
        focusRing->setNeighbour(playButton, FocusRing::Direction::Down, skinsButton);
    if (playButton && settingsSwitch)
        focusRing->setNeighbour(playButton, FocusRing::Direction::Up, settingsSwitch);
    // Left and right turn the carousel while the focus is on the world itself (its Play
    // button) or nowhere; on the other buttons they move the focus.
    focusRing->setMoveHandler([this](FocusRing::Direction d) {
        // Returning false leaves the move to the ring; true means the carousel has used it up.
        if (d != FocusRing::Direction::Left && d != FocusRing::Direction::Right) return false;
        Node* f = focusRing->getFocused();
        // A focus that exists but is not shown counts as no focus, so the arrows still turn the
        // carousel.
        if (focusRing->isShown() && f && f != playButton) return false;
        // With the settings open, the buttons' node has slid down to -200, and the carousel does
        // not turn. The -1 leaves a little room around the resting height of 0.
        if (playButton && !(playButton->isVisible() && mainButtonsNode->getPositionY() > -1)) return false;
        SoundManager::shared()->woosh();
        if (d == FocusRing::Direction::Left) {
            selectWorld(selectedWorld - 1, false);
        } else {
            selectWorld(selectedWorld + 1, true);
        }
        return true;
    });
}

// Moves the carousel to a world and rebuilds what depends on it. fromRight says which side the new
// world enters from; the old one leaves by the opposite side.
void NewSelectWorldLayer::selectWorld(int index, bool fromRight) {
    GameManager* gm = GameManager::shared();
    const float w = winSize.width, h = winSize.height;
    // The clamped value is what gets stored, while the raw index is kept for the range test below.
    // Going left from world 0 passes -1: selectedWorld stays 0 and the method returns before
    // anything is moved or replaced.
    selectedWorld = std::clamp(index, 0, kPositions - 1);
    gm->setCurrentWorldIndex(selectedWorld);

    if (arrowLeft) arrowLeft->setVisible(selectedWorld != 0);
    if (arrowRight) arrowRight->setVisible(selectedWorld != kPositions - 1);

    const Color3B panel = bottomPanel->getColor();
    // The panel is still white only before the first world has tinted it, so the first call places
    // things directly and later calls animate.
    const bool animate = !(panel.r == 255 && panel.g == 255 && panel.b == 255);

    // From here on the theme list is read, so a missing list or an index outside it ends the turn
    // with the current picture left standing.
    if (!themesRead || index < 0 || index >= int(themesAr.size())) return;
    const Value& themeValue = themesAr[std::size_t(selectedWorld)];
    if (themeValue.getType() != Value::Type::MAP) return;
    const ValueMap& theme = themeValue.asValueMap();
    const ValueMap* sw = mapEntry(theme, "selectWorld");
    if (!sw) return;
    const std::string titleKey = textEntry(theme, "title");
    const Color3B bottom = GameManager::getColorFromDict(mapEntry(*sw, "colorBottom"));
    const Color3B text2 = GameManager::getColorFromDict(mapEntry(*sw, "colorText2"));

    // The worlds with index 1 and 3 use the second logo, the others the first.
    Sprite* shown = (selectedWorld == 1 || selectedWorld == 3) ? titleSprite2 : titleSprite1;
    Sprite* hidden = shown == titleSprite1 ? titleSprite2 : titleSprite1;
    if (animate) {
        // Quick turns can overlap, and an unfinished tint or fade from the last turn would work
        // against the new one. The list holds nulls for pictures that failed to load.
        for (Node* n : std::initializer_list<Node*>{bottomPanel, arrowLeft, arrowRight, topGradient,
                                                    titleSprite1, titleSprite2})
            if (n) n->stopAllActions();
        bottomPanel->runAction(TintTo::create(0.2f, bottom));
        if (topGradient) topGradient->runAction(TintTo::create(0.2f, bottom));
        if (shown) shown->runAction(FadeTo::create(0.15f, 255));
        if (hidden) hidden->runAction(FadeTo::create(0.15f, 0));
    } else {
        bottomPanel->setColor(bottom);
        if (topGradient) topGradient->setColor(bottom);
        if (shown) shown->setOpacity(255);
        if (hidden) hidden->setOpacity(0);
    }

    // With fromRight on a window 1000 wide, the old content moves by -1000 while the new starts
    // 1000 to the right of its target.
    const Vec2 slideOut(fromRight ? -w : w, 0);
    // Stopping the actions also cancels a removal left over from an earlier turn, so every old
    // node gets a fresh slide and removal here. The new nodes are added after this loop and are
    // therefore not swept out with the old.
    for (Node* old : worldInfoNode->getChildren()) {
        old->stopAllActions();
        old->runAction(Sequence::create(MoveBy::create(0.3f, slideOut), RemoveSelf::create()));
    }
    const Vec2 enterFrom(fromRight ? w : -w, 0);
    // Puts a node into the world's group at its target, sliding it in when animating. Null is
    // accepted, so a picture that failed to load is simply left out.
    auto arrive = [&](Node* n, const Vec2& target) {
        if (!n) return;
        worldInfoNode->addChild(n);
        if (animate) {
            n->setPosition(target + enterFrom);
            n->runAction(MoveTo::create(0.2f, target));
        } else {
            n->setPosition(target);
        }
    };
    // A pale rim round the title and the count keeps the world's dark colours readable on its
    // own background, however dark that background is.
    auto addWithRim = [&](const std::string& text, float size, const Vec2& anchor, const Vec2& at,
                          const Color3B& colour, float scale) -> Label* {
        // Five faint copies go in before the real label and so lie behind it: four on the
        // diagonals and one 3 units below. The highest offset is 2, which kTitleRimAbove repeats
        // for the logo's clearance; the two must change together.
        for (const Vec2& rim : {Vec2(-2, -2), Vec2(2, -2), Vec2(-2, 2), Vec2(2, 2), Vec2(0, -3)}) {
            if (Label* halo = gm->getLabelTTF(text, kFont, size)) {
                halo->setAnchorPoint(anchor);
                halo->setOpacity(120);
                halo->setScale(scale);
                arrive(halo, at + rim);
            }
        }
        Label* label = gm->getLabelTTF(text, kFont, size);
        if (!label) return nullptr;
        label->setAnchorPoint(anchor);
        label->setColor(colour);
        label->setScale(scale);
        arrive(label, at);
        return label;
    };
    const std::string titleText = gm->getLocalizedString(titleKey);
    // The title ends at the middle; a long name is drawn smaller rather than under the arrow.
    const float titleRight = w / 2 - 10;
    const float titleRoom = titleRight - kTitleLeft;
    float titleScale = 1;
    // Measured at full size with a label that is never shown. A name 500 wide with room for 400 is
    // drawn at 0.8.
    if (Label* measure = gm->getLabelTTF(titleText, kFont, kTitleSize)) {
        const float width = measure->getContentSize().width;
        if (width > titleRoom) titleScale = titleRoom / width;
    }
    // The anchor at the right end of the bottom edge keeps that corner fixed, so a title drawn
    // smaller still ends at the middle and sits on the same baseline.
    if (Label* title = addWithRim(titleText, kTitleSize, Vec2(1, 0), Vec2(titleRight, kTitleBaseline), bottom,
                                  titleScale))
        title->setName(kTitleName);
    char count[32];
    // The index counts from 0 and the diamond totals are asked for by world number from 1. Seven
    // out of thirty prints as 07/30.
    std::snprintf(count, sizeof count, "%02d/%02d", gm->getCountCollectDiamondsInWorld(index + 1),
                  gm->getCountAllDiamondsInWorld(index + 1));
    const float countX = w / 2 - 65;
    addWithRim(count, 55, Vec2(1, 0.5f), Vec2(countX, 210), text2, 1);
    if (Sprite* diamond = Sprite::create("diamond/finish_menu_cristall_small.png")) {
        diamond->setScale(0.75f);
        arrive(diamond, Vec2(countX + 30, 210));
    }
    // The icon and its anchor sit with the carousel's other pictures in the "selectWorld" entry.
    const ValueMap& iconHome = sw->find("icon") ? *sw : theme;
    // Icon and anchorX are read from the same map: the "selectWorld" entry if it has an icon,
    // otherwise the theme itself.
    if (const Value* iconName = iconHome.find("icon")) {
        if (Sprite* icon = Sprite::create(iconName->asString())) {
            // Without an anchorX the icon's left edge stands at the target; the vertical anchor of
            // 0 rests it on the bottom panel.
            const Value* ax = iconHome.find("anchorX");
            icon->setAnchorPoint(Vec2(ax ? ax->asFloat() : 0, 0));
            // On wide windows the screen is too low for the whole icon under the game's title:
            // it shrinks to reach no further than the title picture's lower edge.
            if (titleSprite1 && icon->getContentSize().height > 0) {
                // The limit lies a fifth of the logo's drawn height below its centre: a centre at
                // 450 and a height of 200 put it at 410, and the panel's height comes off that.
                // The icon is only ever made smaller here, and a room of zero or less leaves it
                // unscaled.
                const float titleH = titleSprite1->getContentSize().height * titleSprite1->getScaleY();
                const float room = titleSprite1->getPositionY() - titleH * 0.2f - kBottomPanelHeight;
                if (room > 0 && icon->getContentSize().height > room)
                    icon->setScale(room / icon->getContentSize().height);
            }
            arrive(icon, Vec2(w / 2 + 10, kBottomPanelHeight));
        }
    }

    // The old background stays solid for 0.4 seconds while the new one fades in over it within
    // 0.2, so no bare screen shows between the two. Only then does it fade out and remove itself.
    for (Node* old : backgroundNode->getChildren()) {
        old->stopAllActions();
        old->runAction(
            Sequence::create(DelayTime::create(0.4f), FadeTo::create(0.2f, 0), RemoveSelf::create()));
    }
    const std::string tile = textEntry(*sw, "tile"), gradient = textEntry(*sw, "gradient"),
                      gradient2 = textEntry(*sw, "gradient2");
    // The three pictures are an all-or-nothing set by key; one missing key leaves the world
    // without a background of its own.
    if (sw->find("tile") && sw->find("gradient") && sw->find("gradient2")) {
        if (Sprite* g = Sprite::create(gradient)) {
            const Size s = g->getContentSize();
            g->setPosition(Vec2(w / 2, h / 2));
            // The gradient is stretched separately in each direction to fill the window exactly.
            if (s.width > 0 && s.height > 0) g->setScale(w / s.width, h / s.height);
            backgroundNode->addChild(g);
            fadeInIfAnimating(g, animate);
        }
        if (Sprite* t = Sprite::create(tile)) {
            const Size s = t->getContentSize();
            t->setPosition(Vec2(w / 2, h / 2));
            // The tile keeps its proportions and takes the larger factor so that it covers the
            // window: 500 by 400 on 1000 by 600 is scaled by 2 to 1000 by 800, and the rest hangs
            // over the edges.
            if (s.width > 0 && s.height > 0) t->setScale(std::max(w / s.width, h / s.height));
            backgroundNode->addChild(t);
            fadeInIfAnimating(t, animate);
        }
        if (Sprite* g2 = Sprite::create(gradient2)) {
            g2->setAnchorPoint(Vec2(0.5f, 0));
            g2->setPosition(Vec2(w / 2, kBottomPanelHeight));
            backgroundNode->addChild(g2);
            fadeInIfAnimating(g2, animate);
        }
    }

    for (int tag : {kLockBackgroundTag, kLockTag}) {
        // Clearing the tag hides the fading node from the next lookup. Without it the loop would
        // find the same node for ever, as the removal happens only after the fade.
        while (Node* old = getChildByTag(tag)) {
            old->setTag(0);
            old->stopAllActions();
            old->runAction(Sequence::create(FadeTo::create(0.2f, 0), RemoveSelf::create()));
        }
    }

    // A world counts as open when its first level is neither closed nor unknown.
    const std::string status = gm->getStatusForLevel(GameManager::getLevelName(selectedWorld + 1, 1));
    // The unlock animation needs a lock to break, so while it is pending the lock is drawn even on
    // an open world.
    if (status != "closed" && status != "unknown" && !needUnlockAnimation) {
        lockAnimation = nullptr;
        lockBackground = nullptr;
        return;
    }
    // The previous lock is already fading out and will remove itself, so its pointer must not be
    // kept.
    lockAnimation = nullptr;
    lockBackground = Sprite::create(gm->getFilenameForTheme("lock_bg.png"));
    if (lockBackground) {
        lockBackground->setTag(kLockBackgroundTag);
        lockBackground->setAnchorPoint(Vec2(0.5f, 0));
        lockBackground->setPosition(Vec2(w / 2, kBottomPanelHeight));
        const float iw = lockBackground->getContentSize().width;
        // Stretched to the window's width only; the height stays as drawn.
        if (iw > 0) lockBackground->setScale(w / iw, 1);
        lockBackground->setOpacity(0);
        lockBackground->runAction(FadeTo::create(0.2f, 255));
        addChild(lockBackground);
    }
    // An unknown world has no lock to open: it gets the "ComingSoon" text instead, and
    // lockAnimation stays null.
    if (status != "unknown") {
        lockAnimation =
            SkeletonAnimation::createWithFile("res/json/lockWorld.json", "effects/lockWorld.atlas", 0.4f);
        if (lockAnimation) {
            lockAnimation->setPosition(Vec2(w / 2, kBottomPanelHeight + 110));
            lockAnimation->setTag(kLockTag);
            addChild(lockAnimation);
            // Animation names count worlds from 1: index 2 loops "3Idle" here, and
            // startAnimUnlockWorld later plays "3".
            lockAnimation->setAnimation(0, std::to_string(selectedWorld + 1) + "Idle", true);
            lockAnimation->setOpacity(0);
            lockAnimation->runAction(FadeTo::create(0.2f, 255));
        }
    } else if (Label* soon = gm->getLabelTTF(gm->getLocalizedString("ComingSoon"), kFont, 100)) {
        soon->setPosition(Vec2(w / 2, kBottomPanelHeight + 100));
        const float lw = soon->getContentSize().width;
        // Brings the text to 720 units wide in every language, up or down: a width of 480 is
        // scaled by 1.5.
        if (lw > 0) soon->setScale(720 / lw);
        // The text carries the lock's tag so that the next turn clears it away in the same loop.
        soon->setTag(kLockTag);
        soon->setColor(gm->getColorTheme1());
        soon->setOpacity(0);
        soon->runAction(FadeTo::create(0.2f, 255));
        addChild(soon);
    }
}

void NewSelectWorldLayer::clickPrev(Ref*) {
    selectWorld(selectedWorld - 1, false);
}

void NewSelectWorldLayer::clickNext(Ref*) {
    selectWorld(selectedWorld + 1, true);
}

// Enters the current world if it is open, otherwise shakes its lock. A tap on the middle of the
// screen comes here too, with a null sender.
void NewSelectWorldLayer::clickWorld(Ref*) {
    GameManager* gm = GameManager::shared();
    const std::string status =
        gm->getStatusForLevel(GameManager::getLevelName(gm->getCurrentWorldIndex() + 1, 1));
    if (status != "closed" && status != "unknown") {
        gm->setCurrentWorldIndex(selectedWorld);
        Director::getInstance()->replaceScene(
            TransitionFade::create(kFade, NewSelectLevelLayer::createScene()));
        return;
    }
    // Null for a world that shows the text instead of a lock, where a press does nothing.
    if (lockAnimation) {
        lockAnimation->stopAllActions();
        // The scale is reset so that a press during the last bounce starts from full size again:
        // down to 0.9 in 0.1 seconds, then a springy return.
        lockAnimation->setScale(1);
        lockAnimation->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f),
                                                  EaseElasticOut::create(ScaleTo::create(1.0f, 1.0f))));
    }
}

void NewSelectWorldLayer::clickSkins(Ref*) {
    Director::getInstance()->replaceScene(TransitionFade::create(kFade, SkinsLayer::createScene()));
}

void NewSelectWorldLayer::clickSettings(Ref*) {
    // A second press during the slide must not leave two moves pulling on the same node. The
    // targets are absolute, so a slide cut short still ends in the right place.
    mainButtonsNode->stopAllActions();
    settingsNode->stopAllActions();
    // An inactive switch means that the settings row is showing. Without the switch the main
    // buttons stay up.
    const bool showSettings = settingsSwitch && !settingsSwitch->getIsActive();
    mainButtonsNode->runAction(MoveTo::create(0.2f, showSettings ? Vec2(0, -200) : Vec2::ZERO));
    settingsNode->runAction(MoveTo::create(0.2f, showSettings ? Vec2::ZERO : Vec2(0, -200)));
}

void NewSelectWorldLayer::clickSound(Ref*) {
    SoundManager* s = SoundManager::shared();
    s->setEnabledSound(!s->getEnabledSound());
}

void NewSelectWorldLayer::clickMusic(Ref*) {
    SoundManager* s = SoundManager::shared();
    s->setEnabledMusic(!s->getEnabledMusic());
}

void NewSelectWorldLayer::clickShare(Ref*) {
    OtherManager::shared()->share();
}

void NewSelectWorldLayer::clickMoreGames(Ref*) {
    OtherManager::shared()->moreGames();
}

void NewSelectWorldLayer::clickAchievements(Ref*) {
    LeaderboardManager::shared()->showAchievements();
}

void NewSelectWorldLayer::clickGameCenter(Ref*) {
    LeaderboardManager::shared()->showLeaderboard();
}

void NewSelectWorldLayer::clickUnlockAll(Ref*) {
    GameManager::shared()->unlockAllLevels();
    // The screen is built anew because locks are chosen from the level status only when a world is
    // selected.
    Director::getInstance()->replaceScene(TransitionFade::create(kFade, createScene(false)));
}

void NewSelectWorldLayer::beginUnlockWorld() {
    // The arrows are hidden by scale, which leaves their visible flag to selectWorld;
    // endUnlockWorld brings the scale back.
    if (arrowLeft) arrowLeft->setScale(0);
    if (arrowRight) arrowRight->setScale(0);
    runAction(
        Sequence::create(DelayTime::create(1.0f), CallFunc::create([this] { startAnimUnlockWorld(); })));
}

void NewSelectWorldLayer::startAnimUnlockWorld() {
    // Both parts of the lock are needed for the animation; if either failed to load, the chain
    // goes straight to its end so that the arrows still come back.
    if (lockAnimation && lockBackground) {
        lockAnimation->setAnimation(0, std::to_string(GameManager::shared()->getCurrentWorldIndex() + 1),
                                    false);
        lockAnimation->runAction(ScaleTo::create(0.3f, 2.0f));
        lockBackground->runAction(Sequence::create(FadeTo::create(0.3f, 0), RemoveSelf::create()));
        // The background removes itself after its fade, so the pointer is dropped now rather than
        // left to dangle.
        lockBackground = nullptr;
        SoundManager::shared()->newWorld();
        // Half a second outlasts the 0.3 second growth and fade, so the arrows return after the
        // lock background has gone.
        runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([this] { endUnlockWorld(); })));
        return;
    }
    endUnlockWorld();
}

void NewSelectWorldLayer::endUnlockWorld() {
    if (arrowLeft) arrowLeft->setScale(1.0f);
    if (arrowRight) arrowRight->setScale(1.0f);
    // From now on selectWorld draws a lock by level status alone.
    needUnlockAnimation = false;
}

void NewSelectWorldLayer::onTouchesBegan(const std::vector<Touch*>&, Event*) {
    // Stays set until a swipe has been recognised, which lets onTouchesEnded tell a tap from a
    // swipe.
    isTouchActive = true;
}

void NewSelectWorldLayer::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    if (!isTouchActive || touches.empty()) return;
    const Touch* t = touches.front();
    // The distance is taken from where the finger first came down, not from the last move, so a
    // slow drag adds up to a swipe as well.
    const int dx = int(std::trunc(t->getLocation().x - t->getStartLocation().x));
    if (dx > kSwipeThreshold) {
        // Clearing the flag limits one gesture to one world and keeps the lifting finger from
        // counting as a tap.
        isTouchActive = false;
        SoundManager::shared()->woosh();
        selectWorld(selectedWorld - 1, false);
    } else if (dx < -kSwipeThreshold) {
        isTouchActive = false;
        SoundManager::shared()->woosh();
        selectWorld(selectedWorld + 1, true);
    }
}

void NewSelectWorldLayer::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    if (!isTouchActive || touches.empty()) return;
    // On a 1000 by 600 window the tap area spans x from 100 to 900 and y from 180 to 480, leaving
    // out the bottom strip with the buttons and the top edge.
    const Rect middle(winSize.width * 0.1f, 180, winSize.width * 0.8f, winSize.height / 2);
    if (middle.containsPoint(touches.front()->getLocation())) clickWorld(nullptr);
}

void NewSelectWorldLayer::onTouchesCancelled(const std::vector<Touch*>&, Event*) {}

void NewSelectWorldLayer::onKeyPressed(KeyCode, Event*) {}

void NewSelectWorldLayer::onKeyReleased(KeyCode key, Event*) {
    // The carousel has no screen to go back to, so the back key ends the application.
    if (key == KeyCode::KEY_BACK) Director::getInstance()->end();
}
