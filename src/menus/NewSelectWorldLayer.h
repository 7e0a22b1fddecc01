#pragma once
// The hub: a carousel of the four worlds and a fifth "more worlds are coming" place, each
// with its themed background, title, collected diamonds and icon, a lock over a world that is
// still closed, the Skins and Play buttons and, behind the settings button, the row of sound,
// music, share, achievements, leaderboard and more-games buttons. Swipes, the arrow buttons
// and the keyboard's or gamepad's left and right change world; the back key ends the game.
#include "engine/base/Value.h"
#include "engine/events/KeyCode.h"
#include "engine/nodes/Scene.h"

#include <vector>

namespace engine {
class Event;
class EventListenerKeyboard;
class EventListenerTouchAllAtOnce;
class LayerColor;
class Menu;
class MenuItem;
class Ref;
class SkeletonAnimation;
class Sprite;
class Touch;
} // namespace engine

class CustomChoiseMenuItemImage;
class CustomMenuItemImage;
class FocusRing;

class NewSelectWorldLayer : public engine::Layer {
  public:
    static constexpr int kLockBackgroundTag = 51;
    static constexpr int kLockTag = 52; // the lock animation or the coming-soon label
    static constexpr int kPositions = 5;
    static constexpr int kSwipeThreshold = 20; // design units a finger must move past
    static constexpr float kBottomPanelHeight = 160;
    static constexpr float kTitleLeft = 104; // the world's title stays right of the left arrow
    static constexpr const char* kTitleName = "worldTitle";

    static engine::Scene* createScene(bool withUnlockAnimation);
    static NewSelectWorldLayer* create(bool withUnlockAnimation);
    bool init(bool withUnlockAnimation);
    ~NewSelectWorldLayer() override;

    // Whether the developers' "unlock all levels" item is offered (the --dev option).
    static void setDeveloperItems(bool on);

    void selectWorld(int index, bool fromRight);
    void clickPrev(engine::Ref* sender);
    void clickNext(engine::Ref* sender);
    void clickWorld(engine::Ref* sender);
    void clickSkins(engine::Ref* sender);
    void clickSettings(engine::Ref* sender);
    void clickSound(engine::Ref* sender);
    void clickMusic(engine::Ref* sender);
    void clickShare(engine::Ref* sender);
    void clickMoreGames(engine::Ref* sender);
    void clickAchievements(engine::Ref* sender);
    void clickGameCenter(engine::Ref* sender);
    void clickUnlockAll(engine::Ref* sender);
    void beginUnlockWorld();
    void startAnimUnlockWorld();
    void endUnlockWorld();

    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);
    void onKeyPressed(engine::KeyCode key, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // For tests and the scripted screens.
    int getSelectedWorld() const { return selectedWorld; }
    bool hasThemes() const { return themesRead; }
    const engine::ValueVector& getThemesAr() const { return themesAr; }
    engine::MenuItem* getArrowLeft() const { return arrowLeft; }
    engine::MenuItem* getArrowRight() const { return arrowRight; }
    engine::SkeletonAnimation* getLockAnimation() const { return lockAnimation; }
    engine::Sprite* getLockBackground() const { return lockBackground; }
    engine::Node* getMainButtonsNode() const { return mainButtonsNode; }
    engine::Node* getSettingsNode() const { return settingsNode; }
    engine::Node* getWorldInfoNode() const { return worldInfoNode; }
    engine::Node* getBackgroundNode() const { return backgroundNode; }
    engine::Sprite* getTitleSprite(int which) const { return which == 1 ? titleSprite1 : titleSprite2; }
    CustomChoiseMenuItemImage* getSoundSwitch() const { return soundSwitch; }
    CustomChoiseMenuItemImage* getMusicSwitch() const { return musicSwitch; }
    // Shows or hides the best run's ghost in play.
    CustomChoiseMenuItemImage* getGhostSwitch() const { return ghostSwitch; }
    CustomChoiseMenuItemImage* getSettingsSwitch() const { return settingsSwitch; }
    CustomMenuItemImage* getPlayButton() const { return playButton; }
    CustomMenuItemImage* getSkinsButton() const { return skinsButton; }
    engine::MenuItem* getUnlockAllItem() const { return unlockAllItem; }
    FocusRing* getFocusRing() const { return focusRing; }
    bool getNeedUnlockAnimation() const { return needUnlockAnimation; }

  private:
    void addSettingsRow();
    void addFocus();

    engine::Size winSize;
    engine::ValueVector themesAr;
    bool themesRead = false;
    engine::Node* backgroundNode = nullptr;
    engine::Node* worldInfoNode = nullptr;
    engine::Node* mainButtonsNode = nullptr;
    engine::Node* settingsNode = nullptr;
    engine::Sprite* titleSprite1 = nullptr;
    engine::Sprite* titleSprite2 = nullptr;
    engine::LayerColor* bottomPanel = nullptr;
    engine::Sprite* topGradient = nullptr;
    engine::MenuItem* arrowLeft = nullptr;
    engine::MenuItem* arrowRight = nullptr;
    int selectedWorld = 0;
    bool isTouchActive = false;
    engine::SkeletonAnimation* lockAnimation = nullptr;
    engine::Sprite* lockBackground = nullptr;
    bool needUnlockAnimation = false;
    engine::EventListenerTouchAllAtOnce* touchListener = nullptr;
    engine::EventListenerKeyboard* keyboardListener = nullptr;

    CustomChoiseMenuItemImage* settingsSwitch = nullptr;
    CustomChoiseMenuItemImage* soundSwitch = nullptr;
    CustomChoiseMenuItemImage* musicSwitch = nullptr;
    CustomChoiseMenuItemImage* ghostSwitch = nullptr;
    CustomMenuItemImage* playButton = nullptr;
    CustomMenuItemImage* skinsButton = nullptr;
    engine::MenuItem* unlockAllItem = nullptr;
    std::vector<engine::Menu*> menus;
    FocusRing* focusRing = nullptr;
};
