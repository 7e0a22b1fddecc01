/*
 * Dresses a node in two themed sprites, a frame with a fill inside it. A call with both pointers
 * null creates them; later calls only rescale what exists, so the owner can be resized by calling
 * again.
 */
#include "elements/FramedLooks.h"

#include "engine/render/Sprite.h"
#include "game/GameManager.h"

using namespace engine;

namespace framedlooks {

namespace {
void stretch(Sprite* s, float w, float h) {
    if (!s) return;
    const Size img = s->getContentSize();
    // The scale comes from the unscaled picture size, so repeated calls do not compound.
    if (img.width > 0 && img.height > 0) s->setScale(w / img.width, h / img.height);
}

Sprite* themed(const char* name, const Vec2& at) {
    Sprite* s = Sprite::create(GameManager::shared()->getKeptFilenameForTheme(name));
    if (!s) return nullptr;
    s->setAnchorPoint(Vec2::ZERO);
    s->setPosition(at);
    return s;
}
} // namespace

void buildFramedLooks(Node& owner, Sprite*& outSprite, Sprite*& inSprite, const Size& size) {
    if (!outSprite && !inSprite) {
        outSprite = themed("block_out.png", Vec2::ZERO);
        inSprite = themed("block_in.png", Vec2(kFrame, kFrame));
        if (outSprite) owner.addChild(outSprite);
        if (inSprite) owner.addChild(inSprite);
    }
    stretch(outSprite, size.width, size.height);
    // A 40 by 40 block gets a 34 by 34 fill at (3, 3).
    stretch(inSprite, size.width - 2 * kFrame, size.height - 2 * kFrame);
}

} // namespace framedlooks
