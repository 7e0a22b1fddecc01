/*
 * Hooks a callback into the atomic file writer and, at a failure that finds a running scene, lays
 * a dark band with a localised text along that scene's bottom edge. The band removes itself
 * through its own action sequence, so nothing here keeps a pointer to it.
 */
#include "screens/SaveFailureNotice.h"

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/LayerColor.h"
#include "engine/storage/AtomicFile.h"
#include "screens/PopupParts.h"
#include "services/LocalizedString.h"

using namespace engine;

namespace savefailure {

namespace {
constexpr float kShownFor = 5.0f;
constexpr float kFadeTime = 0.5f;
} // namespace

void show(Node* parent) {
    // The tag marks a band already on this parent, so a second call adds nothing.
    if (!parent || parent->getChildByTag(kNoticeTag)) return;
    const Size win = Director::getInstance()->getWinSize();
    auto* band = LayerColor::create(Color4B(0, 0, 0, 190), win.width, 56);
    band->setPosition(Vec2::ZERO); // along the bottom, clear of every screen's title
    band->setTag(kNoticeTag);
    auto* text =
        Label::createWithTTF(LocalizedString("SaveFailed", "the data folder refuses writes"), popup::kFont,
                             22, Size(win.width - 40, 56), TextHAlignment::CENTER, TextVAlignment::CENTER);
    if (text) {
        text->setPosition(Vec2(win.width / 2, 28));
        band->addChild(text);
    }
    parent->addChild(band, 100000);
    band->runAction(
        Sequence::create(DelayTime::create(kShownFor), FadeTo::create(kFadeTime, 0), RemoveSelf::create()));
}

void watch() {
    static bool shown = false;
    // Calling watch() again allows one more notice.
    shown = false;
    atomicfile::setFailureListener([](const std::string&, const std::string&) {
        if (shown) return;
        Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) return; // before the first scene: the log has said it
        // Set only once a scene exists, so an earlier failure does not use up the notice.
        shown = true;
        show(scene);
    });
}

} // namespace savefailure
